#pragma once
// The spreadsheet component's file functions as the program calls them: the sheet block in a file the
// program has opened, and files by path.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_status.h"

namespace lf {

// The whole sheet written into a file the program has opened, at its current position, and read back
// from there; afterwards the position is just behind the sheet data.
SSStatus SSWriteToStream(const Sheet& sheet, std::ostream& out);
SSStatus SSReadFromStream(Sheet& sheet, std::istream& in);

// Files by path. SSReadFile recognises the component's own file (VTS), XLS of every generation, XLSX and
// ODS (their first sheet) and tab-separated text; it sets the file name. The writers leave the old file in place when they fail, and
// then give the system's error number in systemError (0 when the system reported none).
SSStatus SSReadFile(Sheet& sheet, const std::string& path);
SSStatus SSWriteFile(Sheet& sheet, const std::string& path, int* systemError = nullptr);    // own format (VTS)
SSStatus SSWriteExcel4(Sheet& sheet, const std::string& path, int* systemError = nullptr);  // Excel 4 worksheet
// Workbooks that keep every text whole: an Office Open XML workbook and an OpenDocument spreadsheet.
// Column labels are not written, as in an Excel 4 worksheet.
SSStatus SSWriteXlsx(const Sheet& sheet, const std::string& path, int* systemError = nullptr);
SSStatus SSWriteOds(const Sheet& sheet, const std::string& path, int* systemError = nullptr);
// The number of cells whose text the last SSWriteExcel4 had to write with "?" for characters outside
// Windows-1252.
int SSLastExcelLossyCells(const Sheet& sheet);
// The number of formula cells the last SSWriteExcel4 wrote as their values, because an Excel 4 worksheet
// cannot say their formula (defined names, functions it lacks).
int SSLastExcelFormulasAsValues(const Sheet& sheet);
// The number of formula cells the last SSReadFile kept as the values the file had stored for them, because
// the file left their formula out or wrote it in a form the sheet cannot read.
int SSLastReadFormulasAsValues(const Sheet& sheet);
// What the file the last SSReadFile read held that the sheet does not take ("merged cells", "comments"),
// each named once; empty when it took everything.
const std::vector<std::string>& SSLastReadLeftOut(const Sheet& sheet);
// The cells whose text the last SSReadFile cut after the 32,767 characters a cell keeps, and the cells
// with content it left out because they lie past the sheet's last row or column.
int SSLastReadTextsCut(const Sheet& sheet);
std::uint64_t SSLastReadCellsLeftOut(const Sheet& sheet);
// The cells whose text is longer than the 32,767 characters an Excel workbook's cell holds (its escapes
// counted as the file holds them), which SSWriteXlsx cuts there.
int SSLongTextCells(const Sheet& sheet);

}  // namespace lf
