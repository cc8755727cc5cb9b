#include "util/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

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

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return {};
  return content.str();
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

bool RotateBackups(const std::string& file, const std::string& prefix) {
  if (!FileExists(file)) return true;
  auto backup = [&](int k) { return BackupPath(file, prefix, k); };

  std::error_code error;
  int firstFree = 0;
  for (int k = 1; k <= 9; ++k) {
    if (!fs::exists(fs::symlink_status(backup(k), error))) {
      firstFree = k;
      break;
    }
  }
  if (firstFree == 0) {
    if (!fs::remove(backup(9), error) || error) return false;
    firstFree = 9;
  }
  for (int j = firstFree - 1; j >= 1; --j) {
    if (!fs::exists(fs::symlink_status(backup(j), error))) continue;
    fs::rename(backup(j), backup(j + 1), error);
    if (error) return false;
  }
  fs::copy_file(file, backup(1), fs::copy_options::overwrite_existing, error);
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
  auto fail = [&](int number) {
    if (error) *error = std::strerror(number);
    if (errorNumber) *errorNumber = number;
    return false;
  };
  if (FileNamePart(path).empty()) return fail(EISDIR);

  // Through a symbolic link the file it points to is replaced, not the link.
  std::string target = path;
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    fs::path resolved = fs::canonical(path, ec);
    if (!ec) target = resolved.string();
  }

  std::string folder = DirectoryPart(target);
  std::string temporary = (folder.empty() ? std::string() : folder + "/") + "." + FileNamePart(target) + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(errno);

  // The new file gets the old one's permissions, or those a newly created file would get.
  mode_t mode = 0;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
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
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    writeErrno = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return fail(writeErrno);
  }
  return true;
}

void WaitSeconds(int n) {
  if (n <= 0) return;
  std::this_thread::sleep_for(std::chrono::seconds(n));
}

}  // namespace lf
