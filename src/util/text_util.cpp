/*
 * Cuts, compares, sorts and converts UTF-8 texts. Case mapping, counting and the code point
 * conversions go through DecodeAt, which takes one code point and moves the position on, and
 * AppendUtf8, which writes one back. Damaged input does not stop them: a stray byte is read as
 * Windows-1252, an impossible code point is written as U+FFFD. Trimming, splitting and replacing
 * work on bytes instead. No state is kept between calls.
 */
#include "util/text_util.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "util/letters.h"
#include "util/number_text.h"
#include "util/random_source.h"

namespace lf {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned bytes keep the C1 control of the same number so that
// converting back gives the same byte.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
  return byte;
}

void AppendUtf8(std::string& out, char32_t cp) {
  utf8proc_uint8_t buffer[4];
  auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buffer);
  if (length <= 0) {
    // Not a code point (a surrogate or beyond U+10FFFF): the replacement character.
    length = utf8proc_encode_char(0xFFFD, buffer);
  }
  out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// Decodes one code point at text[pos]; a byte that starts no valid sequence is read as Windows-1252.
char32_t DecodeAt(std::string_view text, std::size_t& pos) {
  // pos must lie inside the text. It moves on by at least one byte on either path, which is what
  // ends the callers' loops.
  utf8proc_int32_t cp = 0;
  auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                                 static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
  if (length <= 0) {
    return Cp1252ToCodePoint(static_cast<unsigned char>(text[pos++]));
  }
  pos += static_cast<std::size_t>(length);
  return static_cast<char32_t>(cp);
}

// Each code point gives exactly one, so a mapping that needs several cannot be expressed here. The
// result may still differ from the text in bytes, so the reserved size is only an estimate.
template <typename Map>
std::string MapCodePoints(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) AppendUtf8(out, map(DecodeAt(text, pos)));
  return out;
}

char32_t UpperOf(char32_t cp) {
  return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp)));
}
char32_t LowerOf(char32_t cp) {
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  // Without this return a text of blanks only would pass npos to substr, which throws.
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitList(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  ForEachListPiece(text, separator, [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

// Goes once from left to right and does not search what it has put in: "aaa" with "aa" replaced by
// "b" gives "ba".
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  // An empty find would match at every start without moving it on, and the loop would not end.
  if (find.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (true) {
    std::size_t found = text.find(find, start);
    if (found == std::string_view::npos) break;
    out.append(text.substr(start, found - start));
    out.append(replacement);
    start = found + find.size();
  }
  out.append(text.substr(start));
  return out;
}

std::string RemoveAll(std::string_view text, std::string_view part) { return ReplaceAll(text, part, ""); }

std::string TrimText(std::string_view text) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and count as
  // blanks, cutting into UTF-8 letters.
  auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0;
  while (first < text.size() && isSpace(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && isSpace(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

// Only the first separator counts: "a=b=c" at "=" gives "a" and "b=c". The text must not be a view
// of head, which is overwritten before tail is cut from the text. An empty separator counts as not
// found.
void SplitAt(std::string_view text, std::string_view separator, std::string& head, std::string& tail) {
  std::size_t found = separator.empty() ? std::string_view::npos : text.find(separator);
  if (found == std::string_view::npos) {
    head = std::string(text);
    tail.clear();
    return;
  }
  head = std::string(text.substr(0, found));
  tail = std::string(text.substr(found + separator.size()));
}

std::string Capitalize(std::string_view text) {
  const std::string_view first = FirstLetters(text, 1);
  std::string rest = ToLower(text.substr(first.size()));
  if (IsAscii(first)) return ToUpper(first) + rest;
  // The base of the first letter is made a capital with its marks kept, also where Unicode has no
  // precomposed capital for the letter (ǰ gives J̌).
  std::u32string letter = Nfd(first);
  // After Nfd the base letter stands first and its marks follow, so only the first code point is
  // changed; Nfc then joins them again where a precomposed letter exists.
  if (!letter.empty()) letter[0] = UpperOf(letter[0]);
  return Nfc(FromCodePoints(letter)) + rest;
}

std::string ToUpper(std::string_view text) { return MapCodePoints(text, UpperOf); }
std::string ToLower(std::string_view text) { return MapCodePoints(text, LowerOf); }

// An n below 1 gives 0 and draws no number, so the sequence of the source does not move. With n =
// 6, u = 0.5 gives 3 + 1 = 4; as u stays below 1, the result stays within n.
int RandomInt(RandomSource& random, int n) {
  if (n < 1) return 0;
  return static_cast<int>(random.Next() * n) + 1;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

void SortStrings(std::vector<std::string>& list) {
  // Byte order of UTF-8 is code point order, so the upper-cased texts compare as characters.
  std::vector<std::string> keys;
  keys.reserve(list.size());
  for (const auto& entry : list) keys.push_back(ToUpper(entry));
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Keys and entries are swapped together, so keys[i] stays the upper-cased list[i]. Entries
    // that differ only in case may change their order: "b", "B", "a" becomes "a", "B", "b",
    // because "a" trades places with the first.
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      if (keys[j] < keys[i]) {
        std::swap(keys[i], keys[j]);
        std::swap(list[i], list[j]);
      }
    }
  }
}

// Marks out the longest number at the start and leaves its value to ReadDecimal. The sign is kept
// apart because ReadDecimal takes no "+": "+2.5e3 km" hands over "2.5e3" and gives 2500.
double LeadingNumber(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  auto isDigit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  std::size_t start = pos;
  std::size_t digits = 0;
  while (isDigit(pos)) ++pos, ++digits;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (isDigit(pos)) ++pos, ++digits;
  }
  // A sign or a point alone is no number; digits on either side of the point are enough, as in
  // ".5".
  if (digits == 0) return 0;
  // An exponent counts only when digits follow it.
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t at = pos + 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // Until a digit is seen pos stays at the "e", so "12e+" reads as 12.
    if (isDigit(at)) {
      pos = at;
      while (isDigit(pos)) ++pos;
    }
  }
  const auto value = ReadDecimal(text.substr(start, pos - start));
  if (!value) return 0;
  return negative ? -*value : *value;
}

std::u32string ToCodePoints(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) out.push_back(DecodeAt(utf8, pos));
  return out;
}

std::string FromCodePoints(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) AppendUtf8(out, cp);
  return out;
}

std::string CodePointText(char32_t c) { return FromCodePoints(std::u32string_view(&c, 1)); }

// The same number as ToCodePoints(utf8).size(), without building the list; a stray byte counts as
// one.
std::size_t CodePointCount(std::string_view utf8) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    DecodeAt(utf8, pos);
    ++count;
  }
  return count;
}

std::string Nfc(std::string_view utf8) {
  // Most lexicon texts are plain ASCII, or hold only characters below the combining diacritics (U+0300:
  // Latin letters with their precomposed accents and the IPA letters), which composition leaves as they
  // are. A lead byte below 0xCC starts such a character.
  if (IsAscii(utf8) || (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0xCC; }) &&
                         IsValidUtf8(utf8)))
    return std::string(utf8);
  // utf8proc refuses invalid UTF-8, so the text is made valid first. The copy also gives the
  // closing zero byte up to which utf8proc_NFC reads.
  std::string valid = StoredTextToUtf8(utf8);
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> composed(
      utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(valid.c_str())), &std::free);
  // utf8proc stops at a zero byte; a text holding one keeps its form.
  if (!composed || valid.find('\0') != std::string::npos) return valid;
  return std::string(reinterpret_cast<const char*>(composed.get()));
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    utf8proc_int32_t cp = 0;
    auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data() + pos),
                                   static_cast<utf8proc_ssize_t>(bytes.size() - pos), &cp);
    if (length <= 0) return false;
    pos += static_cast<std::size_t>(length);
  }
  return true;
}

// One bad byte makes the whole text Windows-1252, unlike DecodeAt, which reads only the bad byte
// so. The bytes C3 A9 E9 give "Ã©é" here, while ToCodePoints reads them as "éé".
std::string StoredTextToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Windows1252ToUtf8(bytes);
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (char c : bytes) AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

// Stray bytes that are no UTF-8 come back unchanged, since DecodeAt reads them through the same
// table that is searched here.
std::string Utf8ToWindows1252(std::string_view utf8, int* lost) {
  std::string out;
  out.reserve(utf8.size());
  int missing = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = DecodeAt(utf8, pos);
    // In these ranges the byte and the code point have the same number. The rest is looked up:
    // U+20AC stands at index 0 and becomes byte 0x80.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    int byte = -1;
    for (int i = 0; i < 32; ++i)
      if (kCp1252High[i] == cp) byte = 0x80 + i;
    if (byte < 0) {
      out.push_back('?');
      ++missing;
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  // Set also when nothing was lost, so the caller need not clear it first.
  if (lost) *lost = missing;
  return out;
}

}  // namespace lf
