#pragma once
// The folder a fuzz target keeps its scratch files in: one of its own for each process, below the system's
// temporary folder, so that targets run side by side never share or leave files among others' (it is
// removed when the process ends normally).

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace lf::fuzz {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    path_ = std::filesystem::temp_directory_path(ec) / ("lexiforge-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_, ec);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string Path() const { return path_.string(); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The process's folder, made on first use.
inline const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

}  // namespace lf::fuzz
