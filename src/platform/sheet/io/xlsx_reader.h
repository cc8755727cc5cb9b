#pragma once
// Reads the first worksheet of an Office Open XML workbook (.xlsx) into an ImportedSheet.

#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/ss_status.h"

namespace lf {

class ZipPackage;

// The first worksheet of an opened workbook package; kSSFileUnknownFormat when the package holds none.
SSStatus ReadXlsx(const ZipPackage& package, ImportedSheet& out);

}  // namespace lf
