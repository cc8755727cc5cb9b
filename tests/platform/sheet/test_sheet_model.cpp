/*
 * Drives a Sheet both directly and through the SS functions, then checks what it reports about
 * content, formats, selection, row heights, view options and notices. Each test builds its own
 * Sheet, so state carries over only between the steps of one test, where later checks often rest
 * on what earlier calls left in a cell. Rows and columns count from 1, up to row 16384 and column
 * 256. The SS calls that set a font, an alignment or a number format work on the current
 * selection, so the selection has to be set before them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"

namespace lf {
namespace {

TEST(SheetModel, EntriesBecomeNumbersTextsAndLogicals) {
  struct Case {
    const char* entry;
    CellType type;
    const char* shown;
  };
  // A number must use up the whole entry once outer spaces are dropped, so " -1.5 " is a number
  // and "12abc" is text. Forms that strtod would accept, such as inf and 0x10, stay text. The
  // logical words are not trimmed: "true" becomes TRUE, but "false " keeps its space and is text.
  // A leading apostrophe forces text and is dropped, which keeps the zeros of 007 and stops =1+1
  // from becoming a formula.
  const Case cases[] = {
      {"42", CellType::Number, "42"},         {" -1.5 ", CellType::Number, "-1.5"},
      {"1e3", CellType::Number, "1000"},      {"0.1", CellType::Number, "0.1"},
      {"12abc", CellType::Text, "12abc"},     {"inf", CellType::Text, "inf"},
      {"0x10", CellType::Text, "0x10"},       {"true", CellType::Logical, "TRUE"},
      {"word", CellType::Text, "word"},       {"=", CellType::Text, "="},
      {"e\xCC\x81", CellType::Text, "\xC3\xA9"},  // typed text is stored composed
      {"'007", CellType::Text, "007"},        {"'=1+1", CellType::Text, "=1+1"},
      {"false ", CellType::Text, "false "},
  };
  // One cell takes the entries in turn, so each must also replace the type and text that the entry
  // before it left there.
  Sheet sheet;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(sheet.SetEntry(3, 2, c.entry), 0);
    EXPECT_EQ(sheet.Type(3, 2), c.type);
    EXPECT_EQ(sheet.Text(3, 2), c.shown);
    EXPECT_FALSE(sheet.IsFormula(3, 2));
  }
}

TEST(SheetModel, TypedFormulasAreStoredComposed) {
  Sheet sheet;
  // a followed by a combining acute accent inside the formula's text.
  EXPECT_EQ(sheet.SetEntry(1, 1, "=\"pa\xCC\x81\""), 0);
  // The three bytes of a plus CC 81 become the two bytes C3 A1 in the stored formula, and the
  // value computed from it is composed as well.
  EXPECT_EQ(sheet.Formula(1, 1), "=\"p\xC3\xA1\"");
  EXPECT_EQ(sheet.Text(1, 1), "p\xC3\xA1");
}

TEST(SheetModel, ExtentFollowsContentNotFormats) {
  Sheet sheet;
  EXPECT_EQ(sheet.LastRow(), 0);
  EXPECT_EQ(sheet.LastCol(), 0);
  // The last row and the last column come from two different cells, so each extent has to be
  // tracked by itself: row 16384 is used in column 3, column 256 in row 5.
  sheet.SetText(16384, 3, "far");
  sheet.SetText(5, 256, "right");
  EXPECT_EQ(sheet.LastRow(), 16384);
  EXPECT_EQ(sheet.LastCol(), 256);
  EXPECT_EQ(sheet.LastColForRow(5), 256);
  EXPECT_EQ(sheet.LastColForRow(6), 0);
  CellFormat bold;
  bold.font.bold = true;
  sheet.SetFormat(20000 - 4000, 200, bold);  // a format alone does not extend the used area
  // With C16384 gone the last used row falls back to 5, not to 16000, where there is only a
  // format.
  sheet.ClearCell(16384, 3);
  EXPECT_EQ(sheet.LastRow(), 5);
  sheet.ClearCell(5, 256);
  EXPECT_EQ(sheet.LastRow(), 0);
  EXPECT_EQ(sheet.LastCol(), 0);
  EXPECT_EQ(sheet.CellCount(), 0u);
  // The format outlives the removal of all content, although the cell count above is already zero.
  EXPECT_TRUE(sheet.Format(16000, 200).font.bold);
  // Outside the sheet nothing is stored and nothing breaks.
  sheet.SetText(0, 1, "x");
  sheet.SetText(16385, 1, "x");
  sheet.SetText(1, 257, "x");
  EXPECT_EQ(sheet.CellCount(), 0u);
  EXPECT_EQ(sheet.SetEntry(0, 0, "1"), kSSInvalidCell);
}

TEST(SheetModel, ForEachCellWalksRowsThenColumns) {
  Sheet sheet;
  // The cells are written out of order on purpose, so the walk cannot pass by repeating the order
  // of insertion.
  sheet.SetText(300, 1, "c");
  sheet.SetNumber(2, 9, 1);
  sheet.SetText(2, 3, "a");
  sheet.SetText(1, 200, "first");
  CellFormat italic;
  italic.font.italic = true;
  // A cell with a format and no content is visited too, in its column's place between 3 and 9.
  // This differs from the used extent, which ignores such cells.
  sheet.SetFormat(2, 5, italic);
  std::vector<std::pair<int, int>> seen;
  sheet.ForEachCell([&](const CellView& cell) { seen.emplace_back(cell.row, cell.col); });
  const std::vector<std::pair<int, int>> expected{{1, 200}, {2, 3}, {2, 5}, {2, 9}, {300, 1}};
  EXPECT_EQ(seen, expected);
}

TEST(SheetModel, FormatsAreSharedAndKeptWhenContentChanges) {
  Sheet sheet;
  CellFormat format;
  format.font = CellFont{"Courier New", 240, true, false, true, false, 0x0000FF, false, true};
  format.alignment.horizontal = HorizontalAlignment::CentreAcrossSelection;
  format.border.bottom = BorderStyle::Double;
  format.pattern.pattern = 1;
  format.numberFormat = "0.00";
  sheet.SetFormat(1, 1, format);
  sheet.SetFormat(2, 2, format);
  // Equal formats must resolve to one stored entry. Storing this one twice would give the cells
  // different indexes and raise the count.
  EXPECT_EQ(sheet.FormatIndex(1, 1), sheet.FormatIndex(2, 2));
  EXPECT_EQ(sheet.FormatCount(), 2);
  sheet.SetText(1, 1, "x");
  // Clearing removes the content but leaves the format. It takes ClearFormat to bring the cell
  // back to a default CellFormat.
  sheet.ClearCell(1, 1);
  EXPECT_EQ(sheet.Format(1, 1), format);
  sheet.ClearFormat(1, 1);
  EXPECT_EQ(sheet.Format(1, 1), CellFormat{});
}

TEST(SheetModel, LabelsKeepFiftyCharactersNotBytes) {
  Sheet sheet;
  std::string label;
  // The label is 120 bytes long for 60 characters. The first 50 characters are 100 bytes, so a
  // limit counted in bytes would cut the text at half of what is expected.
  for (int i = 0; i < 60; ++i) label += "\xC9\x99";  // schwa, two bytes
  ASSERT_EQ(SSSetColText(sheet, 4, label), kSSOk);
  std::string read;
  ASSERT_EQ(SSGetColText(sheet, 4, read, 50), kSSOk);
  EXPECT_EQ(read, label.substr(0, 100));
  std::string nasal;
  // Each letter here is two code points in four bytes, so 50 letters take 200 bytes. Counting code
  // points would keep only 25 letters.
  for (int i = 0; i < 60; ++i) nasal += "\xC9\x9B\xCC\x83";  // open e and a combining tilde: one letter
  ASSERT_EQ(SSSetColText(sheet, 5, nasal), kSSOk);
  ASSERT_EQ(SSGetColText(sheet, 5, read, 50), kSSOk);
  EXPECT_EQ(read, nasal.substr(0, 200));
  // A failed read empties the output string, so the label of column 5 must not linger in it.
  EXPECT_EQ(SSGetColText(sheet, 257, read, 50), kSSInvalidCell);
  EXPECT_EQ(read, "");
}

TEST(SheetModel, SelectionReferenceAndGoto) {
  Sheet sheet;
  sheet.SetCurrentCell(12, 2);
  EXPECT_EQ(sheet.SelectionReference(), "B12");
  // The range is given as row, column, row, column. Its corners are put in order and the top left
  // one becomes the current cell.
  sheet.SetSelection({5, 3, 1, 1});  // given backwards
  EXPECT_EQ(sheet.SelectionReference(), "A1:C5");
  EXPECT_EQ(sheet.CurrentRow(), 1);
  ASSERT_EQ(SSDefineName(sheet, "Words", "$D$2:$D$40"), kSSOk);
  // Names are found whatever their case, and the dollar signs of the definition do not show in the
  // selection's reference.
  ASSERT_EQ(SSGoto(sheet, "words"), kSSOk);
  EXPECT_EQ(sheet.SelectionReference(), "D2:D40");
  EXPECT_EQ(SSGoto(sheet, "IV16384"), kSSOk);
  EXPECT_EQ(sheet.CurrentCol(), 256);
  EXPECT_EQ(SSGoto(sheet, "IW1"), kSSNameNotDefined);  // a name, since IW is no column
  // A column letter followed by row 0 is treated as a bad reference, not looked up as a name.
  EXPECT_EQ(SSGoto(sheet, "A0"), kSSInvalidReference);
  EXPECT_EQ(SSGoto(sheet, "Unknown"), kSSNameNotDefined);
  // A name may not read as a cell reference, nor start with a digit. Otherwise SSGoto could not
  // tell a name from a cell.
  EXPECT_EQ(SSDefineName(sheet, "B12", ""), kSSInvalidName);
  EXPECT_EQ(SSDefineName(sheet, "1st", ""), kSSInvalidName);
  // Columns without rows stand for their full height, and the print area then takes over exactly
  // that selection.
  ASSERT_EQ(SSGoto(sheet, "B:C"), kSSOk);
  EXPECT_EQ(sheet.SelectionReference(), "B1:C16384");
  ASSERT_EQ(SSSetPrintAreaFromSelection(sheet), kSSOk);
  EXPECT_EQ(sheet.PrintArea(), (CellRange{1, 2, 16384, 3}));
}

TEST(SheetModel, TypesAsTheFacadeReportsThem) {
  Sheet sheet;
  sheet.SetNumber(1, 1, 3);
  sheet.SetText(1, 2, "t");
  // Starts at a value that is no type code, so the first check proves that the call wrote to it.
  // The codes are 0 for empty, 1 for a number and 2 for text.
  int type = -1;
  EXPECT_EQ(SSGetTypeRC(sheet, 1, 1, type), kSSOk);
  EXPECT_EQ(type, 1);
  SSGetTypeRC(sheet, 1, 2, type);
  EXPECT_EQ(type, 2);
  SSGetTypeRC(sheet, 1, 3, type);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(SSGetTypeRC(sheet, 0, 3, type), kSSInvalidCell);
}

TEST(SheetModel, FontAndAlignmentApplyToTheSelection) {
  Sheet sheet;
  sheet.SetSelection({2, 2, 3, 3});
  ASSERT_EQ(SSSetFont(sheet, "Times", 12, true, false, false, true, 0x00FF00, false, false), kSSOk);
  SSFont font;
  // SSGetFont is asked at the far corner of the range to show that the font reached more than its
  // first cell. The size was given as 12 and is read back as 240, in twentieths of a point.
  sheet.SetCurrentCell(3, 3);
  SSGetFont(sheet, font);
  EXPECT_EQ(font.name, "Times");
  EXPECT_EQ(font.size, 240);
  EXPECT_TRUE(font.bold && font.strikeout && !font.italic);
  // D4 lies just outside the selection that was changed, so it still has the default font.
  sheet.SetCurrentCell(4, 4);
  SSGetFont(sheet, font);
  EXPECT_EQ(font, CellFont{});
  sheet.SetSelection({1, 1, 16384, 256});  // the whole sheet: only the used part gets cells
  SSAlignment alignment;
  alignment.horizontal = 4;
  ASSERT_EQ(SSSetAlignment(sheet, alignment), kSSOk);
  sheet.SetCurrentCell(1, 1);
  SSGetAlignment(sheet, alignment);
  EXPECT_EQ(alignment.horizontal, 4);
  // A horizontal code of 8 is out of range and is refused with a status.
  alignment.horizontal = 8;
  EXPECT_EQ(SSSetAlignment(sheet, alignment), kSSInvalidRange);
}

// Cells of different formats in one selection each keep what the change does not touch.
TEST(SheetModel, FormatChangeKeepsEachCellsOtherAttributes) {
  Sheet sheet;
  // Row 1 gets only a font and row 2 only a number format, while row 3 stays plain. The alignment
  // is then set over all three, so writing one cell's whole format across the range would show up
  // as a lost or spread attribute.
  sheet.SetSelection({1, 1, 1, 1});
  ASSERT_EQ(SSSetFont(sheet, "Times", 12, true, false, false, false, 0, false, false), kSSOk);
  sheet.SetSelection({2, 1, 2, 1});
  ASSERT_EQ(SSSetNumberFormat(sheet, "0.00"), kSSOk);
  sheet.SetSelection({1, 1, 3, 1});
  SSAlignment alignment;
  alignment.horizontal = 3;
  ASSERT_EQ(SSSetAlignment(sheet, alignment), kSSOk);
  // The facade's code 3 corresponds to HorizontalAlignment::Centre.
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(sheet.Format(row, 1).alignment.horizontal, HorizontalAlignment::Centre) << row;
  EXPECT_TRUE(sheet.Format(1, 1).font.bold);
  EXPECT_EQ(sheet.Format(1, 1).numberFormat, "General");
  EXPECT_EQ(sheet.Format(2, 1).numberFormat, "0.00");
  EXPECT_FALSE(sheet.Format(2, 1).font.bold);
  EXPECT_EQ(sheet.Format(3, 1).font, CellFont{});
}

// The heights of many rows at once are those of each row: a larger font (on a cell with or without content,
// in any column) grows a row unless its height was set by hand.
TEST(SheetModel, RowHeightsOfARangeAreEachRowsHeight) {
  Sheet sheet;
  EXPECT_EQ(sheet.RowHeights(1, 3), (std::vector<int>(3, Sheet::kDefaultRowHeight)));
  CellFormat large, larger;
  large.font.size = 18 * 20;
  larger.font.size = 24 * 20;
  sheet.SetText(5000, 2, "ka");
  sheet.SetFormat(5000, 2, large);
  sheet.SetFormat(300, 200, larger);  // formatted, empty
  // Row 300 now holds two sizes, 480 in column 200 and 360 in column 3. The larger decides,
  // although it was set first: 480 * 255 / 200 = 612.
  sheet.SetFormat(300, 3, large);
  sheet.SetFormat(8, 1, larger);
  // A height set by hand beats the font, so row 8 stays at 300 while its fitted height is still
  // 612.
  sheet.SetRowHeight(8, 300);
  // Zero counts as a height set by hand, not as unset, so the row does not return to the default.
  sheet.SetRowHeight(6, 0);
  sheet.SetText(7, 1, "plain");
  // The bulk result starts at index 0 for row 1 and has to agree with RowHeight for each row.
  const std::vector<int> all = sheet.RowHeights(1, Sheet::kMaxRows);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(Sheet::kMaxRows));
  for (int row = 1; row <= Sheet::kMaxRows; ++row)
    ASSERT_EQ(all[static_cast<std::size_t>(row - 1)], sheet.RowHeight(row)) << row;
  EXPECT_EQ(sheet.RowHeight(300), 24 * 20 * Sheet::kDefaultRowHeight / 200);
  // Adding half the divisor rounds to the nearest unit; for size 360 the result is 459.
  EXPECT_EQ(sheet.RowHeight(5000), (18 * 20 * Sheet::kDefaultRowHeight + 100) / 200);
  EXPECT_EQ(sheet.RowHeight(8), 300);
  EXPECT_EQ(sheet.FittedRowHeight(8), 24 * 20 * Sheet::kDefaultRowHeight / 200);
  EXPECT_EQ(sheet.RowHeight(6), 0);
  EXPECT_EQ(sheet.RowHeight(7), Sheet::kDefaultRowHeight);
  // Only rows of the sheet.
  EXPECT_EQ(sheet.RowHeights(299, 301), (std::vector<int>{255, sheet.RowHeight(300), 255}));
  // The range is cut to the rows that exist: -1 to 1 leaves row 1, and a range running past the
  // end leaves the last row. A first row after the last gives an empty result.
  EXPECT_EQ(sheet.RowHeights(-1, 1).size(), 1u);
  EXPECT_EQ(sheet.RowHeights(Sheet::kMaxRows, Sheet::kMaxRows + 5).size(), 1u);
  EXPECT_TRUE(sheet.RowHeights(5, 4).empty());
}

TEST(SheetModel, ViewOptions) {
  Sheet sheet;
  int mode = -1;
  ASSERT_EQ(SSSetShowVScrollBar(sheet, 2), kSSOk);
  SSGetShowVScrollBar(sheet, mode);
  EXPECT_EQ(mode, 2);
  ASSERT_EQ(SSSetShowSelections(sheet, 0), kSSOk);
  SSGetShowSelections(sheet, mode);
  EXPECT_EQ(mode, 0);
  // The scroll bar mode 2 was accepted above; 3 is past the end of the range and is refused.
  EXPECT_EQ(SSSetShowHScrollBar(sheet, 3), kSSInvalidRange);
  SSSetShowGridlines(sheet, false);
  EXPECT_FALSE(sheet.View().gridlines);
  EXPECT_TRUE(sheet.View().rowHeadings);
}

TEST(SheetModel, ObserverHearsEventsAndMayChangeTheEdit) {
  // One object serves as both observer and listener, so the events of both kinds land in one list
  // and their order relative to each other can be checked.
  struct Recorder : SheetObserver, SheetListener {
    std::vector<std::string> events;
    void SelectionChanged() override { events.push_back("selection"); }
    void EditFinished(int row, int col, std::string& text) override {
      events.push_back("edit " + std::to_string(row) + "," + std::to_string(col) + " " + text);
      // The text is passed by reference before it is stored. The event above therefore shows "hi",
      // while the cell ends up with "hi!".
      text += "!";
    }
    void DoubleClick(int row, int col) override { events.push_back("double " + std::to_string(row) + "," + std::to_string(col)); }
    void CellsChanged(const CellRange& range) override { events.push_back("cells " + Sheet::RangeReference(range)); }
    void FormatsChanged(const CellRange& range) override { events.push_back("formats " + Sheet::RangeReference(range)); }
  } recorder;
  Sheet sheet;
  sheet.SetObserver(&recorder);
  sheet.AddListener(&recorder);
  sheet.SetCurrentCell(2, 3);
  sheet.CommitEdit(2, 3, "hi");
  // The row is passed on as given, even 0, which is no cell of the sheet.
  sheet.RaiseDoubleClick(0, 3);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"selection", "edit 2,3 hi", "cells C2", "double 0,3"}));
  EXPECT_EQ(sheet.Text(2, 3), "hi!");
  EXPECT_TRUE(sheet.Changed());
  // A change that recalculates formulas reports the whole sheet.
  ASSERT_EQ(sheet.SetFormula(1, 1, "=C2&\"?\""), 0);
  recorder.events.clear();
  sheet.SetText(2, 3, "ho");
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"cells A1:IV16384"}));
  EXPECT_EQ(sheet.Text(1, 1), "ho?");
  // A new format changes what the cell shows; the same format again changes nothing.
  sheet.SetChanged(false);
  recorder.events.clear();
  CellFormat money;
  money.numberFormat = "0.00";
  sheet.SetFormat(4, 2, money);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"formats B4"}));
  EXPECT_TRUE(sheet.Changed());
  sheet.SetChanged(false);
  recorder.events.clear();
  sheet.SetFormat(4, 2, money);
  // B5 has no format to clear, so this raises no notice and leaves the changed flag alone.
  sheet.ClearFormat(5, 2);
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_FALSE(sheet.Changed());
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

TEST(SheetModel, NumbersShownInTheirFormat) {
  struct Case {
    double value;
    const char* format;
    const char* shown;
  };
  // Halves round away from zero, so 1234.5 in "0" gives 1235. With a second section, a negative
  // number is drawn without its sign and the section supplies its own: -5 becomes (5.00), and
  // -General gives -7.25 rather than two minus signs. With a single section the minus is added in
  // front.
  const Case cases[] = {
      {1234.5, "General", "1234.5"},     {1234.5, "0", "1235"},
      {1234.5, "0.00", "1234.50"},       {1234567.891, "#,##0.00", "1,234,567.89"},
      {0.256, "0%", "26%"},              {0.256, "0.0%", "25.6%"},
      {12345, "0.00E+00", "1.23E+04"},   {0.00012, "0.0E+00", "1.2E-04"},
      {-5, "0.00", "-5.00"},             {-5, "0.00;(0.00)", "(5.00)"},
      {0, "0.00;(0.00);\"zero\"", "zero"}, {3.5, "\"$\"#,##0.00", "$3.50"},
      {7, "000", "007"},                 {0.5, "#.##", ".5"},
      {12, "[Red]0", "12"},              {45000, "d/m/yyyy", "45000"},  // dates are not drawn
      // The general format inside a section keeps the section's literals.
      {7.5, "\"Total \"General", "Total 7.5"}, {-7.25, "General;[Red]-General", "-7.25"},
      {-7.25, "General", "-7.25"},       {-7.25, "General\" m\"", "-7.25 m"},
      {2.5, "0.0\" kg\"", "2.5 kg"},
  };
  Sheet sheet;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    CellFormat format;
    format.numberFormat = c.format;
    sheet.SetFormat(1, 1, format);
    sheet.SetNumber(1, 1, c.value);
    EXPECT_EQ(sheet.DisplayText(1, 1), c.shown);
  }
  // A formula's number result too; texts are shown as they are.
  ASSERT_EQ(sheet.SetFormula(1, 1, "=1/4"), 0);
  // A1 still has the "kg" format of the last case, because setting a formula keeps the format. The
  // value 0.25 rounds up to 0.3 here, while Text gives the unformatted 0.25.
  EXPECT_EQ(sheet.DisplayText(1, 1), "0.3 kg");
  EXPECT_EQ(sheet.Text(1, 1), "0.25");
  sheet.SetText(1, 1, "0.25");
  EXPECT_EQ(sheet.DisplayText(1, 1), "0.25");
}

TEST(SheetModel, SwapContentsKeepsObservers) {
  struct Counter : SheetObserver, SheetListener {
    int changes = 0;
    void CellsChanged(const CellRange&) override { ++changes; }
    void SheetReset() override { ++changes; }
  } counter;
  Sheet shown, loaded;
  shown.SetObserver(&counter);
  shown.AddListener(&counter);
  loaded.SetText(1, 1, "loaded");
  // Content changes places but observers stay with their sheet. The count covers cell and reset
  // notices together, so the swap may raise just one of them.
  shown.SwapContents(loaded);
  EXPECT_EQ(shown.Text(1, 1), "loaded");
  EXPECT_EQ(shown.Observer(), &counter);
  EXPECT_EQ(loaded.Observer(), nullptr);
  EXPECT_TRUE(loaded.IsEmpty(1, 1));
  EXPECT_EQ(counter.changes, 1);
}

}  // namespace
}  // namespace lf
