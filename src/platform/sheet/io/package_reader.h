#pragma once
// Reads the first worksheet of an Office Open XML workbook (.xlsx) or an OpenDocument spreadsheet (.ods)
// into an ImportedSheet.

#include <string>
#include <string_view>

#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/ss_api.h"

namespace lf {

// True when the bytes start like a zip package, as both formats are.
bool LooksLikePackage(std::string_view bytes);

// Returns kSSOk, or a file status (unknown format, damaged); out is complete only on success.
SSStatus ReadPackageSheet(std::string_view bytes, ImportedSheet& out);

// Whether the package's parts are of a size that can be unpacked: kSSOk, kSSFileTooLarge (a zip bomb),
// or kSSFileDamaged when it is no zip at all or (with checkXml) an XML part is not well-formed. The sizes
// are checked before any part is unpacked.
SSStatus CheckPackage(std::string_view bytes, bool checkXml);

// An OpenDocument spreadsheet by its stored type; ReadOds reads its first sheet.
bool LooksLikeOds(std::string_view bytes);
SSStatus ReadOds(std::string_view bytes, ImportedSheet& out);

// An OpenFormula text ("of:=SUM([.A1:.B2];3)") in the sheet's grammar ("=SUM(A1:B2,3)"); empty when it
// refers to another sheet or is not OpenFormula.
std::string FormulaFromOpenFormula(std::string_view text);
// TRUE() and FALSE() outside texts written as the constants TRUE and FALSE.
std::string TruthConstants(std::string_view formula);

}  // namespace lf
