#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <QPainter>
#include <QScrollBar>

#include <cstdlib>
#include <functional>
#include <string>

#include "gui/gui_test_support.h"
#include "platform/sheet/qt/sheet_grid_view.h"
#include "platform/sheet/qt/sheet_print.h"

namespace lf {
namespace {

// Renders a small formatted lexicon and checks the colours that must be where the formats put them. With
// LEXIFORGE_GUI_SHOTS set to a folder the picture goes there as sheet_render.png, for a person to look at;
// run it under xvfb-run with QT_QPA_PLATFORM=xcb to see it with the desktop's fonts.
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
  if (const char* folder = std::getenv("LEXIFORGE_GUI_SHOTS")) {
    const QString path = QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("sheet_render.png"));
    ASSERT_TRUE(image.save(path)) << path.toStdString();
  }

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

// ---- texts: spilling over empty neighbours, turned and stacked ------------------------------------------

bool Ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The box around the dark pixels in area (empty when there are none).
QRect InkBox(const QImage& image, const QRect& area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Ink(image, x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

// A grid of the sheet in a 600 x 300 view, as a picture with the cells' places in it.
struct Rendered {
  explicit Rendered(Sheet& sheet, const std::function<void(SheetGridView&)>& before = {}) : view(sheet) {
    view.resize(600, 300);
    view.show();
    if (before) before(view);
    image = QImage(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    view.render(&image);
  }
  // Inside the cell's gridlines.
  QRect Cell(int row, int col) const {
    return view.visualRect(view.model()->index(row - 1, col - 1)).translated(view.viewport()->pos()).adjusted(0, 0, -2, -2);
  }
  bool InkIn(int row, int col) const { return !InkBox(image, Cell(row, col)).isEmpty(); }
  SheetGridView view;
  QImage image;
};

CellFormat Aligned(HorizontalAlignment horizontal) {
  CellFormat format;
  format.alignment.horizontal = horizontal;
  return format;
}

constexpr const char* kGloss = "a small river stone worn smooth, used as a charm";

TEST(SheetRenderText, LongTextsRunOverEmptyNeighboursOnlyAsTheirAlignmentSays) {
  App();
  struct Case {
    const char* name;
    HorizontalAlignment alignment;
    bool wrap;
    bool number;          // a number too wide for C2, else the gloss
    const char* left;     // B2's content, nullptr for none
    const char* right;    // D2's content
    bool inkLeft, inkRight;
  } cases[] = {
      {"general text runs right", HorizontalAlignment::General, false, false, nullptr, nullptr, false, true},
      {"left text runs right", HorizontalAlignment::Left, false, false, nullptr, nullptr, false, true},
      {"right text runs left", HorizontalAlignment::Right, false, false, nullptr, nullptr, true, false},
      {"centred text runs both ways", HorizontalAlignment::Centre, false, false, nullptr, nullptr, true, true},
      {"a blank neighbour stops it", HorizontalAlignment::Left, false, false, nullptr, " ", false, false},
      {"a filled neighbour stops a centred text on its side", HorizontalAlignment::Centre, false, false, " ",
       nullptr, false, true},
      {"a number keeps to its cell", HorizontalAlignment::General, false, true, nullptr, nullptr, false, false},
      {"a wrapped text keeps to its cell", HorizontalAlignment::Left, true, false, nullptr, nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet sheet;
    CellFormat format = Aligned(c.alignment);
    format.alignment.wordWrap = c.wrap;
    sheet.SetFormat(2, 3, format);
    if (c.number) sheet.SetNumber(2, 3, 123456789012.0);
    else sheet.SetText(2, 3, kGloss);
    if (c.left) sheet.SetText(2, 2, c.left);
    if (c.right) sheet.SetText(2, 4, c.right);
    sheet.SetColumnWidth(3, 256 * 5);
    const Rendered shown(sheet);
    EXPECT_TRUE(shown.InkIn(2, 3));
    EXPECT_EQ(shown.InkIn(2, 2), c.inkLeft);
    EXPECT_EQ(shown.InkIn(2, 4), c.inkRight);
    EXPECT_FALSE(shown.InkIn(1, 4) || shown.InkIn(3, 4) || shown.InkIn(1, 2) || shown.InkIn(3, 2));
  }
}

TEST(SheetRenderText, ASpillHidesTheGridlinesUnderItAndShowsWhenItsCellIsScrolledAway) {
  App();
  Sheet sheet;
  sheet.SetText(2, 1, kGloss);
  const Rendered shown(sheet);
  // The gridline between A and B is gone in row 2 above the text, and still there in row 3.
  const int x = shown.Cell(2, 1).right() + 2;  // the column's last pixel
  const QColor line = shown.image.pixelColor(x, shown.Cell(3, 1).top() + 2);
  EXPECT_NE(line, QColor(Qt::white));
  EXPECT_EQ(shown.image.pixelColor(x, shown.Cell(2, 1).top() + 1), QColor(Qt::white));
  EXPECT_TRUE(shown.InkIn(2, 2));

  // With column A scrolled out of view, the rest of its text still shows in B and C.
  const Rendered scrolled(sheet, [](SheetGridView& view) { view.horizontalScrollBar()->setValue(1); });
  ASSERT_EQ(scrolled.view.columnAt(0), 1);
  EXPECT_TRUE(scrolled.InkIn(2, 2));
  EXPECT_TRUE(scrolled.InkIn(2, 3));
}

TEST(SheetRenderText, TurnedAndStackedTextsStandUpAndFollowTheAlignment) {
  App();
  struct Case {
    const char* name;
    TextOrientation orientation;
    const char* text;
  } cases[] = {
      {"upward", TextOrientation::Upward, "Gloss"},
      {"downward", TextOrientation::Downward, "Gloss"},
      {"stacked", TextOrientation::VerticalLetters, "Glos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const VerticalAlignment vertical : {VerticalAlignment::Top, VerticalAlignment::Bottom}) {
      for (const HorizontalAlignment horizontal : {HorizontalAlignment::Left, HorizontalAlignment::Right}) {
        Sheet sheet;
        CellFormat format = Aligned(horizontal);
        format.alignment.vertical = vertical;
        format.alignment.orientation = c.orientation;
        sheet.SetFormat(2, 2, format);
        sheet.SetText(2, 2, c.text);
        sheet.SetRowHeight(2, 20 * 110);  // 110 points
        const Rendered shown(sheet);
        const QRect cell = shown.Cell(2, 2);
        const QRect ink = InkBox(shown.image, cell);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.height(), 2 * ink.width());
        EXPECT_EQ(ink.center().y() < cell.center().y(), vertical == VerticalAlignment::Top);
        EXPECT_EQ(ink.center().x() < cell.center().x(), horizontal == HorizontalAlignment::Left);
        EXPECT_FALSE(shown.InkIn(2, 1) || shown.InkIn(2, 3));  // turned texts do not spill
      }
    }
  }
}

TEST(SheetRenderText, UpwardAndDownwardTurnOppositeWaysAndLettersStackWithTheirMarks) {
  App();
  // Underscores lie on the glyphs' lower side: right of the middle when turned upward, left when downward.
  const auto inkCentre = [](TextOrientation orientation, const char* text) {
    Sheet sheet;
    CellFormat format = Aligned(HorizontalAlignment::Centre);
    format.alignment.orientation = orientation;
    sheet.SetFormat(2, 2, format);
    sheet.SetText(2, 2, text);
    sheet.SetRowHeight(2, 20 * 110);
    const Rendered shown(sheet);
    const QRect ink = InkBox(shown.image, shown.Cell(2, 2));
    return std::pair{ink, shown.Cell(2, 2)};
  };
  const auto [up, upCell] = inkCentre(TextOrientation::Upward, "____");
  const auto [down, downCell] = inkCentre(TextOrientation::Downward, "____");
  EXPECT_GT(up.center().x(), upCell.center().x());
  EXPECT_LT(down.center().x(), downCell.center().x());
  // ɛ̃ is one letter of two characters: two of them stack lower than three plain letters.
  const QRect nasal = inkCentre(TextOrientation::VerticalLetters, "\xC9\x9B\xCC\x83\xC9\x9B\xCC\x83").first;
  const QRect three = inkCentre(TextOrientation::VerticalLetters, "\xC9\x9B\xC9\x9B\xC9\x9B").first;
  EXPECT_LT(nasal.height(), three.height());
}

// A lexicon as its user sees it, saved by Shot for a person to look at: turned headings over narrow
// columns, glosses that run on where the row is empty and stop at the next word.
TEST(SheetRenderText, ALexiconWithTurnedHeadingsAndLongGlosses) {
  App();
  Sheet sheet;
  CellFormat heading = Aligned(HorizontalAlignment::Centre);
  heading.font.bold = true;
  heading.alignment.orientation = TextOrientation::Upward;
  const char* headings[] = {"Word", "Part of speech", "Syllables", "Gloss"};
  for (int col = 1; col <= 4; ++col) {
    sheet.SetFormat(1, col, heading);
    sheet.SetText(1, col, headings[col - 1]);
  }
  sheet.SetRowHeight(1, 20 * 90);
  for (int col = 2; col <= 3; ++col) sheet.SetColumnWidth(col, 256 * 4);
  const char* words[][4] = {{"nashi", "noun", "2", "a small river stone worn smooth, used as a charm"},
                            {"velun", "verb, of motion", "2", "to wade across a ford at night"},
                            {"torvalessarindel", "", "4", "hearth; by extension, a household and all who eat at it"}};
  for (int row = 2; row <= 4; ++row) {
    for (int col : {1, 2, 4})
      if (*words[row - 2][col - 1]) sheet.SetText(row, col, words[row - 2][col - 1]);
    sheet.SetNumber(row, 3, std::stod(words[row - 2][2]));
  }
  Rendered shown(sheet);
  Shot(shown.view, "sheet_text_spill");
  for (int col = 1; col <= 4; ++col) {
    const QRect ink = InkBox(shown.image, shown.Cell(1, col));
    EXPECT_GT(ink.height(), ink.width()) << headings[col - 1];
  }
  EXPECT_TRUE(shown.InkIn(2, 5) && shown.InkIn(4, 5));  // the glosses run on
  EXPECT_TRUE(shown.InkIn(4, 2));                       // a long word into the empty part of speech
  // "verb, of motion" stops at the syllable count: C3 shows its digit at the right only.
  const QRect syllables = shown.Cell(3, 3);
  EXPECT_TRUE(InkBox(shown.image, syllables.adjusted(0, 0, -syllables.width() / 2, 0)).isEmpty());
}

// A printed page spills as the grid does: the same code places the texts.
TEST(SheetRenderText, APrintedPageRunsTextsOverEmptyNeighbours) {
  App();
  Sheet sheet;
  sheet.SetText(1, 1, kGloss);
  sheet.SetNumber(2, 1, 123456789012345.0);
  sheet.SetColumnWidth(1, 256 * 5);
  PrintMetrics metrics;
  const double unit = 2;
  QImage page(1200, 200, QImage::Format_ARGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    PaintSheetPage(painter, sheet, CellRange{1, 1, 2, 4}, metrics, false, true, unit);
  }
  const auto cell = [&](int row, int col) {
    double left = 0;
    for (int c = 1; c < col; ++c) left += ColumnPoints(sheet, c, metrics);
    const double top = (row - 1) * RowPoints(sheet, 1);
    return QRectF(left * unit, top * unit, ColumnPoints(sheet, col, metrics) * unit, RowPoints(sheet, row) * unit)
        .toAlignedRect()
        .adjusted(3, 3, -3, -3);
  };
  EXPECT_FALSE(InkBox(page, cell(1, 1)).isEmpty());
  EXPECT_FALSE(InkBox(page, cell(1, 2)).isEmpty());
  EXPECT_FALSE(InkBox(page, cell(2, 1)).isEmpty());
  EXPECT_TRUE(InkBox(page, cell(2, 2)).isEmpty());
}

}  // namespace
}  // namespace lf
