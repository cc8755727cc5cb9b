// The stand-in font: where a cell names a family the machine lacks (the cells' default "Arial" on a Debian
// desktop), the grid, the edit bar, the printed page and the column dialog's boxes draw with the font made
// for IPA that the settings name, and the cell keeps the name it has.

#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include "columns/column_properties_form.h"
#include "columns/qt/column_properties_dialog.h"
#include "document/program_state.h"
#include "gui/gui_test_support.h"
#include "platform/sheet/qt/cell_text.h"
#include "platform/sheet/qt/sheet_edit_bar.h"
#include "platform/sheet/qt/sheet_grid_view.h"
#include "platform/sheet/qt/sheet_print.h"
#include "platform/sheet/qt/sheet_table_model.h"
#include "shell/alphabet_form.h"
#include "shell/qt/alphabet_dialog.h"
#include "shell/qt/desktop_program.h"
#include "support/temp_folder.h"
#include "support/test_state.h"
#include "util/settings.h"

namespace lf {
namespace {

constexpr const char* kIpaFont = "Charis SIL";
constexpr const char* kMissing = "Arial";
constexpr const char* kInstalled = "DejaVu Sans";
const char* const kNasalE = "\xC9\x9B\xCC\x83";  // ɛ with a combining tilde: no precomposed form exists

bool Has(const char* family) { return QFontDatabase::families().contains(QString::fromLatin1(family), Qt::CaseInsensitive); }

// The fonts these tests need, or why they cannot run here.
class StandInFont : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    if (!Has(kIpaFont)) GTEST_SKIP() << kIpaFont << " is not installed (scripts/setup.sh installs fonts-sil-charis)";
    if (Has(kMissing)) GTEST_SKIP() << kMissing << " is installed here, so no family is missing";
    if (!Has(kInstalled)) GTEST_SKIP() << kInstalled << " is not installed";
    SetStandInFamily(QString::fromLatin1(kIpaFont));
  }
};

CellFormat InFont(const char* family, int twentieths = 200) {
  CellFormat format;
  format.font.name = family;
  format.font.size = twentieths;
  return format;
}

// One cell holding text in a font, drawn by the grid and by the page painter.
struct Drawn {
  Drawn(const char* family, const char* text) {
    sheet.SetText(1, 1, text);
    sheet.SetFormat(1, 1, InFont(family, 720));
    sheet.SetRowHeight(1, 1440);
    sheet.SetColumnWidth(1, 256 * 12);
    SheetGridView view(sheet);
    view.resize(300, 160);
    view.show();
    grid = QImage(view.size(), QImage::Format_ARGB32);
    grid.fill(Qt::white);
    view.render(&grid);
    page = QImage(400, 200, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    PaintSheetPage(painter, sheet, CellRange{1, 1, 1, 1}, PrintMetrics{}, false, false, 2);
  }
  Sheet sheet;
  QImage grid, page;
};

TEST_F(StandInFont, AFamilyTheMachineLacksDrawsInTheStandInAndAnInstalledOneInItself) {
  const struct {
    const char* family;
    const char* drawn;
  } cases[] = {{kMissing, kIpaFont}, {"arial", kIpaFont}, {kInstalled, kInstalled}, {"dejavu sans", "dejavu sans"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    CellFont font;
    font.name = c.family;
    EXPECT_EQ(CellQFont(font).family().toStdString(), c.drawn);
    Sheet sheet;
    sheet.SetFormat(1, 1, InFont(c.family));
    SheetTableModel model(sheet);
    EXPECT_EQ(model.index(0, 0).data(Qt::FontRole).value<QFont>().family().toStdString(), c.drawn);
    EXPECT_EQ(sheet.Format(1, 1).font.name, c.family);  // the cell keeps its name
  }
  // The grid and the printed page draw a missing family's IPA exactly as in the stand-in itself, and not as
  // in the machine's default font.
  const Drawn missing(kMissing, kNasalE), ipa(kIpaFont, kNasalE), other(kInstalled, kNasalE);
  EXPECT_EQ(missing.grid, ipa.grid);
  EXPECT_EQ(missing.page, ipa.page);
  EXPECT_NE(missing.grid, other.grid);
  EXPECT_NE(missing.page, other.page);
  // Without an installed stand-in the family is left to Qt.
  SetStandInFamily(QStringLiteral("No Such Font Family"));
  CellFont font;
  font.name = kMissing;
  EXPECT_EQ(CellQFont(font).family().toStdString(), kMissing);
  SetStandInFamily(QString::fromLatin1(kIpaFont));
}

bool Ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The tilde of ɛ̃ sits on its ɛ: above it, and across it rather than beside it. Saves ipa_cell.png in the
// build folder for a person to look at (under xvfb-run with QT_QPA_PLATFORM=xcb, with the desktop's fonts).
TEST_F(StandInFont, TheTildeOfANasalVowelSitsOnItsLetter) {
  const Drawn missing(kMissing, kNasalE);
  const QString path = QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("ipa_cell.png"));
  ASSERT_TRUE(missing.grid.save(path)) << path.toStdString();
  // The ink of the one cell, row by row: the letter below, the mark above, with blank rows between them.
  const QImage& image = missing.page;
  struct Band {
    int top = -1, bottom = -1, left = 1 << 20, right = -1;
  };
  std::vector<Band> bands;
  bool inBand = false;
  for (int y = 0; y < image.height(); ++y) {
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x)
      if (Ink(image, x, y)) {
        if (left < 0) left = x;
        right = x;
      }
    if (left < 0) {
      inBand = false;
      continue;
    }
    if (!inBand) bands.push_back(Band{y, y});
    inBand = true;
    Band& band = bands.back();
    band.bottom = y;
    band.left = std::min(band.left, left);
    band.right = std::max(band.right, right);
  }
  ASSERT_EQ(bands.size(), 2u) << "a letter and its mark above it";
  const Band& tilde = bands[0];
  const Band& letter = bands[1];
  const int middle = (tilde.left + tilde.right) / 2;
  EXPECT_GT(middle, letter.left);
  EXPECT_LT(middle, letter.right);
  EXPECT_LT(tilde.bottom, letter.top);
}

TEST_F(StandInFont, TheEditBarAndTheColumnDialogsBoxesTypeInTheStandIn) {
  Sheet sheet;
  sheet.SetText(1, 1, kNasalE);
  sheet.SetText(2, 1, "word");
  sheet.SetFormat(2, 1, InFont(kInstalled));
  SheetGridView view(sheet);
  SheetEditBar bar;
  bar.Attach(&view);
  EXPECT_EQ(bar.font().family().toStdString(), kIpaFont);
  const int size = bar.font().pointSize();
  sheet.SetCurrentCell(2, 1);
  EXPECT_EQ(bar.font().family().toStdString(), kInstalled);
  EXPECT_EQ(bar.font().pointSize(), size);  // the bar keeps its own size

  TestState t;
  ASSERT_TRUE(CreateDocument(t.state));
  t.state.activeDocument = 1;
  frmColumnProperties form;
  form.Form_Load(t.state);
  ColumnPropertiesDialog dialog(form, t.state);
  for (const char* name : {"txtColName", "txtWordCount"})
    EXPECT_EQ(Child<QLineEdit>(dialog, name)->font().family().toStdString(), kIpaFont) << name;
  for (const char* name : {"txtPatterns", "txtSymbol[0]", "txtXfmItem", "txtAnnotate"})
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, name)->font().family().toStdString(), kIpaFont) << name;
  // The alphabet's letters too.
  AlphabetForm alphabet(t.state, 1);
  const std::unique_ptr<FormDialog> letters = MakeAlphabetDialog(alphabet, nullptr);
  EXPECT_EQ(Child<QLineEdit>(*letters, "txtAlphabet")->font().family().toStdString(), kIpaFont);
}

// The settings name the stand-in; without the key it is the IPA font the set-up installs.
TEST(StandInFontSetting, TheDesktopProgramTakesTheStandInFromItsSettings) {
  App();
  const struct {
    const char* stored;  // nullptr: no key
    const char* family;
  } cases[] = {{nullptr, kStandInFontDefault}, {"DejaVu Serif", "DejaVu Serif"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    TempFolder root("lexiforge-gui");
    const ProgramFolders folders = FoldersIn(root.path());
    if (c.stored) WriteIni(folders.config, "LEXIFORG.INI", kDisplayFontSection, kStandInFontKey, c.stored);
    DesktopProgram program(folders);
    EXPECT_EQ(StandInFamily().toStdString(), c.family);
  }
  SetStandInFamily(QString::fromLatin1(kStandInFontDefault));
}

}  // namespace
}  // namespace lf
