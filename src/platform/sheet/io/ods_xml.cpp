#include "platform/sheet/io/ods_xml.h"

namespace lf {

void AppendXmlEscaped(std::string& out, std::string_view text) {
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

std::string OdsColour(std::uint32_t bgr) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s = "#";
  for (int shift : {0, 8, 16}) {
    const unsigned v = (bgr >> shift) & 0xFF;
    s += kHex[v >> 4];
    s += kHex[v & 15];
  }
  return s;
}

}  // namespace lf
