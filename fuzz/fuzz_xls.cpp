// The worksheet reader on arbitrary bytes, what it read put into a sheet, and the formula token decoder of
// each generation.
#include <cstdint>
#include <string>

#include "platform/sheet/io/biff_formula.h"
#include "platform/sheet/io/xls_reader.h"
#include "platform/sheet/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lf::ImportedSheet sheet;
  if (lf::ReadXls(bytes, sheet) == 0) {
    lf::Sheet target;
    lf::ApplyImportedSheet(sheet, target);
  }
  if (size > 0) {
    static constexpr int kBiff[] = {2, 3, 4, 5, 8};
    std::string formula;
    bool invalid = false;
    lf::DecodeBiffFormula(bytes.substr(1), kBiff[data[0] % 5], 1252, formula, &invalid, data[0] >> 4);
  }
  return 0;
}
