#include "platform/sheet/io/xml_part.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace lf {

namespace {

// Whether each "&" starts a reference XML knows without a document type: "&amp;", "&#233;", "&#xE9;", the
// numbers those of characters XML can carry. The parser reads an unknown name on past its value's closing
// quote and out of the part, and asserts on a number beyond the characters.
bool ReferencesWellFormed(std::string_view xml) {
  for (std::size_t at = xml.find('&'); at != std::string_view::npos; at = xml.find('&', at + 1)) {
    const std::size_t end = xml.find(';', at);
    if (end == std::string_view::npos || end - at > 10) return false;
    const std::string_view name = xml.substr(at + 1, end - at - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") continue;
    if (!name.starts_with('#')) return false;
    const bool hex = name.starts_with("#x");
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [hex](char c) {
          return hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c));
        }))
      return false;
    std::uint32_t code = 0;
    const auto [last, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (ec != std::errc() || last != digits.data() + digits.size() || code == 0 || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
  }
  return true;
}

}  // namespace

bool MarkupClosed(std::string_view xml) {
  if (xml.find('\0') != std::string_view::npos || !ReferencesWellFormed(xml)) return false;
  const char* at = xml.data();
  const char* const end = at + xml.size();
  bool element = false;
  auto skipPast = [&](std::string_view close) {
    const std::size_t found = std::string_view(at, static_cast<std::size_t>(end - at)).find(close);
    if (found == std::string_view::npos) return false;
    at += found + close.size();
    return true;
  };
  while ((at = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at))))) {
    const std::string_view rest(at, static_cast<std::size_t>(end - at));
    if (rest.size() > 1 && rest[1] == '!') {
      if (rest.starts_with("<!--")) {
        at += 4;
        if (!skipPast("-->")) return false;
      } else if (rest.starts_with("<![CDATA[")) {
        at += 9;
        if (!skipPast("]]>")) return false;
      } else {
        return false;  // a document type: no part of a package has one
      }
    } else {
      // A tag, or a declaration ("<?xml … ?>", whose values the parser reads as a tag's): up to its ">",
      // past any quoted values. The characters are walked here: a general search for one of three cost
      // a third of the read.
      const bool declaration = rest.size() > 1 && rest[1] == '?';
      for (++at;; ++at) {
        if (at == end) return false;
        if (*at == '>') break;
        if (*at == '"' || *at == '\'') {
          at = static_cast<const char*>(std::memchr(at + 1, *at, static_cast<std::size_t>(end - at - 1)));
          if (!at) return false;
        }
      }
      if (declaration && at[-1] != '?') return false;
      element = element || !declaration;
      ++at;
    }
  }
  // A part without an element holds nothing (and the parser asserts on one that ends in an empty
  // comment); nothing but blanks after the last markup: a part cut off in a text is no part.
  const std::size_t last = xml.find_last_not_of(" \t\r\n");
  return element && xml[last] == '>';
}

}  // namespace lf
