// What the sheet's listeners hear: which notice each change raises, over which range, and that a bulk
// change raises each kind once.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"
#include "platform/ui/scripted_ui.h"

namespace lf {
namespace {

// Writes each notice as a line of text in order of arrival, so a test compares kinds, ranges and
// order in a single step.
struct NoticeLog : SheetListener {
  std::vector<std::string> heard;
  void CellsChanged(const CellRange& r) override { heard.push_back("cells " + Sheet::RangeReference(r)); }
  void FormatsChanged(const CellRange& r) override { heard.push_back("formats " + Sheet::RangeReference(r)); }
  void ColumnWidthsChanged(int first, int last) override { heard.push_back(Span("widths", first, last)); }
  void RowHeightsChanged(int first, int last) override { heard.push_back(Span("heights", first, last)); }
  void ColumnLabelsChanged(int first, int last) override { heard.push_back(Span("labels", first, last)); }
  void ViewChanged() override { heard.push_back("view"); }
  void TopLeftChanged() override { heard.push_back("top left"); }
  void ChangedFlagChanged() override { heard.push_back("changed flag"); }
  void FileNameChanged() override { heard.push_back("file name"); }
  void SheetReset() override { heard.push_back("reset"); }

  static std::string Span(const char* what, int first, int last) {
    return std::string(what) + " " + std::to_string(first) + "-" + std::to_string(last);
  }
};

using Strings = std::vector<std::string>;

TEST(SheetNotices, EachChangeRaisesItsNoticeOverWhatChanged) {
  struct Case {
    const char* name;
    std::function<void(Sheet&)> before;  // not heard
    std::function<void(Sheet&)> change;
    Strings heard;
  };
  const auto nothing = [](Sheet&) {};
  // ASSERT macros return from the enclosing function, so they need a lambda without a result. A
  // failure here ends the lambda, not the whole test.
  const auto formulaInA1 = [](Sheet& s) { ASSERT_EQ(s.SetFormula(1, 1, "=B2*2"), 0); };
  // Structural changes report everything that may have moved, not only the range given. Inserting
  // B5:C6 downwards affects both columns to the bottom, hence B5:C16384. A new column 3 shifts all
  // columns after it along with their widths and labels, 3-256. Deleting row 8 shifts the rows
  // below with their heights, 8-16384.
  const Case cases[] = {
      {"a text", nothing, [](Sheet& s) { s.SetText(2, 2, "ka"); }, {"changed flag", "cells B2"}},
      {"a value a formula reads", formulaInA1, [](Sheet& s) { s.SetNumber(2, 2, 4); }, {"cells A1:IV16384"}},
      {"a value no formula reads", formulaInA1, [](Sheet& s) { s.SetNumber(3, 3, 4); }, {"cells C3"}},
      {"clearing an empty cell", nothing, [](Sheet& s) { s.ClearCell(4, 4); }, {}},
      {"a format", nothing, [](Sheet& s) { s.SetFormat(4, 2, CellFormat{.numberFormat = "0.00"}); },
       {"changed flag", "formats B4"}},
      {"a column width", nothing, [](Sheet& s) { s.SetColumnWidth(3, 1000); }, {"changed flag", "widths 3-3"}},
      {"the same column width", [](Sheet& s) { s.SetColumnWidth(3, 1000); }, [](Sheet& s) { s.SetColumnWidth(3, 1000); },
       {}},
      {"a row height", nothing, [](Sheet& s) { s.SetRowHeight(7, 400); }, {"changed flag", "heights 7-7"}},
      {"a column label", nothing, [](Sheet& s) { s.SetColumnLabel(2, "Gloss"); }, {"changed flag", "labels 2-2"}},
      {"the view", nothing, [](Sheet& s) { SSSetShowGridlines(s, false); }, {"view"}},
      {"the same view", nothing, [](Sheet& s) { SSSetShowGridlines(s, true); }, {}},
      {"the top left cell", nothing, [](Sheet& s) { s.SetTopLeft(40, 2); }, {"top left"}},
      {"the changed flag", nothing, [](Sheet& s) { s.SetChanged(true); }, {"changed flag"}},
      {"the file name", nothing, [](Sheet& s) { s.SetFileName("elvish.lex"); }, {"file name"}},
      {"emptying", nothing, [](Sheet& s) { s.Reset(); }, {"reset"}},
      {"recalculating plain values", nothing, [](Sheet& s) { s.Recalculate(); }, {}},
      {"recalculating formulas", formulaInA1, [](Sheet& s) { s.Recalculate(); }, {"cells A1:IV16384"}},
      {"inserting cells", [](Sheet& s) { s.SetText(6, 2, "x"); },
       [](Sheet& s) { ASSERT_EQ(s.InsertCells(CellRange{5, 2, 6, 3}, ShiftKind::CellsDown), 0); },
       {"cells B5:C16384", "formats B5:C16384"}},
      {"inserting whole columns", [](Sheet& s) { s.SetText(1, 4, "x"); },
       [](Sheet& s) { ASSERT_EQ(s.InsertCells(CellRange{1, 3, Sheet::kMaxRows, 3}, ShiftKind::WholeColumns), 0); },
       {"cells C1:IV16384", "formats C1:IV16384", "widths 3-256", "labels 3-256"}},
      {"deleting whole rows", [](Sheet& s) { s.SetText(9, 1, "x"); },
       [](Sheet& s) { ASSERT_EQ(s.DeleteCells(CellRange{8, 1, 8, Sheet::kMaxCols}, ShiftKind::WholeRows), 0); },
       {"cells A8:IV16384", "formats A8:IV16384", "heights 8-16384"}},
      {"sorting", [](Sheet& s) {
         // The values start in the wrong order, so the sort has rows to exchange.
         s.SetText(1, 1, "b");
         s.SetText(2, 1, "a");
       },
       [](Sheet& s) { ASSERT_EQ(s.Sort(CellRange{1, 1, 2, 2}, true, 1, 0, 0), 0); }, {"cells A1:B2", "formats A1:B2"}},
      {"clearing formats", [](Sheet& s) { s.SetFormat(2, 2, CellFormat{.locked = false}); },
       [](Sheet& s) { s.ClearRange(CellRange{1, 1, 3, 3}, false, true); }, {"formats A1:C3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet sheet;
    c.before(sheet);
    // The flag notice comes only when the flag changes. Cases that do not expect it first start
    // with the flag set, before the log is attached; the others need the fresh sheet's unset flag.
    if (c.heard.empty() || c.heard.front() != "changed flag") sheet.SetChanged(true);  // heard only when it flips
    NoticeLog log;
    sheet.AddListener(&log);
    c.change(sheet);
    EXPECT_EQ(log.heard, c.heard);
    sheet.RemoveListener(&log);
  }
}

TEST(SheetNotices, ABulkWriteOfAColumnIsOneNotice) {
  Sheet sheet;
  NoticeLog log;
  sheet.AddListener(&log);
  // The 16384 writes are joined into one range. Unlike after a single change, the flag notice
  // follows the cells notice.
  sheet.BulkWrite([&] {
    for (int row = 1; row <= Sheet::kMaxRows; ++row) sheet.SetText(row, 3, "word" + std::to_string(row));
  });
  EXPECT_EQ(log.heard, (Strings{"cells C1:C16384", "changed flag"}));
  EXPECT_EQ(sheet.Text(Sheet::kMaxRows, 3), "word16384");

  // With formulas reading the column: they are evaluated once, after the last write, and the notice
  // covers the sheet.
  ASSERT_EQ(sheet.SetFormula(1, 1, "=C1&C2"), 0);
  ASSERT_EQ(sheet.SetFormula(2, 1, "=COUNTA(C1:C16384)"), 0);
  log.heard.clear();
  // The counter runs on for the life of the sheet, so only the difference is compared. Two
  // formulas evaluated once each give 2, where a recalculation after each of the 100 writes would
  // evaluate COUNTA alone 100 times.
  const auto evaluations = sheet.EvaluationCount();
  sheet.BulkWrite([&] {
    for (int row = 1; row <= 100; ++row) sheet.SetText(row, 3, "w");
  });
  EXPECT_EQ(log.heard, (Strings{"cells A1:IV16384"}));
  EXPECT_EQ(sheet.EvaluationCount() - evaluations, 2u);
  EXPECT_EQ(sheet.Text(1, 1), "ww");
  // Automatic recalculation must be on again once the bulk write has ended.
  EXPECT_TRUE(sheet.AutoRecalc());
}

TEST(SheetNotices, BulkWritesNestAndSurviveAThrow) {
  Sheet sheet;
  ASSERT_EQ(sheet.SetFormula(1, 1, "=B1+1"), 0);
  NoticeLog log;
  sheet.AddListener(&log);
  sheet.BulkWrite([&] {
    sheet.BulkWrite([&] { sheet.SetNumber(1, 2, 1); });
    EXPECT_TRUE(log.heard.empty());  // the inner one does not finish the outer
    // Columns 2 and 5 are reported as the single span 2-5, which also takes in the untouched
    // columns between them.
    sheet.SetColumnWidth(2, 500);
    sheet.SetColumnWidth(5, 500);
  });
  EXPECT_EQ(log.heard, (Strings{"cells A1:IV16384", "widths 2-5"}));
  // B1 is 1, so the formula gives 2: the outer bulk write has recalculated by the time it returns.
  EXPECT_EQ(sheet.Number(1, 1), 2);

  log.heard.clear();
  // The exception reaches the caller, but the notice is raised on the way out. The formula is not
  // evaluated then, which is why the range is B1 and not the whole sheet.
  EXPECT_THROW(sheet.BulkWrite([&] {
    sheet.SetNumber(1, 2, 5);
    throw std::runtime_error("the words ran out");
  }),
               std::runtime_error);
  EXPECT_EQ(log.heard, (Strings{"cells B1"}));  // what was written is reported
  EXPECT_TRUE(sheet.AutoRecalc());
  // I9 has nothing to do with the formula, yet writing it makes A1 catch up with B1 = 5, giving 6.
  sheet.SetText(9, 9, "next");  // the next change brings the formula up to date
  EXPECT_EQ(sheet.Number(1, 1), 6);
}

TEST(SheetNotices, FacadeCommandsOverASelectionAreOneNotice) {
  Sheet sheet;
  sheet.SetSelection(CellRange{2, 2, 4, 4});
  // Setting the flag beforehand keeps its notice out of the log, leaving one notice for each
  // command.
  sheet.SetChanged(true);
  NoticeLog log;
  sheet.AddListener(&log);
  ASSERT_EQ(SSSetFont(sheet, "Gentium", 12, true, false, false, false, 0, false, false), kSSOk);
  ASSERT_EQ(SSSetColWidth(sheet, 3000), kSSOk);
  ASSERT_EQ(SSSetRowHeight(sheet, 300), kSSOk);
  ScriptedUi ui;
  // Tabs separate columns and line ends separate rows, so this is a block of two by two. The paste
  // starts at the selection's top left cell and takes its size from the text, B2:C3, and the final
  // line end adds no third row.
  ui.SetClipboardContent("a\tb\r\nc\td\r\n");
  ASSERT_EQ(SSEditPaste(sheet, ui), kSSOk);
  EXPECT_EQ(log.heard, (Strings{"formats B2:D4", "widths 2-4", "heights 2-4", "cells B2:C3"}));
}

TEST(SheetNotices, AFileReadIsOneResetAndListenersStay) {
  Sheet original;
  original.SetText(1, 1, "loaded");
  original.SetColumnWidth(1, 4000);
  std::stringstream block;
  ASSERT_EQ(SSWriteToStream(original, block), kSSOk);

  Sheet shown;
  NoticeLog log;
  shown.AddListener(&log);
  // The text and the column width arrive together under one reset, with no cells or widths notice
  // of their own.
  ASSERT_EQ(SSReadFromStream(shown, block), kSSOk);
  EXPECT_EQ(log.heard, (Strings{"reset"}));
  EXPECT_EQ(shown.Text(1, 1), "loaded");
  log.heard.clear();
  shown.SetText(2, 1, "after");
  // The flag notice shows that reading the block left the sheet marked as unchanged.
  EXPECT_EQ(log.heard, (Strings{"changed flag", "cells A2"}));
}

TEST(SheetNotices, ListenersComeAndGo) {
  Sheet sheet;
  NoticeLog first, second;
  sheet.AddListener(&first);
  // Adding the same listener again has no effect; otherwise each of its notices would be logged
  // twice.
  sheet.AddListener(&first);  // once only
  // A listener that leaves while it hears a notice; the others still hear that notice.
  struct Leaver : SheetListener {
    Sheet* sheet = nullptr;
    int heard = 0;
    void CellsChanged(const CellRange&) override {
      ++heard;
      // The listener removes itself while the sheet is still going through its listeners, so that
      // walk must tolerate the list shrinking.
      sheet->RemoveListener(this);
    }
  } leaver;
  leaver.sheet = &sheet;
  // The leaver stands between the two logs. If its removal shifted the list during the walk, the
  // second log would miss "cells A1".
  sheet.AddListener(&leaver);
  sheet.AddListener(&second);
  sheet.SetText(1, 1, "a");
  sheet.SetText(1, 2, "b");
  EXPECT_EQ(leaver.heard, 1);
  EXPECT_EQ(first.heard, (Strings{"changed flag", "cells A1", "cells B1"}));
  EXPECT_EQ(second.heard, first.heard);
  sheet.RemoveListener(&first);
  sheet.SetText(1, 3, "c");
  // The first log stops at three lines, having left before C1 was written. The second also hears
  // that change and has four.
  EXPECT_EQ(first.heard.size(), 3u);
  EXPECT_EQ(second.heard.size(), 4u);
}

TEST(SheetNotices, ACommittedEditThatDoesNotParseReturnsTheError) {
  struct Case {
    const char* typed;
    int status;
    const char* entry;  // what the cell holds afterwards
  };
  const Case cases[] = {
      {"=1+", kSSFormulaSyntax, "old"},
      {"=SUM(A1", kSSFormulaSyntax, "old"},
      {"=1+2", 0, "=1+2"},
      {"new", 0, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Sheet sheet;
    // The old text is written before the log is attached, so only the commit can be heard.
    sheet.SetText(2, 2, "old");
    NoticeLog log;
    sheet.AddListener(&log);
    EXPECT_EQ(sheet.CommitEdit(2, 2, c.typed), c.status);
    EXPECT_EQ(sheet.EntryText(2, 2), c.entry);
    // A refused formula leaves the cell as it was and raises no notice at all, while an accepted
    // entry raises at least one.
    EXPECT_EQ(log.heard.empty(), c.status != 0);
    if (c.status != 0) {
      // Each status returned for a refused edit must have a message that can be shown.
      EXPECT_FALSE(SSErrorNumberToText(static_cast<SSStatus>(c.status)).empty());
    }
  }
}

}  // namespace
}  // namespace lf
