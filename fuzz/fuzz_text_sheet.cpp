// The tab-separated text reader on arbitrary bytes.
#include <cstdint>
#include <string>

#include "platform/sheet/io/text_sheet_reader.h"
#include "platform/sheet/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lf::ImportedSheet sheet;
  if (lf::ReadTextSheet(std::string_view(reinterpret_cast<const char*>(data), size), sheet) == 0) {
    // A refused text is a fair result; one that was read must hold no cell outside the sheet's
    // limits, or the trap reports it.
    for (const auto& c : sheet.cells)
      if (!lf::Sheet::ValidCell(c.row, c.col)) __builtin_trap();
  }
  return 0;
}
