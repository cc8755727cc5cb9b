#include "util/file_util.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "util/text_util.h"

namespace lf {

namespace fs = std::filesystem;

namespace {

// The position of the point that starts the file name's extension, npos when there is none. A point that
// starts the file name (".profile") marks a hidden file, not an extension.
std::size_t ExtensionPoint(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t point = path.rfind('.');
  if (point == std::string_view::npos || point <= nameStart) return std::string_view::npos;
  return point;
}

bool HasLower(std::string_view text) { return ToUpper(text) != text; }
bool HasUpper(std::string_view text) { return ToLower(text) != text; }

// The backup prefix in the letter case of the file's own extension.
std::string PrefixInCaseOf(const std::string& file, const std::string& prefix) {
  std::size_t point = ExtensionPoint(file);
  if (point == std::string::npos) return prefix;
  std::string_view extension = std::string_view(file).substr(point + 1);
  bool lower = HasLower(extension), upper = HasUpper(extension);
  if (lower && !upper) return ToLower(prefix);
  if (upper && !lower) return ToUpper(prefix);
  return prefix;
}

bool WriteAll(int fd, std::string_view content) {
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t written = ::write(fd, content.data() + done, content.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// What mkstemp makes unique at the end of a scratch file's name, and the separator before it.
constexpr std::size_t kUniqueEnd = 7;

// The most bytes a file's name may have in folder (the current one when empty).
std::size_t LongestName(const std::string& folder) {
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// Creates a hidden file of a new, unique name in path's folder ("." + as much of the file name as the folder's
// name limit leaves room for + six random characters), gives its name in name and returns it open for writing;
// -1 with errno set when that failed.
int OpenTemporaryBeside(const std::string& path, std::string& name) {
  const std::string folder = DirectoryPart(path);
  name = (folder.empty() ? std::string() : folder + "/") + ScratchPrefixBeside(folder, FileNamePart(path), "") + ".XXXXXX";
  return ::mkstemp(name.data());
}

// The whole file; false when it could not be read to its end.
bool ReadFileBytes(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return false;
  content = std::move(bytes).str();
  return true;
}

bool Fail(int number, std::string* error, int* errorNumber) {
  if (error) *error = std::strerror(number);
  if (errorNumber) *errorNumber = number;
  return false;
}

// The first half of WriteFileAtomically: content in a new file beside path (the file a symbolic link there
// points to, not the link), with the given permissions or, without them, with the old file's or those a
// newly created file would get. staged gets the new file and the target it is to be renamed over.
bool WriteTemporaryBeside(const std::string& path, std::string_view content, std::optional<mode_t> permissions,
                          std::pair<std::string, std::string>& staged, std::string* error, int* errorNumber) {
  if (FileNamePart(path).empty()) return Fail(EISDIR, error, errorNumber);

  std::string target = path;
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    fs::path resolved = fs::canonical(path, ec);
    if (!ec) target = resolved.string();
  }

  // A name the file system cannot hold fails now, before anything is written or put in place.
  if (FileNamePart(target).size() > LongestName(DirectoryPart(target))) return Fail(ENAMETOOLONG, error, errorNumber);
  std::string temporary;
  int fd = OpenTemporaryBeside(target, temporary);
  if (fd < 0) return Fail(errno, error, errorNumber);

  mode_t mode = 0;
  struct stat old {};
  if (permissions) {
    mode = *permissions;
  } else if (::stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  bool ok = WriteAll(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  int writeErrno = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    writeErrno = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return Fail(writeErrno, error, errorNumber);
  }
  staged = {std::move(temporary), std::move(target)};
  return true;
}

bool WriteBeside(const std::string& path, std::string_view content, std::optional<mode_t> permissions,
                 std::string* error, int* errorNumber) {
  std::pair<std::string, std::string> staged;
  if (!WriteTemporaryBeside(path, content, permissions, staged, error, errorNumber)) return false;
  if (::rename(staged.first.c_str(), staged.second.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(staged.first.c_str());
    return Fail(renameErrno, error, errorNumber);
  }
  return true;
}

// Copies the whole of one open file into another by the system's own means: a shared copy of the data where
// the file system has one, else copy_file_range, which moves the bytes inside the kernel; only where neither
// is offered are they read and written here. False with errno set when the copy failed.
bool CopyFileContents(int from, int to, off_t size) {
  if (::ioctl(to, FICLONE, from) == 0) return true;
  off_t copied = 0;
  while (copied < size) {
    const ssize_t step = ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(size - copied), 0);
    if (step > 0) {
      copied += step;
      continue;
    }
    if (step == 0) break;  // the file got shorter meanwhile: what is there is copied
    if (errno == EINTR) continue;
    if (copied > 0 || (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)) return false;
    // No copy in the kernel between these files: through a buffer.
    char buffer[1 << 16];
    for (;;) {
      const ssize_t got = ::read(from, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) return true;
      if (!WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(got)))) return false;
    }
  }
  return true;
}

// A whole copy of from, with its permissions, written beside to and renamed over it.
bool CopyBeside(const std::string& from, const std::string& to) {
  const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return false;
  struct stat status {};
  std::string temporary;
  int fd = -1;
  bool ok = ::fstat(source, &status) == 0 && (fd = OpenTemporaryBeside(to, temporary)) >= 0;
  ok = ok && CopyFileContents(source, fd, status.st_size) && ::fchmod(fd, status.st_mode & 07777) == 0 &&
       ::fsync(fd) == 0;
  // The reason of the step that failed; a step that worked leaves errno as an earlier attempt set it (the
  // shared copy most file systems refuse), which is no reason.
  int failure = ok ? 0 : errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  ::close(source);
  if (ok && ::rename(temporary.c_str(), to.c_str()) == 0) return true;
  if (ok) failure = errno;
  if (fd >= 0) ::unlink(temporary.c_str());
  errno = failure;
  return false;
}

}  // namespace

std::string FileNamePart(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::string(path);
  return std::string(path.substr(slash + 1));
}

std::string DirectoryPart(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  // A file in the root folder: the root itself, as a drive's root was the drive letter.
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string StripExtension(std::string_view path) {
  std::size_t point = ExtensionPoint(path);
  if (point == std::string_view::npos) return std::string(path);
  return std::string(path.substr(0, point));
}

std::string FileExtension(std::string_view path) {
  std::size_t point = ExtensionPoint(path);
  if (point == std::string_view::npos) return {};
  return ToUpper(path.substr(point + 1));
}

bool FileExists(const std::string& path) {
  if (FileNamePart(path).empty()) return false;
  std::error_code error;
  bool regular = fs::is_regular_file(fs::path(path), error);
  // A device that was not ready (a network share waking up) often answers the second time.
  if (error.value() == EIO) regular = fs::is_regular_file(fs::path(path), error);
  return regular && !error;
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const fs::path full = fs::absolute(fs::path(path), error);
  if (error) return path;
  return full.lexically_normal().string();
}

std::string ReadWholeFile(const std::string& path) {
  std::string content;
  ReadFileBytes(path, content);
  return content;
}

bool CanWriteDirectory(const std::string& directory) {
  // A probe of a unique name, so that no file of the user's is ever overwritten.
  std::string probe = (directory.empty() ? std::string(".") : directory) + "/zzzzzzzz.XXXXXX";
  int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::string BackupPath(const std::string& file, const std::string& prefix, int k) {
  return StripExtension(file) + "." + PrefixInCaseOf(file, prefix) + std::to_string(k);
}

BackupFileOps BackupFileOps::System() {
  BackupFileOps ops;
  ops.reserveNameBeside = [](const std::string& path) {
    std::string name;
    int fd = OpenTemporaryBeside(path, name);
    if (fd < 0) return std::string();
    ::close(fd);
    return name;
  };
  ops.rename = [](const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
  };
  ops.copy = CopyBeside;
  ops.remove = [](const std::string& path) { return ::unlink(path.c_str()) == 0; };
  return ops;
}

bool RotateBackups(const std::string& file, const std::string& prefix, const BackupFileOps& ops, int* errorNumber) {
  if (!FileExists(file)) return true;
  // The reason of the first step that failed, taken before the undoing steps can change errno.
  int firstError = 0;
  auto checked = [&](bool done) {
    if (!done && firstError == 0) {
      firstError = errno != 0 ? errno : EIO;
      if (errorNumber) *errorNumber = firstError;
    }
    return done;
  };
  auto backup = [&](int k) { return BackupPath(file, prefix, k); };
  auto present = [](const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
  };

  int firstFree = 0;
  for (int k = 1; k <= 9 && firstFree == 0; ++k)
    if (!present(backup(k))) firstFree = k;

  // Every step made so far, so that a failed one can be undone back to the backups as they were: the
  // oldest is only put aside until the new first backup stands in its place.
  std::vector<std::pair<std::string, std::string>> renamed;
  std::string reserved;
  auto undo = [&] {
    for (auto step = renamed.rbegin(); step != renamed.rend(); ++step) ops.rename(step->second, step->first);
    if (!reserved.empty() && present(reserved)) ops.remove(reserved);
    return false;
  };
  auto move = [&](const std::string& from, const std::string& to) {
    errno = 0;
    if (!checked(ops.rename(from, to))) return false;
    renamed.emplace_back(from, to);
    return true;
  };

  if (firstFree == 0) {
    errno = 0;
    reserved = ops.reserveNameBeside(backup(9));
    if (!checked(!reserved.empty()) || !move(backup(9), reserved)) return undo();
    firstFree = 9;
  }
  for (int j = firstFree - 1; j >= 1; --j)
    if (!move(backup(j), backup(j + 1))) return undo();
  errno = 0;
  if (!checked(ops.copy(file, backup(1)))) return undo();
  errno = 0;
  if (!reserved.empty() && !checked(ops.remove(reserved))) {
    // The oldest backup cannot go: the new first one goes instead, and everything moves back.
    if (ops.remove(backup(1))) return undo();
    return false;
  }
  return true;
}

bool CsvToTabText(const std::string& inputPath, const std::string& outputPath, int* errorNumber) {
  auto fail = [errorNumber](int number) {
    if (errorNumber) *errorNumber = number;
    return false;
  };
  errno = 0;
  std::ifstream in(inputPath, std::ios::binary);
  if (!in) return fail(errno != 0 ? errno : ENOENT);
  std::ostringstream read;
  read << in.rdbuf();
  if (in.bad()) return fail(EIO);
  const std::string input = read.str();

  // Lines end in LF, CR LF or a lone CR, as text files from any system do.
  std::string output;
  output.reserve(input.size() + input.size() / 8);
  std::size_t pos = 0;
  while (pos < input.size()) {
    bool quoted = false;
    while (pos < input.size() && input[pos] != '\n' && input[pos] != '\r') {
      char c = input[pos++];
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        output.push_back('\t');
      } else {
        output.push_back(c);
      }
    }
    if (pos < input.size() && input[pos] == '\r') {
      ++pos;
      if (pos < input.size() && input[pos] == '\n') ++pos;
    } else if (pos < input.size()) {
      ++pos;  // LF
    }
    output += kCrLf;
  }
  return WriteFileAtomically(outputPath, output, nullptr, errorNumber);
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error, int* errorNumber) {
  return WriteBeside(path, content, std::nullopt, error, errorNumber);
}

StagedFiles::~StagedFiles() {
  for (const auto& [temporary, target] : staged_) ::unlink(temporary.c_str());
}

bool StagedFiles::Stage(const std::string& path, std::string_view content, std::string* error, int* errorNumber) {
  std::pair<std::string, std::string> staged;
  if (!WriteTemporaryBeside(path, content, std::nullopt, staged, error, errorNumber)) return false;
  staged_.push_back(std::move(staged));
  return true;
}

bool StagedFiles::Commit(std::string* error, int* errorNumber) {
  while (!staged_.empty()) {
    const auto& [temporary, target] = staged_.front();
    if (::rename(temporary.c_str(), target.c_str()) != 0) return Fail(errno, error, errorNumber);
    staged_.erase(staged_.begin());
  }
  return true;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void WaitSeconds(int n) {
  if (n <= 0) return;
  std::this_thread::sleep_for(std::chrono::seconds(n));
}

ScratchFile::ScratchFile(const std::string& folder, const std::string& prefix) {
  std::string pattern = (folder.empty() ? std::string("/tmp") : folder) + "/" + prefix + "-XXXXXX";
  fd_ = ::mkstemp(pattern.data());
  if (fd_ >= 0) {
    // The lock goes with the open file, whoever else writes the file by its name.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    path_ = pattern;
  } else {
    error_ = errno;
  }
}

ScratchFile::~ScratchFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
  if (fd_ >= 0) ::close(fd_);
}

std::string ScratchPrefixBeside(const std::string& folder, std::string_view fileName, std::string_view tag) {
  const std::size_t longest = LongestName(folder);
  const std::size_t other = 1 + tag.size() + kUniqueEnd;
  std::size_t keep = std::min(fileName.size(), longest > other ? longest - other : 0);
  // Back to the first byte of a letter, should the cut fall inside one.
  if (keep < fileName.size())
    while (keep > 0 && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) --keep;
  return "." + std::string(fileName.substr(0, keep)) + std::string(tag);
}

void RemoveLeftoverScratchFiles(const std::string& folder, const std::string& prefix) {
  std::error_code ec;
  const std::string start = prefix + "-";
  for (fs::directory_iterator it(folder.empty() ? std::string("/tmp") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // mkstemp's six characters are letters and digits.
    if (name.size() != start.size() + 6 || !name.starts_with(start) ||
        !std::all_of(name.end() - 6, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
      continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    // Only a plain file of ours that nobody holds locked any more.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(it->path().c_str());
    ::close(fd);
  }
}

}  // namespace lf
