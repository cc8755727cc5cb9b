#include <gtest/gtest.h>

#include <vector>

#include "platform/sheet/sheet_forms.h"
#include "platform/sheet/print_layout.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_dialogs.h"
#include "platform/sheet/ss_status.h"
#include "support/test_ui.h"

namespace lf {
namespace {

// A4 portrait with one-inch margins top and bottom leaves 697.89 points; a default row is 12.75.
TEST(PrintLayout, PagesBreakAtWholeRowsThenAcrossAndHeadingsTakeRoom) {
  Sheet sheet;
  sheet.SetText(100, 3, "last");
  PageSetup page;
  page.headings = false;
  const PrintMetrics metrics;  // a digit 5.25 points wide
  std::vector<CellRange> pages = LayoutPages(sheet, page, metrics);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], (CellRange{1, 1, 54, 3}));
  EXPECT_EQ(pages[1], (CellRange{55, 1, 100, 3}));

  page.headings = true;  // the heading row repeats on every page and leaves room for 53 rows
  sheet.SetColumnWidth(2, 75 * 256);  // 393.75 points: with A (48) the 451 points across are full, C goes over
  pages = LayoutPages(sheet, page, metrics);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0], (CellRange{1, 1, 53, 2}));
  EXPECT_EQ(pages[1], (CellRange{54, 1, 100, 2}));
  EXPECT_EQ(pages[2], (CellRange{1, 3, 53, 3}));
  EXPECT_EQ(pages[3], (CellRange{54, 3, 100, 3}));
}

TEST(PrintLayout, PrintAreaHiddenAndOversizedRows) {
  Sheet sheet;
  EXPECT_FALSE(PrintRange(sheet));
  EXPECT_TRUE(LayoutPages(sheet, PageSetup{}, PrintMetrics{}).empty());
  sheet.SetText(500, 20, "far away");
  sheet.SetPrintArea(CellRange{2, 2, 60, 2});
  EXPECT_EQ(PrintRange(sheet), (CellRange{2, 2, 60, 2}));

  PageSetup page;
  page.headings = false;
  for (int row = 10; row <= 19; ++row) sheet.SetRowHeight(row, 0);  // hidden rows take no room
  sheet.SetRowHeight(30, 409 * 20);                                  // 409 points
  std::vector<CellRange> pages = LayoutPages(sheet, page, PrintMetrics{});
  // Rows 2..29 show 18 rows (229.5 points), row 30 409 more, and four more rows reach 689.5 of 697.89.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], (CellRange{2, 2, 34, 2}));
  EXPECT_EQ(pages[1], (CellRange{35, 2, 60, 2}));

  page.paper = "Letter";  // landscape with a 4-inch top margin: 252 points down, less than the tall row
  page.landscape = true;
  page.topMargin = 4 * 1440;
  pages = LayoutPages(sheet, page, PrintMetrics{});
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pages[0], (CellRange{2, 2, 29, 2}));
  EXPECT_EQ(pages[1], (CellRange{30, 2, 30, 2}));  // a page of its own, cut at the edge
  EXPECT_EQ(pages[2].firstRow, 31);
}

// A row not set by hand takes the room its largest font needs: 20-point letters make a row of 25.5 points.
TEST(PrintLayout, RowsOfALargerFontTakeTheRoomTheyNeed) {
  Sheet sheet;
  sheet.SetText(80, 3, "last");
  CellFormat large;
  large.font.size = 20 * 20;
  for (int row = 1; row <= 20; ++row) sheet.SetFormat(row, 1 + row % 3, large);
  sheet.SetRowHeight(5, 255);  // set by hand: its font no longer counts
  PageSetup page;
  page.headings = false;
  // 19 rows of 25.5 points and one of 12.75 take 497.25 of 697.89 points; 15 more rows fit.
  const std::vector<CellRange> pages = LayoutPages(sheet, page, PrintMetrics{});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], (CellRange{1, 1, 35, 3}));
  EXPECT_EQ(pages[1], (CellRange{36, 1, 80, 3}));
}

TEST(PrintLayout, PageSetupDialogKeepsItsChoiceWithTheSheet) {
  Sheet sheet;
  TestUi ui;
  ui.ExpectForm<PageSetupForm>("dlgPageSetup", [](PageSetupForm& form) {
    EXPECT_EQ(form.Paper.Text(), "A4");
    EXPECT_EQ(form.LeftMargin, "0.75");
    for (const char* bad : {"-1", "11", "x"}) {
      form.TopMargin = bad;
      EXPECT_FALSE(form.cmdOK_Click()) << bad;
    }
    form.TopMargin = "5";
    form.BottomMargin = "6";  // leaves less than an inch of a Letter page
    form.Paper.ListIndex = 1;
    EXPECT_FALSE(form.cmdOK_Click());
    EXPECT_EQ(form.Message, "The margins leave no room on the paper to print on.");
    form.BottomMargin = "0.5";
    form.Orientation.ListIndex = 1;
    form.Gridlines = false;
    EXPECT_TRUE(form.cmdOK_Click());
  });
  ASSERT_EQ(SSFilePageSetupDlg(sheet, ui), kSSOk);
  PageSetup expected;
  expected.paper = "Letter";
  expected.landscape = true;
  expected.topMargin = 7200;
  expected.bottomMargin = 720;
  expected.gridlines = false;
  EXPECT_EQ(sheet.Page(), expected);

  ui.ExpectForm<PageSetupForm>("dlgPageSetup", [](PageSetupForm& form) {
    form.Headings = false;
    form.cmdCancel_Click();
  });
  EXPECT_EQ(SSFilePageSetupDlg(sheet, ui), kSSCancelled);
  EXPECT_EQ(sheet.Page(), expected);

  // An empty sheet is not sent to the printer at all.
  EXPECT_EQ(SSFilePrint(sheet, ui, true), kSSNothingToPrint);
  EXPECT_EQ(SSErrorNumberToText(kSSNothingToPrint), "There is nothing to print");
}

}  // namespace
}  // namespace lf
