#pragma once
// Clears the program-wide SheetEventsEnabled flag for a bulk run through a sheet and sets it again on
// every way out, so the lexicon window never stays deaf after a failed run.

#include "document/program_state.h"

namespace lf {

class SheetEventsPause {
 public:
  explicit SheetEventsPause(ProgramState& state) : state_(state) { state_.SheetEventsEnabled = false; }
  ~SheetEventsPause() { state_.SheetEventsEnabled = true; }
  SheetEventsPause(const SheetEventsPause&) = delete;
  SheetEventsPause& operator=(const SheetEventsPause&) = delete;

 private:
  ProgramState& state_;
};

}  // namespace lf
