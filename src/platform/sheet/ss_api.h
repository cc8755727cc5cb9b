#pragma once
// The spreadsheet component's function library as the program calls it: thin functions over Sheet that
// take the sheet first and return a 16-bit status (0 success, 23 a dialog the user cancelled, others from
// the one table that SSErrorNumberToText reads).

#include <cstdint>
#include <string>

#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_status.h"

namespace lf {

class Ui;

int SSMaxRow();
int SSMaxCol();

SSStatus SSGetColText(const Sheet& sheet, int col, std::string& label, int maxLength = Sheet::kMaxLabel);
SSStatus SSSetColText(Sheet& sheet, int col, const std::string& label);
SSStatus SSGetLastRow(const Sheet& sheet, int& row);
SSStatus SSGetLastCol(const Sheet& sheet, int& col);
SSStatus SSGetLastColForRow(const Sheet& sheet, int row, int& col);
// type: 0 empty, 1 number, 2 text, larger for other kinds; negated for a formula cell.
SSStatus SSGetTypeRC(const Sheet& sheet, int row, int col, int& type);

// The font and alignment as the sheet keeps them (sheet.h).
using SSFont = CellFont;
// The current cell's font; SSSetFont sets the selection's font, size in whole points.
SSStatus SSGetFont(const Sheet& sheet, SSFont& font);
SSStatus SSSetFont(Sheet& sheet, const std::string& name, int sizePoints, bool bold, bool italic,
                   bool underline, bool strikeout, std::uint32_t colour, bool outline, bool shadow);

// The alignment in the design's codes: horizontal 1 general, 2 left, 3 centre, 4 right, 5 fill, 6 justify,
// 7 centre across the selection; vertical 1 top, 2 centre, 3 bottom; orientation 0 horizontal, 1 vertical
// letters, 2 upward, 3 downward (the codes of the enums in sheet.h).
struct SSAlignment {
  int horizontal = 1;
  bool wordWrap = false;
  int vertical = 3;
  int orientation = 0;
  bool operator==(const SSAlignment&) const = default;
};
SSStatus SSGetAlignment(const Sheet& sheet, SSAlignment& alignment);
SSStatus SSSetAlignment(Sheet& sheet, const SSAlignment& alignment);  // the selection

// Edit commands on the selection. Clipboard text goes through the Ui. A copy of whole rows or columns takes
// the used part of them.
SSStatus SSEditCut(Sheet& sheet, Ui& ui);
SSStatus SSEditCopy(Sheet& sheet, Ui& ui);
SSStatus SSEditPaste(Sheet& sheet, Ui& ui);
SSStatus SSEditPasteValues(Sheet& sheet, Ui& ui);
// kind: 1 contents, 2 formats, 3 both.
SSStatus SSEditClear(Sheet& sheet, int kind);
// kind: 1 cells shifting down (insert) or up (delete), 2 cells shifting right/left, 3 whole rows, 4 whole columns.
SSStatus SSEditInsert(Sheet& sheet, int kind);
SSStatus SSEditDelete(Sheet& sheet, int kind);
SSStatus SSEditCopyDown(Sheet& sheet);
SSStatus SSEditCopyRight(Sheet& sheet);
// Sorts rows top..bottom on up to three key columns, counted from the range's left column (1 = left; 0 =
// unused; negative sorts that key descending). byRows false sorts the columns on key rows instead.
// With an alphabet, texts compare in its order.
SSStatus SSSort3(Sheet& sheet, int top, int left, int bottom, int right, bool byRows, int key1, int key2,
                 int key3, const AlphabetOrder* alphabet = nullptr);
SSStatus SSSetPrintAreaFromSelection(Sheet& sheet);
SSStatus SSInitTable(Sheet& sheet);

// View options; each returns the value through the out argument.
SSStatus SSGetShowSelections(const Sheet& sheet, int& mode);  // 0 never, 1 always, 2 when active
SSStatus SSGetShowHScrollBar(const Sheet& sheet, int& mode);  // 0 never, 1 always, 2 when needed
SSStatus SSGetShowVScrollBar(const Sheet& sheet, int& mode);
SSStatus SSSetShowSelections(Sheet& sheet, int mode);
SSStatus SSSetShowHScrollBar(Sheet& sheet, int mode);
SSStatus SSSetShowVScrollBar(Sheet& sheet, int mode);
SSStatus SSGetShowRowHeadings(const Sheet& sheet, bool& shown);
SSStatus SSSetShowRowHeadings(Sheet& sheet, bool shown);
SSStatus SSGetShowColHeadings(const Sheet& sheet, bool& shown);
SSStatus SSSetShowColHeadings(Sheet& sheet, bool shown);
SSStatus SSGetShowGridlines(const Sheet& sheet, bool& shown);
SSStatus SSSetShowGridlines(Sheet& sheet, bool shown);

// Where the range top..bottom, left..right lies in the sheet's window, in twips from the top left of the
// cells' area, and how much of it is in sight (0 none, 1 all, 2 part). kSSNotShown when no window shows the
// sheet.
SSStatus SSRangeToTwips(const Sheet& sheet, int top, int left, int bottom, int right, ScreenRect& rect);

// The cells a format or copy command takes: the selection, but for whole rows or columns (or a very large
// selection) only as far as the sheet is used, so that formatting a whole column does not fill 16,384
// cells that hold nothing.
CellRange FormatTarget(const Sheet& sheet);

// What the format, goto and name dialogs do once the user has chosen; the dialogs come with the window.
SSStatus SSSetBorder(Sheet& sheet, const CellBorder& border);    // the selection
SSStatus SSSetPattern(Sheet& sheet, const CellPattern& pattern);  // the selection
SSStatus SSSetNumberFormat(Sheet& sheet, const std::string& numberFormat);  // the selection
SSStatus SSSetColWidth(Sheet& sheet, int width);   // the selection's columns, 1/256 of a digit
SSStatus SSSetRowHeight(Sheet& sheet, int height);  // the selection's rows, twentieths of a point
// Goes to a reference ("B12", "A1:C3") or a defined name: selects it and makes its first cell current.
SSStatus SSGoto(Sheet& sheet, const std::string& reference);
// Defines a name for a reference, or for the selection when the reference is empty.
SSStatus SSDefineName(Sheet& sheet, const std::string& name, const std::string& reference);
SSStatus SSDeleteName(Sheet& sheet, const std::string& name);

}  // namespace lf
