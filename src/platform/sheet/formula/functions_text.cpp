// The text functions. Lengths and positions count code points, so that a word of IPA letters measures as
// it reads.

#include <algorithm>
#include <cmath>

#include <utf8proc.h>

#include "util/text_util.h"
#include "platform/sheet/formula/function_bodies.h"

namespace lf::functions {

namespace {

// Capitalises the first letter of a word and lowers the rest, one code point for one code point,
// so the count does not change. A digit or punctuation mark ends a word: "2nd o'neil" becomes "2Nd
// O'Neil".
std::string ProperCase(const std::string& text) {
  std::u32string points = ToCodePoints(text);
  bool inWord = false;
  for (char32_t& c : points) {
    const auto cp = static_cast<utf8proc_int32_t>(c);
    const auto category = utf8proc_category(cp);
    // The letter categories from LU to LO are consecutive in utf8proc, as are the mark categories
    // from MN to ME below, so two comparisons cover each group.
    const bool letter = category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
    if (letter) {
      c = static_cast<char32_t>(inWord ? utf8proc_tolower(cp) : utf8proc_toupper(cp));
      inWord = true;
    } else {
      // A combining mark belongs to the letter before it and leaves the state alone; otherwise a
      // letter after a decomposed accent would be capitalised in mid-word.
      inWord = category >= UTF8PROC_CATEGORY_MN && category <= UTF8PROC_CATEGORY_ME ? inWord : false;
    }
  }
  return FromCodePoints(points);
}

// A space is only remembered and gets written when another character follows, so runs shrink to
// one and spaces at the end are dropped: "  a   b " becomes "a b". Going byte by byte does not
// disturb UTF-8, where the space byte cannot occur inside a longer sequence.
std::string TrimSpaces(const std::string& text) {
  std::string out;
  bool pendingSpace = false;
  for (char c : text) {
    if (c == ' ') {
      // While nothing has been written yet, a space is a leading one and is forgotten.
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out += c;
  }
  return out;
}

Value LeftOrRight(Evaluator& ev, const FormulaNode& call, bool left) {
  CellError e = CellError::None;
  auto t = ev.ArgText(call, 0, e);
  if (!t) return Value::Err(e);
  // Without a second argument one character is taken. A fractional count is floored before the
  // sign test, so 2.9 takes two and -0.5 becomes -1 and fails.
  double n = 1;
  if (call.argc > 1) {
    auto count = ev.ArgNumber(call, 1, e);
    if (!count) return Value::Err(e);
    n = std::floor(*count);
  }
  if (n < 0) return Value::Err(CellError::Value);
  std::u32string p = ToCodePoints(*t);
  // The count is capped while it is still a double, as a huge one would not fit the integer type.
  // With k no larger than the length, the subtraction for the right-hand end cannot wrap around.
  const std::size_t k = static_cast<std::size_t>(std::min<double>(n, static_cast<double>(p.size())));
  return Value::Str(FromCodePoints(left ? p.substr(0, k) : p.substr(p.size() - k)));
}

// The one text argument, changed by `change`.
template <class Change>
Value ChangeText(Evaluator& ev, const FormulaNode& call, Change&& change) {
  CellError e = CellError::None;
  auto t = ev.ArgText(call, 0, e);
  if (!t) return Value::Err(e);
  return Value::Str(change(*t));
}

// SEARCH ignores letter case, FIND does not.
Value Position(Evaluator& ev, const FormulaNode& call, bool ignoreCase) {
  // Arguments are read as needle, haystack and optional start, and the first that fails decides
  // the error.
  CellError e = CellError::None;
  auto needle = ev.ArgText(call, 0, e);
  if (!needle) return Value::Err(e);
  auto haystack = ev.ArgText(call, 1, e);
  if (!haystack) return Value::Err(e);
  double start = 1;
  if (call.argc > 2) {
    auto s = ev.ArgNumber(call, 2, e);
    if (!s) return Value::Err(e);
    start = std::floor(*s);
  }
  // Both texts are folded before they are split into code points, so for SEARCH the start and the
  // result count positions in the folded text.
  std::u32string h = ToCodePoints(ignoreCase ? Fold(*haystack) : *haystack);
  std::u32string n = ToCodePoints(ignoreCase ? Fold(*needle) : *needle);
  // One place past the end is allowed, where an empty needle is still found: "" in "abc" from 4
  // gives 4.
  if (start < 1 || start > static_cast<double>(h.size()) + 1) return Value::Err(CellError::Value);
  const auto at = h.find(n, static_cast<std::size_t>(start - 1));
  if (at == std::u32string::npos) return Value::Err(CellError::Value);
  // The position counts from the beginning of the text, not from `start`: "a" in "banana" from 3
  // is found at index 3 and gives 4.
  return Value::Num(static_cast<double>(at + 1));
}

}  // namespace

Value Len(Evaluator& ev, const FormulaNode& call) {
  CellError e = CellError::None;
  auto t = ev.ArgText(call, 0, e);
  if (!t) return Value::Err(e);
  return Value::Num(static_cast<double>(CodePointCount(*t)));
}

Value Left(Evaluator& ev, const FormulaNode& call) { return LeftOrRight(ev, call, true); }
Value Right(Evaluator& ev, const FormulaNode& call) { return LeftOrRight(ev, call, false); }

Value Mid(Evaluator& ev, const FormulaNode& call) {
  CellError e = CellError::None;
  auto t = ev.ArgText(call, 0, e);
  if (!t) return Value::Err(e);
  auto start = ev.ArgNumber(call, 1, e);
  if (!start) return Value::Err(e);
  auto count = ev.ArgNumber(call, 2, e);
  if (!count) return Value::Err(e);
  const double from = std::floor(*start), n = std::floor(*count);
  // Positions count from 1, so anything below is an error, whereas a start beyond the end gives an
  // empty text below.
  if (from < 1 || n < 0) return Value::Err(CellError::Value);
  std::u32string p = ToCodePoints(*t);
  if (from > static_cast<double>(p.size())) return Value::Str("");
  const auto offset = static_cast<std::size_t>(from - 1);
  // Since `from` lies within the text, the length left over is at least 1 and cannot wrap. For
  // "abcdef" from 5 with a count of 10, the offset is 4, two characters remain and the result is
  // "ef".
  const auto k = static_cast<std::size_t>(std::min<double>(n, static_cast<double>(p.size() - offset)));
  return Value::Str(FromCodePoints(p.substr(offset, k)));
}

Value Upper(Evaluator& ev, const FormulaNode& call) {
  return ChangeText(ev, call, [](const std::string& t) { return ToUpper(t); });
}
Value Lower(Evaluator& ev, const FormulaNode& call) {
  return ChangeText(ev, call, [](const std::string& t) { return ToLower(t); });
}
Value Proper(Evaluator& ev, const FormulaNode& call) { return ChangeText(ev, call, ProperCase); }
Value Trim(Evaluator& ev, const FormulaNode& call) { return ChangeText(ev, call, TrimSpaces); }

Value Concatenate(Evaluator& ev, const FormulaNode& call) {
  CellError e = CellError::None;
  std::string out;
  for (int i = 0; i < call.argc; ++i) {
    auto t = ev.ArgText(call, i, e);
    if (!t) return Value::Err(e);
    out += *t;
    // Testing after each piece ends the work as soon as the text is too long, before further
    // arguments are evaluated. The limit is measured in bytes.
    if (out.size() > kMaxText) return Value::Err(CellError::Value);
  }
  return Value::Str(std::move(out));
}

Value Exact(Evaluator& ev, const FormulaNode& call) {
  CellError e = CellError::None;
  auto a = ev.ArgText(call, 0, e);
  if (!a) return Value::Err(e);
  auto b = ev.ArgText(call, 1, e);
  if (!b) return Value::Err(e);
  // Compares the bytes as they are: letter case matters, and so does whether an accented letter is
  // stored as one code point or as two.
  return Value::Bool(*a == *b);
}

Value Rept(Evaluator& ev, const FormulaNode& call) {
  CellError e = CellError::None;
  auto t = ev.ArgText(call, 0, e);
  if (!t) return Value::Err(e);
  auto n = ev.ArgNumber(call, 1, e);
  if (!n) return Value::Err(e);
  const double times = std::floor(*n);
  // The length is worked out before any copying: a text of 2 bytes repeated 16384 times would take
  // 32768 bytes, one over kMaxText, and fails.
  if (times < 0 || times * static_cast<double>(t->size()) > static_cast<double>(kMaxText))
    return Value::Err(CellError::Value);
  std::string out;
  for (int i = 0; i < static_cast<int>(times); ++i) out += *t;
  return Value::Str(std::move(out));
}

Value ValueOf(Evaluator& ev, const FormulaNode& call) {
  CellError e = CellError::None;
  // The argument is taken as a value, so a text is parsed here, while an empty value gives 0, a
  // logical value 1 or 0, and an error is handed on by ToNumber.
  Value v = ev.ArgValue(call, 0);
  if (v.kind == Value::Kind::Text) {
    auto n = ParseNumber(v.text);
    if (!n) return Value::Err(CellError::Value);
    return Value::Num(*n);
  }
  auto n = ToNumber(v, e);
  if (!n) return Value::Err(e);
  return Value::Num(*n);
}

Value Search(Evaluator& ev, const FormulaNode& call) { return Position(ev, call, true); }
Value Find(Evaluator& ev, const FormulaNode& call) { return Position(ev, call, false); }

Value Substitute(Evaluator& ev, const FormulaNode& call) {
  CellError e = CellError::None;
  auto text = ev.ArgText(call, 0, e);
  if (!text) return Value::Err(e);
  auto from = ev.ArgText(call, 1, e);
  if (!from) return Value::Err(e);
  auto to = ev.ArgText(call, 2, e);
  if (!to) return Value::Err(e);
  // An empty search text would match at the same place again and again without moving on, so the
  // text is returned unchanged.
  if (from->empty()) return Value::Str(*text);
  // 0 stands for replacing every match; otherwise the number of the one match to replace. The cap
  // below keeps the cast within int.
  int instance = 0;
  if (call.argc > 3) {
    auto k = ev.ArgNumber(call, 3, e);
    if (!k) return Value::Err(e);
    if (*k < 1) return Value::Err(CellError::Value);
    instance = static_cast<int>(std::min(*k, 1e9));
  }
  std::string out;
  std::size_t at = 0;
  int seen = 0;
  for (;;) {
    const auto found = text->find(*from, at);
    if (found == std::string::npos) break;
    ++seen;
    out.append(*text, at, found - at);
    // Matches other than the wanted one are copied back as they were: "a-b-c" with "-", "+" and
    // instance 2 gives "a-b+c".
    out += (instance == 0 || seen == instance) ? *to : *from;
    // The search goes on after the match, so matches do not overlap and replacement text is not
    // searched again: "aaa" with "aa" to "b" gives "ba".
    at = found + from->size();
    if (out.size() > kMaxText) return Value::Err(CellError::Value);
  }
  // The rest after the last match is added outside the loop's length test; Value::Str applies the
  // limit to the whole.
  out.append(*text, at, std::string::npos);
  return Value::Str(std::move(out));
}

}  // namespace lf::functions
