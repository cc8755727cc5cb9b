/*
 * Decides which cells go on each printed page and translates between paper names, file codes and
 * sizes through one table. LayoutPages takes the cells from PrintRange and the room from
 * PrintableSize, subtracts what headings and bands need, cuts rows and columns separately with
 * Breaks and pairs the resulting runs. Sheet measures are converted to points before they are
 * compared with the room.
 */
#include "platform/sheet/print_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lf {

namespace {

// A row height of 255 twips is 12.75 points.
constexpr double kPointsPerTwip = 1.0 / 20;

struct Paper {
  const char* name;
  PaperSize size;
  int code;  // in worksheet files
};
// The first entry is the fallback for unknown names, and the order is the one PaperNames returns.
constexpr Paper kPapers[] = {{"A4", {595.28, 841.89}, 9},    {"Letter", {612, 792}, 1}, {"Legal", {612, 1008}, 5},
                             {"A3", {841.89, 1190.55}, 8}, {"A5", {419.53, 595.28}, 11}};

// Consecutive runs of lines (rows or columns) first..last whose sizes fit into room; a line of size 0 is
// hidden and takes none.
template <typename Size>
std::vector<std::pair<int, int>> Breaks(int first, int last, double room, Size size) {
  std::vector<std::pair<int, int>> runs;
  int start = first;
  double used = 0;
  for (int line = first; line <= last; ++line) {
    const double s = size(line);
    // The test for used lets an oversized line start a run instead of leaving an empty one. With
    // room for 100, sizes 40, 50, 30, 120 and 10 give the runs 1-2, 3, 4 and 5. Room of zero or
    // less puts each visible line in its own run.
    if (used > 0 && used + s > room) {
      runs.emplace_back(start, line - 1);
      start = line;
      used = 0;
    }
    used += s;
  }
  // The open run is added without a check, so first must not exceed last.
  runs.emplace_back(start, last);
  return runs;
}

}  // namespace

const std::vector<std::string>& PaperNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const Paper& paper : kPapers) list.emplace_back(paper.name);
    return list;
  }();
  return names;
}

PaperSize PaperSizeOf(const std::string& name) {
  for (const Paper& paper : kPapers)
    if (name == paper.name) return paper.size;
  return kPapers[0].size;
}

int PaperCode(const std::string& name) {
  for (const Paper& paper : kPapers)
    if (name == paper.name) return paper.code;
  return kPapers[0].code;
}

std::string PaperOfSize(double width, double height) {
  // The table holds portrait sizes, so a landscape size is turned before comparing.
  if (width > height) std::swap(width, height);
  for (const Paper& paper : kPapers)
    if (std::abs(paper.size.width - width) < 1 && std::abs(paper.size.height - height) < 1) return paper.name;
  return {};
}

std::string PaperOfCode(int code) {
  for (const Paper& paper : kPapers)
    if (code == paper.code) return paper.name;
  return {};
}

std::optional<CellRange> PrintRange(const Sheet& sheet) {
  // A set print area wins even when the sheet has no used cells.
  if (auto area = sheet.PrintArea()) return area;
  if (sheet.LastRow() == 0 || sheet.LastCol() == 0) return std::nullopt;
  return CellRange{1, 1, sheet.LastRow(), sheet.LastCol()};
}

double ColumnPoints(const Sheet& sheet, int col, const PrintMetrics& metrics) {
  // Widths are in 256ths of a digit: 2048 is 8 digits, or 42 points at a digit width of 5.25.
  return sheet.ColumnWidth(col) / 256.0 * metrics.digitWidth;
}

double RowPoints(const Sheet& sheet, int row) { return sheet.RowHeight(row) * kPointsPerTwip; }

PaperSize PrintableSize(const PageSetup& page) {
  PaperSize paper = PaperSizeOf(page.paper);
  // Turned before the margins come off, so the left and right margins reduce the width of the page
  // as printed.
  if (page.landscape) std::swap(paper.width, paper.height);
  return PaperSize{std::max(0.0, paper.width - (page.leftMargin + page.rightMargin) * kPointsPerTwip),
                   std::max(0.0, paper.height - (page.topMargin + page.bottomMargin) * kPointsPerTwip)};
}

std::vector<CellRange> LayoutPages(const Sheet& sheet, const PageSetup& page, const PrintMetrics& metrics) {
  const std::optional<CellRange> range = PrintRange(sheet);
  if (!range) return {};
  PaperSize room = PrintableSize(page);
  if (page.headings) {
    room.width -= metrics.headingWidth;
    room.height -= metrics.headingHeight;
  }
  // One band for the header and one for the footer.
  if (page.headerFooter) room.height -= 2 * metrics.bandHeight;
  // All the heights in one pass: a row's own height looks through the columns for its largest font.
  const std::vector<int> heights = sheet.RowHeights(range->firstRow, range->lastRow);
  const auto rows = Breaks(range->firstRow, range->lastRow, room.height, [&](int row) {
    return heights[static_cast<std::size_t>(row - range->firstRow)] * kPointsPerTwip;
  });
  const auto cols =
      Breaks(range->firstCol, range->lastCol, room.width, [&](int col) { return ColumnPoints(sheet, col, metrics); });
  std::vector<CellRange> pages;
  // Two column runs and three row runs make six pages, the first three sharing the first columns.
  for (const auto& [firstCol, lastCol] : cols)
    for (const auto& [firstRow, lastRow] : rows) pages.push_back(CellRange{firstRow, firstCol, lastRow, lastCol});
  return pages;
}

}  // namespace lf
