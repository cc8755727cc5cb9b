// The sheet block reader on arbitrary bytes. Inputs whose first byte is even are taken as a block's
// payload and wrapped with a correct header and check sum, so the fuzzer reaches the sections; odd ones
// go in as they are, header and all.
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/sheet/io/byte_io.h"
#include "platform/sheet/io/sheet_block.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string bytes;
  if ((data[0] & 1) == 0) {
    lf::ByteWriter w(bytes);
    w.Bytes(lf::kSheetBlockMagic);
    w.U16(lf::kSheetBlockVersion);
    w.U32(static_cast<std::uint32_t>(input.size() + 4));
    w.Bytes(input);
    w.U32(lf::SheetBlockChecksum(input));
  } else {
    bytes.assign(input);
  }
  lf::Sheet sheet;
  sheet.SetText(1, 1, "kept");
  std::istringstream in(bytes);
  if (lf::SSReadFromStream(sheet, in) == 0) {
    // What was read must write out and read back.
    std::stringstream again;
    if (lf::SSWriteToStream(sheet, again) != 0) __builtin_trap();
    lf::Sheet copy;
    if (lf::SSReadFromStream(copy, again) != 0) __builtin_trap();
  } else if (sheet.Text(1, 1) != "kept") {
    __builtin_trap();  // a refused block changed the sheet
  }
  return 0;
}
