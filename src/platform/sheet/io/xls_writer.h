#pragma once
// Writes a sheet as an Excel 4 worksheet (BIFF4).

#include <string>

#include "platform/sheet/sheet.h"

namespace lf {

// The whole file into out. lossyCells counts the cells whose text held characters that Windows-1252
// cannot hold (written as "?"); formulaAsValue the formula cells written as their value because an
// Excel 4 worksheet cannot say the formula.
void EncodeExcel4(const Sheet& sheet, std::string& out, int& lossyCells, int& formulaAsValue);

}  // namespace lf
