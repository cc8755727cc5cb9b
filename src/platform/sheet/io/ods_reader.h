#pragma once
// Reads the first sheet of an OpenDocument spreadsheet (.ods) into an ImportedSheet.

#include <string>
#include <string_view>

#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/ss_status.h"

namespace lf {

class ZipPackage;

// An OpenDocument spreadsheet by its stored type; ReadOds reads its first sheet.
bool LooksLikeOds(std::string_view bytes);
SSStatus ReadOds(std::string_view bytes, ImportedSheet& out);
SSStatus ReadOds(const ZipPackage& package, ImportedSheet& out);
// The package's content.xml alone; out is complete only on success.
SSStatus ReadOdsContent(std::string_view xml, ImportedSheet& out);

// An OpenFormula text ("of:=SUM([.A1:.B2];3)") in the sheet's grammar ("=SUM(A1:B2,3)"); empty when it
// refers to another sheet or is not OpenFormula.
std::string FormulaFromOpenFormula(std::string_view text);

}  // namespace lf
