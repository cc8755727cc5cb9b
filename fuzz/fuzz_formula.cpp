// Formula text: the sheet's parser and evaluator, and the Excel 4 token writer, on arbitrary text.
// A formula the writer encodes must decode again, to a formula that gives the same value.
#include <cstdint>
#include <string>

#include "platform/sheet/io/biff_formula.h"
#include "platform/sheet/sheet.h"

namespace {

void FillSample(lf::Sheet& sheet) {
  sheet.SetText(2, 1, "w1");
  sheet.SetNumber(2, 2, 3);
  sheet.SetFormula(2, 3, "=A1&B2");
}

bool SameValue(const lf::Sheet& a, const lf::Sheet& b, int row, int col) {
  return a.Type(row, col) == b.Type(row, col) && a.Number(row, col) == b.Number(row, col) &&
         a.Text(row, col) == b.Text(row, col) && a.Error(row, col) == b.Error(row, col);
}

bool Ascii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  lf::Sheet sheet;
  FillSample(sheet);
  const bool set = sheet.SetFormula(1, 1, text) == 0;
  (void)sheet.Text(1, 1);
  (void)sheet.Text(2, 3);
  std::string tokens;
  bool lossy = false;
  if (lf::EncodeBiff4Formula(text, tokens, &lossy)) {
    std::string back;
    bool invalid = false;
    if (!lf::DecodeBiffFormula(tokens, 4, 1252, back, &invalid)) {
      if (invalid) __builtin_trap();
      return 0;
    }
    // Texts outside ASCII may change on the way through the file's code page; the rest must not.
    if (!set || lossy || !Ascii(text)) return 0;
    lf::Sheet read;
    FillSample(read);
    if (read.SetFormula(1, 1, back) != 0) __builtin_trap();
    if (!SameValue(sheet, read, 1, 1) || !SameValue(sheet, read, 2, 3)) __builtin_trap();
  }
  return 0;
}
