// Both zip-packaged formats: the package is opened (its sizes checked) once, then read as the workbook
// or the OpenDocument spreadsheet it holds.

#include "platform/sheet/io/package_reader.h"

#include <cctype>

#include "platform/sheet/io/ods_reader.h"
#include "platform/sheet/io/ods_xml.h"
#include "platform/sheet/io/xlsx_reader.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/ss_status.h"

namespace lf {

namespace {

// An OpenDocument spreadsheet whose stored type is not the first part, as the format asks, names it all
// the same.
bool NamesOdsType(const ZipPackage& package) {
  std::string type;
  return package.Read("mimetype", type) == kSSOk && type.starts_with(kOdsMimeType);
}

}  // namespace

// Other programs write the truth values as the functions TRUE() and FALSE(); the sheet's grammar has them
// as constants.
std::string TruthConstants(std::string_view formula) {
  std::string out;
  bool inString = false;
  for (std::size_t i = 0; i < formula.size(); ++i) {
    const char ch = formula[i];
    if (ch == '"') inString = !inString;
    if (!inString && (formula.substr(i, 6) == "TRUE()" || formula.substr(i, 7) == "FALSE()") &&
        (i == 0 || !std::isalnum(static_cast<unsigned char>(formula[i - 1])))) {
      const std::size_t length = ch == 'T' ? 4 : 5;
      out += formula.substr(i, length);
      i += length + 1;
      continue;
    }
    out += ch;
  }
  return out;
}

bool LooksLikePackage(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

std::string FormulaFromOpenFormula(std::string_view text) {
  if (text.substr(0, 3) == "of:") text.remove_prefix(3);
  if (text.empty() || text.front() != '=') return {};
  std::string out = "=";
  bool inString = false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      out += ch;
      if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') {
      inString = true;
      out += ch;
    } else if (ch == ';') {
      out += ',';

    } else if (ch == '[') {
      const std::size_t close = text.find(']', i);
      if (close == std::string_view::npos) return {};
      std::string_view ref = text.substr(i + 1, close - i - 1);
      // "[.A1]", "[.A1:.B2]": a reference with a sheet's name before the point is to another sheet.
      std::string cells;
      std::size_t at = 0;
      while (at < ref.size()) {
        if (ref[at] != '.') return {};
        const std::size_t end = ref.find(':', at);
        cells += ref.substr(at + 1, (end == std::string_view::npos ? ref.size() : end) - at - 1);
        if (end == std::string_view::npos) break;
        cells += ':';
        at = end + 1;
      }
      out += cells;
      i = close;
    } else {
      out += ch;
    }
  }
  return TruthConstants(out);
}

SSStatus ReadPackageSheet(std::string_view bytes, ImportedSheet& out, const PackageLimits& limits) {
  out = ImportedSheet{};
  ZipPackage package(limits);
  if (const SSStatus opened = package.Open(bytes); opened != kSSOk) return opened;
  if (LooksLikeOds(bytes) || NamesOdsType(package)) return ReadOds(package, out);
  return ReadXlsx(package, out);
}

}  // namespace lf
