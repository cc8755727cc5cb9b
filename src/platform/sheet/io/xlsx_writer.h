#pragma once
// Writes a sheet as an Office Open XML workbook (.xlsx) and as an OpenDocument spreadsheet (.ods); both
// hold every text in full Unicode.

#include <string>

#include "platform/sheet/sheet.h"

namespace lf {

// The whole file into out; false when the package could not be made (out is then empty). Formulas are
// written with their cached results; column labels are not written, as in the Excel 4 writer.
bool EncodeXlsx(const Sheet& sheet, std::string& out);
bool EncodeOds(const Sheet& sheet, std::string& out);

}  // namespace lf
