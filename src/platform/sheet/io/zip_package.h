#pragma once
// Zip packages, the container of both workbook formats: made from named parts, and opened to read parts
// by name with the sizes checked first.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sheet/ss_status.h"

struct zip;

namespace lf {

// A part's name and bytes, and how hard to pack it: 0 stores it unpacked, 1 to 9 deflate at that level.
struct PackagePart {
  std::string name;
  std::string bytes;
  int level = 1;
};

// The package of the parts in their order into out; false (out empty) when it could not be made.
bool PackParts(const std::vector<PackagePart>& parts, std::string& out);

class ZipPackage {
 public:
  ZipPackage();
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // kSSOk; kSSFileDamaged when the bytes are no zip or it has no parts; kSSFileTooLarge when the parts
  // claim the sizes of a zip bomb. The sizes are checked before any part is unpacked. The bytes must
  // outlive the package.
  SSStatus Open(std::string_view bytes);
  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;
  // The part's bytes whole: kSSOk, or kSSFileDamaged when it is missing or does not unpack to the size
  // and checksum the package gives.
  SSStatus Read(std::string_view name, std::string& out) const;

 private:
  struct Closer {
    void operator()(zip* archive) const;
  };
  std::unique_ptr<zip, Closer> archive_;
};

}  // namespace lf
