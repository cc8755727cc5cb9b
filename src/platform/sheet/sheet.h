#pragma once
// The spreadsheet component's model: one lexicon's cells, formats, labels and view state. Plain C++ with an
// observer; the Qt table model and the program's SS... facade (ss_api.h) both sit on top of it.
//
// Rows 1..kMaxRows, columns 1..kMaxCols. Cells are stored sparsely; reading any cell is constant time.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace lf {

class SheetObserver {
 public:
  virtual ~SheetObserver() = default;
  virtual void SelectionChanged() {}
  // After the user finished editing a cell; the observer may change the text before it is stored.
  virtual void EditFinished(int /*row*/, int /*col*/, std::string& /*text*/) {}
  virtual void DoubleClick(int /*row*/, int /*col*/) {}  // row 0 is the heading row
  virtual void RightClick(int /*row*/, int /*col*/) {}
};

// What a cell holds, as SSGetTypeRC reports it (a formula cell reports its result's type, negated).
enum class CellType : int { Empty = 0, Number = 1, Text = 2, Logical = 3, Error = 4 };

struct CellRange {
  int firstRow = 1, firstCol = 1, lastRow = 1, lastCol = 1;
};

class Sheet {
 public:
  static constexpr int kMaxRows = 16384;
  static constexpr int kMaxCols = 256;
  static constexpr int kMaxLabel = 50;

  Sheet();
  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  // Cell contents. SetEntry takes text as a user types it: a leading "=" makes a formula, a number becomes
  // a number, anything else a text. SetText always stores a text; SetNumber a number; SetFormula a formula
  // (without or with the leading "="), kept exactly as given, its value computed.
  void SetEntry(int row, int col, const std::string& entry);
  void SetText(int row, int col, const std::string& text);
  void SetNumber(int row, int col, double value);
  // Returns 0, or a status code when the formula does not parse (the cell is then left unchanged).
  int SetFormula(int row, int col, const std::string& formula);
  void ClearCell(int row, int col);

  // The displayed text: a text as stored, a number in general format, a formula's value.
  std::string Text(int row, int col) const;
  // The formula as set, with its leading "="; empty when the cell holds no formula.
  std::string Formula(int row, int col) const;
  // What the cell's edit box shows: the formula for a formula cell, else Text.
  std::string EntryText(int row, int col) const;
  CellType Type(int row, int col) const;  // of the value; formula cells give their result's type
  bool IsFormula(int row, int col) const;
  double Number(int row, int col) const;  // 0 unless the value is a number

  // Used extent: 0 when the sheet (or row) is empty.
  int LastRow() const;
  int LastCol() const;
  int LastColForRow(int row) const;

  // Column labels (the heading row's text); at most kMaxLabel characters are kept. Empty = no label.
  std::string ColumnLabel(int col) const;
  void SetColumnLabel(int col, const std::string& label);

  // Current cell and selection. Setting the current cell selects that one cell and raises SelectionChanged.
  int CurrentRow() const;
  int CurrentCol() const;
  void SetCurrentCell(int row, int col);
  CellRange Selection() const;
  void SetSelection(const CellRange& range);
  std::string SelectionReference() const;  // "A1" or "A1:C5"

  // Automatic recalculation. Bulk writers may switch it off and call Recalculate once at the end.
  void SetAutoRecalc(bool on);
  bool AutoRecalc() const;
  void Recalculate();

  bool Changed() const;
  void SetChanged(bool changed);
  const std::string& FileName() const;
  void SetFileName(const std::string& path);

  void SetObserver(SheetObserver* observer);
  SheetObserver* Observer() const;

  // Empties every cell, format, label and name, as a new sheet.
  void Reset();

  struct Impl;
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace lf
