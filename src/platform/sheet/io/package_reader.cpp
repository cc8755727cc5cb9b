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

SSStatus ReadPackageSheet(std::string_view bytes, ImportedSheet& out, const PackageLimits& limits) {
  out = ImportedSheet{};
  ZipPackage package(limits);
  if (const SSStatus opened = package.Open(bytes); opened != kSSOk) return opened;
  if (LooksLikeOds(bytes) || NamesOdsType(package)) return ReadOds(package, out);
  return ReadXlsx(package, out);
}

}  // namespace lf
