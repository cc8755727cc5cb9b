/*
 * Drives the view options dialog against two open documents and checks which sheet it reads from
 * and writes to. Each test loads the form, edits its fields directly, clicks a command and reads
 * the settings back from the sheet. The document active at the click, not the one active at
 * loading, receives what OK writes.
 */
#include <gtest/gtest.h>

#include "document/program_state.h"
#include "platform/sheet/ss_api.h"
#include "shell/view_options_form.h"
#include "support/test_state.h"

namespace lf {
namespace {

class ViewOptionsTest : public ::testing::Test {
 protected:
  ViewOptionsTest() {
    // Two documents, so a write to the wrong one shows; they count from 1, and 0 means none is
    // active.
    EXPECT_TRUE(CreateDocument(t.state));
    EXPECT_TRUE(CreateDocument(t.state));
    t.state.activeDocument = 1;
  }
  Sheet& sheet(int d) { return *t.state.Document(d).window->sheet; }

  TestState t;
  ShowOptions dialog;
};

TEST_F(ViewOptionsTest, FirstOpeningShowsTheActiveSheet) {
  SSSetShowGridlines(sheet(1), true);
  SSSetShowRowHeadings(sheet(1), false);
  SSSetShowColHeadings(sheet(1), true);
  SSSetShowVScrollBar(sheet(1), 2);
  SSSetShowSelections(sheet(1), 0);
  dialog.Form_Load(t.state);
  EXPECT_TRUE(dialog.Gridlines);
  EXPECT_FALSE(dialog.RowHeadings);
  EXPECT_TRUE(dialog.ColHeadings);
  EXPECT_EQ(dialog.VScrollBar.items, (std::vector<std::string>{"Off", "On", "Automatic"}));
  EXPECT_EQ(dialog.VScrollBar.ListIndex, 2);
  EXPECT_EQ(dialog.Selections.ListIndex, 0);
}

TEST_F(ViewOptionsTest, OkWritesAllSixToTheLexiconActiveNow) {
  dialog.Form_Load(t.state);
  dialog.Gridlines = false;
  dialog.RowHeadings = true;
  dialog.ColHeadings = false;
  dialog.Selections.ListIndex = 1;
  dialog.HScrollBar.ListIndex = 0;
  dialog.VScrollBar.ListIndex = 2;
  // The switch comes after loading, so values taken from document 1 and then edited must land in
  // document 2.
  t.state.activeDocument = 2;
  dialog.Visible = true;
  dialog.Command1_Click(t.state);
  EXPECT_FALSE(dialog.Visible);
  // Each variable starts with a value other than the one expected, so a getter that leaves it
  // alone fails.
  bool shown = true;
  int mode = -1;
  SSGetShowGridlines(sheet(2), shown);
  EXPECT_FALSE(shown);
  SSGetShowRowHeadings(sheet(2), shown);
  EXPECT_TRUE(shown);
  SSGetShowColHeadings(sheet(2), shown);
  EXPECT_FALSE(shown);
  SSGetShowSelections(sheet(2), mode);
  EXPECT_EQ(mode, 1);
  SSGetShowHScrollBar(sheet(2), mode);
  EXPECT_EQ(mode, 0);
  SSGetShowVScrollBar(sheet(2), mode);
  EXPECT_EQ(mode, 2);
  // The first lexicon keeps its own settings; the second is changed, as its settings are saved with it.
  EXPECT_EQ(sheet(1).View().vScrollBar, SheetView().vScrollBar);
  EXPECT_EQ(t.state.Document(2).record.State, kStateDirty);
  EXPECT_NE(t.state.Document(1).record.State, kStateDirty);
  // OK without a change leaves the lexicon as it was.
  t.state.activeDocument = 1;
  // Loading again fills the dialog from document 1, so OK finds nothing to change there.
  dialog.Form_Load(t.state);
  dialog.Command1_Click(t.state);
  EXPECT_NE(t.state.Document(1).record.State, kStateDirty);
}

TEST_F(ViewOptionsTest, CancelWritesNothingAndTheNextOpeningShowsTheSettingsInForce) {
  SSSetShowVScrollBar(sheet(1), 1);
  dialog.Form_Load(t.state);
  const SheetView before = sheet(1).View();
  dialog.Gridlines = !dialog.Gridlines;
  dialog.VScrollBar.ListIndex = 2;
  dialog.Command2_Click(t.state);
  bool shown = false;
  SSGetShowGridlines(sheet(1), shown);
  EXPECT_EQ(shown, before.gridlines);
  // Back at 1, the value set before loading, rather than the 2 picked before Cancel.
  EXPECT_EQ(dialog.VScrollBar.ListIndex, 1);
  EXPECT_EQ(dialog.Gridlines, before.gridlines);
  EXPECT_NE(t.state.Document(1).record.State, kStateDirty);
  // OK with no lexicon active only hides.
  t.state.activeDocument = 0;
  dialog.Visible = true;
  dialog.Command1_Click(t.state);
  EXPECT_FALSE(dialog.Visible);
}

}  // namespace
}  // namespace lf
