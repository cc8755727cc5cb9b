/*
 * Turns 8-bit and UTF-16 file text into UTF-8. CodePageToUtf8 returns plain ASCII at once, sends
 * the Windows-1252 numbers to the built-in table and hands other pages to iconv by name. When
 * there is no name for the page, or iconv cannot finish, it falls back to Windows-1252, so the
 * caller gets text either way.
 */
#include "platform/sheet/io/code_page.h"

#include <iconv.h>

#include <cerrno>

#include "util/text_util.h"

namespace lf {

namespace {

// ok comes back false when iconv does not know the name or stops for a reason other than bad
// input; the caller must then ignore the returned text.
std::string ThroughIconv(std::string_view bytes, const char* from, bool& ok) {
  ok = false;
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  out.resize(bytes.size() * 4 + 16);
  std::string in(bytes);
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  ok = true;
  while (inLeft > 0) {
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      if (errno == EILSEQ || errno == EINVAL) {
        // A byte the code page does not define: keep going with a replacement character.
        if (outLeft < 3) break;
        *outPtr++ = static_cast<char>(0xEF);
        *outPtr++ = static_cast<char>(0xBF);
        *outPtr++ = static_cast<char>(0xBD);
        outLeft -= 3;
        // Stepping over one input byte makes sure the loop moves on after each replacement
        // character.
        ++inPtr;
        --inLeft;
      } else {
        ok = false;
        break;
      }
    }
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

bool IsAscii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string Latin1ToUtf8(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  for (char c : bytes) text.push_back(static_cast<unsigned char>(c));
  return FromCodePoints(text);
}

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size() / 2);
  // An odd byte at the end is not part of a unit and is dropped.
  std::size_t n = bytes.size() / 2;
  auto unit = [&](std::size_t k) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                 (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
  };
  for (std::size_t k = 0; k < n; ++k) {
    char32_t u = unit(k);
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < n && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The low unit
      // is skipped next, or it would count as unpaired.
      u = 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
      ++k;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    text.push_back(u);
  }
  return FromCodePoints(text);
}

std::string CodePageToUtf8(std::string_view bytes, int codePage) {
  if (IsAscii(bytes)) return std::string(bytes);
  // 1252 and its BIFF2-3 alias 32769; 1200 (UTF-16) means nothing for 8-bit texts: Windows-1252 too.
  if (codePage == 1252 || codePage == 32769 || codePage == 1200 || codePage == 0 || codePage == 367)
    return Windows1252ToUtf8(bytes);
  std::string name;
  // These two numbers need a name of their own; the rest below 2000 follow the pattern, so 1250
  // becomes "CP1250".
  if (codePage == 10000 || codePage == 32768)
    name = "MACINTOSH";
  else if (codePage > 0 && codePage < 2000)
    name = "CP" + std::to_string(codePage);
  if (!name.empty()) {
    bool ok = false;
    std::string out = ThroughIconv(bytes, name.c_str(), ok);
    if (ok) return out;
  }
  return Windows1252ToUtf8(bytes);
}

}  // namespace lf
