#pragma once
// A program state for engine tests: a scripted Ui that fails the test on any unexpected message, a settings
// folder of its own, and one open lexicon whose sheet is the active one.

#include <gtest/gtest.h>

#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "support/test_state.h"
#include "support/test_ui.h"

namespace lf::testing {

// Gives a record the marks of sound changes that a new column has.
inline void UseDefaultSoundChangeMarks(ColumnPropertyRecord& record) {
  record.WordBoundarySymbol = kDefaultWordBoundary;
  record.NullSymbol = kDefaultNull;
  record.OperatorSymbol = kDefaultOperator;
  record.PhaseMarkerSymbol = kDefaultPhaseMarker;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { state.random.Seed(20261222); }

  // Opens one lexicon and makes it active; returns its sheet with column col current.
  Sheet& OpenLexicon(int col = 1) {
    EXPECT_TRUE(CreateDocument(state));
    state.activeDocument = state.DocumentCount();
    Sheet& sheet = ActiveSheetHandle(state);
    sheet.SetCurrentCell(1, col);
    return sheet;
  }

  TempFolder root_{"lexiforge-engine"};
  TestUi ui;
  TestWindows windows;
  ProgramState state{ui, windows, FoldersIn(root_.path())};
};

}  // namespace lf::testing
