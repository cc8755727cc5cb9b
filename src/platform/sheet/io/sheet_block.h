#pragma once
// The sheet block: the whole sheet as one self-delimiting run of bytes, written into a lexicon file and
// read back from the same place, and on its own the component's file (VTS).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_status.h"

namespace lf {

inline constexpr std::string_view kSheetBlockMagic("LXSB", 4);
inline constexpr unsigned kSheetBlockVersion = 1;
inline constexpr std::size_t kSheetBlockHeader = 10;  // magic, version, payload length
// The largest payload a reader accepts; a larger length is damage, not a sheet.
inline constexpr std::uint32_t kSheetBlockMaxPayload = 1u << 30;

void EncodeSheetBlock(const Sheet& sheet, std::string& out);
// Reads one block from the start of bytes; consumed is its length. On failure the sheet is unchanged.
SSStatus DecodeSheetBlock(std::string_view bytes, Sheet& sheet, std::size_t* consumed = nullptr);

// The payload's check sum as the block stores it (CRC-32 of the payload before the sum).
std::uint32_t SheetBlockChecksum(std::string_view payload);

}  // namespace lf
