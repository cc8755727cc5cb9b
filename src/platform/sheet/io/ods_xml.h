#pragma once
// Small pieces of the OpenDocument format that its writer (the content and its data styles) and its reader share.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace lf {

// The type a spreadsheet package stores first, in its part "mimetype".
inline constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

// text as XML character data or an attribute value: markup characters escaped, and the control characters
// XML 1.0 cannot carry at all left out. Inline, as every text of a sheet passes through it.
inline void AppendXmlEscaped(std::string& out, std::string_view text) {
  for (char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (u < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') break;
        out += ch;
    }
  }
}

// A number as the format writes numbers: the shortest text that reads back as the same double. Inline, as
// every number of a sheet passes through it.
inline std::string OdsNumber(double value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

// A sheet colour (0x00BBGGRR) as the format writes colours, "#rrggbb".
std::string OdsColour(std::uint32_t bgr);

}  // namespace lf
