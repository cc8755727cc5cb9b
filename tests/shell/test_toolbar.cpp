/*
 * Drives the toolbar handlers against the sheet of one open document and checks both sides: what
 * reaches the cells and what the ToolbarState shows. Clicks write to the selected block and update
 * the pressed buttons; a refresh goes the other way, from the current cell to the toolbar. Reading
 * a cell back moves the current cell, so the tests select the block again before their next click.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/program_state.h"
#include "platform/sheet/ss_api.h"
#include "shell/toolbar.h"
#include "support/test_state.h"

namespace lf {
namespace {

class ToolbarTest : public ::testing::Test {
 protected:
  ToolbarTest() {
    EXPECT_TRUE(CreateDocument(t.state));
    t.state.activeDocument = 1;
    // The block is B2:C3, so (2, 2) and (3, 3) are its opposite corners; checking either shows
    // whether a change reached that end.
    sheet().SetSelection({2, 2, 3, 3});
  }
  Sheet& sheet() { return *t.state.Document(1).window->sheet; }
  SSFont FontAt(int row, int col) {
    sheet().SetCurrentCell(row, col);
    SSFont font;
    EXPECT_EQ(SSGetFont(sheet(), font), kSSOk);
    return font;
  }
  SSAlignment AlignmentAt(int row, int col) {
    sheet().SetCurrentCell(row, col);
    SSAlignment alignment;
    EXPECT_EQ(SSGetAlignment(sheet(), alignment), kSSOk);
    return alignment;
  }
  TestState t;
  ToolbarState toolbar;
  const std::vector<std::string> fonts{"Courier", "Arial", "Times"};
};

TEST_F(ToolbarTest, AChosenSizeIsWrittenInPointsAndKeptByALaterStyleClick) {
  ApplyFontSize(t.state, "16");
  // Sizes are read back in twentieths of a point: 16 * 20 = 320. Setting a font takes plain
  // points, so code that reads a font and writes it back has to divide by 20.
  EXPECT_EQ(FontAt(3, 3).size, 320);
  sheet().SetSelection({2, 2, 3, 3});
  ClickFaceButton(t.state, 0, toolbar);
  const SSFont font = FontAt(2, 2);
  EXPECT_TRUE(font.bold);
  EXPECT_EQ(font.size, 320) << "written back as 16 points, not 320";
  EXPECT_TRUE(toolbar.faceDown[0]);
}

TEST_F(ToolbarTest, APressedStyleButtonTurnsTheStyleOff) {
  for (int face = 0; face < 3; ++face) {
    SCOPED_TRACE(face);
    sheet().SetSelection({2, 2, 3, 3});
    ClickFaceButton(t.state, face, toolbar);
    // The second click has to find the style set by the first and remove it.
    ClickFaceButton(t.state, face, toolbar);
    const SSFont font = FontAt(3, 3);
    EXPECT_FALSE(font.bold || font.italic || font.underline);
    EXPECT_FALSE(toolbar.faceDown[static_cast<std::size_t>(face)]);
  }
}

TEST_F(ToolbarTest, AlignmentButtonsSetTheirCodeAndOnlyOneShowsPressed) {
  // Indexed by button: button 0 writes code 2, button 2 writes code 4, button 3 writes code 7.
  const int codes[] = {2, 3, 4, 7};
  for (int align = 0; align < 4; ++align) {
    SCOPED_TRACE(align);
    sheet().SetSelection({2, 2, 3, 3});
    ClickAlignButton(t.state, align, toolbar);
    EXPECT_EQ(AlignmentAt(3, 3).horizontal, codes[align]);
    for (int other = 0; other < 4; ++other) EXPECT_EQ(toolbar.alignDown[static_cast<std::size_t>(other)], other == align);
  }
  // The loop ended with button 3 pressed, so this click releases it, and the cells fall back to
  // code 1 rather than to the code of an earlier button.
  sheet().SetSelection({2, 2, 3, 3});
  ClickAlignButton(t.state, 3, toolbar);
  EXPECT_EQ(AlignmentAt(2, 2).horizontal, 1) << "general";
  EXPECT_FALSE(toolbar.alignDown[3]);
}

TEST_F(ToolbarTest, RefreshShowsTheCurrentCellsFontAndAlignment) {
  ASSERT_EQ(SSSetFont(sheet(), "Times", 11, false, true, false, false, 0, false, false), kSSOk);
  SSAlignment right;
  right.horizontal = 4;
  ASSERT_EQ(SSSetAlignment(sheet(), right), kSSOk);
  RefreshToolbar(t.state, fonts, toolbar);
  EXPECT_EQ(toolbar.reference, "B2:C3");
  // "Times" is the third entry of the font list, hence index 2; code 4 below likewise belongs to
  // the third alignment button.
  EXPECT_EQ(toolbar.fontIndex, 2);
  EXPECT_EQ(toolbar.sizeText, "11");
  EXPECT_EQ(toolbar.faceDown, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(toolbar.alignDown, (std::array<bool, 4>{false, false, true, false}));

  // A font missing from the list has no index to select. The list and size box go blank, and the
  // cell's own name and size arrive in separate fields.
  ASSERT_EQ(SSSetFont(sheet(), "Unknown Face", 11, false, false, false, false, 0, false, false), kSSOk);
  RefreshToolbar(t.state, fonts, toolbar);
  EXPECT_EQ(toolbar.fontIndex, -1);
  EXPECT_EQ(toolbar.sizeText, "");
  EXPECT_EQ(toolbar.cellFontName, "Unknown Face") << "what the window shows instead";
  EXPECT_EQ(toolbar.cellSizeText, "11");
}

TEST_F(ToolbarTest, TheTimerRaisesEveryButtonOnlyWhenNoLexiconIsOpen) {
  toolbar.faceDown = {true, true, true};
  toolbar.alignDown = {true, false, false, false};
  ToolbarTick(t.state, toolbar);
  // With a document active, the tick leaves the pressed buttons alone, although they don't match
  // the cell.
  EXPECT_TRUE(toolbar.faceDown[0]);
  t.state.Document(1).window->open = false;
  t.state.activeDocument = 0;
  ToolbarTick(t.state, toolbar);
  EXPECT_EQ(toolbar.faceDown, (std::array<bool, 3>{}));
  EXPECT_EQ(toolbar.alignDown, (std::array<bool, 4>{}));
}

}  // namespace
}  // namespace lf
