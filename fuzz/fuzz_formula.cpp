// Formula text: the sheet's parser and evaluator, and the Excel 4 token writer, on arbitrary text.
// A formula the writer encodes must decode again.
#include <cstdint>
#include <string>

#include "platform/sheet/io/biff_formula.h"
#include "platform/sheet/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  lf::Sheet sheet;
  sheet.SetText(2, 1, "w1");
  sheet.SetNumber(2, 2, 3);
  sheet.SetFormula(1, 1, text);
  sheet.SetFormula(2, 3, "=A1&B2");
  (void)sheet.Text(1, 1);
  (void)sheet.Text(2, 3);
  std::string tokens;
  bool lossy = false;
  if (lf::EncodeBiff4Formula(text, tokens, &lossy)) {
    std::string back;
    bool invalid = false;
    if (!lf::DecodeBiffFormula(tokens, 4, 1252, back, &invalid) && invalid) __builtin_trap();
  }
  return 0;
}
