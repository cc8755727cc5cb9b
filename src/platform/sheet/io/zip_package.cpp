// Zip packages through libzip, which checks each part's checksum as it unpacks it.

#include "platform/sheet/io/zip_package.h"

#include <zip.h>

#include <algorithm>

#include "platform/sheet/ss_status.h"

namespace lf {

// Builds the archive in a memory source that libzip grows, then opens that source again to copy
// the finished bytes out. Because out is cleared first and filled last, every failure path leaves
// it empty.
bool PackParts(const std::vector<PackagePart>& parts, std::string& out) {
  out.clear();
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) return false;
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer);
    return false;
  }
  // The archive takes over the source's first reference and drops it on close or discard. This
  // second reference keeps the buffer readable after zip_close, and each path below must release
  // it once.
  zip_source_keep(buffer);
  bool ok = true;
  for (const PackagePart& part : parts) {
    // libzip reads the data only at zip_close, from the parts, which live until then.
    zip_source_t* source = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
    // On success the archive owns the part's source. On failure ownership stays here, so the
    // branch below frees it.
    const zip_int64_t index = source ? zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (source) zip_source_free(source);
      ok = false;
      break;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), part.level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                             static_cast<zip_uint32_t>(part.level));
  }
  // When a part could not be added, zip_close is not tried and nothing is written.
  if (!ok || zip_close(archive) != 0) {
    zip_discard(archive);  // zip_close leaves the archive open when it fails
    zip_source_free(buffer);
    return false;
  }
  zip_stat_t stat;
  // Closing wrote the archive into the buffer, so its size is known only now. A source must be
  // opened before it is read.
  if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) {
    zip_source_free(buffer);
    return false;
  }
  out.resize(static_cast<std::size_t>(stat.size));
  const zip_int64_t read = zip_source_read(buffer, out.data(), stat.size);
  zip_source_close(buffer);
  zip_source_free(buffer);
  if (read != static_cast<zip_int64_t>(stat.size)) {
    out.clear();
    return false;
  }
  return true;
}

// Discards rather than closes, since a package opened for reading has nothing to write back.
void ZipPackage::Closer::operator()(zip* archive) const { zip_discard(archive); }

ZipPackage::ZipPackage(const PackageLimits& limits) : limits_(limits) {}
ZipPackage::~ZipPackage() = default;

// Drops the earlier archive first and stores the new one only after every entry has passed. After
// a failure Has is therefore false, Names is empty and reads report damage.
SSStatus ZipPackage::Open(std::string_view bytes) {
  archive_.reset();
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) return kSSFileDamaged;
  // From here the early returns release the archive, and the source with it. Only a failed open
  // leaves the source to be freed by hand.
  std::unique_ptr<zip, Closer> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  if (!archive) {
    zip_source_free(source);
    return kSSFileDamaged;
  }
  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  // A package of no parts here may still be one of many to a reader that looks elsewhere for its directory.
  if (entries < 1) return kSSFileDamaged;
  for (zip_int64_t k = 0; k < entries; ++k) {
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(k), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
      return kSSFileDamaged;
    // A part cannot hold more packed bytes than the whole file has.
    if ((stat.valid & ZIP_STAT_COMP_SIZE) && stat.comp_size > bytes.size()) return kSSFileDamaged;
    // With the default limits a part of 1 GiB passes here, is refused by Read and can still be
    // unpacked by ReadPieces.
    if (stat.size > limits_.piecewisePart) return kSSFileTooLarge;
  }
  archive_ = std::move(archive);
  return kSSOk;
}

// The name is copied because libzip needs a terminated string, which a view does not promise.
bool ZipPackage::Has(std::string_view name) const {
  return archive_ && zip_name_locate(archive_.get(), std::string(name).c_str(), ZIP_FL_NOCASE) >= 0;
}

std::vector<std::string> ZipPackage::Names() const {
  std::vector<std::string> names;
  const zip_int64_t entries = archive_ ? zip_get_num_entries(archive_.get(), 0) : 0;
  for (zip_int64_t k = 0; k < entries; ++k)
    if (const char* name = zip_get_name(archive_.get(), static_cast<zip_uint64_t>(k), 0)) names.emplace_back(name);
  return names;
}

namespace {

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

// Finds a part by name, ignoring case. The index and stat can be used only when this returns true,
// which also means that the size is known.
bool ZipPackage::Stat(std::string_view name, zip_int64_t& index, zip_stat_t& stat) const {
  if (!archive_) return false;
  index = zip_name_locate(archive_.get(), std::string(name).c_str(), ZIP_FL_NOCASE);
  return index >= 0 && zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
         (stat.valid & ZIP_STAT_SIZE);
}

SSStatus ZipPackage::Read(std::string_view name, std::string& out) const {
  out.clear();
  zip_int64_t index = 0;
  zip_stat_t stat;
  if (!Stat(name, index, stat)) return kSSFileDamaged;
  if (stat.size > limits_.wholePart) return kSSFileTooLarge;
  // Reserving comes after the limit check, so a claimed size cannot ask for more than wholePart
  // bytes.
  out.reserve(static_cast<std::size_t>(stat.size));
  const SSStatus status = ReadPieces(name, [&out](std::string_view piece) { out += piece; });
  // Pieces were appended before the damage showed, so the partial text is dropped.
  if (status != kSSOk) out.clear();
  return status;
}

// Applies no limit of its own but relies on the check in Open. The view given to take points into
// a buffer that the next piece overwrites, so take must copy what it keeps.
SSStatus ZipPackage::ReadPieces(std::string_view name, const std::function<void(std::string_view)>& take) const {
  zip_int64_t index = 0;
  zip_stat_t stat;
  if (!Stat(name, index, stat)) return kSSFileDamaged;
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0));
  if (!file) return kSSFileDamaged;
  // At least one byte, since a read into an empty buffer would return 0 and look like the end of
  // the part.
  std::string buffer(std::max<std::size_t>(limits_.piece, 1), '\0');
  zip_uint64_t total = 0;
  for (;;) {
    const zip_int64_t read = zip_fread(file.get(), buffer.data(), buffer.size());
    // libzip checks the checksum as the part's last bytes come.
    if (read < 0) return kSSFileDamaged;
    if (read == 0) break;
    total += static_cast<zip_uint64_t>(read);
    // A part that unpacks to more than it claims is damaged too.
    if (total > stat.size) return kSSFileDamaged;
    take(std::string_view(buffer.data(), static_cast<std::size_t>(read)));
  }
  // Too few bytes is damage as well: a part that claims 10 and unpacks to 8 fails here.
  return total == stat.size ? kSSOk : static_cast<SSStatus>(kSSFileDamaged);
}

}  // namespace lf
