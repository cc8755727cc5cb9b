#include "platform/sheet/formula/function_table.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/sheet/formula/function_bodies.h"

namespace lf {

namespace {

using namespace functions;

constexpr int kMany = 30;  // the most arguments a file's function takes
constexpr unsigned kAll = 0xFFFFFFFFu;
constexpr int kAny = -1;

// In the order of Fn, so that a function's entry is found by its number.
constexpr SheetFunction kFunctions[] = {
    // fn, name, sheet's argument counts, body; number in files, its argument counts there, first BIFF,
    // reference parameters
    {Fn::Unknown, "", 0, kAny, &UnknownFunction, -1, 0, 0, 0, 0},
    {Fn::Sum, "SUM", 1, kAny, &Sum, 4, 0, kMany, 2, kAll},
    {Fn::VLookup, "VLOOKUP", 3, 4, &VLookup, 102, 3, 4, 2, 2},
    {Fn::HLookup, "HLOOKUP", 3, 4, &HLookup, 101, 3, 4, 2, 2},
    {Fn::If, "IF", 2, 3, &If, 1, 2, 3, 2, 0},
    {Fn::And, "AND", 1, kAny, &And, 36, 1, kMany, 2, kAll},
    {Fn::Or, "OR", 1, kAny, &Or, 37, 1, kMany, 2, kAll},
    {Fn::Not, "NOT", 1, 1, &Not, 38, 1, 1, 2, 0},
    {Fn::Len, "LEN", 1, 1, &Len, 32, 1, 1, 2, 0},
    {Fn::Left, "LEFT", 1, 2, &Left, 115, 1, 2, 2, 0},
    {Fn::Right, "RIGHT", 1, 2, &Right, 116, 1, 2, 2, 0},
    {Fn::Mid, "MID", 3, 3, &Mid, 31, 3, 3, 2, 0},
    {Fn::Upper, "UPPER", 1, 1, &Upper, 113, 1, 1, 2, 0},
    {Fn::Lower, "LOWER", 1, 1, &Lower, 112, 1, 1, 2, 0},
    {Fn::Proper, "PROPER", 1, 1, &Proper, 114, 1, 1, 2, 0},
    {Fn::Trim, "TRIM", 1, 1, &Trim, 118, 1, 1, 2, 0},
    {Fn::Concatenate, "CONCATENATE", 1, kAny, &Concatenate, 336, 0, kMany, 5, 0},
    {Fn::Count, "COUNT", 1, kAny, &Count, 0, 0, kMany, 2, kAll},
    {Fn::CountA, "COUNTA", 1, kAny, &CountA, 169, 0, kMany, 3, kAll},
    {Fn::Average, "AVERAGE", 1, kAny, &Average, 5, 1, kMany, 2, kAll},
    {Fn::Min, "MIN", 1, kAny, &Min, 6, 1, kMany, 2, kAll},
    {Fn::Max, "MAX", 1, kAny, &Max, 7, 1, kMany, 2, kAll},
    {Fn::Round, "ROUND", 2, 2, &Round, 27, 2, 2, 2, 0},
    {Fn::IsError, "ISERROR", 1, 1, &IsError, 3, 1, 1, 2, 0},
    {Fn::IsNa, "ISNA", 1, 1, &IsNa, 2, 1, 1, 2, 0},
    {Fn::Abs, "ABS", 1, 1, &Abs, 24, 1, 1, 2, 0},
    {Fn::Int, "INT", 1, 1, &Int, 25, 1, 1, 2, 0},
    {Fn::Mod, "MOD", 2, 2, &Mod, 39, 2, 2, 2, 0},
    {Fn::Sqrt, "SQRT", 1, 1, &Sqrt, -1, 0, 0, 0, 0},
    {Fn::Product, "PRODUCT", 1, kAny, &Product, 183, 0, kMany, 3, kAll},
    {Fn::Exact, "EXACT", 2, 2, &Exact, 117, 2, 2, 2, 0},
    {Fn::Rept, "REPT", 2, 2, &Rept, 30, 2, 2, 2, 0},
    {Fn::Value, "VALUE", 1, 1, &ValueOf, 33, 1, 1, 2, 0},
    {Fn::True, "TRUE", 0, 0, &True, 34, 0, 0, 2, 0},
    {Fn::False, "FALSE", 0, 0, &False, 35, 0, 0, 2, 0},
    {Fn::Na, "NA", 0, 0, &Na, 10, 0, 0, 2, 0},
    {Fn::IsBlank, "ISBLANK", 1, 1, &IsBlank, 129, 1, 1, 2, 0},
    {Fn::IsNumber, "ISNUMBER", 1, 1, &IsNumber, 128, 1, 1, 2, 0},
    {Fn::IsText, "ISTEXT", 1, 1, &IsText, 127, 1, 1, 2, 0},
    {Fn::Search, "SEARCH", 2, 3, &Search, 82, 2, 3, 2, 0},
    {Fn::Find, "FIND", 2, 3, &Find, 124, 2, 3, 2, 0},
    {Fn::Substitute, "SUBSTITUTE", 3, 4, &Substitute, 120, 3, 4, 2, 0},
    {Fn::Match, "MATCH", 2, 3, &Match, 64, 2, 3, 2, 2},
    {Fn::Index, "INDEX", 2, 3, &Index, 29, 2, 4, 2, 1},
    {Fn::IsErr, "ISERR", 1, 1, &IsErr, -1, 0, 0, 0, 0},
    {Fn::Power, "POWER", 2, 2, &Power, -1, 0, 0, 0, 0},
    // Known to files only: any number of arguments in the sheet, as for a name it does not know.
    {Fn::Row, "ROW", 0, kAny, &UnknownFunction, 8, 0, 1, 2, 1},
    {Fn::Column, "COLUMN", 0, kAny, &UnknownFunction, 9, 0, 1, 2, 1},
    {Fn::Lookup, "LOOKUP", 0, kAny, &UnknownFunction, 28, 2, 3, 2, 6},
    {Fn::Text, "TEXT", 0, kAny, &UnknownFunction, 48, 2, 2, 2, 0},
    {Fn::Rand, "RAND", 0, kAny, &UnknownFunction, 63, 0, 0, 2, 0},
    {Fn::Choose, "CHOOSE", 0, kAny, &UnknownFunction, 100, 2, kMany, 2, 0},
    {Fn::Char, "CHAR", 0, kAny, &UnknownFunction, 111, 1, 1, 2, 0},
    {Fn::Replace, "REPLACE", 0, kAny, &UnknownFunction, 119, 4, 4, 2, 0},
    {Fn::Code, "CODE", 0, kAny, &UnknownFunction, 121, 1, 1, 2, 0},
    {Fn::T, "T", 0, kAny, &UnknownFunction, 130, 1, 1, 2, 0},
    {Fn::N, "N", 0, kAny, &UnknownFunction, 131, 1, 1, 2, 0},
};

constexpr bool InFnOrder() {
  for (std::size_t i = 0; i < std::size(kFunctions); ++i)
    if (static_cast<std::size_t>(kFunctions[i].fn) != i) return false;
  return std::size(kFunctions) == kFunctionCount;
}
static_assert(InFnOrder(), "the function table lists every Fn, in the order of Fn");

}  // namespace

const SheetFunction& FunctionOf(Fn fn) {
  const auto i = static_cast<std::size_t>(fn);
  assert(i < std::size(kFunctions));
  return kFunctions[i];
}

namespace {

// Every formula's calls are found by name: the names are spread over a small table by length and first
// and last letters, so that finding one takes a look or two instead of a walk through the list.
constexpr std::size_t kLongestName = 11;  // CONCATENATE
constexpr std::size_t kNameSlots = 256;

constexpr bool NamesFit() {
  for (const auto& f : kFunctions)
    if (std::string_view(f.name).size() > kLongestName) return false;
  return std::size(kFunctions) < kNameSlots / 2;  // room for the table to stay sparse
}
static_assert(NamesFit(), "every function's name fits the name table");

std::size_t NameSlot(std::string_view upper) {
  return (upper.size() * 37 + static_cast<unsigned char>(upper.front()) * 7 + static_cast<unsigned char>(upper.back())) &
         (kNameSlots - 1);
}

struct NameTable {
  std::array<std::uint8_t, kNameSlots> slots{};  // a function's number in kFunctions, 0 for none

  NameTable() {
    for (std::size_t i = 1; i < std::size(kFunctions); ++i) {
      std::size_t slot = NameSlot(kFunctions[i].name);
      while (slots[slot] != 0) slot = (slot + 1) & (kNameSlots - 1);
      slots[slot] = static_cast<std::uint8_t>(i);
    }
  }
};

}  // namespace

const SheetFunction* FunctionNamed(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return nullptr;
  char folded[kLongestName];
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Names are ASCII: any other byte names no function.
    if (static_cast<unsigned char>(c) >= 0x80) return nullptr;
    folded[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
  }
  const std::string_view upper(folded, name.size());
  static const NameTable table;
  for (std::size_t slot = NameSlot(upper);; slot = (slot + 1) & (kNameSlots - 1)) {
    const std::uint8_t i = table.slots[slot];
    if (i == 0) return nullptr;
    if (upper == kFunctions[i].name) return &kFunctions[i];
  }
}

const SheetFunction* FunctionOfFileIndex(int index) {
  if (index < 0) return nullptr;
  for (const auto& f : kFunctions)
    if (f.fileIndex == index) return &f;
  return nullptr;
}

}  // namespace lf
