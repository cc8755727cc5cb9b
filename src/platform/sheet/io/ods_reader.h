#pragma once
// Reads the first sheet of an OpenDocument spreadsheet (.ods) into an ImportedSheet.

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

}  // namespace lf
