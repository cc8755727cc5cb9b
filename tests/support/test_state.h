#pragma once
// A program state for tests: a scripted Ui that fails the test on any unexpected message, and every folder
// of the program in one fresh temporary folder that is removed afterwards.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/program_state.h"
#include "support/test_ui.h"

namespace lf {

class TempFolder {
 public:
  explicit TempFolder(const std::string& stem = "lexiforge-test") {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // Writes a file below the folder, making its folders; returns its full path.
  std::string Write(const std::string& name, const std::string& content) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

inline ProgramFolders FoldersIn(const std::filesystem::path& root) {
  ProgramFolders folders;
  folders.data = (root / "data").string();
  folders.userData = (root / "userdata").string();
  folders.config = (root / "config").string();
  folders.temp = (root / "temp").string();
  for (const auto& folder : {folders.data, folders.userData, folders.config, folders.temp})
    std::filesystem::create_directories(folder);
  return folders;
}

// A TestUi and a ProgramState whose folders are a fresh temporary folder.
struct TestState {
  TempFolder root{"lexiforge-state"};
  TestUi ui;
  ProgramState state{ui, FoldersIn(root.path())};
};

}  // namespace lf
