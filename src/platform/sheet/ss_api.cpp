/*
 * Carries out the sheet functions that callers reach by status code: arguments are checked first,
 * then the work is handed to Sheet, so a refused call leaves the sheet as it was. Format setters
 * share one path: FormatTarget turns the selection into a range, and ChangeFormats rewrites the
 * format indexes of its cells. Getters for font and alignment read the current cell instead. View
 * setters copy the whole SheetView, change one field and store it back. Structural edits and
 * sorting return the code that Sheet gives them.
 */
#include "platform/sheet/ss_api.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "util/letters.h"
#include "util/text_util.h"
#include "platform/sheet/cell_reference.h"
#include "platform/sheet/ss_status.h"
#include "platform/ui/ui.h"

namespace lf {

namespace {

// Columns count from 1, so 0 is refused as well as anything above kMaxCols.
bool ValidCol(int col) { return col >= 1 && col <= Sheet::kMaxCols; }

// Cells sharing a format get the same changed one: each format in the range is changed and looked up in
// the sheet's table once, not once for every cell.
void ChangeFormats(Sheet& sheet, const std::function<void(CellFormat&)>& change) {
  // The range is fixed before the first write, so changes made below cannot alter which cells are
  // visited.
  const CellRange range = FormatTarget(sheet);
  std::unordered_map<int, int> changed;  // format index before -> after
  sheet.BulkWrite([&] {
    for (int row = range.firstRow; row <= range.lastRow; ++row)
      for (int col = range.firstCol; col <= range.lastCol; ++col) {
        // The 0 is only a placeholder, filled in below before it is used. With cells of formats 4,
        // 4 and 7, change runs for the first and third cell; the second finds the entry for 4 and
        // reuses its new index.
        auto [it, added] = changed.try_emplace(sheet.FormatIndex(row, col), 0);
        if (added) {
          // Works on a copy, because cells outside the range may share this table entry and must
          // keep their look.
          CellFormat format = sheet.FormatAt(it->first);
          change(format);
          it->second = sheet.AddFormat(format);
        }
        sheet.SetFormatIndex(row, col, it->second);
      }
  });
}

}  // namespace

// A selection of up to 65536 cells that spans no whole row or column is returned unchanged;
// otherwise its far edges are pulled in to the used area.
CellRange FormatTarget(const Sheet& sheet) {
  CellRange range = sheet.Selection();
  const long long cells = static_cast<long long>(range.Rows()) * range.Cols();
  if (cells > 65536 || range.Rows() == Sheet::kMaxRows || range.Cols() == Sheet::kMaxCols) {
    // The max keeps at least the first row and column when the selection starts beyond the used
    // area. All of column 3 with last used row 40 and last used column 2 becomes rows 1 to 40 of
    // column 3: min gives column 2, max puts it back to 3.
    range.lastRow = std::max(range.firstRow, std::min(range.lastRow, sheet.LastRow()));
    range.lastCol = std::max(range.firstCol, std::min(range.lastCol, sheet.LastCol()));
  }
  return range;
}

int SSMaxRow() { return Sheet::kMaxRows; }
int SSMaxCol() { return Sheet::kMaxCols; }

SSStatus SSGetColText(const Sheet& sheet, int col, std::string& label, int maxLength) {
  label.clear();
  if (!ValidCol(col)) return kSSInvalidCell;
  label = sheet.ColumnLabel(col);
  // A negative maxLength means no limit; the test also keeps a negative number from turning into a
  // huge size_t.
  if (maxLength >= 0) label = std::string(FirstLetters(label, static_cast<std::size_t>(maxLength)));
  return kSSOk;
}

SSStatus SSSetColText(Sheet& sheet, int col, const std::string& label) {
  if (!ValidCol(col)) return kSSInvalidCell;
  sheet.SetColumnLabel(col, label);
  return kSSOk;
}

SSStatus SSGetLastRow(const Sheet& sheet, int& row) {
  row = sheet.LastRow();
  return kSSOk;
}

SSStatus SSGetLastCol(const Sheet& sheet, int& col) {
  col = sheet.LastCol();
  return kSSOk;
}

SSStatus SSGetLastColForRow(const Sheet& sheet, int row, int& col) {
  // Set before the check, so a refused row leaves 0 in col and not the caller's old value.
  col = 0;
  if (row < 1 || row > Sheet::kMaxRows) return kSSInvalidCell;
  col = sheet.LastColForRow(row);
  return kSSOk;
}

SSStatus SSGetTypeRC(const Sheet& sheet, int row, int col, int& type) {
  type = 0;
  if (!Sheet::ValidCell(row, col)) return kSSInvalidCell;
  type = static_cast<int>(sheet.Type(row, col));
  // A formula whose result is a number therefore gives -1 and one whose result is text -2. A
  // refused cell leaves type 0, the same as an empty cell, so the status must be looked at to tell
  // them apart.
  if (sheet.IsFormula(row, col)) type = -type;
  return kSSOk;
}

SSStatus SSGetFont(const Sheet& sheet, SSFont& font) {
  // Reads the current cell alone, even when the selection holds several fonts.
  font = sheet.Format(sheet.CurrentRow(), sheet.CurrentCol()).font;
  return kSSOk;
}

SSStatus SSSetFont(Sheet& sheet, const std::string& name, int sizePoints, bool bold, bool italic, bool underline,
                   bool strikeout, std::uint32_t colour, bool outline, bool shadow) {
  if (name.empty() || sizePoints < 1 || sizePoints > 409) return kSSInvalidRange;
  // The size is kept in twentieths of a point, so 12 points become 240. The mask keeps the low 24
  // bits of the colour: 0xFF336699 is stored as 0x336699.
  CellFont font{name, sizePoints * 20, bold, italic, underline, strikeout, colour & 0xFFFFFFu, outline, shadow};
  ChangeFormats(sheet, [&](CellFormat& format) { format.font = font; });
  return kSSOk;
}

SSStatus SSGetAlignment(const Sheet& sheet, SSAlignment& alignment) {
  const CellAlignment& a = sheet.Format(sheet.CurrentRow(), sheet.CurrentCol()).alignment;
  alignment = SSAlignment{static_cast<int>(a.horizontal), a.wordWrap, static_cast<int>(a.vertical),
                          static_cast<int>(a.orientation)};
  return kSSOk;
}

SSStatus SSSetAlignment(Sheet& sheet, const SSAlignment& alignment) {
  // The numbers are checked before the casts below, since a cast would accept a code that has no
  // enumerator.
  if (alignment.horizontal < 1 || alignment.horizontal > 7 || alignment.vertical < 1 || alignment.vertical > 3 ||
      alignment.orientation < 0 || alignment.orientation > 3)
    return kSSInvalidRange;
  const CellAlignment a{static_cast<HorizontalAlignment>(alignment.horizontal), alignment.wordWrap,
                        static_cast<VerticalAlignment>(alignment.vertical),
                        static_cast<TextOrientation>(alignment.orientation)};
  ChangeFormats(sheet, [&](CellFormat& format) { format.alignment = a; });
  return kSSOk;
}

// Replaces the border as a whole, so sides left at their default in the argument overwrite what
// the cells had. SSFormatBorderDlg, which keeps unticked sides, writes the cells itself for that
// reason.
SSStatus SSSetBorder(Sheet& sheet, const CellBorder& border) {
  for (BorderStyle style : {border.left, border.right, border.top, border.bottom})
    if (static_cast<int>(style) < 0 || static_cast<int>(style) > 7) return kSSInvalidRange;
  ChangeFormats(sheet, [&](CellFormat& format) { format.border = border; });
  return kSSOk;
}

SSStatus SSSetPattern(Sheet& sheet, const CellPattern& pattern) {
  // Only the pattern number is checked; the two colours are stored as they come.
  if (pattern.pattern < 0 || pattern.pattern > 18) return kSSInvalidRange;
  ChangeFormats(sheet, [&](CellFormat& format) { format.pattern = pattern; });
  return kSSOk;
}

SSStatus SSSetNumberFormat(Sheet& sheet, const std::string& numberFormat) {
  // The limit counts bytes of the string, not letters.
  if (numberFormat.empty() || numberFormat.size() > 255) return kSSInvalidRange;
  ChangeFormats(sheet, [&](CellFormat& format) { format.numberFormat = numberFormat; });
  return kSSOk;
}

SSStatus SSSetColWidth(Sheet& sheet, int width) {
  if (width < 0 || width > 255 * 256) return kSSInvalidRange;
  // Takes the plain selection, not FormatTarget: a width belongs to the column, so columns beyond
  // the used area must get it too. The upper limit is 255 digits, 65280 in these units.
  const CellRange range = sheet.Selection();
  sheet.BulkWrite([&] {
    for (int col = range.firstCol; col <= range.lastCol; ++col) sheet.SetColumnWidth(col, width);
  });
  return kSSOk;
}

SSStatus SSSetRowHeight(Sheet& sheet, int height) {
  if (height < 0 || height > 409 * 20) return kSSInvalidRange;
  // Unclipped as for widths, so a selected whole column sets the height of each row in the sheet.
  // The limit of 409 points is 8180 in twentieths.
  const CellRange range = sheet.Selection();
  sheet.BulkWrite([&] {
    for (int row = range.firstRow; row <= range.lastRow; ++row) sheet.SetRowHeight(row, height);
  });
  return kSSOk;
}

SSStatus SSGoto(Sheet& sheet, const std::string& reference) {
  auto range = sheet.ParseReference(reference);
  if (!range) {
    // Text that could be a name but did not resolve is reported as an undefined name, anything
    // else as a bad reference.
    if (ValidName(TrimText(reference))) return kSSNameNotDefined;
    return kSSInvalidReference;
  }
  // The current cell comes first and the wider selection after it, so the full range is what
  // stands at the end. For A1:C3 cell A1 becomes current and then all nine cells are selected; a
  // single cell needs only the first call.
  sheet.SetCurrentCell(range->firstRow, range->firstCol);
  if (range->Rows() > 1 || range->Cols() > 1) sheet.SetSelection(*range);
  return kSSOk;
}

SSStatus SSDefineName(Sheet& sheet, const std::string& name, const std::string& reference) {
  const std::string trimmed = TrimText(name);
  if (!ValidName(trimmed)) return kSSInvalidName;
  // The selection is the fallback; a reference of nothing but blanks counts as empty and keeps it.
  CellRange range = sheet.Selection();
  if (!TrimText(reference).empty()) {
    std::string text = TrimText(reference);
    // One leading equals sign is dropped, so "=A1:B2" is parsed as "A1:B2".
    if (!text.empty() && text[0] == '=') text.erase(0, 1);
    auto parsed = sheet.ParseReference(text);
    if (!parsed) return kSSInvalidReference;
    range = *parsed;
  }
  if (!sheet.DefineName(trimmed, range)) return kSSInvalidName;
  return kSSOk;
}

SSStatus SSDeleteName(Sheet& sheet, const std::string& name) {
  // Trimmed as in SSDefineName, so a name typed with blanks around it still matches the one
  // stored.
  if (!sheet.DeleteName(TrimText(name))) return kSSNameNotDefined;
  return kSSOk;
}

SSStatus SSSetPrintAreaFromSelection(Sheet& sheet) {
  sheet.SetPrintArea(sheet.Selection());
  return kSSOk;
}

// The model needs no table set-up of its own; the window calls this when it is loaded.
SSStatus SSInitTable(Sheet& sheet) {
  // A current cell that is already valid is kept, so calling this again does not move the user
  // back to the top.
  if (!Sheet::ValidCell(sheet.CurrentRow(), sheet.CurrentCol())) sheet.SetCurrentCell(1, 1);
  return kSSOk;
}

SSStatus SSGetShowSelections(const Sheet& sheet, int& mode) {
  mode = static_cast<int>(sheet.View().showSelections);
  return kSSOk;
}
SSStatus SSGetShowHScrollBar(const Sheet& sheet, int& mode) {
  mode = static_cast<int>(sheet.View().hScrollBar);
  return kSSOk;
}
SSStatus SSGetShowVScrollBar(const Sheet& sheet, int& mode) {
  mode = static_cast<int>(sheet.View().vScrollBar);
  return kSSOk;
}

namespace {
// The member pointer picks the field, which lets the three mode options share one range check. The
// other options survive because the view is copied and stored back whole.
SSStatus SetMode(Sheet& sheet, int mode, ViewMode SheetView::*field) {
  if (mode < 0 || mode > 2) return kSSInvalidRange;
  SheetView view = sheet.View();
  view.*field = static_cast<ViewMode>(mode);
  sheet.SetView(view);
  return kSSOk;
}
SSStatus SetFlag(Sheet& sheet, bool shown, bool SheetView::*field) {
  SheetView view = sheet.View();
  view.*field = shown;
  sheet.SetView(view);
  return kSSOk;
}
}  // namespace

SSStatus SSSetShowSelections(Sheet& sheet, int mode) { return SetMode(sheet, mode, &SheetView::showSelections); }
SSStatus SSSetShowHScrollBar(Sheet& sheet, int mode) { return SetMode(sheet, mode, &SheetView::hScrollBar); }
SSStatus SSSetShowVScrollBar(Sheet& sheet, int mode) { return SetMode(sheet, mode, &SheetView::vScrollBar); }
SSStatus SSGetShowRowHeadings(const Sheet& sheet, bool& shown) {
  shown = sheet.View().rowHeadings;
  return kSSOk;
}
SSStatus SSSetShowRowHeadings(Sheet& sheet, bool shown) { return SetFlag(sheet, shown, &SheetView::rowHeadings); }
SSStatus SSGetShowColHeadings(const Sheet& sheet, bool& shown) {
  shown = sheet.View().colHeadings;
  return kSSOk;
}
SSStatus SSSetShowColHeadings(Sheet& sheet, bool shown) { return SetFlag(sheet, shown, &SheetView::colHeadings); }
SSStatus SSGetShowGridlines(const Sheet& sheet, bool& shown) {
  shown = sheet.View().gridlines;
  return kSSOk;
}
SSStatus SSSetShowGridlines(Sheet& sheet, bool shown) { return SetFlag(sheet, shown, &SheetView::gridlines); }

}  // namespace lf

// ---- edit commands -------------------------------------------------------------------------------------

namespace lf {

namespace {
// Turns the int codes of Sheet's edit methods into the status type without changing their value.
SSStatus Status(int code) { return static_cast<SSStatus>(code); }
}  // namespace

SSStatus SSRangeToTwips(const Sheet& sheet, int top, int left, int bottom, int right, ScreenRect& rect) {
  // Cleared first, so both failures below return an empty rectangle. Bad corners are reported even
  // when no window shows the sheet.
  rect = ScreenRect{};
  if (!Sheet::ValidCell(top, left) || !Sheet::ValidCell(bottom, right) || top > bottom || left > right)
    return kSSInvalidRange;
  const SheetScreen* screen = sheet.Screen();
  if (!screen) return kSSNotShown;
  rect = screen->RangeToTwips(CellRange{top, left, bottom, right});
  return kSSOk;
}

SSStatus SSEditClear(Sheet& sheet, int kind) {
  if (kind < 1 || kind > 3) return kSSInvalidRange;
  // The two flags are contents and formats: kind 1 gives true and false, kind 2 false and true,
  // kind 3 true for both.
  sheet.ClearRange(sheet.Selection(), kind != 2, kind != 1);
  return kSSOk;
}

namespace {
// Guards the cast to ShiftKind in both insert and delete.
bool ValidShiftKind(int kind) { return kind >= 1 && kind <= 4; }
}  // namespace

SSStatus SSEditInsert(Sheet& sheet, int kind) {
  if (!ValidShiftKind(kind)) return kSSInvalidRange;
  return Status(sheet.InsertCells(sheet.Selection(), static_cast<ShiftKind>(kind)));
}
SSStatus SSEditDelete(Sheet& sheet, int kind) {
  if (!ValidShiftKind(kind)) return kSSInvalidRange;
  return Status(sheet.DeleteCells(sheet.Selection(), static_cast<ShiftKind>(kind)));
}
SSStatus SSEditCopyDown(Sheet& sheet) { return Status(sheet.CopyDown(sheet.Selection())); }
SSStatus SSEditCopyRight(Sheet& sheet) { return Status(sheet.CopyRight(sheet.Selection())); }

SSStatus SSSort3(Sheet& sheet, int top, int left, int bottom, int right, bool byRows, int key1, int key2, int key3,
                 const AlphabetOrder* alphabet) {
  // The range comes from the caller and the selection plays no part. Range and keys go on as
  // given, and the code from Sort is the answer.
  return Status(sheet.Sort(CellRange{top, left, bottom, right}, byRows, key1, key2, key3, alphabet));
}

}  // namespace lf
