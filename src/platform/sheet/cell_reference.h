#pragma once
// Cell references, the one home for them: a cell and a range, column letters both ways, "A1" and
// "A1:C5" read and written, the check of a defined name; with them the kinds of value a cell holds and the
// error values with their literals. The formula language, the model, the file readers and the façade all
// read and write references here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lf {

// The sheet's size: rows 1..kSheetRows, columns 1..kSheetCols (A..IV).
inline constexpr int kSheetRows = 16384;
inline constexpr int kSheetCols = 256;

inline bool ValidCell(int row, int col) { return row >= 1 && row <= kSheetRows && col >= 1 && col <= kSheetCols; }

// A formula's reference to one cell, with the "$" marks that keep its row or column when it moves.
struct CellRef {
  int row = 1, col = 1;
  bool absRow = false, absCol = false;
  bool operator==(const CellRef&) const = default;
};

struct CellRange {
  int firstRow = 1, firstCol = 1, lastRow = 1, lastCol = 1;
  bool operator==(const CellRange&) const = default;
  bool Contains(int row, int col) const {
    return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
  }
  int Rows() const { return lastRow - firstRow + 1; }
  int Cols() const { return lastCol - firstCol + 1; }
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
// The error whose literal starts text (letter case ignored), with the literal's length; None when none does.
CellError ReadErrorLiteral(std::string_view text, std::size_t& length);

// 1 "A", 27 "AA"; empty for 0.
std::string ColumnLetters(int col);
// Reads a column's letters ("A".."IV", either case); 0 when they name no column.
int ColumnFromLetters(std::string_view letters);

std::string CellReference(int row, int col);        // "A1"
std::string RangeReference(const CellRange& range);  // "A1" for one cell, else "A1:C5"
// "A1", "$A$1", "AB12" written from a reference.
std::string WriteCellRef(const CellRef& ref);
void AppendCellRef(std::string& text, const CellRef& ref);

// One end of a reference at the start of text: "$A$1", a column alone ("B", "$B") or a row alone ("12",
// "$12"), the part absent given as 0. The characters it takes; 0 when no end within the sheet stands there.
std::size_t ReadReferenceEnd(std::string_view text, CellRef& end);
// "A1", "$B$2", "A1:C5", "B:B" or "3:3", blanks around allowed; nullopt when it is none of these.
std::optional<CellRange> ParseRangeReference(std::string_view reference);
// A cell's name as a workbook file writes it ("B12", letters in either case). Its column and row may lie
// beyond the sheet (up to three letters and seven digits), so that a reader can tell a sheet too large
// from a damaged one. False for anything else.
bool ReadFileCellName(std::string_view name, int& row, int& col);

// Defined names: letters, digits, "_" and "."; starting with a letter or "_"; not a cell reference nor
// a logical value.
bool ValidName(std::string_view name);

}  // namespace lf
