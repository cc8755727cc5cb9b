#pragma once
// What the benchmarks of the column operations share: a program state with one active lexicon and its own
// settings folder, removed afterwards.

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "platform/ui/scripted_ui.h"

namespace lf {

class Bench {
 public:
  Bench() : folder_(std::filesystem::temp_directory_path() / ("lexiforge-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    ProgramFolders folders;
    folders.data = folders.userData = folders.config = folders.temp = folder_.string();
    state_ = std::make_unique<ProgramState>(ui_, windows_, folders);
    state_->random.Seed(1);
    CreateDocument(*state_);
    state_->activeDocument = 1;
  }
  ~Bench() {
    state_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ProgramState& state() { return *state_; }
  Sheet& sheet() { return ActiveSheetHandle(*state_); }

 private:
  std::filesystem::path folder_;
  ScriptedUi ui_{[](const std::string&) {}};
  HeadlessWindows windows_;
  std::unique_ptr<ProgramState> state_;
};

// A Formulate column's record: recipes in column 1, labels in 2, words in 4, the marks a new column has.
inline ColumnPropertyRecord FormulateRecord() {
  ColumnPropertyRecord record;
  record.FMLFORMULAS = 1;
  record.FMLLABELS = 2;
  record.FMLWORDS = 4;
  record.ConcatSymbol = kDefaultConcat;
  record.OriginSymbol = kDefaultOrigin;
  return record;
}

}  // namespace lf
