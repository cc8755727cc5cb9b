/*
 * Checks how cells travel over the clipboard as tab-separated text, as an HTML table and as a
 * private binary copy. The first two tests call the conversion functions directly, on a string or
 * a QMimeData of their own; the last two go through QtUi and then look at what the application's
 * clipboard offers. That clipboard is shared by the whole process, so these tests put their own
 * content there before they read it.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "gui/gui_test_support.h"
#include "platform/sheet/sheet.h"
#include "platform/ui/qt/clipboard_tables.h"
#include "platform/ui/qt/qt_ui.h"

namespace lf {
namespace {

// The block has an empty cell, A2, and a formula, B2, which works out to 25, beside the text with
// markup characters.
TEST(ClipboardTables, CopiedCellsRoundTripThroughAnHtmlTable) {
  App();
  Sheet sheet;
  sheet.SetEntry(1, 1, "ŋa <b>&");
  sheet.SetEntry(1, 2, "12.5");
  sheet.SetEntry(2, 2, "=B1*2");
  const QString text = QString::fromStdString(sheet.CopyValuesText(CellRange{1, 1, 2, 2}));
  const QString html = TabTextToHtmlTable(text);
  // Left unescaped, the <b> in the cell would be read as a tag and lost on the way back.
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;&amp;")));
  EXPECT_EQ(HtmlTableToTabText(html), text);
}

TEST(ClipboardTables, AnHtmlTableFromAnotherProgramPastesAsCells) {
  App();
  // As a worksheet program offers it: attributes, a heading cell, a spanning cell, a line break in a cell.
  const QString html = QStringLiteral(
      "<html><body><table border=1><tr><th>word</th><td align=right>1</td><td>x</td></tr>"
      "<tr><td colspan=2>ʃi<br>mo</td><td>3</td></tr></table></body></html>");
  QMimeData data;
  data.setHtml(html);
  // The cell spanning two columns is followed by an empty one, which keeps the 3 in the third
  // column, and the line break becomes a space so that it doesn't start a new row.
  EXPECT_EQ(CellsFromMime(data), QString::fromUtf8("word\t1\tx\r\nʃi mo\t\t3\r\n"));
  Sheet sheet;
  ASSERT_EQ(sheet.PasteText(1, 1, CellsFromMime(data).toStdString(), 1, 1, false), 0);
  EXPECT_EQ(sheet.Text(2, 1), "ʃi mo");
  EXPECT_EQ(sheet.Number(2, 3), 3);

  // Plain text wins when both are offered; neither gives nothing.
  data.setText(QStringLiteral("a\tb"));
  EXPECT_EQ(CellsFromMime(data), QStringLiteral("a\tb"));
  EXPECT_TRUE(CellsFromMime(QMimeData()).isEmpty());
  // With no table the text comes back bare, without a tab or a line end.
  EXPECT_EQ(HtmlTableToTabText(QStringLiteral("<p>no table</p>")), QStringLiteral("no table"));
}

TEST(ClipboardTables, TheProgramsClipboardOffersTextAndTable) {
  App();
  QtUi ui;
  ASSERT_TRUE(ui.SetClipboardText("a\tb\r\nc\td\r\n"));
  EXPECT_EQ(ui.ClipboardText(), std::optional<std::string>("a\tb\r\nc\td\r\n"));
  // The clipboard owns this object, so the test only reads it.
  const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(offered, nullptr);
  ASSERT_TRUE(offered->hasHtml());
  EXPECT_EQ(HtmlTableToTabText(offered->html()), QStringLiteral("a\tb\r\nc\td\r\n"));
}

TEST(ClipboardTables, CopiedCellsOfferTheirShownTextHtmlAndTheOwnCopy) {
  App();
  QtUi ui;
  // The explicit length carries the bytes after the NUL; made from the literal alone, the string
  // would stop after nine.
  const ClipboardCells cells{"3.14\tkalo\r\n", "<table><tr><td style=\"font-weight:bold\">3.14</td></tr></table>",
                             std::string("LXCELLS1\n\0binary", 15)};
  ASSERT_TRUE(ui.SetClipboardCells(cells));
  const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(offered, nullptr);
  EXPECT_EQ(offered->text(), QStringLiteral("3.14\tkalo\r\n"));
  EXPECT_TRUE(offered->html().contains(QStringLiteral("font-weight:bold")));
  EXPECT_EQ(offered->data(kOwnCellsMime).size(), 15);
  const auto back = ui.ReadClipboardCells();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->text, cells.text);
  EXPECT_EQ(back->own, cells.own);

  // Text put there by another program comes without an own copy.
  QGuiApplication::clipboard()->setText(QStringLiteral("word"));
  // Setting plain text replaced everything offered before, so the earlier own copy must not turn
  // up beside the new word.
  const auto foreign = ui.ReadClipboardCells();
  ASSERT_TRUE(foreign.has_value());
  EXPECT_EQ(foreign->text, "word");
  EXPECT_TRUE(foreign->own.empty());
}

}  // namespace
}  // namespace lf
