#pragma once
// Writes a sheet as an Office Open XML workbook (.xlsx) and as an OpenDocument spreadsheet (.ods); both
// hold every text in full Unicode.

#include <string>
#include <string_view>

#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/sheet.h"

namespace lf {

// The whole file into out; false when the package could not be made (out is then empty). Formulas are
// written with their cached results; column labels are not written, as in the Excel 4 writer.
bool EncodeOds(const Sheet& sheet, std::string& out);
// The same for a workbook that is to replace target: the library's scratch files are made beside it (or
// in $TMPDIR where its folder cannot be written), as the folder a file is saved to has room for it, and
// the scratch files a killed save of target left there are removed first. The package is read back
// before it is given: false when it did not come out whole, with the system's reason in systemError where
// the system gave one (0 otherwise).
bool EncodeXlsx(const Sheet& sheet, const std::string& target, std::string& out, int* systemError = nullptr);

// A cell's text as a workbook holds it, an underscore that would read as an escape ("_x0041_") escaped
// itself, into out: cut before the character or escape that would take it past mostCharacters, as the
// library counts the characters of the text so escaped and drops one longer than a cell holds. True when
// it was cut.
bool XlsxCellText(std::string_view text, std::string& out, std::size_t mostCharacters = kMaxCellCharacters);

}  // namespace lf
