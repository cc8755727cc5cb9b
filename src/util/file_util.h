#pragma once
// File-name and file helpers. The path separator is "/"; a file's extension is the text after the last
// point of its file name (a point in a folder name never counts).

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lf {

std::string FileNamePart(std::string_view path);   // after the last "/"; the whole path when none
std::string DirectoryPart(std::string_view path);  // before the last "/"; empty for an empty path
std::string StripExtension(std::string_view path); // without the last point of the file name and what follows
std::string FileExtension(std::string_view path);  // after that point, in capitals; empty when none

bool FileExists(const std::string& path);
// path made absolute against the current folder, in its plain form ("./a" and "b/../a" as "a" there), so
// that a name typed on a command line is the path the file dialogs would give; empty stays empty.
std::string AbsolutePath(const std::string& path);

// An empty file of a name no other has, made in folder ("/tmp" when empty) with the name's beginning
// prefix (prefix + "-" + six characters), and removed when this goes. It stays locked while it lives, so
// that a leftover one (of a program that was killed) can be told from one in use. path() is empty, and
// error() holds errno, when it could not be made.
class ScratchFile {
 public:
  ScratchFile(const std::string& folder, const std::string& prefix);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }
  int error() const { return error_; }

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
};
// The beginning of the name of a scratch file beside a file called fileName in folder: "." + fileName +
// tag, the file name cut short (never inside a letter) where that, with the seven bytes a scratch file's
// name has after its prefix, would be longer than the folder's file system lets a name be. The scratch
// files of every writer that saves beside its target are named so (ScratchFile takes it as its prefix).
std::string ScratchPrefixBeside(const std::string& folder, std::string_view fileName, std::string_view tag);
// Removes the scratch files of that prefix in folder that no living ScratchFile holds: those a killed
// program left behind. Files of other names, and other kinds of files, are left alone.
void RemoveLeftoverScratchFiles(const std::string& folder, const std::string& prefix);
std::string ReadWholeFile(const std::string& path);
bool CanWriteDirectory(const std::string& directory);
// The k-th numbered backup of file (prefix "LX", k 1: name.lx1), the prefix in the letter case of the
// file's extension.
std::string BackupPath(const std::string& file, const std::string& prefix, int k);
// The file-system calls a backup rotation makes, each true when it worked. Tests hand in their own to make
// any one of them fail.
struct BackupFileOps {
  // Makes an empty file of a new, unique name beside path and gives that name; empty when it failed.
  std::function<std::string(const std::string& path)> reserveNameBeside;
  std::function<bool(const std::string& from, const std::string& to)> rename;
  // A whole copy of from, with its permissions, written beside to and renamed over it.
  std::function<bool(const std::string& from, const std::string& to)> copy;
  std::function<bool(const std::string& path)> remove;

  static BackupFileOps System();
};
// Keeps up to nine numbered backups beside the file (BackupPath k 1 newest .. 9 oldest): shifts them up
// by one, dropping the ninth when all nine exist, and copies the file to the first. Either all of that
// happens or, when a step fails, the steps already made are undone and false is returned, with the system's
// error number of the failed step in errorNumber (EIO when the step left none).
bool RotateBackups(const std::string& file, const std::string& prefix,
                   const BackupFileOps& ops = BackupFileOps::System(), int* errorNumber = nullptr);
// Comma-separated text to tab-separated text, lines ending in CR LF. False when a file failed, with the
// system's error number in errorNumber.
bool CsvToTabText(const std::string& inputPath, const std::string& outputPath, int* errorNumber = nullptr);
// Writes content to a new file beside path and renames it over path, so a failed write leaves the old
// file. False on any failure, with the system's reason in error and its error number in errorNumber.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr,
                         int* errorNumber = nullptr);
// Files that belong together (the pages of one web export), each written to a new file beside its target
// and put in place only by Commit, so that a failure before then leaves every target as it was. The new
// files not put in place are removed when this goes.
class StagedFiles {
 public:
  StagedFiles() = default;
  ~StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // False on any failure, with the system's reason and error number, as WriteFileAtomically gives them.
  bool Stage(const std::string& path, std::string_view content, std::string* error = nullptr,
             int* errorNumber = nullptr);
  // Renames every staged file over its target, in the order they were staged.
  bool Commit(std::string* error = nullptr, int* errorNumber = nullptr);

 private:
  std::vector<std::pair<std::string, std::string>> staged_;  // new file, target
};

// Makes a write past a file-size limit fail (EFBIG), as every writer here reports and cleans up after,
// instead of ending the program in the middle of a save. Called once at each program's start.
void IgnoreFileSizeSignal();

// Returns after n seconds without burning a processor.
void WaitSeconds(int n);

}  // namespace lf
