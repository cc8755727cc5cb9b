#pragma once
// What a file reader found in a worksheet, before it goes into a Sheet. Readers fill this so that a
// damaged file never touches the sheet: the caller applies it only when the whole file was read.

#include <string>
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
};

struct ImportedSheet {
  int biff = 0;       // 2, 3, 4, 5, 8 for worksheet files; 0 for text
  int codePage = 0;   // as the file named it (0: none)
  std::string name;   // the worksheet's name where the file has one
  std::vector<ImportedCell> cells;
  // Column widths in characters of the standard font and row heights in twips, where the file sets them.
  std::vector<std::pair<int, double>> columnWidths;
  std::vector<std::pair<int, int>> rowHeights;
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
};

// Replaces the sheet's contents with what was read (texts in NFC; a formula the sheet cannot parse keeps
// the file's cached value; fonts and alignment where the file gives them), keeping the sheet's observer,
// and recalculates. Returns the number of formula cells that hold their cached values instead.
int ApplyImportedSheet(const ImportedSheet& in, Sheet& sheet);

}  // namespace lf
