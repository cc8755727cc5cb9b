/*
 * Ties each spreadsheet function's number to its name, argument limits and body in one constant
 * table. One lookup indexes the table directly by number, the other scans it by name. Direct
 * indexing works only while entry i holds the function numbered i, which is checked when
 * compiling. Both lookups hand out entries of the table itself, which last as long as the program,
 * so callers neither copy nor free them.
 */
#include "platform/sheet/sheet_functions.h"

#include <cassert>
#include <iterator>

#include "platform/sheet/calc_functions.h"

namespace lf {

namespace {

using namespace calc;

// In the order of Fn, so that a function's entry is found by its number.
constexpr SheetFunction kFunctions[] = {
    {Fn::Unknown, "", 0, -1, &UnknownFunction},
    {Fn::Sum, "SUM", 1, -1, &Sum},
    {Fn::VLookup, "VLOOKUP", 3, 4, &VLookup},
    {Fn::HLookup, "HLOOKUP", 3, 4, &HLookup},
    {Fn::If, "IF", 2, 3, &If},
    {Fn::And, "AND", 1, -1, &And},
    {Fn::Or, "OR", 1, -1, &Or},
    {Fn::Not, "NOT", 1, 1, &Not},
    {Fn::Len, "LEN", 1, 1, &Len},
    {Fn::Left, "LEFT", 1, 2, &Left},
    {Fn::Right, "RIGHT", 1, 2, &Right},
    {Fn::Mid, "MID", 3, 3, &Mid},
    {Fn::Upper, "UPPER", 1, 1, &Upper},
    {Fn::Lower, "LOWER", 1, 1, &Lower},
    {Fn::Proper, "PROPER", 1, 1, &Proper},
    {Fn::Trim, "TRIM", 1, 1, &Trim},
    {Fn::Concatenate, "CONCATENATE", 1, -1, &Concatenate},
    {Fn::Count, "COUNT", 1, -1, &Count},
    {Fn::CountA, "COUNTA", 1, -1, &CountA},
    {Fn::Average, "AVERAGE", 1, -1, &Average},
    {Fn::Min, "MIN", 1, -1, &Min},
    {Fn::Max, "MAX", 1, -1, &Max},
    {Fn::Round, "ROUND", 2, 2, &Round},
    {Fn::IsError, "ISERROR", 1, 1, &IsError},
    {Fn::IsNa, "ISNA", 1, 1, &IsNa},
    {Fn::Abs, "ABS", 1, 1, &Abs},
    {Fn::Int, "INT", 1, 1, &Int},
    {Fn::Mod, "MOD", 2, 2, &Mod},
    {Fn::Sqrt, "SQRT", 1, 1, &Sqrt},
    {Fn::Product, "PRODUCT", 1, -1, &Product},
    {Fn::Exact, "EXACT", 2, 2, &Exact},
    {Fn::Rept, "REPT", 2, 2, &Rept},
    {Fn::Value, "VALUE", 1, 1, &ValueOf},
    {Fn::True, "TRUE", 0, 0, &True},
    {Fn::False, "FALSE", 0, 0, &False},
    {Fn::Na, "NA", 0, 0, &Na},
    {Fn::IsBlank, "ISBLANK", 1, 1, &IsBlank},
    {Fn::IsNumber, "ISNUMBER", 1, 1, &IsNumber},
    {Fn::IsText, "ISTEXT", 1, 1, &IsText},
    {Fn::Search, "SEARCH", 2, 3, &Search},
    {Fn::Find, "FIND", 2, 3, &Find},
    {Fn::Substitute, "SUBSTITUTE", 3, 4, &Substitute},
    {Fn::Match, "MATCH", 2, 3, &Match},
    {Fn::Index, "INDEX", 2, 3, &Index},
    {Fn::IsErr, "ISERR", 1, 1, &IsErr},
    {Fn::Power, "POWER", 2, 2, &Power},
};

// Compares each entry's number with its position: swapping Sum and VLookup would put number 2 at
// index 1 and stop the build.
constexpr bool InFnOrder() {
  for (std::size_t i = 0; i < std::size(kFunctions); ++i)
    if (static_cast<std::size_t>(kFunctions[i].fn) != i) return false;
  // The loop alone would accept a table cut short at its end. Power is number 45, so 46 entries
  // are required; a function numbered after Power must replace it here.
  return std::size(kFunctions) == static_cast<std::size_t>(Fn::Power) + 1;
}
static_assert(InFnOrder(), "the function table lists every Fn, in the order of Fn");

}  // namespace

const SheetFunction& FunctionOf(Fn fn) {
  const auto i = static_cast<std::size_t>(fn);
  // A precondition on the caller, since builds with NDEBUG drop this check.
  assert(i < std::size(kFunctions));
  return kFunctions[i];
}

const SheetFunction* FunctionNamed(std::string_view name) {
  if (name.empty()) return nullptr;
  // Unknown is skipped, so its entry is reached only by number and an unmatched name ends in
  // nullptr.
  for (const auto& f : kFunctions)
    if (f.fn != Fn::Unknown && SameLetters(name, f.name)) return &f;
  return nullptr;
}

}  // namespace lf
