#pragma once
// Small pieces of the OpenDocument XML that the content and its data styles share.

#include <cstdint>
#include <string>
#include <string_view>

namespace lf {

// text as XML character data or an attribute value: markup characters escaped, and the control characters
// XML 1.0 cannot carry at all left out.
void AppendXmlEscaped(std::string& out, std::string_view text);

// A sheet colour (0x00BBGGRR) as the format writes colours, "#rrggbb".
std::string OdsColour(std::uint32_t bgr);

}  // namespace lf
