#include "platform/sheet/io/text_sheet_reader.h"

#include <string>

#include "util/text_util.h"
#include "platform/sheet/formula/formula.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_status.h"

namespace lf {

namespace {

// Digits with an optional sign, decimal point and exponent; not "007" (a leading zero keeps it a text,
// so codes such as "007" keep their zeros) and nothing else (hex, "inf"); read with the decimal point whatever the locale.
bool IsPlainNumber(std::string_view s, double& value) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  std::size_t intStart = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  std::size_t intDigits = i - intStart;
  if (intDigits > 1 && s[intStart] == '0') return false;
  std::size_t fracDigits = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    std::size_t f = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    fracDigits = i - f;
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t e = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == e) return false;
  }
  if (i != s.size() || s.size() > 64) return false;
  const auto number = ParseNumber(s);
  if (!number) return false;
  value = *number;
  return true;
}

}  // namespace

SSStatus ReadTextSheet(std::string_view bytes, ImportedSheet& out) {
  // A text file holds no zero bytes; with them it is some binary file the sheet does not know.
  if (bytes.find('\0') != std::string_view::npos) return kSSFileUnknownFormat;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  ImportedSheet sheet;
  std::string_view all = bytes;
  int row = 0;
  std::size_t pos = 0;
  while (pos < all.size()) {
    std::size_t end = all.find_first_of("\r\n", pos);
    std::string_view raw = all.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (end == std::string_view::npos) {
      pos = all.size();
    } else {
      pos = end + 1;
      if (all[end] == '\r' && pos < all.size() && all[pos] == '\n') ++pos;
    }
    ++row;
    if (raw.empty()) continue;
    if (row > Sheet::kMaxRows) return kSSFileTooLarge;
    // Each line is UTF-8 or else Windows-1252 on its own, so one line pasted in from elsewhere does not
    // change how the others read.
    const std::string decoded = StoredTextToUtf8(raw);
    const std::string_view line = decoded;
    int col = 0;
    std::size_t start = 0;
    while (true) {
      std::size_t tab = line.find('\t', start);
      std::string_view field = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
      ++col;
      if (!field.empty()) {
        if (col > Sheet::kMaxCols) return kSSFileTooLarge;
        ImportedCell c;
        c.row = row;
        c.col = col;
        if (IsPlainNumber(field, c.number)) {
          c.kind = ImportedCell::Kind::Number;
        } else {
          c.kind = ImportedCell::Kind::Text;
          c.text = std::string(field);  // composed when the cells go into the sheet
        }
        sheet.cells.push_back(std::move(c));
      }
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
  }
  out = std::move(sheet);
  return kSSOk;
}

}  // namespace lf
