// The sheet printed to a PDF file, read back with pdftotext: the texts as shown, one page per layout page,
// the headings on each.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPageRanges>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "gui/gui_test_support.h"
#include "platform/sheet/qt/sheet_dialogs.h"
#include "platform/sheet/qt/sheet_print.h"
#include "platform/sheet/ss_dialogs.h"
#include "platform/sheet/ss_status.h"
#include "platform/ui/qt/qt_ui.h"

namespace lf {
namespace {

// The PDF's text, a form feed between pages; empty when pdftotext failed.
QString PdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The run's printer writing a PDF file into a folder of its own, and a Ui that prints on it.
struct PdfPrinter {
  explicit PdfPrinter(const char* name) : path(folder.filePath(QString::fromLatin1(name))) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    RegisterSheetDialogs(ui);
  }
  ~PdfPrinter() {
    printer.setPrintRange(QPrinter::AllPages);
    printer.setOutputFileName(QString());
  }
  QTemporaryDir folder;
  QString path;
  QPrinter& printer = SheetPrinter();
  QtUi ui;
};

TEST(SheetPrint, FormattedSheetPrintsToPdfWithItsTextsOnWholeRowPages) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext is missing (poppler-utils; ./scripts/setup.sh --tests installs it)";
  App();
  Sheet sheet;
  sheet.SetColumnLabel(1, "Word");
  sheet.SetColumnLabel(2, "Sound");
  sheet.SetColumnLabel(3, "Count");
  CellFormat bold;
  bold.font.bold = true;
  bold.border.bottom = BorderStyle::Thick;
  bold.pattern = CellPattern{1, 0xC0C0C0, 0xFFFFFF};
  for (int col = 1; col <= 3; ++col) sheet.SetFormat(1, col, bold);
  sheet.SetText(1, 1, "Heading");
  sheet.SetText(2, 1, "kata");
  sheet.SetText(2, 2, "\xCA\x83i\xC5\x8B");  // ʃiŋ
  sheet.SetNumber(2, 3, 1234.5);
  CellFormat money;
  money.numberFormat = "#,##0.00";
  sheet.SetFormat(2, 3, money);
  sheet.SetColumnWidth(2, 20 * 256);
  sheet.SetText(80, 1, "lastword");  // beyond one A4 page of default rows

  PdfPrinter pdf("sheet.pdf");
  ASSERT_TRUE(pdf.folder.isValid());
  const QString& path = pdf.path;
  QPrinter& printer = pdf.printer;
  QtUi& ui = pdf.ui;
  ASSERT_EQ(SSFilePrint(sheet, ui, false), 0);

  const QString text = PdfText(path);
  ASSERT_FALSE(text.isEmpty());
  // A copy beside the tests, to look at.
  const QString copy = QCoreApplication::applicationDirPath() + QStringLiteral("/sheet_print.pdf");
  QFile::remove(copy);
  QFile::copy(path, copy);
  const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 2) << text.toStdString();
  for (const char* shown : {"Heading", "kata", "\xCA\x83i\xC5\x8B", "1,234.50", "Word", "Sound"})
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8(shown))) << shown;
  EXPECT_FALSE(pages[0].contains(QStringLiteral("lastword")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("lastword")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Word")));  // the headings again
  EXPECT_TRUE(pages[1].contains(QStringLiteral("80")));

  // Without headings, and only the print area.
  PageSetup page = sheet.Page();
  page.headings = false;
  sheet.SetPage(page);
  sheet.SetPrintArea(CellRange{2, 1, 2, 2});
  ASSERT_EQ(SSFilePrint(sheet, ui, false), 0);
  const QString area = PdfText(path);
  EXPECT_TRUE(area.contains(QStringLiteral("kata")));
  for (const char* left : {"Heading", "1,234.50", "Word", "lastword"})
    EXPECT_FALSE(area.contains(QString::fromUtf8(left))) << left;

  // A printer that cannot start is reported, not taken for a print.
  printer.setOutputFileName(pdf.folder.filePath(QStringLiteral("no such folder/sheet.pdf")));
  EXPECT_EQ(SSFilePrint(sheet, ui, false), kSSPrintFailed);
}

// The number of pages pdfinfo counts; 0 when it failed.
int PdfPages(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdfinfo"), {path});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return 0;
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  return 0;
}

TEST(SheetPrint, ThePageRangeChosenIsPrintedAndPagesMayCarryAHeaderAndFooter) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
    GTEST_SKIP() << "pdftotext or pdfinfo is missing (poppler-utils; ./scripts/setup.sh --tests installs it)";
  App();
  Sheet sheet;
  // Three pages of rows, each page's first word telling which it is.
  sheet.SetText(1, 1, "firstpage");
  sheet.SetText(80, 1, "secondpage");
  sheet.SetText(150, 1, "thirdpage");
  PdfPrinter pdf("range.pdf");
  ASSERT_TRUE(pdf.folder.isValid());
  const QString& path = pdf.path;
  QPrinter& printer = pdf.printer;
  QtUi& ui = pdf.ui;

  ASSERT_EQ(SSFilePrint(sheet, ui, false, "elvish.lex"), 0);
  ASSERT_EQ(PdfPages(path), 3);
  EXPECT_FALSE(PdfText(path).contains(QStringLiteral("elvish.lex"))) << "no header unless chosen";

  // "Pages from 2 to 2", as the print dialog leaves it.
  printer.setPrintRange(QPrinter::PageRange);
  printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2")));
  ASSERT_EQ(SSFilePrint(sheet, ui, false, "elvish.lex"), 0);
  EXPECT_EQ(PdfPages(path), 1);
  QString text = PdfText(path);
  EXPECT_TRUE(text.contains(QStringLiteral("secondpage")));
  EXPECT_FALSE(text.contains(QStringLiteral("firstpage")) || text.contains(QStringLiteral("thirdpage")));

  // "From 5 to 6" of three pages: nothing to print there, said so, and no job (no file) started.
  ASSERT_TRUE(QFile::remove(path));
  printer.setPageRanges(QPageRanges::fromString(QStringLiteral("5-6")));
  EXPECT_EQ(SSFilePrint(sheet, ui, false, "elvish.lex"), kSSNoChosenPages);
  EXPECT_EQ(SSErrorNumberToText(kSSNoChosenPages), "The pages chosen lie beyond the last page of the sheet");
  EXPECT_FALSE(QFile::exists(path));
  // A range reaching past the end prints the pages it has.
  printer.setPageRanges(QPageRanges::fromString(QStringLiteral("3-6")));
  ASSERT_EQ(SSFilePrint(sheet, ui, false, "elvish.lex"), 0);
  EXPECT_EQ(PdfPages(path), 1);
  EXPECT_TRUE(PdfText(path).contains(QStringLiteral("thirdpage")));

  PageSetup page = sheet.Page();
  page.headerFooter = true;
  sheet.SetPage(page);
  printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2-3")));
  ASSERT_EQ(SSFilePrint(sheet, ui, false, "elvish.lex"), 0);
  const QString copy = QCoreApplication::applicationDirPath() + QStringLiteral("/sheet_print_header.pdf");
  QFile::remove(copy);
  QFile::copy(path, copy);  // beside the tests, to look at
  text = PdfText(path);
  const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 2) << text.toStdString();
  const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(pages[i].contains(QStringLiteral("elvish.lex")));
    EXPECT_TRUE(pages[i].contains(today)) << today.toStdString();
    EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1 of 3").arg(i + 2))) << pages[i].toStdString();
  }
}

}  // namespace
}  // namespace lf
