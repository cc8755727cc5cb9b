#pragma once
// The spreadsheet component's model: one lexicon's cells, formats, labels and view state. Plain C++ with an
// observer for the user's events and listeners for its changes; the Qt table model and the program's SS...
// facade (ss_api.h) both sit on top of it.
//
// Rows 1..kMaxRows, columns 1..kMaxCols. Cells are stored sparsely in pages of rows per column; reading any
// cell is constant time.

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sheet/cell_reference.h"

namespace lf {

struct CompiledFormula;  // formula.h
class AlphabetOrder;     // util/alphabet_order.h

// The design's one event observer: what the user did in the sheet's window. The lexicon window is it.
class SheetObserver {
 public:
  virtual ~SheetObserver() = default;
  virtual void SelectionChanged() {}
  // After the user finished editing a cell; the observer may change the text before it is stored.
  virtual void EditFinished(int /*row*/, int /*col*/, std::string& /*text*/) {}
  // After the edit was stored (or refused: status is then the sheet's status for it).
  virtual void EditStored(int /*row*/, int /*col*/, int /*status*/) {}
  virtual void DoubleClick(int /*row*/, int /*col*/) {}  // row 0 is the heading row
  virtual void RightClick(int /*row*/, int /*col*/) {}
};

// Where a range lies on the screen, answered by the window that shows the sheet. Positions and sizes are in
// twips from the top left of the cells' area; visible is 0 when no part of the range is in sight, 1 when
// all of it is, 2 when part of it is.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  int visible = 0;
};
class SheetScreen {
 public:
  virtual ~SheetScreen() = default;
  virtual ScreenRect RangeToTwips(const CellRange& range) const = 0;
};

// What changed in a sheet, for the views that show it (a table model, the lexicon window). A sheet takes
// any number of listeners beside its observer. Each notice comes after the change; a listener may read
// the sheet but should not change it from inside a notice. During a bulk write (Sheet::BulkWrite) each
// kind of notice is held and raised once at the end, over the smallest range that covers all of it, in
// the order the functions are declared here.
//
// The sheet's size never changes (kMaxRows by kMaxCols), so no notice inserts or removes rows of a view:
// inserting or deleting cells reports the cells and formats that moved (from the first moved line to the
// sheet's end) and, for whole rows or columns, their heights, or their widths and labels.
class SheetListener {
 public:
  virtual ~SheetListener() = default;
  // Contents or values in the range may differ: edits, pastes, recalculation (which reports the whole
  // sheet, as any formula may have changed), sorts, inserts and deletes.
  virtual void CellsChanged(const CellRange& /*range*/) {}
  // The format (font, alignment, border, pattern, number format) of cells in the range may differ.
  virtual void FormatsChanged(const CellRange& /*range*/) {}
  virtual void ColumnWidthsChanged(int /*firstCol*/, int /*lastCol*/) {}
  virtual void RowHeightsChanged(int /*firstRow*/, int /*lastRow*/) {}
  virtual void ColumnLabelsChanged(int /*firstCol*/, int /*lastCol*/) {}
  virtual void ViewChanged() {}     // headings, gridlines, selection and scroll bar modes
  virtual void TopLeftChanged() {}  // the first row and column the window shows
  virtual void SelectionMoved() {}  // the current cell or the selection was set
  virtual void ChangedFlagChanged() {}
  virtual void FileNameChanged() {}
  // Everything may differ (a file was read into the sheet, or it was emptied): read it all again. A reset
  // stands for every other notice; none of them comes with it.
  virtual void SheetReset() {}
};

struct CellFont {
  std::string name = "Arial";
  int size = 200;  // twentieths of a point
  bool bold = false, italic = false, underline = false, strikeout = false;
  std::uint32_t colour = 0;  // 0x00BBGGRR
  bool outline = false, shadow = false;
  bool operator==(const CellFont&) const = default;
};

// The codes below are the numbers the SS... facade and the files use for them.
enum class HorizontalAlignment : int {
  General = 1, Left = 2, Centre = 3, Right = 4, Fill = 5, Justify = 6, CentreAcrossSelection = 7
};
enum class VerticalAlignment : int { Top = 1, Centre = 2, Bottom = 3 };
enum class TextOrientation : int { Horizontal = 0, VerticalLetters = 1, Upward = 2, Downward = 3 };
enum class BorderStyle : int { None = 0, Thin = 1, Medium = 2, Dashed = 3, Dotted = 4, Thick = 5, Double = 6, Hair = 7 };
// How the window shows its selection (never, always, while it is active) and its scroll bars (never,
// always, when needed).
enum class ViewMode : int { Off = 0, On = 1, Automatic = 2 };
// How InsertCells and DeleteCells move cells: the cells below the range down (up when deleting), the cells
// right of it right (left), whole rows, whole columns.
enum class ShiftKind : int { CellsDown = 1, CellsRight = 2, WholeRows = 3, WholeColumns = 4 };

struct CellAlignment {
  HorizontalAlignment horizontal = HorizontalAlignment::General;
  bool wordWrap = false;
  VerticalAlignment vertical = VerticalAlignment::Bottom;
  TextOrientation orientation = TextOrientation::Horizontal;
  bool operator==(const CellAlignment&) const = default;
};

struct CellBorder {
  BorderStyle left = BorderStyle::None, right = BorderStyle::None, top = BorderStyle::None, bottom = BorderStyle::None;
  std::uint32_t leftColour = 0, rightColour = 0, topColour = 0, bottomColour = 0;
  bool operator==(const CellBorder&) const = default;
};

// One side of a cell's border, named as style sheets name it ("left", "right", "top", "bottom").
struct BorderSide {
  const char* name;
  BorderStyle style;
  std::uint32_t colour;
};
// The four sides in that order.
inline std::array<BorderSide, 4> BorderSides(const CellBorder& b) {
  return {{{"left", b.left, b.leftColour}, {"right", b.right, b.rightColour}, {"top", b.top, b.topColour},
           {"bottom", b.bottom, b.bottomColour}}};
}

// Pattern 0 none, 1 solid, 2.. the hatches of a worksheet's pattern list.
struct CellPattern {
  int pattern = 0;
  std::uint32_t foreground = 0x000000, background = 0xFFFFFF;
  bool operator==(const CellPattern&) const = default;
};

struct CellFormat {
  CellFont font;
  CellAlignment alignment;
  CellBorder border;
  CellPattern pattern;
  std::string numberFormat = "General";
  bool locked = true, hidden = false;
  bool operator==(const CellFormat&) const = default;
};

struct SheetView {
  bool rowHeadings = true, colHeadings = true, gridlines = true;
  ViewMode showSelections = ViewMode::On;
  ViewMode hScrollBar = ViewMode::Automatic;
  ViewMode vScrollBar = ViewMode::Automatic;
  bool operator==(const SheetView&) const = default;
};

// How the sheet goes onto paper: the paper by name ("A4", "Letter", ...; print_layout.h knows their sizes),
// margins in twips, whether gridlines and the row and column headings are printed, and whether each page
// carries a header (the lexicon's name, the date) and a footer (the page number).
struct PageSetup {
  std::string paper = "A4";
  bool landscape = false;
  int leftMargin = 1080, rightMargin = 1080, topMargin = 1440, bottomMargin = 1440;
  bool gridlines = true, headings = true;
  bool headerFooter = false;
  bool operator==(const PageSetup&) const = default;
};

// One cell as ForEachCell shows it. The views point into the sheet and are valid during the call only.
struct CellView {
  int row = 0, col = 0;
  CellType type = CellType::Empty;  // of the value (a formula's cached result)
  double number = 0;                // a number; 1 or 0 for a logical value
  std::string_view text;            // a text value
  CellError error = CellError::None;
  std::string_view formula;  // with its leading "="; empty when the cell holds no formula
  const CompiledFormula* compiled = nullptr;  // the formula as the sheet evaluates it; null without one
  int formatIndex = 0;       // into the sheet's format table; 0 is the default format
};

// What the sheet's last Excel 4 save could not keep; SSWriteExcel4 sets it.
struct ExcelSaveLosses {
  int lossyCells = 0;        // cells whose text was written with "?"
  int formulasAsValues = 0;  // formula cells written as their values
};

// What Sheet::CapturePart keeps of a sheet: the cells of a range (values, formulas, formats) and, when
// asked, more around them. An undo keeps such parts of what a change touched, never the whole sheet.
struct SheetPartScope {
  std::optional<CellRange> cells;
  bool formulasElsewhere = false;  // every formula outside the range too: inserts and deletes rewrite them
  bool columnLines = false;        // the widths and labels of the range's columns
  bool rowLines = false;           // the heights of the range's rows
  bool namesAndPrintArea = false;
};

// Part of a sheet as it was at one moment, to be put back later (Sheet::RestorePart).
class SheetPart {
 public:
  SheetPart();
  ~SheetPart();
  SheetPart(SheetPart&&) noexcept;
  SheetPart& operator=(SheetPart&&) noexcept;
  // The memory the part holds, roughly, in bytes.
  std::size_t Bytes() const;
  std::size_t CellCount() const;
  // Makes the part say that a column of its reach had that width (a row that height; none: the default),
  // for a part of a change the sheet heard of only afterwards.
  void SetColumnWidth(int col, std::optional<int> width);
  void SetRowHeight(int row, std::optional<int> height);

  struct Data;  // sheet_part.cpp

 private:
  friend class Sheet;
  std::unique_ptr<Data> data_;
};

// What the last file read could not keep as the file had it.
struct ReadLosses {
  int formulasAsValues = 0;        // formula cells that hold their cached values
  int textsCut = 0;                // texts cut after the characters a cell keeps
  std::uint64_t cellsLeftOut = 0;  // cells past the sheet's last row or column
  // What the file holds that the sheet does not take ("merged cells", "comments"), each named once.
  std::vector<std::string> leftOut;
};

class Sheet {
 public:
  static constexpr int kMaxRows = kSheetRows;
  static constexpr int kMaxCols = kSheetCols;
  static constexpr int kMaxLabel = 50;
  static constexpr int kDefaultColumnWidth = 2340;  // 1/256 of the width of a digit
  static constexpr int kDefaultRowHeight = 255;     // twentieths of a point

  Sheet();
  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  static bool ValidCell(int row, int col) { return lf::ValidCell(row, col); }

  // Cell contents. SetEntry takes text as a user types it: a leading "=" makes a formula, a number becomes
  // a number, TRUE and FALSE logical values, a leading apostrophe a text of the rest, anything else a text
  // (in NFC). SetText always stores a text;
  // SetNumber a number; SetFormula a formula (without or with the leading "="), kept exactly as given, its
  // value computed. Cells outside the sheet are ignored. Setting a cell keeps its format.
  // SetEntry and SetFormula return 0, or a status code when the formula does not parse (the cell is then
  // left unchanged).
  int SetEntry(int row, int col, const std::string& entry);
  void SetText(int row, int col, const std::string& text);
  void SetNumber(int row, int col, double value);
  void SetLogical(int row, int col, bool value);
  void SetError(int row, int col, CellError error);
  int SetFormula(int row, int col, const std::string& formula);
  void ClearCell(int row, int col);  // contents only; the format stays

  // The displayed text: a text as stored, a number in general format, a formula's value.
  std::string Text(int row, int col) const;
  // What the window shows: Text, with a number drawn in the cell's number format.
  std::string DisplayText(int row, int col) const;
  // The formula as set, with its leading "="; empty when the cell holds no formula.
  std::string Formula(int row, int col) const;
  // What the cell's edit box shows: the formula for a formula cell, else Text.
  std::string EntryText(int row, int col) const;
  CellType Type(int row, int col) const;  // of the value; formula cells give their result's type
  bool IsFormula(int row, int col) const;
  double Number(int row, int col) const;  // 0 unless the value is a number (or logical: 1/0)
  CellError Error(int row, int col) const;
  bool IsEmpty(int row, int col) const { return Type(row, col) == CellType::Empty && !IsFormula(row, col); }

  // Every cell that holds a value, a formula or a format other than the default, in row order and within
  // a row in column order.
  void ForEachCell(const std::function<void(const CellView&)>& visit) const;
  std::size_t CellCount() const;  // cells with a value or formula

  // Used extent (cells with a value or formula): 0 when the sheet (or row) is empty.
  int LastRow() const;
  int LastCol() const;
  int LastColForRow(int row) const;
  bool ColumnHasFormulas(int col) const;

  // Formats. The sheet keeps a table of distinct formats; a cell refers to one by index (0 = default).
  const CellFormat& Format(int row, int col) const;
  int FormatIndex(int row, int col) const;
  void SetFormat(int row, int col, const CellFormat& format);
  void SetFormatIndex(int row, int col, int index);  // an index from AddFormat; others are ignored
  int AddFormat(const CellFormat& format);           // the index of an equal format, added when new
  const CellFormat& FormatAt(int index) const;       // the default format for an unknown index
  int FormatCount() const;
  void ClearFormat(int row, int col);

  // Column widths (1/256 of a digit's width) and row heights (twentieths of a point); 0 hides.
  int ColumnWidth(int col) const;
  void SetColumnWidth(int col, int width);
  bool HasCustomColumnWidth(int col) const;
  // A row whose height was never set (HasCustomRowHeight false) is as high as its largest font needs.
  int RowHeight(int row) const;
  // RowHeight of each row from firstRow to lastRow (within the sheet), in one pass over the cells.
  std::vector<int> RowHeights(int firstRow, int lastRow) const;
  void SetRowHeight(int row, int height);
  bool HasCustomRowHeight(int row) const;
  int FittedRowHeight(int row) const;  // the height the row's fonts need, set height or not

  // Column labels (the heading row's text); at most kMaxLabel characters are kept. Empty = no label.
  std::string ColumnLabel(int col) const;
  void SetColumnLabel(int col, const std::string& label);

  // Defined names: letters, digits, "_" and "."; starting with a letter or "_"; not a cell reference.
  // Found regardless of letter case. DefineName returns false for an invalid name or range.
  bool DefineName(const std::string& name, const CellRange& range);
  bool DeleteName(const std::string& name);
  std::optional<CellRange> FindName(const std::string& name) const;
  std::vector<std::pair<std::string, CellRange>> Names() const;  // in the order defined
  static bool ValidName(std::string_view name) { return lf::ValidName(name); }

  std::optional<CellRange> PrintArea() const;
  void SetPrintArea(const std::optional<CellRange>& area);
  const PageSetup& Page() const;
  void SetPage(const PageSetup& page);

  const SheetView& View() const;
  void SetView(const SheetView& view);
  // The top-left cell shown in the window.
  int TopRow() const;
  int LeftCol() const;
  void SetTopLeft(int row, int col);

  // Current cell and selection. Setting the current cell selects that one cell and raises SelectionChanged.
  int CurrentRow() const;
  int CurrentCol() const;
  void SetCurrentCell(int row, int col);
  CellRange Selection() const;
  // Makes the range's first cell the current cell unless the current cell lies in the range.
  void SetSelection(const CellRange& range);
  // The range with the given current cell (the range's first cell when the cell lies outside it): one
  // selection change, as a window reports the user's selection.
  void SetSelection(const CellRange& range, int currentRow, int currentCol);
  std::string SelectionReference() const;  // "A1" or "A1:C5"

  // "A1", "$B$2", "A1:C5", "B:B", "3:3" or a defined name; nullopt when it is none of these.
  std::optional<CellRange> ParseReference(std::string_view reference) const;
  // The references of cell_reference.h, as the sheet's own.
  static std::string CellReference(int row, int col) { return lf::CellReference(row, col); }
  static std::string RangeReference(const CellRange& range) { return lf::RangeReference(range); }
  static std::string ColumnLetters(int col) { return lf::ColumnLetters(col); }

  // Automatic recalculation. Bulk writers may switch it off and call Recalculate once at the end.
  void SetAutoRecalc(bool on);
  bool AutoRecalc() const;
  void Recalculate();
  // How many formula evaluations the sheet has made (for tests of what a change recomputes).
  std::uint64_t EvaluationCount() const;

  // Edit operations on a range. Text for the clipboard is tab-separated, rows ending in CR LF; formulas
  // are copied as formulas.
  std::string CopyText(const CellRange& range) const;
  std::string CopyValuesText(const CellRange& range) const;
  // What the cells show (numbers in their number formats, formulas' values) for other programs.
  std::string CopyShownText(const CellRange& range) const;
  // Pastes tab-separated text with its first cell at (row, col). Formulas copied from source (row and col
  // of the copied range's first cell) have their relative references moved by the offset; with values,
  // every piece is an entry without formulas. Returns 0 or a status code; nothing changes on failure.
  int PasteText(int row, int col, const std::string& text, int sourceRow, int sourceCol, bool valuesOnly);
  // The cells such a paste of text at (row, col) writes, as far as the sheet reaches.
  CellRange PasteTextReach(int row, int col, const std::string& text) const;
  void ClearRange(const CellRange& range, bool contents, bool formats);
  int InsertCells(const CellRange& range, ShiftKind kind);
  int DeleteCells(const CellRange& range, ShiftKind kind);
  // The range's first row (column) copied into its other rows (columns), relative references adjusted.
  int CopyDown(const CellRange& range);
  int CopyRight(const CellRange& range);
  // Sorts the rows (byRows) or columns of the range on up to three keys: a key is a column (row) of the
  // range counted from 1, 0 unused, negative descending. Numbers come before texts, texts are compared
  // ignoring case, empty cells come last; equal rows keep their order. Formulas' relative references follow
  // their rows.
  // With an alphabet, texts compare in its order instead.
  int Sort(const CellRange& range, bool byRows, int key1, int key2, int key3, const AlphabetOrder* alphabet = nullptr);

  bool Changed() const;
  void SetChanged(bool changed);
  const std::string& FileName() const;
  void SetFileName(const std::string& path);
  const ExcelSaveLosses& LastExcelLosses() const;
  void SetLastExcelLosses(const ExcelSaveLosses& losses);
  // What the last file read lost; SSReadFile sets it.
  const ReadLosses& LastReadLosses() const;
  void SetLastReadLosses(const ReadLosses& losses);

  void SetObserver(SheetObserver* observer);
  SheetObserver* Observer() const;
  // The window showing the sheet registers itself here, and nullptr before it goes.
  void SetScreen(const SheetScreen* screen);
  const SheetScreen* Screen() const;
  // Listeners stay with the sheet through Reset and SwapContents; remove one before it is destroyed.
  // Adding one twice has no effect.
  void AddListener(SheetListener* listener);
  void RemoveListener(SheetListener* listener);

  // Runs write as one bulk change: automatic recalculation is off while it runs, and each kind of notice
  // is held. Afterwards the formulas are evaluated once (when automatic recalculation was on and a value
  // changed) and every kind of notice that happened goes out once. Bulk writes nest; the outermost one finishes. When write
  // throws, the notices still go out and recalculation is left to the next change.
  void BulkWrite(const std::function<void()>& write);

  // The window reports its events through these; the observer hears them.
  // EditFinished, then SetEntry: 0, or the status of an entry the sheet refused (a formula that does not
  // parse), for the window to report, with what is wrong in a sentence in `problem` when it is given; the
  // cell then keeps what it held.
  int CommitEdit(int row, int col, const std::string& typed, std::string* problem = nullptr);
  void RaiseDoubleClick(int row, int col);
  void RaiseRightClick(int row, int col);

  // What the scope covers, as it is now.
  SheetPart CapturePart(const SheetPartScope& scope) const;
  // Given the parts of one scope taken before and after a change: drops the cells the change left as they
  // were from both, and keeps in `after` the formats the change added.
  void FinishParts(SheetPart& before, SheetPart& after) const;
  // Puts `part` back where the sheet holds `now` (parts finished together, `now` the sheet's present
  // state): cells, formats, lines, names; the formulas are recalculated and the views hear of it.
  void RestorePart(const SheetPart& part, const SheetPart& now);

  // Empties every cell, format, label and name, as a new sheet.
  void Reset();
  // Exchanges everything the two sheets hold but their observers: a reader fills a new sheet and swaps it
  // in only when the whole file was good.
  void SwapContents(Sheet& other);

  struct Impl;  // sheet_impl.h; only the files of the spreadsheet component see inside

 private:
  // The one way SetText, SetNumber, SetLogical and SetError reach a cell: store(impl) puts the value in,
  // then the sheet is changed, what reads the cell is recalculated and the listeners hear of it.
  template <typename Store>
  void SetValue(int row, int col, Store&& store);

  std::unique_ptr<Impl> impl_;
};

}  // namespace lf
