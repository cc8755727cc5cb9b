// Both package readers tell running out of memory as a status, wherever in the read it strikes, and leave
// nothing half read. The allocations of this test program fail above a size while a test asks for it.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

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

}  // namespace
}  // namespace lf
