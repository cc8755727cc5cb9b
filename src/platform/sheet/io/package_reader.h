#pragma once
// Reads the first worksheet of an Office Open XML workbook (.xlsx) or an OpenDocument spreadsheet (.ods)
// into an ImportedSheet: the package is opened once and handed to the reader of the format it holds
// (xlsx_reader.h, ods_reader.h). Also what both readers share.

#include <string>
#include <string_view>

#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/ss_status.h"

namespace lf {

// True when the bytes start like a zip package, as both formats are.
bool LooksLikePackage(std::string_view bytes);

// Returns kSSOk, or a file status (unknown format, damaged); out is complete only on success.
SSStatus ReadPackageSheet(std::string_view bytes, ImportedSheet& out, const PackageLimits& limits = {});

// Days since the worksheet epoch of an ISO 8601 date and time ("2024-02-29T12:00:00").
double IsoDateSerial(const std::string& text);

// TRUE() and FALSE() outside texts written as the constants TRUE and FALSE.
std::string TruthConstants(std::string_view formula);

}  // namespace lf
