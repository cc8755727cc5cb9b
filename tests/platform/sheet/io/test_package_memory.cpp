// Both package readers tell running out of memory as a status, wherever in the read it strikes, and leave
// nothing half read. The allocations of this test program fail above a size while a test asks for it.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/sheet/io/ods_reader.h"
#include "platform/sheet/io/xlsx_reader.h"
#include "platform/sheet/io/xlsx_writer.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_status.h"
#include "support/temp_folder.h"

namespace {
std::atomic<std::size_t> failAbove{0};  // 0: every allocation the system grants succeeds

void* Allocate(std::size_t size) {
  const std::size_t limit = failAbove.load(std::memory_order_relaxed);
  if (limit != 0 && size > limit) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
}  // namespace

// Every form of new and delete is replaced, so that no block is taken by one allocator and given back to
// another (the nothrow forms serve the standard library's temporary buffers).
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  const std::size_t limit = failAbove.load(std::memory_order_relaxed);
  return limit != 0 && size > limit ? nullptr : std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace lf {
namespace {

// Allocations above the size fail for the scope.
class AllocationsFailAbove {
 public:
  explicit AllocationsFailAbove(std::size_t size) { failAbove = size; }
  ~AllocationsFailAbove() { failAbove = 0; }
  AllocationsFailAbove(const AllocationsFailAbove&) = delete;
  AllocationsFailAbove& operator=(const AllocationsFailAbove&) = delete;
};

TEST(PackageReaders, RunningOutOfMemoryIsTheSameStatusForBoth) {
  Sheet sheet;
  for (int row = 1; row <= 3000; ++row) sheet.SetText(row, 1, "word " + std::to_string(row) + " of the lexicon");
  TempFolder folder("lexiforge-memory");
  std::string workbook, spreadsheet;
  ASSERT_TRUE(EncodeXlsx(sheet, folder / "words.xlsx", workbook));
  ASSERT_TRUE(EncodeOds(sheet, spreadsheet));
  const struct {
    const char* name;
    const std::string& bytes;
    SSStatus (*read)(const ZipPackage&, ImportedSheet&);
  } formats[] = {{"workbook", workbook, ReadXlsx}, {"OpenDocument", spreadsheet, ReadOds}};
  for (const auto& format : formats) {
    SCOPED_TRACE(format.name);
    const std::string& bytes = format.bytes;
    ZipPackage package;
    ASSERT_EQ(package.Open(bytes), kSSOk);
    ImportedSheet read;
    ASSERT_EQ(format.read(package, read), kSSOk);
    ASSERT_EQ(read.cells.size(), 3000u);
    // The part with the texts is larger than this; the other parts and the parser's steps are not.
    for (const std::size_t limit : {std::size_t{64} << 10, std::size_t{1} << 10}) {
      SSStatus status = kSSOk;
      {
        AllocationsFailAbove tight(limit);
        status = format.read(package, read);
      }
      EXPECT_EQ(status, kSSOutOfMemory) << limit;
      EXPECT_TRUE(read.cells.empty());
    }
  }
}

// A workbook that lists a million sheets before its worksheet, its relationships a million entries before
// theirs: the worksheet is found without either list being kept.
TEST(PackageReaders, AWorkbookListingWithoutEndIsNotKept) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string relations = "http://schemas.openxmlformats.org/package/2006/relationships";
  const std::string types = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  auto times = [](const std::string& markup, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += markup;
    return out;
  };
  std::string bytes;
  ASSERT_TRUE(PackParts(
      {{"_rels/.rels", "<Relationships xmlns=\"" + relations + "\"><Relationship Id=\"rId1\" Type=\"" + types +
                           "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
       {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + types.substr(0, types.size() - 1) + "\"><sheets>" +
                               times("<sheet/>", 1000000) + "<sheet name=\"Lex\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
       {"xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + relations + "\"><Relationship Id=\"rId1\" Type=\"" + types +
                                          "worksheet\" Target=\"sheet.xml\"/>" + times("<Relationship/>", 1000000) +
                                          "</Relationships>"},
       {"xl/sheet.xml", "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>w</t>"
                        "</is></c></row></sheetData></worksheet>"}},
      bytes));
  ZipPackage package;
  ASSERT_EQ(package.Open(bytes), kSSOk);
  ImportedSheet read;
  SSStatus status = kSSOk;
  {
    // The parts themselves are smaller than this; a list of a million entries is not.
    AllocationsFailAbove tight(std::size_t{32} << 20);
    status = ReadXlsx(package, read);
  }
  ASSERT_EQ(status, kSSOk);
  EXPECT_EQ(read.name, "Lex");
  ASSERT_EQ(read.cells.size(), 1u);
  EXPECT_EQ(read.cells[0].text, "w");
}

// A worksheet whose elements each declare a prefix of their own: the prefixes of closed elements are
// forgotten, so that they take no room however many there are.
TEST(PackageReaders, PrefixesOfClosedElementsTakeNoRoom) {
  Sheet sheet;
  sheet.SetText(1, 1, "w");
  TempFolder folder("lexiforge-memory");
  std::string workbook;
  ASSERT_TRUE(EncodeXlsx(sheet, folder / "words.xlsx", workbook));
  ZipPackage written;
  ASSERT_EQ(written.Open(workbook), kSSOk);
  std::vector<PackagePart> parts;
  for (const std::string& name : written.Names()) {
    PackagePart part{name, {}, 1};
    ASSERT_EQ(written.Read(name, part.bytes), kSSOk);
    if (name == "xl/worksheets/sheet1.xml") {
      std::string declared;
      for (int k = 0; k < 300000; ++k) declared += "<x xmlns:p" + std::to_string(k) + "=\"urn:x\"/>";
      part.bytes.insert(part.bytes.rfind("</worksheet>"), declared);
    }
    parts.push_back(std::move(part));
  }
  std::string bytes;
  ASSERT_TRUE(PackParts(parts, bytes));
  ZipPackage package;
  ASSERT_EQ(package.Open(bytes), kSSOk);
  ImportedSheet read;
  SSStatus status = kSSOk;
  {
    // A table of the prefixes of them all would take more than this.
    AllocationsFailAbove tight(std::size_t{2} << 20);
    status = ReadXlsx(package, read);
  }
  ASSERT_EQ(status, kSSOk);
  ASSERT_EQ(read.cells.size(), 1u);
  EXPECT_EQ(read.cells[0].text, "w");
}

// A worksheet that gives one cell its format over and over, more times than the sheet has cells: only the
// last of each place is kept, so that no more room is taken than a full sheet's formats take.
TEST(PackageReaders, AFormatGivenOverAndOverTakesTheRoomOfOne) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string relations = "http://schemas.openxmlformats.org/package/2006/relationships";
  const std::string types = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  std::string cells;
  const std::string cell = "<c r=\"B2\" s=\"1\"/>";
  constexpr std::size_t kTimes = static_cast<std::size_t>(Sheet::kMaxRows) * Sheet::kMaxCols + 300000;
  cells.reserve(cell.size() * kTimes);
  for (std::size_t k = 0; k < kTimes; ++k) cells += cell;
  std::string bytes;
  ASSERT_TRUE(PackParts(
      {{"_rels/.rels", "<Relationships xmlns=\"" + relations + "\"><Relationship Id=\"rId1\" Type=\"" + types +
                           "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
       {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + types.substr(0, types.size() - 1) +
                               "\"><sheets><sheet name=\"Lex\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
       {"xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + relations + "\"><Relationship Id=\"rId1\" Type=\"" + types +
                                          "worksheet\" Target=\"sheet.xml\"/><Relationship Id=\"rId2\" Type=\"" + types +
                                          "styles\" Target=\"styles.xml\"/></Relationships>"},
       {"xl/styles.xml", "<styleSheet xmlns=\"" + main + "\"><cellXfs><xf/><xf><alignment horizontal=\"right\"/></xf></cellXfs></styleSheet>"},
       {"xl/sheet.xml", "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"2\">" + cells + "</row></sheetData></worksheet>"}},
      bytes));
  cells = std::string();
  ZipPackage package;
  ASSERT_EQ(package.Open(bytes), kSSOk);
  ImportedSheet read;
  SSStatus status = kSSOk;
  {
    // A full sheet's formats take 48 MB; the formats of every cell read would take twice as much.
    AllocationsFailAbove tight(std::size_t{64} << 20);
    status = ReadXlsx(package, read);
  }
  ASSERT_EQ(status, kSSOk);
  Sheet sheet;
  ApplyImportedSheet(read, sheet);
  EXPECT_EQ(sheet.Format(2, 2).alignment.horizontal, HorizontalAlignment::Right);
  EXPECT_EQ(sheet.Format(2, 3), CellFormat{});
}

}  // namespace
}  // namespace lf
