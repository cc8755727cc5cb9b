#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "gui/gui_test_support.h"
#include "platform/sheet/qt/sheet_grid_view.h"

namespace lf {
namespace {

// Renders a small formatted lexicon to sheet_render.png in the build folder, for a person to look at, and
// checks the colours that must be where the formats put them. Run it under xvfb-run with
// QT_QPA_PLATFORM=xcb to see it with the desktop's fonts.
TEST(SheetRender, AFormattedSheetDrawsItsFormats) {
  App();
  Sheet sheet;
  CellFormat heading;
  heading.font.bold = true;
  const char* headings[] = {"Word", "IPA", "Count", "Gloss"};
  for (int col = 1; col <= 4; ++col) {
    sheet.SetText(1, col, headings[col - 1]);
    sheet.SetFormat(1, col, heading);
  }
  sheet.SetText(2, 1, "nashi");
  sheet.SetText(2, 2, "ŋaʃi θɛ̃ ʔoː");
  sheet.SetNumber(2, 3, 3.14159);
  sheet.SetText(2, 4, "river stone");
  CellFormat bordered;
  bordered.border = CellBorder{BorderStyle::Thick, BorderStyle::Thick, BorderStyle::Thick, BorderStyle::Thick,
                               0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF};  // thick red
  sheet.SetFormat(2, 2, bordered);
  CellFormat number;
  number.numberFormat = "0.00";
  number.pattern = CellPattern{1, 0x00FFFF, 0xFFFFFF};  // solid yellow
  sheet.SetFormat(2, 3, number);
  CellFormat hatched;
  hatched.pattern = CellPattern{8, 0xFF0000, 0xFFFFFF};  // blue diagonal hatch
  sheet.SetFormat(2, 4, hatched);
  sheet.SetColumnWidth(2, 256 * 24);
  sheet.SetSelection(CellRange{4, 5, 6, 6}, 5, 5);

  SheetGridView view(sheet);
  view.resize(700, 200);
  view.show();
  QImage image(view.size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  view.render(&image);
  const QString path = QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("sheet_render.png"));
  ASSERT_TRUE(image.save(path)) << path.toStdString();

  const auto cellRect = [&](int row, int col) {
    return view.visualRect(view.model()->index(row - 1, col - 1)).translated(view.viewport()->pos());
  };
  EXPECT_EQ(view.model()->index(1, 2).data().toString(), "3.14");
  const QRect yellow = cellRect(2, 3);
  EXPECT_EQ(image.pixelColor(yellow.left() + 2, yellow.top() + 2), QColor(255, 255, 0));
  const QRect red = cellRect(2, 2);
  EXPECT_EQ(image.pixelColor(red.center().x(), red.top() + 1), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(red.left() + 1, red.center().y()), QColor(255, 0, 0));
  EXPECT_GT(red.width(), 2 * cellRect(2, 1).width());
  // The hatch has both its blue lines and its white ground.
  const QRect hatch = cellRect(2, 4).adjusted(3, 3, -3, -3);
  int blue = 0, white = 0;
  for (int x = hatch.left(); x < hatch.right(); ++x) {
    const QColor c = image.pixelColor(x, hatch.center().y());
    blue += c == QColor(0, 0, 255);
    white += c == QColor(255, 255, 255);
  }
  EXPECT_GT(blue, 0);
  EXPECT_GT(white, 0);
  // The selection is tinted, its current cell only outlined, and no other cell is touched.
  const QRect tinted = cellRect(6, 6), outlined = cellRect(5, 5), outside = cellRect(6, 7);
  EXPECT_NE(image.pixelColor(tinted.center()), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(outlined.center()), QColor(Qt::white));
  EXPECT_NE(image.pixelColor(outlined.left() + 1, outlined.center().y()), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(outside.center()), QColor(Qt::white));
}

}  // namespace
}  // namespace lf
