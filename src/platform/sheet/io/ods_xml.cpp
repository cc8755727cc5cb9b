/*
 * Turns a colour number with red in its lowest byte into hexadecimal text, red first: 0x00336699
 * gives "#996633".
 */
#include "platform/sheet/io/ods_xml.h"

namespace lf {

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
