#pragma once
// A program state for tests: a scripted Ui that fails the test on any unexpected message, and every folder
// of the program in one fresh temporary folder that is removed afterwards.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/program_state.h"
#include "support/temp_folder.h"
#include "support/test_ui.h"
#include "support/test_windows.h"

namespace lf {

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

// A TestUi, TestWindows and a ProgramState whose folders are a fresh temporary folder.
struct TestState {
  TempFolder root{"lexiforge-state"};
  TestUi ui;
  TestWindows windows;
  ProgramState state{ui, windows, FoldersIn(root.path())};
};

}  // namespace lf
