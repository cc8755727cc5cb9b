// The ods reader on arbitrary bytes (seeds in fuzz/corpus/fuzz_ods), what it read put into a sheet.
// Bytes that start like a zip are the whole package; any others are its content.xml, read as such so
// that the fuzzer reaches the XML without first having to forge zip checksums.
#include <cstdint>
#include <string_view>

#include "platform/sheet/io/ods_reader.h"
#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lf::ImportedSheet sheet;
  const auto status = lf::LooksLikePackage(bytes) ? lf::ReadOds(bytes, sheet) : lf::ReadOdsContent(bytes, sheet);
  if (status == 0) {
    lf::Sheet target;
    lf::ApplyImportedSheet(sheet, target);
  }
  return 0;
}
