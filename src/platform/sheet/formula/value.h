#pragma once
// The values a formula computes with while it is evaluated, and how they convert into one another as the
// operators and functions take them.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/sheet/cell_reference.h"
#include "platform/sheet/formula/formula.h"

namespace lf {

// A cell that is read while it is being evaluated reads as this.
constexpr CellError kCircularError = CellError::Ref;
constexpr std::size_t kMaxText = 32767;  // the longest text a formula may produce

struct Value {
  enum class Kind : std::uint8_t { Empty, Number, Text, Logical, Error, Range };
  Kind kind = Kind::Empty;
  double number = 0;
  std::string text;
  CellError error = CellError::None;
  CellRange range;

  static Value Num(double n) {
    Value v;
    if (!std::isfinite(n)) return Err(CellError::Num);
    v.kind = Kind::Number;
    v.number = n;
    return v;
  }
  static Value Str(std::string s) {
    Value v;
    if (s.size() > kMaxText) return Err(CellError::Value);
    v.kind = Kind::Text;
    v.text = std::move(s);
    return v;
  }
  static Value Bool(bool b) {
    Value v;
    v.kind = Kind::Logical;
    v.number = b ? 1 : 0;
    return v;
  }
  static Value Err(CellError e) {
    Value v;
    v.kind = Kind::Error;
    v.error = e;
    return v;
  }
  static Value Rng(const CellRange& r) {
    Value v;
    v.kind = Kind::Range;
    v.range = r;
    return v;
  }
  bool IsError() const { return kind == Kind::Error; }
};

// A text as formulas and sorts compare it, letter case ignored (a quick path for plain ASCII).
std::string Fold(std::string_view s);

// The key a value has in a lookup index: texts ignoring case, numbers and logical values by value; empty
// for values no lookup finds.
std::string LookupKeyOf(CellType type, double number, std::string_view text);
std::string LookupKeyOf(const Value& v);

// The conversions as operators and functions apply them; nullopt with `error` set when the value has none.
inline std::optional<double> ToNumber(const Value& v, CellError& error) {
  switch (v.kind) {
    case Value::Kind::Empty: return 0.0;
    case Value::Kind::Number:
    case Value::Kind::Logical: return v.number;
    case Value::Kind::Text: {
      if (auto n = ParseNumber(v.text)) return n;
      error = CellError::Value;
      return std::nullopt;
    }
    case Value::Kind::Error: error = v.error; return std::nullopt;
    case Value::Kind::Range: error = CellError::Value; return std::nullopt;
  }
  return std::nullopt;
}

inline std::optional<std::string> ToText(const Value& v, CellError& error) {
  switch (v.kind) {
    case Value::Kind::Empty: return std::string();
    case Value::Kind::Number: return FormatGeneral(v.number);
    case Value::Kind::Logical: return std::string(v.number != 0 ? "TRUE" : "FALSE");
    case Value::Kind::Text: return v.text;
    case Value::Kind::Error: error = v.error; return std::nullopt;
    case Value::Kind::Range: error = CellError::Value; return std::nullopt;
  }
  return std::nullopt;
}

std::optional<bool> ToBool(const Value& v, CellError& error);

// Worksheet order of kinds: numbers, then texts, then logical values; an empty value takes the other's kind.
int CompareValues(const Value& a, const Value& b);

}  // namespace lf
