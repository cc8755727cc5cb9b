#pragma once
// Tab-separated text files: one row per line, cells separated by tabs.

#include <string_view>

#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/ss_status.h"

namespace lf {

// Each line UTF-8 (the file with or without a byte-order mark), else Windows-1252. A cell that is a plain decimal number
// becomes a number, everything else a text. kSSFileTooLarge when rows or columns exceed the sheet;
// kSSFileUnknownFormat for bytes with zeros in them (no text file).
SSStatus ReadTextSheet(std::string_view bytes, ImportedSheet& out);

}  // namespace lf
