#pragma once
// A fixture for the document tests: a program state of its own, and lexicon windows opened as opening a
// file opens them.

#include <gtest/gtest.h>

#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "support/test_state.h"

namespace lf {

class DocumentTest : public ::testing::Test {
 protected:
  TestState t;
  ProgramState& state = t.state;

  // A window as opening a file makes it, active; returns its document number.
  int NewWindow() {
    EXPECT_TRUE(CreateDocument(state));
    state.activeDocument = state.DocumentCount();
    return state.DocumentCount();
  }
  Sheet& SheetOf(int d) { return *state.Document(d).window->sheet; }
};

}  // namespace lf
