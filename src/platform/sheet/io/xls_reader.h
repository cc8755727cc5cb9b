#pragma once
// Reads the first worksheet of an .xls file of any generation into an ImportedSheet.

#include <string_view>

#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/ss_status.h"

namespace lf {

// True when the bytes start like a worksheet file: an OLE2 compound document or a BIFF BOF record.
bool LooksLikeXls(std::string_view bytes);

// Returns kSSOk, or a file status (unknown format, damaged, encrypted, too large); out is complete only
// on success.
SSStatus ReadXls(std::string_view bytes, ImportedSheet& out);

}  // namespace lf
