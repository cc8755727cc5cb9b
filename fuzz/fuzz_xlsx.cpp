// The xlsx reader on arbitrary bytes (seeds in fuzz/corpus/fuzz_xlsx), what it read put into a sheet.
// Bytes that start like a zip are the whole package. Any others are the parts' XML, packed here into a
// workbook so that the fuzzer reaches the XML without first having to forge zip checksums: the worksheet,
// then after a NUL byte the shared texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/sheet.h"

namespace {

const char* const kRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
const char* const kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char* const kWorkbookRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string package;
  if (!lf::LooksLikePackage(bytes)) {
    const std::size_t nul = bytes.find('\0');
    const std::string_view sheet = bytes.substr(0, nul);
    const std::string_view strings = nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1);
    const std::vector<lf::PackagePart> parts = {{"_rels/.rels", kRelationships, 0},
                                                {"xl/workbook.xml", kWorkbook, 0},
                                                {"xl/_rels/workbook.xml.rels", kWorkbookRelationships, 0},
                                                {"xl/worksheets/sheet1.xml", std::string(sheet), 0},
                                                {"xl/sharedStrings.xml", std::string(strings), 0}};
    if (!lf::PackParts(parts, package)) return 0;
    bytes = package;
  }
  lf::ImportedSheet sheet;
  if (lf::ReadPackageSheet(bytes, sheet) == 0) {
    lf::Sheet target;
    lf::ApplyImportedSheet(sheet, target);
  }
  return 0;
}
