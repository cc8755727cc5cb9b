#pragma once
// Zip packages, the container of both workbook formats: made from named parts, and opened to read parts
// by name with the sizes checked first, whole or in pieces as they unpack.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sheet/ss_status.h"

struct zip;
struct zip_stat;

namespace lf {

// A part's name and bytes, and how hard to pack it: 0 stores it unpacked, 1 to 9 deflate at that level.
struct PackagePart {
  std::string name;
  std::string bytes;
  int level = 1;
};

// The package of the parts in their order into out; false (out empty) when it could not be made.
bool PackParts(const std::vector<PackagePart>& parts, std::string& out);

// What a package's parts may claim to hold, and the pieces a part is unpacked in; tests lower them. A
// part read whole must fit in memory; a part read in pieces (a sheet's) costs only the time to unpack it,
// and what it holds is bounded by what the sheet keeps.
struct PackageLimits {
  std::uint64_t wholePart = 256u << 20;
  std::uint64_t piecewisePart = 4ull << 30;
  std::size_t piece = 256u << 10;
};

class ZipPackage {
 public:
  explicit ZipPackage(const PackageLimits& limits = {});
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // kSSOk; kSSFileDamaged when the bytes are no zip or it has no parts; kSSFileTooLarge when a part
  // claims more than a part read in pieces may hold (a zip bomb). The sizes are checked before any part is
  // unpacked. The bytes must outlive the package.
  SSStatus Open(std::string_view bytes);
  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;
  // The part's bytes whole: kSSOk, or kSSFileDamaged when it is missing or does not unpack to the size
  // and checksum the package gives.
  // kSSFileTooLarge when it claims more than a part read whole may hold.
  SSStatus Read(std::string_view name, std::string& out) const;
  // The part in pieces as they unpack, each handed to take; the same statuses, the damage found only at
  // the end (after the pieces were taken). What take throws passes through, and ends the read.
  SSStatus ReadPieces(std::string_view name, const std::function<void(std::string_view)>& take) const;

 private:
  bool Stat(std::string_view name, std::int64_t& index, zip_stat& stat) const;

  struct Closer {
    void operator()(zip* archive) const;
  };
  PackageLimits limits_;
  std::unique_ptr<zip, Closer> archive_;
};

}  // namespace lf
