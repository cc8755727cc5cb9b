/*
 * Gives formula values a common footing for matching, for use as conditions and for ordering. Text
 * goes through the same case folding in each of these, so "Apple" and "apple" share a lookup key
 * and compare as equal. Conversions that can fail return nullopt and leave the reason in the
 * caller's error, while a value without a lookup key gives an empty string.
 */
#include "platform/sheet/formula/value.h"

#include <cstring>

#include "util/text_util.h"

namespace lf {

namespace {

// Fold's text appended to `out`, in one pass over plain ASCII.
void AppendFolded(std::string& out, std::string_view s) {
  const std::size_t start = out.size();
  out.resize(start + s.size());
  char* to = out.data() + start;
  for (char c : s) {
    // The first byte outside ASCII throws away what was folded so far and hands the whole of `s`
    // to ToLower. Cutting back to `start` keeps what the caller already had in `out`, such as the
    // first byte of a lookup key.
    if (static_cast<unsigned char>(c) >= 0x80) {
      out.resize(start);
      out += ToLower(s);
      return;
    }
    *to++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
}

}  // namespace

std::string Fold(std::string_view s) {
  std::string out;
  AppendFolded(out, s);
  return out;
}

std::string LookupKeyOf(CellType type, double number, std::string_view text) {
  switch (type) {
    case CellType::Number: {
      // The first byte keeps a number's key from equalling a text's; the double's own eight bytes
      // follow, so numbers match only when they are exactly equal.
      std::string key(1 + sizeof(double), '\x01');
      const double n = number == 0 ? 0.0 : number;  // -0 finds 0
      std::memcpy(key.data() + 1, &n, sizeof n);
      return key;
    }
    case CellType::Text: {
      // Even an empty text gets this byte, so its key differs from the empty string that stands
      // for no key.
      std::string key(1, '\x03');
      AppendFolded(key, text);
      return key;
    }
    case CellType::Logical: return number != 0 ? "\x02T" : "\x02F";
    default: return {};
  }
}

std::string LookupKeyOf(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Number: return LookupKeyOf(CellType::Number, v.number, {});
    case Value::Kind::Text: return LookupKeyOf(CellType::Text, 0, v.text);
    case Value::Kind::Logical: return LookupKeyOf(CellType::Logical, v.number, {});
    default: return {};
  }
}

std::optional<bool> ToBool(const Value& v, CellError& error) {
  switch (v.kind) {
    case Value::Kind::Empty: return false;
    case Value::Kind::Number:
    case Value::Kind::Logical: return v.number != 0;
    case Value::Kind::Text: {
      // Only the two words are accepted, with blanks around them and letter case ignored. A text
      // such as "1" is an error although the number 1 is true.
      const std::string folded = Fold(TrimText(v.text));
      if (folded == "true") return true;
      if (folded == "false") return false;
      error = CellError::Value;
      return std::nullopt;
    }
    case Value::Kind::Error: error = v.error; return std::nullopt;
    case Value::Kind::Range: error = CellError::Value; return std::nullopt;
  }
  return std::nullopt;
}

int CompareValues(const Value& a, const Value& b) {
  auto rank = [](Value::Kind k) {
    switch (k) {
      case Value::Kind::Number: return 0;
      case Value::Kind::Text: return 1;
      case Value::Kind::Logical: return 2;
      default: return 0;
    }
  };
  if (a.kind == Value::Kind::Empty && b.kind == Value::Kind::Empty) return 0;
  // An empty value is "" beside a text, FALSE beside a logical value, else 0: its text and number
  // already are, so only its kind needs choosing.
  auto kindOf = [](const Value& v, const Value& other) {
    // The borrowed kind makes an empty value equal to "", to 0 and to FALSE alike, depending on
    // what it is compared with.
    if (v.kind != Value::Kind::Empty) return v.kind;
    return other.kind == Value::Kind::Text || other.kind == Value::Kind::Logical ? other.kind : Value::Kind::Number;
  };
  const Value::Kind left = kindOf(a, b), right = kindOf(b, a);
  // Different kinds are ordered by rank without looking at their contents: 5 comes before "apple",
  // and "apple" before TRUE.
  if (left != right) return rank(left) < rank(right) ? -1 : 1;
  if (left == Value::Kind::Text) {
    const std::string x = Fold(a.text), y = Fold(b.text);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

}  // namespace lf
