// The ods reader on arbitrary bytes (seeds in fuzz/corpus/fuzz_ods), what it read put into a sheet.
#include <cstdint>
#include <string_view>

#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lf::ImportedSheet sheet;
  if (lf::ReadOds(bytes, sheet) == 0) {
    lf::Sheet target;
    lf::ApplyImportedSheet(sheet, target);
  }
  return 0;
}
