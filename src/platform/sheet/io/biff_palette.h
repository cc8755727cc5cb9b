#pragma once
// The first eight colours of the worksheet files' default palette (colour indexes 8..15), as the sheet
// stores colours (0x00BBGGRR).

#include <cstdint>

namespace lf {

inline constexpr unsigned kBiffPaletteFirst = 8;
inline constexpr std::uint32_t kBiffPalette[8] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00,
                                                  0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};

}  // namespace lf
