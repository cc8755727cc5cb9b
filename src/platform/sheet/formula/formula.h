#pragma once
// The cell formula language: parsing into a flat tree, and rewriting the references of a formula's text
// when cells move. The sheet evaluates the tree (formula/evaluator.cpp).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sheet/cell_reference.h"

namespace lf {

enum class Fn : std::uint8_t {
  Unknown,
  Sum, VLookup, HLookup, If, And, Or, Not, Len, Left, Right, Mid, Upper, Lower, Proper, Trim, Concatenate,
  Count, CountA, Average, Min, Max, Round, IsError, IsNa, Abs, Int, Mod, Sqrt, Product, Exact, Rept, Value,
  True, False, Na, IsBlank, IsNumber, IsText, Search, Find, Substitute, Match, Index, IsErr, Power,
  // Functions worksheet files have and the sheet does not evaluate (they give #NAME?), kept so that a
  // formula using them still travels between files.
  Row, Column, Lookup, Text, Rand, Choose, Char, Replace, Code, T, N,
};
inline constexpr std::size_t kFunctionCount = static_cast<std::size_t>(Fn::N) + 1;  // keep at the last Fn

enum class Op : std::uint8_t {
  Number, String, Logical, Error, Cell, Range, Name, BadRef,
  Neg, Percent,
  Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Le, Gt, Ge,
  Call,
};

struct FormulaNode {
  Op op = Op::Number;
  Fn fn = Fn::Unknown;
  std::uint8_t argc = 0;  // Call: number of arguments; Error: the CellError value
  std::uint8_t parens = 0;  // how many pairs of brackets the text put around this node (for writing it out)
  std::uint32_t a = 0;    // children: first argument's index in args / left; String, Name: index in strings; Cell, Range: index in refs
  std::uint32_t b = 0;    // right operand; String: 1 for an argument left empty, as in IF(A1,,2)
  double number = 0;
};

// A reference as it stands in the formula's text, so that moving cells rewrites only these characters.
struct RefToken {
  std::size_t begin = 0, end = 0;  // in the text, with the leading "="
  CellRef first, last;             // last == first for a single cell
  bool isRange = false;
};

// A parsed formula. Its lists and the characters of its strings share one allocation of its own, as a
// sheet holds many thousands of formulas and makes them by the column.
struct CompiledFormula {
  CompiledFormula() = default;
  // The lists copied into the formula's room; a string is its (start, length) in `chars`.
  CompiledFormula(std::span<const FormulaNode> nodeList, std::span<const std::uint32_t> argList,
                  std::span<const RefToken> refList,
                  std::span<const std::pair<std::uint32_t, std::uint32_t>> stringList, std::string_view chars,
                  std::uint32_t rootNode);
  CompiledFormula(const CompiledFormula& other);
  CompiledFormula(CompiledFormula&& other) noexcept;
  CompiledFormula& operator=(const CompiledFormula& other);
  CompiledFormula& operator=(CompiledFormula&& other) noexcept;
  ~CompiledFormula() = default;

  std::span<FormulaNode> nodes;
  std::span<std::uint32_t> args;  // argument node indexes of calls, consecutive per call
  std::span<std::string_view> strings;
  std::span<RefToken> refs;
  std::uint32_t root = 0;

 private:
  std::unique_ptr<std::byte[]> room_;
  std::size_t roomSize_ = 0;
};

// Parses a formula text that begins with "=". Fails (nullopt) on a syntax error, an unknown letter
// combination in a reference's place, or a known function with the wrong number of arguments.
std::optional<CompiledFormula> ParseFormula(std::string_view text);
// What is wrong with a formula text that ParseFormula refuses, as a sentence for the user ("The formula
// =A3& ends where a value was expected after &."); empty for one that parses.
std::string FormulaProblem(std::string_view text);

// The formula text with each reference replaced by what `move` makes of it: a new reference, or nullopt for
// one that no longer exists (written "#REF!"). A range is given both ends at once.
using MoveReference = std::function<bool(CellRef& first, CellRef& last, bool isRange)>;
std::string RewriteReferences(std::string_view text, const CompiledFormula& compiled, const MoveReference& move);

// RewriteReferences on a formula's text and compiled form together, without parsing the new text: the
// references get the cells and positions a parse of it would give them. False, with both left as they
// were, when a reference would become "#REF!" or the text would grow too long for a formula; the caller
// then rewrites and parses.
bool MoveReferencesInPlace(std::string& text, CompiledFormula& compiled, const MoveReference& move);

// The formula moved by (rows, cols), as a copy or paste does it: relative references follow, absolute ones
// stay; a reference pushed off the sheet becomes "#REF!".
std::string MoveFormula(std::string_view text, const CompiledFormula& compiled, int rows, int cols);
// The same on a formula's text and compiled form together, parsing only when a reference is pushed off
// the sheet. False, with both left as they were, when the moved text does not parse.
bool MoveFormulaInPlace(std::string& text, CompiledFormula& compiled, int rows, int cols);

// Whether the text is `upper` (an upper-case ASCII word) in any letter case.
bool SameLetters(std::string_view text, const char* upper);

// A number as the general format shows it (up to 15 significant digits, no trailing zeros).
std::string FormatGeneral(double value);
// The number a whole text stands for (blanks around allowed), as typed into a cell.
std::optional<double> ParseNumber(std::string_view text);

}  // namespace lf
