#pragma once
// What a file reader found in a worksheet, before it goes into a Sheet. Readers fill this so that a
// damaged file never touches the sheet: the caller applies it only when the whole file was read.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet/sheet.h"

namespace lf {

struct ImportedCell {
  enum class Kind { Text, Number, Boolean, Error, Formula, Blank };  // Blank: a format without a value
  int row = 1, col = 1;  // 1-based
  Kind kind = Kind::Text;
  std::string text;  // the text, or for an error its text ("#N/A")
  double number = 0;  // the number, or for a boolean 0/1
  // A formula cell: its text with the leading "=" and its cached result in cachedKind/text/number.
  std::string formula;
  Kind cachedKind = Kind::Number;
  int xf = -1;  // index into ImportedSheet::formats; -1 none
  // A formula the reader could not take (its text left out, or in a form our grammar lacks): the cell
  // holds the file's cached value instead, and the user is told how many did.
  bool formulaKeptAsValue = false;
  // The file held more text than the reader gathered (CutCellText cuts the rest).
  bool textCut = false;
};

// The most characters a cell's text keeps, as in the spreadsheet formats: longer texts are cut there.
inline constexpr std::size_t kMaxCellCharacters = 32767;
// Cuts text after the characters a cell keeps, never inside one; true when it was longer.
bool CutCellText(std::string& text);
// Appends more to a text a reader gathers in pieces, but never much beyond what a cell keeps (room is
// left for escapes that shrink when decoded); true when some was left out.
bool AppendCellText(std::string& text, std::string_view more);

// More text than this in all of a sheet's cells, repeats included, is more than the sheet can take.
inline constexpr std::size_t kMaxSheetText = 256u << 20;
// More styles of one kind than this (cell formats, fonts, column styles) are more than any program makes
// for a sheet: a file that lists more is made to fill memory, and they are not read.
inline constexpr std::size_t kMaxFileStyles = 1u << 16;

struct ImportedSheet {
  int biff = 0;       // 2, 3, 4, 5, 8 for worksheet files; 0 for text
  int codePage = 0;   // as the file named it (0: none)
  std::string name;   // the worksheet's name where the file has one
  std::vector<ImportedCell> cells;
  // Column widths in characters of the standard font and row heights in twips, where the file sets them:
  // one for each column or row, the last the file gives, however often it gives one.
  std::map<int, double> columnWidths;
  std::map<int, int> rowHeights;
  // The cell formats (fonts and alignment) the file's XF records give, by XF index.
  std::vector<CellFormat> formats;
  // What the file holds that the sheet does not read ("merged cells", "comments"), each named once, for
  // the note that follows the opening.
  std::vector<std::string> leftOut;
  void LeaveOut(const char* what) {
    for (const std::string& named : leftOut)
      if (named == what) return;
    leftOut.emplace_back(what);
  }
  // How the file prints the sheet, where it says (paper, orientation, margins, gridlines, headings).
  std::optional<PageSetup> page;
  // Whether the sheet's gridlines show on screen, where the file says.
  std::optional<bool> gridlines;

  // Cells with content past the sheet's last row or column, which a reader of a format that has room for
  // them leaves out (counted up to the largest number).
  std::uint64_t cellsLeftOut = 0;

  // What HandOnCells has taken from cells already, so that a large file is never held twice: the cells
  // in a sheet of their own, their formats by position, and the counts of what they lost.
  struct Staged;
  std::shared_ptr<Staged> staged;
};

// What ApplyImportedSheet did with the cells: formulas that hold their cached values instead, texts cut
// after the characters a cell keeps.
struct ImportedLosses {
  int formulasAsValues = 0;
  int textsCut = 0;
};

// Moves the cells read so far out of in.cells into in.staged once there are many of them; a reader calls
// it as it goes. The last of two cells at one place is the one kept.
void HandOnCells(ImportedSheet& in);

// Replaces the sheet's contents with what was read (texts in NFC and cut after the characters a cell
// keeps; a formula the sheet cannot parse keeps the file's cached value; fonts and alignment where the
// file gives them), keeping the sheet's observer, and recalculates. The cells are used up. Returns the
// number of formula cells that hold their cached values instead; losses, when given, gets all it lost.
int ApplyImportedSheet(ImportedSheet& in, Sheet& sheet, ImportedLosses* losses = nullptr);

}  // namespace lf
