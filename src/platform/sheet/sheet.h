#pragma once
// The spreadsheet component's model: one lexicon's cells, formats, labels and view state. Plain C++ with an
// observer; the Qt table model and the program's SS... facade (ss_api.h) both sit on top of it.
//
// Rows 1..kMaxRows, columns 1..kMaxCols. Cells are stored sparsely in pages of rows per column; reading any
// cell is constant time.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lf {

struct CompiledFormula;  // formula.h

class SheetObserver {
 public:
  virtual ~SheetObserver() = default;
  virtual void SelectionChanged() {}
  // After the user finished editing a cell; the observer may change the text before it is stored.
  virtual void EditFinished(int /*row*/, int /*col*/, std::string& /*text*/) {}
  virtual void DoubleClick(int /*row*/, int /*col*/) {}  // row 0 is the heading row
  virtual void RightClick(int /*row*/, int /*col*/) {}
  // Cells whose content or value may have changed (edits, recalculation, inserts, sorts), for a view to
  // repaint; a change of the sheet's structure reports the whole sheet.
  virtual void CellsChanged(const struct CellRange& /*range*/) {}
};

// What a cell holds, as SSGetTypeRC reports it (a formula cell reports its result's type, negated).
enum class CellType : int { Empty = 0, Number = 1, Text = 2, Logical = 3, Error = 4 };

// Error values. The numbers are the ones Excel files store for them.
enum class CellError : std::uint8_t {
  None = 255,
  Null = 0,
  Div0 = 7,
  Value = 15,
  Ref = 23,
  Name = 29,
  Num = 36,
  NA = 42,
};
// "#DIV/0!", "#N/A", ...; empty for None.
std::string_view CellErrorText(CellError error);
// The error a text such as "#REF!" names (letter case ignored), or None.
CellError CellErrorFromText(std::string_view text);

struct CellRange {
  int firstRow = 1, firstCol = 1, lastRow = 1, lastCol = 1;
  bool operator==(const CellRange&) const = default;
  bool Contains(int row, int col) const {
    return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
  }
  int Rows() const { return lastRow - firstRow + 1; }
  int Cols() const { return lastCol - firstCol + 1; }
};

struct CellFont {
  std::string name = "Arial";
  int size = 200;  // twentieths of a point
  bool bold = false, italic = false, underline = false, strikeout = false;
  std::uint32_t colour = 0;  // 0x00BBGGRR
  bool outline = false, shadow = false;
  bool operator==(const CellFont&) const = default;
};

struct CellAlignment {
  int horizontal = 1;  // 1 general, 2 left, 3 centre, 4 right, 5 fill, 6 justify, 7 centre across selection
  bool wordWrap = false;
  int vertical = 3;     // 1 top, 2 centre, 3 bottom
  int orientation = 0;  // 0 horizontal, 1 vertical letters, 2 upward, 3 downward
  bool operator==(const CellAlignment&) const = default;
};

// Line styles: 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair.
struct CellBorder {
  int left = 0, right = 0, top = 0, bottom = 0;
  std::uint32_t leftColour = 0, rightColour = 0, topColour = 0, bottomColour = 0;
  bool operator==(const CellBorder&) const = default;
};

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
  int showSelections = 1;  // 0 off, 1 on, 2 automatic
  int hScrollBar = 2;      // 0 off, 1 on, 2 automatic
  int vScrollBar = 2;
  bool operator==(const SheetView&) const = default;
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

class Sheet {
 public:
  static constexpr int kMaxRows = 16384;
  static constexpr int kMaxCols = 256;
  static constexpr int kMaxLabel = 50;
  static constexpr int kDefaultColumnWidth = 2340;  // 1/256 of the width of a digit
  static constexpr int kDefaultRowHeight = 255;     // twentieths of a point

  Sheet();
  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  static bool ValidCell(int row, int col) { return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxCols; }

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
  int RowHeight(int row) const;
  void SetRowHeight(int row, int height);
  bool HasCustomRowHeight(int row) const;

  // Column labels (the heading row's text); at most kMaxLabel characters are kept. Empty = no label.
  std::string ColumnLabel(int col) const;
  void SetColumnLabel(int col, const std::string& label);

  // Defined names: letters, digits, "_" and "."; starting with a letter or "_"; not a cell reference.
  // Found regardless of letter case. DefineName returns false for an invalid name or range.
  bool DefineName(const std::string& name, const CellRange& range);
  bool DeleteName(const std::string& name);
  std::optional<CellRange> FindName(const std::string& name) const;
  std::vector<std::pair<std::string, CellRange>> Names() const;  // in the order defined
  static bool ValidName(std::string_view name);

  std::optional<CellRange> PrintArea() const;
  void SetPrintArea(const std::optional<CellRange>& area);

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
  std::string SelectionReference() const;  // "A1" or "A1:C5"

  // "A1", "$B$2", "A1:C5", "B:B", "3:3" or a defined name; nullopt when it is none of these.
  std::optional<CellRange> ParseReference(std::string_view reference) const;
  static std::string CellReference(int row, int col);  // "A1"
  static std::string RangeReference(const CellRange& range);  // "A1" for one cell, else "A1:C5"
  static std::string ColumnLetters(int col);                   // 1 "A", 27 "AA"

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
  // Pastes tab-separated text with its first cell at (row, col). Formulas copied from source (row and col
  // of the copied range's first cell) have their relative references moved by the offset; with values,
  // every piece is an entry without formulas. Returns 0 or a status code; nothing changes on failure.
  int PasteText(int row, int col, const std::string& text, int sourceRow, int sourceCol, bool valuesOnly);
  void ClearRange(const CellRange& range, bool contents, bool formats);
  // kind: 1 cells shifting down/up, 2 cells shifting right/left, 3 whole rows, 4 whole columns.
  int InsertCells(const CellRange& range, int kind);
  int DeleteCells(const CellRange& range, int kind);
  // The range's first row (column) copied into its other rows (columns), relative references adjusted.
  int CopyDown(const CellRange& range);
  int CopyRight(const CellRange& range);
  // Sorts the rows (byRows) or columns of the range on up to three keys: a key is a column (row) of the
  // range counted from 1, 0 unused, negative descending. Numbers come before texts, texts are compared
  // ignoring case, empty cells come last; equal rows keep their order. Formulas' relative references follow
  // their rows.
  int Sort(const CellRange& range, bool byRows, int key1, int key2, int key3);

  bool Changed() const;
  void SetChanged(bool changed);
  const std::string& FileName() const;
  void SetFileName(const std::string& path);
  const ExcelSaveLosses& LastExcelLosses() const;
  void SetLastExcelLosses(const ExcelSaveLosses& losses);

  void SetObserver(SheetObserver* observer);
  SheetObserver* Observer() const;
  // The window reports its events through these; the observer hears them.
  void CommitEdit(int row, int col, const std::string& typed);  // EditFinished, then SetEntry
  void RaiseDoubleClick(int row, int col);
  void RaiseRightClick(int row, int col);

  // Empties every cell, format, label and name, as a new sheet.
  void Reset();
  // Exchanges everything the two sheets hold but their observers: a reader fills a new sheet and swaps it
  // in only when the whole file was good.
  void SwapContents(Sheet& other);

  struct Impl;
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace lf
