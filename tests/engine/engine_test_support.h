#pragma once
// A program state for engine tests: a scripted Ui that fails the test on any unexpected message, a settings
// folder of its own, and one open lexicon whose sheet is the active one.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "support/test_ui.h"

namespace lf::testing {

inline std::filesystem::path UniqueTempFolder(const std::string& stem) {
  static std::atomic<int> counter{0};
  auto folder = std::filesystem::temp_directory_path() /
                (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(folder);
  return folder;
}

inline ProgramFolders FoldersIn(const std::filesystem::path& root) {
  ProgramFolders folders;
  folders.data = root.string();
  folders.userData = root.string();
  folders.config = root.string();
  folders.temp = root.string();
  return folders;
}

// Gives a record the marks of sound changes that a new column has.
inline void UseDefaultSoundChangeMarks(ColumnPropertyRecord& record) {
  record.WordBoundarySymbol = kDefaultWordBoundary;
  record.NullSymbol = kDefaultNull;
  record.OperatorSymbol = kDefaultOperator;
  record.PhaseMarkerSymbol = kDefaultPhaseMarker;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : root_(UniqueTempFolder("lexiforge-engine")), state(ui, FoldersIn(root_)) {
    state.random.Seed(20261222);
  }
  ~EngineTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Opens one lexicon and makes it active; returns its sheet with column col current.
  Sheet& OpenLexicon(int col = 1) {
    EXPECT_TRUE(CreateDocument(state));
    state.activeDocument = state.DocumentCount();
    Sheet& sheet = ActiveSheetHandle(state);
    sheet.SetCurrentCell(1, col);
    return sheet;
  }

  std::filesystem::path root_;
  TestUi ui;
  ProgramState state;
};

}  // namespace lf::testing
