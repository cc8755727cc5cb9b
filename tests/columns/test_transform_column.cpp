/*
 * Checks TransformColumn, which applies the record's list of sound changes to the words of a
 * source column and writes the results into the sheet's current column, row for row. A test opens
 * the lexicon on column 2, fills column 1 and compares texts. A run can end as a plain success, as
 * a cancellation with a message before anything is written, or as a failure part-way that keeps
 * the rows already done.
 */
#include <gtest/gtest.h>

#include "columns/transform_column.h"
#include "engine/engine_test_support.h"
#include "platform/sheet/ss_api.h"

namespace lf {
namespace {

using testing::EngineTest;

class TransformColumnTest : public EngineTest {
 protected:
  TransformColumnTest() {
    record.XFMSOURCE = 1;
    // Both rules act on the same word: kat becomes gat and then get.
    record.XFMITEMS = "k>g\r\na>e\r\n";
    testing::UseDefaultSoundChangeMarks(record);
  }
  ColumnPropertyRecord record;
};

TEST_F(TransformColumnTest, TransformsEveryRowOfTheSourceIntoTheCurrentColumn) {
  Sheet& sheet = OpenLexicon(2);
  sheet.SetText(1, 1, "kat");
  sheet.SetText(2, 1, "aka");
  sheet.SetText(3, 1, " ka ");  // the source is not trimmed, the result is
  sheet.SetCurrentCell(7, 2);
  ASSERT_TRUE(TransformColumn(state, record).ok());
  EXPECT_EQ(sheet.Text(1, 2), "get");
  EXPECT_EQ(sheet.Text(2, 2), "ege");
  EXPECT_EQ(sheet.Text(3, 2), "ge");
  EXPECT_EQ(sheet.CurrentRow(), 7);
  EXPECT_EQ(sheet.CurrentCol(), 2);
  EXPECT_TRUE(state.SheetEventsEnabled);
}

TEST_F(TransformColumnTest, AContextListWithAnErrorIsToldAndWritesNothing) {
  Sheet& sheet = OpenLexicon(2);
  sheet.SetText(1, 1, "kat");
  sheet.SetText(1, 2, "before");
  // After @context a rule may carry an environment behind the slash, with _ where the source
  // stands; "a" has none, and the rule is on the second line of the list.
  record.XFMITEMS = "@context\r\nk>g/a\r\n";
  ui.ExpectMessage("Line 2: The environment \"a\" needs exactly one _ for the source.\r\n\r\n"
                   "The Transform command has been canceled.",
                   "Transform", MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
  const auto status = TransformColumn(state, record);
  EXPECT_TRUE(status.canceled);
  EXPECT_EQ(sheet.Text(1, 2), "before");
  // The line is counted as the box shows the lines, empty ones above the rules included.
  record.XFMITEMS = "\r\n \r\n@context\r\nk>g/a\r\n";
  ui.ExpectMessage("Line 4: The environment \"a\" needs exactly one _ for the source.\r\n\r\n"
                   "The Transform command has been canceled.",
                   "Transform", MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
  EXPECT_TRUE(TransformColumn(state, record).canceled);
  // V names a class holding a, so k changes between two of them: akat becomes agat.
  record.XFMITEMS = "@context\r\nV=a\r\nk>g/V_V\r\n";
  sheet.SetText(1, 1, "akat");
  ASSERT_TRUE(TransformColumn(state, record).ok());
  EXPECT_EQ(sheet.Text(1, 2), "agat");
}

TEST_F(TransformColumnTest, ATargetWithoutSourceIsEmptied) {
  Sheet& sheet = OpenLexicon(2);
  sheet.SetText(1, 1, "kat");
  sheet.SetText(2, 2, "left over");
  sheet.SetText(3, 1, "ka");
  ASSERT_TRUE(TransformColumn(state, record).ok());
  EXPECT_EQ(sheet.Text(2, 2), "");
  // The cell is truly empty, not a text of length zero.
  EXPECT_EQ(sheet.Type(2, 2), CellType::Empty);
  EXPECT_EQ(sheet.Text(3, 2), "ge");
}

TEST_F(TransformColumnTest, TheScanStopsAfterTwentyOneEmptyRows) {
  Sheet& sheet = OpenLexicon(2);
  sheet.SetText(1, 1, "ka");
  // Rows 2 to 21 are the 20 empty ones; further down, rows 23 to 43 make 21.
  sheet.SetText(22, 1, "ka");  // after 20 empty rows: still reached
  sheet.SetText(44, 1, "ka");  // after 21 empty rows: not reached
  ASSERT_TRUE(TransformColumn(state, record).ok());
  EXPECT_EQ(sheet.Text(1, 2), "ge");
  EXPECT_EQ(sheet.Text(22, 2), "ge");
  EXPECT_EQ(sheet.Text(44, 2), "");
}

TEST_F(TransformColumnTest, EmptyRowsAtTheTopStopTheScan) {
  Sheet& sheet = OpenLexicon(2);
  // The 30 empty rows above count as well, more than the 21 that end the scan.
  sheet.SetText(31, 1, "ka");
  ASSERT_TRUE(TransformColumn(state, record).ok());
  EXPECT_EQ(sheet.Text(31, 2), "");
}

TEST_F(TransformColumnTest, NoSourceColumnDoesNothing) {
  Sheet& sheet = OpenLexicon(2);
  sheet.SetText(1, 1, "ka");
  record.XFMSOURCE = 0;
  ASSERT_TRUE(TransformColumn(state, record).ok());
  EXPECT_EQ(sheet.Text(1, 2), "");
}

TEST_F(TransformColumnTest, AWordWithoutBoundaryFailsTheRunAndKeepsEarlierRows) {
  Sheet& sheet = OpenLexicon(2);
  // The word ka is worked on as #ka#: the second rule takes a# and leaves #k, written as k. From
  // #xa# the first rule takes #x and the second a#, so no boundary is left to strip.
  record.XFMITEMS = "#x>\r\na#>";  // both boundaries go from a word that starts with x
  sheet.SetText(1, 1, "ka");
  sheet.SetText(2, 1, "xa");
  sheet.SetText(2, 2, "before");
  sheet.SetText(3, 1, "ka");
  const auto status = TransformColumn(state, record);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.number, 9);
  EXPECT_EQ(sheet.Text(1, 2), "k");
  // A failed row keeps its old text, and the rows after it are not reached.
  EXPECT_EQ(sheet.Text(2, 2), "before");
  EXPECT_EQ(sheet.Text(3, 2), "");
  EXPECT_TRUE(state.SheetEventsEnabled);
}

}  // namespace
}  // namespace lf
