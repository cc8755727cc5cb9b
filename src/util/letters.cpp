/*
 * Cuts UTF-8 text into the letters a user sees and tells from utf8proc's property tables how a
 * character relates to the one before it. SplitLetters walks the text through CodePointAt and
 * closes a letter wherever a grapheme break falls; FirstLetters measures its prefix from that
 * list. Decompose and Nfd take characters apart and lean on util/text_util.h for decoding. That
 * decoder reads an invalid byte as Windows-1252, while CodePointAt turns it into U+FFFD.
 */
#include "util/letters.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "util/text_util.h"

namespace lf {

namespace {

// The code point at text[pos] and its length in bytes; a byte that starts no valid sequence stands
// alone, as a letter of its own.
char32_t CodePointAt(std::string_view text, std::size_t pos, std::size_t& length) {
  utf8proc_int32_t cp = 0;
  const auto got = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                                    static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
  // The length must be at least 1 here as well, or the loop in SplitLetters would stay on a
  // malformed byte for good.
  if (got <= 0) {
    length = 1;
    return 0xFFFD;
  }
  length = static_cast<std::size_t>(got);
  return static_cast<char32_t>(cp);
}

const utf8proc_property_t* PropertyOf(char32_t c) {
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(c));
}

}  // namespace

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::vector<std::string_view> SplitLetters(std::string_view text, std::string_view alone) {
  std::vector<std::string_view> letters;
  letters.reserve(text.size());
  std::size_t start = 0;
  std::size_t pos = 0;
  char32_t previous = 0;
  bool previousAlone = false;
  utf8proc_int32_t state = 0;
  while (pos < text.size()) {
    std::size_t length = 1;
    const char32_t c = CodePointAt(text, pos, length);
    // Only one-byte characters are looked up, so the lead byte of a longer sequence is not
    // compared with alone.
    const bool isAlone = length == 1 && alone.find(text[pos]) != std::string_view::npos;
    if (pos > 0) {
      const bool breakHere =
          isAlone || previousAlone ||
          utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous), static_cast<utf8proc_int32_t>(c),
                                           &state);
      if (breakHere) {
        letters.push_back(text.substr(start, pos - start));
        start = pos;
        // The break state describes the letter just closed. A break forced by alone skips the
        // utf8proc call, so without this reset the next letter would start from a stale state.
        state = 0;
      }
    }
    previous = c;
    previousAlone = isAlone;
    pos += length;
  }
  if (start < text.size()) letters.push_back(text.substr(start));
  return letters;
}

std::string_view FirstLetters(std::string_view text, std::size_t count) {
  // A letter takes at least one byte, so a text of at most count bytes needs no splitting.
  if (text.size() <= count) return text;
  const auto letters = SplitLetters(text);
  if (letters.size() <= count) return text;
  // The letters are views into text, so the pointer difference is the byte offset of the first
  // letter left out. With count 1 and "e", U+0301, "x", letters[1] starts at byte 3 and three
  // bytes are returned.
  return text.substr(0, static_cast<std::size_t>(letters[count].data() - text.data()));
}

bool IsCombiningMark(char32_t c) {
  const auto category = PropertyOf(c)->category;
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

bool IsMarksOnly(std::string_view text) {
  if (text.empty()) return false;
  for (const char32_t c : ToCodePoints(text))
    if (!IsCombiningMark(c)) return false;
  return true;
}

bool JoinsPrevious(char32_t c) {
  // Nothing below the combining diacritics attaches to what comes before it.
  if (c < 0x300) return false;
  const auto* property = PropertyOf(c);
  if (property->combining_class != 0) return true;
  switch (property->boundclass) {
    case UTF8PROC_BOUNDCLASS_EXTEND:
    case UTF8PROC_BOUNDCLASS_SPACINGMARK:
    case UTF8PROC_BOUNDCLASS_ZWJ:
    case UTF8PROC_BOUNDCLASS_V:
    case UTF8PROC_BOUNDCLASS_T:
    case UTF8PROC_BOUNDCLASS_E_MODIFIER: return true;
    default: return false;
  }
}

bool JoinsPrevious(std::string_view text) {
  // A lead byte below 0xCC starts a character below U+0300.
  if (text.empty() || static_cast<unsigned char>(text[0]) < 0xCC) return false;
  std::size_t length = 1;
  return JoinsPrevious(CodePointAt(text, 0, length));
}

std::u32string Decompose(char32_t c) {
  if (c < 0xC0) return std::u32string(1, c);
  utf8proc_int32_t buffer[8];
  int boundclass = 0;
  const auto length = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), buffer, 8, UTF8PROC_DECOMPOSE,
                                              &boundclass);
  // utf8proc returns the length it needs even when that exceeds the buffer, and a negative number
  // on error; either way the character is given back undecomposed.
  if (length <= 0 || length > 8) return std::u32string(1, c);
  std::u32string out;
  for (utf8proc_ssize_t i = 0; i < length; ++i) out.push_back(static_cast<char32_t>(buffer[i]));
  return out;
}

std::u32string Nfd(std::string_view text) {
  if (IsAscii(text)) return ToCodePoints(text);
  const std::string valid = StoredTextToUtf8(text);
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> decomposed(
      utf8proc_NFD(reinterpret_cast<const utf8proc_uint8_t*>(valid.c_str())), &std::free);
  // utf8proc_NFD reads up to the first zero byte, so a text with one inside would lose its tail;
  // it stays undecomposed instead.
  if (!decomposed || valid.find('\0') != std::string::npos) return ToCodePoints(valid);
  return ToCodePoints(reinterpret_cast<const char*>(decomposed.get()));
}

}  // namespace lf
