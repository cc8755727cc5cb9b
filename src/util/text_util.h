#pragma once
// Small text helpers the whole program shares. Texts are UTF-8 in NFC; these helpers work on code points,
// and util/letters.h on letters as the user sees them.

#include <string>
#include <string_view>
#include <vector>

namespace lf {

class RandomSource;

inline constexpr const char* kCrLf = "\r\n";

// The pieces of text between separators, each trimmed of blanks; never empty (an empty text gives one
// empty piece, a text ending in the separator a last empty piece). Index 0 is the design's entry 1.
std::vector<std::string> SplitList(std::string_view text, std::string_view separator);
// The same pieces as views into the text, each given to visit(piece) in turn, without a list.
template <class Visit>
void ForEachListPiece(std::string_view text, std::string_view separator, Visit&& visit);
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
std::string RemoveAll(std::string_view text, std::string_view part);
// Without the characters of code 32 or less at both ends.
std::string TrimText(std::string_view text);
// Without the blanks (code 32 only) at both ends, as SplitList trims its pieces.
std::string_view TrimBlanks(std::string_view text);
// Head before the first separator and tail after it; no separator: head is the text, tail empty.
void SplitAt(std::string_view text, std::string_view separator, std::string& head, std::string& tail);
// First letter upper case (its marks kept), the rest lower case.
std::string Capitalize(std::string_view text);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// Whether the texts are equal with A to Z and a to z taken alike, every other byte as it is: for the
// words of a fixed, ASCII vocabulary (TRUE, error literals, defined names), whatever the locale.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
// 1..n, each equally likely: integer part of (u * n) + 1.
int RandomInt(RandomSource& random, int n);
// Ascending, ignoring case, by the design's exchange sort.
void SortStrings(std::vector<std::string>& list);

// The number at the start of a text (after leading blanks, with an optional sign); 0 when there is none.
// A number beyond the range of a double is the infinity of its sign, so that range checks refuse it.
double LeadingNumber(std::string_view text);

// Code points.
std::u32string ToCodePoints(std::string_view utf8);
std::string FromCodePoints(std::u32string_view text);
// One code point as UTF-8.
std::string CodePointText(char32_t c);
std::size_t CodePointCount(std::string_view utf8);
std::string Nfc(std::string_view utf8);
bool IsValidUtf8(std::string_view bytes);
// A stored text as UTF-8: valid UTF-8 as it is, anything else read as Windows-1252.
std::string StoredTextToUtf8(std::string_view bytes);
// Windows-1252 bytes as UTF-8, whatever they look like; its five undefined bytes become the C1 controls of
// the same number, so converting back gives the same bytes.
std::string Windows1252ToUtf8(std::string_view bytes);
// A UTF-8 text in Windows-1252; a character it cannot hold becomes "?" and counts in lost.
std::string Utf8ToWindows1252(std::string_view utf8, int* lost = nullptr);

template <class Visit>
void ForEachListPiece(std::string_view text, std::string_view separator, Visit&& visit) {
  if (separator.empty()) {
    visit(TrimBlanks(text));
    return;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t found = text.find(separator, start);
    if (found == std::string_view::npos) {
      visit(TrimBlanks(text.substr(start)));
      return;
    }
    visit(TrimBlanks(text.substr(start, found - start)));
    start = found + separator.size();
  }
}

}  // namespace lf
