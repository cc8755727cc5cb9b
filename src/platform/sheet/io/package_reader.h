#pragma once
// Reads the first worksheet of an Office Open XML workbook (.xlsx) or an OpenDocument spreadsheet (.ods)
// into an ImportedSheet.

#include <string>
#include <string_view>

#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/ss_api.h"

namespace lf {


// True when the bytes start like a zip package, as both formats are.
bool LooksLikePackage(std::string_view bytes);

// Returns kSSOk, or a file status (unknown format, damaged); out is complete only on success.
SSStatus ReadPackageSheet(std::string_view bytes, ImportedSheet& out, const PackageLimits& limits = {});

// An OpenDocument spreadsheet by its stored type; ReadOds reads its first sheet.
bool LooksLikeOds(std::string_view bytes);
SSStatus ReadOds(std::string_view bytes, ImportedSheet& out);
SSStatus ReadOds(const ZipPackage& package, ImportedSheet& out);
// The package's content.xml alone; out is complete only on success.
SSStatus ReadOdsContent(std::string_view xml, ImportedSheet& out);
// The first worksheet of an opened workbook package; kSSFileUnknownFormat when the package holds none.
SSStatus ReadXlsx(const ZipPackage& package, ImportedSheet& out);

// Days since the worksheet epoch of an ISO 8601 date and time ("2024-02-29T12:00:00").
double IsoDateSerial(const std::string& text);

// An OpenFormula text ("of:=SUM([.A1:.B2];3)") in the sheet's grammar ("=SUM(A1:B2,3)"); empty when it
// refers to another sheet or is not OpenFormula.
std::string FormulaFromOpenFormula(std::string_view text);
// TRUE() and FALSE() outside texts written as the constants TRUE and FALSE.
std::string TruthConstants(std::string_view formula);

}  // namespace lf
