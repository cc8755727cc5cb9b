#pragma once
// Conversions between the program's UTF-8 and the 8-bit and 16-bit texts stored in spreadsheet files.

#include <string>
#include <string_view>

namespace lf {

// 8-bit text in a Windows code page (as a CODEPAGE record names it) to UTF-8. Windows-1252 is built in;
// other code pages go through the system's converter; an unknown code page is read as Windows-1252.
std::string CodePageToUtf8(std::string_view bytes, int codePage);
// UTF-16 little-endian (unpaired surrogates become U+FFFD) and Latin-1 (the "compressed" form).
std::string Utf16LeToUtf8(std::string_view bytes);
std::string Latin1ToUtf8(std::string_view bytes);

}  // namespace lf
