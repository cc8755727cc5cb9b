#pragma once
// The cell formats of an Office Open XML workbook's styles part: fonts, alignment, borders, fills,
// protection and number formats, by the index a cell names in its "s" attribute.

#include <string_view>
#include <vector>

#include "platform/sheet/sheet.h"

namespace lf {

// A styles part that lists more fonts, fills, borders, number formats or cell formats than kMaxFileStyles.
struct TooManyStyles {};

// One format per cell format of the part (the first, the workbook's default, as the sheet's plain one).
// Throws as ParsePart does for a damaged part, and TooManyStyles.
std::vector<CellFormat> ReadXlsxStyles(std::string_view xml);

// The format code of a number format the file names only by its built-in number; empty for one it
// does not know.
std::string_view BuiltInNumberFormat(int id);

}  // namespace lf
