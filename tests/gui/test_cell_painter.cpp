/*
 * Draws cell A1 once through the grid view and once through the page painter, and fails on a
 * single differing pixel. The tests hand ExpectSameDrawing a format and a function that puts
 * content in the sheet; DrawBoth turns these into two images and Differences compares them.
 * DrawBoth builds a fresh sheet and view on every call, so one case leaves nothing behind for the
 * next. The grid is drawn first because the page takes its size, background and scale from it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <string>

#include "gui/gui_test_support.h"
#include "platform/sheet/qt/sheet_grid_view.h"
#include "platform/sheet/qt/sheet_print.h"

namespace lf {
namespace {

// A format looks the same on the screen and on paper: cell A1 drawn by the grid and by the page painter at
// the screen's scale, pixel for pixel. A1 lies at the origin of both, so hatches line up too.
struct Drawing {
  QImage grid, page;
};

Drawing DrawBoth(const CellFormat& format, const std::function<void(Sheet&)>& fill) {
  App();
  Sheet sheet;
  SheetView options = sheet.View();
  options.gridlines = false;
  options.rowHeadings = options.colHeadings = false;
  options.showSelections = ViewMode::Off;  // the current cell A1 neither tinted nor outlined
  sheet.SetView(options);
  fill(sheet);
  sheet.SetFormat(1, 1, format);
  sheet.SetColumnWidth(1, 256 * 14);
  sheet.SetRowHeight(1, 600);

  // The sheet is complete before the view is made and measured, as the cell's rectangle below sets
  // the size of the page.
  SheetGridView view(sheet);
  view.resize(400, 200);
  view.show();
  const QRect cell = view.visualRect(view.model()->index(0, 0));
  EXPECT_EQ(cell.topLeft(), QPoint(0, 0));
  // Both images start from this colour, so pixels that neither painter touches compare equal.
  const QColor ground = view.viewport()->palette().color(QPalette::Base);
  QImage shown(view.viewport()->size(), QImage::Format_ARGB32);
  shown.fill(ground);
  view.viewport()->render(&shown);

  const double unit = view.logicalDpiY() / 72.0;
  PrintMetrics metrics;
  // Works back from the pixels the grid gave the column to a digit width in points. At 96 dpi unit
  // is 4/3, so a cell 112 pixels wide is 84 points, and over 14 characters that makes 6 points a
  // digit.
  metrics.digitWidth = cell.width() / unit / (sheet.ColumnWidth(1) / 256.0);
  EXPECT_DOUBLE_EQ(RowPoints(sheet, 1) * unit, cell.height());
  QImage page(cell.size(), QImage::Format_ARGB32);
  // An inch is 0.0254 metres, so 96 dpi becomes 3780 dots per metre. Without it the page image
  // could keep another resolution, and fonts sized in points would come out at a different size
  // than in the grid.
  const int dotsPerMeter = qRound(view.logicalDpiY() / 0.0254);
  page.setDotsPerMeterX(dotsPerMeter);
  page.setDotsPerMeterY(dotsPerMeter);
  page.fill(ground);
  {
    // The inner block ends the painter before the page is copied into the result.
    QPainter painter(&page);
    PaintSheetPage(painter, sheet, CellRange{1, 1, 1, 1}, metrics, false, false, unit);
  }
  return Drawing{shown.copy(cell), page};
}

// The pixels where the two differ, as "x,y" of the first few, for the failure message.
std::string Differences(const QImage& a, const QImage& b, int& count) {
  count = 0;
  std::string where;
  // The count goes up only for pixels that differ, and goes on past the eighth while the list
  // stops there: 20 differences give a count of 20 and eight positions.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && ++count <= 8) where += std::to_string(x) + "," + std::to_string(y) + " ";
  return where;
}

void ExpectSameDrawing(const CellFormat& format, const std::function<void(Sheet&)>& fill, const char* what) {
  const Drawing drawn = DrawBoth(format, fill);
  // Differences reads both images by the first one's size, so unequal sizes have to stop here. The
  // assertion leaves only this helper, and the calling loop goes on with its next case.
  ASSERT_EQ(drawn.grid.size(), drawn.page.size()) << what;
  int count = 0;
  const std::string where = Differences(drawn.grid, drawn.page, count);
  EXPECT_EQ(count, 0) << what << ": the grid and the page differ at " << where;
}

TEST(CellPainter, EveryBorderStyleLooksTheSameOnScreenAndPaper) {
  const struct {
    BorderStyle style;
    const char* name;
  } styles[] = {{BorderStyle::Thin, "thin"},     {BorderStyle::Medium, "medium"}, {BorderStyle::Dashed, "dashed"},
                {BorderStyle::Dotted, "dotted"}, {BorderStyle::Thick, "thick"},   {BorderStyle::Double, "double"},
                {BorderStyle::Hair, "hair"}};
  for (const auto& s : styles) {
    CellFormat format;
    // Four different colours make a side drawn in another's place, or a corner where another side
    // ends on top, show up as a difference.
    format.border = CellBorder{s.style, s.style, s.style, s.style, 0x0000FF, 0x00FF00, 0xFF0000, 0x000000};
    ExpectSameDrawing(format, [](Sheet&) {}, s.name);
  }
}

TEST(CellPainter, FillsLookTheSameOnScreenAndPaper) {
  const struct {
    CellPattern pattern;
    const char* name;
  } fills[] = {{CellPattern{1, 0x00FFFF, 0xFFFFFF}, "solid"},
               {CellPattern{8, 0xFF0000, 0xFFFFFF}, "diagonal hatch"},
               {CellPattern{2, 0x000080, 0x00FF00}, "dense dots on a colour"}};
  for (const auto& f : fills) {
    CellFormat format;
    format.pattern = f.pattern;
    ExpectSameDrawing(format, [](Sheet& sheet) { sheet.SetText(1, 1, "ŋaʃi"); }, f.name);
  }
}

TEST(CellPainter, AlignmentsLookTheSameOnScreenAndPaper) {
  const struct {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    const char* name;
  } alignments[] = {{HorizontalAlignment::General, VerticalAlignment::Bottom, "general"},
                    {HorizontalAlignment::Left, VerticalAlignment::Top, "left, top"},
                    {HorizontalAlignment::Centre, VerticalAlignment::Centre, "centre"},
                    {HorizontalAlignment::Right, VerticalAlignment::Bottom, "right, bottom"}};
  for (const auto& a : alignments) {
    CellFormat format;
    format.alignment.horizontal = a.horizontal;
    format.alignment.vertical = a.vertical;
    format.font.colour = 0x800000;
    ExpectSameDrawing(format, [](Sheet& sheet) { sheet.SetText(1, 1, "river stone"); }, a.name);
  }
  CellFormat general;
  // The loop above holds only text, so a number under the default format is compared separately.
  ExpectSameDrawing(general, [](Sheet& sheet) { sheet.SetNumber(1, 1, 3.25); }, "a number, general");
}

}  // namespace
}  // namespace lf
