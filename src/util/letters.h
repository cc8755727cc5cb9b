#pragma once
// Letters as the user sees them: a base character with the combining marks that follow it (an extended
// grapheme cluster). IPA letters such as ɛ̃ have no precomposed form, so a count of code points would
// split them while ã stays whole; the sound changes, capitals and other character operations that a
// user can see count, pad, compare and overwrite letters instead.

#include <string>
#include <string_view>
#include <vector>

namespace lf {

bool IsAscii(std::string_view text);

// The letters of a UTF-8 text, in order, as views into it. A character listed in alone (single-byte
// symbols such as the word boundary of the sound changes) is always a letter of its own, so a mark that
// follows it stays a letter by itself.
std::vector<std::string_view> SplitLetters(std::string_view text, std::string_view alone = {});
// The first count letters of the text (the whole text when it has no more).
std::string_view FirstLetters(std::string_view text, std::size_t count);

// A combining mark: a character that attaches to the one before it (general category Mn, Mc or Me).
bool IsCombiningMark(char32_t c);
// True when the text is not empty and holds only combining marks.
bool IsMarksOnly(std::string_view text);
// True when the character attaches to or composes with the character before it (a combining mark, a
// vowel sign, a Hangul vowel or final), so that a text that ends before it and a text that begins with
// it, each in NFC, may not be in NFC when joined.
bool JoinsPrevious(char32_t c);
// The same for the first character of a text; false for the empty text.
bool JoinsPrevious(std::string_view text);

// The canonical decomposition of one character (itself when it has none).
std::u32string Decompose(char32_t c);
std::u32string Nfd(std::string_view text);

}  // namespace lf
