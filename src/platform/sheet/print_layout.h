#pragma once
// How a sheet is cut into printed pages, without a printer: the cells to print (the print area, else the
// used part of the sheet), and pages that break only between whole rows and whole columns, filled down
// first and then across. Sizes are in points.

#include <optional>
#include <string>
#include <vector>

#include "platform/sheet/sheet.h"

namespace lf {

struct PaperSize {
  double width = 0, height = 0;  // portrait, in points
};
// The papers the page setup offers, in the order shown.
const std::vector<std::string>& PaperNames();
// Unknown names are A4.
PaperSize PaperSizeOf(const std::string& name);
// The paper's number in worksheet files (1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5; unknown names A4's), and
// the paper of such a number: empty for a paper the page setup does not offer.
int PaperCode(const std::string& name);
std::string PaperOfCode(int code);
// The paper of that size in points, either way up (within a point); empty for a paper not offered.
std::string PaperOfSize(double width, double height);

// What the printer measures: the width of a digit in the sheet's default font (a column width counts
// such digits), and the room the row and column headings take when they are printed.
struct PrintMetrics {
  double digitWidth = 5.25;
  double headingWidth = 36;
  double headingHeight = 12.75;
  double bandHeight = 18;  // the header line above the cells and the footer line below, when printed
};

// The print area, else A1 to the last used row and column; nothing for an empty sheet without one.
std::optional<CellRange> PrintRange(const Sheet& sheet);

double ColumnPoints(const Sheet& sheet, int col, const PrintMetrics& metrics);
double RowPoints(const Sheet& sheet, int row);

// The room inside the margins of the chosen paper and orientation.
PaperSize PrintableSize(const PageSetup& page);

// The cells of each page in printing order. A row or column larger than a page gets a page of its own
// and is cut at the page's edge; the headings, when printed, repeat on every page.
std::vector<CellRange> LayoutPages(const Sheet& sheet, const PageSetup& page, const PrintMetrics& metrics);

}  // namespace lf
