/*
 * Converts cells between tab-separated text and an HTML table, for copying to and pasting from
 * other programs. Going out, the text is split into rows and cells and wrapped in table markup;
 * coming in, Qt parses the HTML into a document and its first table is read place by place. A
 * paste prefers plain text, so HTML is parsed only when no text is offered.
 */
#include "platform/ui/qt/clipboard_tables.h"

#include <QMimeData>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace lf {

QString TabTextToHtmlTable(const QString& text) {
  QString rows = text;
  rows.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Only the one line end that closes the last row goes: "a\tb\r\n" would otherwise split into a
  // row of two cells and an extra empty row. Empty rows before it are kept.
  if (rows.endsWith(QLatin1Char('\n'))) rows.chop(1);
  QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>");
  for (const QString& row : rows.split(QLatin1Char('\n'))) {
    html += QStringLiteral("<tr>");
    for (const QString& cell : row.split(QLatin1Char('\t')))
      html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table></body></html>");
}

namespace {

// Searches depth first, so a table inside an earlier frame is found before a later table on the
// outer level. The document owns the result; null means there is none.
QTextTable* FirstTable(QTextFrame* frame) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) return table;
    if (QTextTable* inner = FirstTable(child)) return inner;
  }
  return nullptr;
}

QString CellText(const QTextTableCell& cell) {
  QTextCursor cursor = cell.firstCursorPosition();
  cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  // A line break inside a cell would start a new row of the sheet: it becomes a blank.
  QString text = cursor.selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char(' '));
  // A tab would likewise split the cell in two when the text is pasted.
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return text;
}

}  // namespace

QString HtmlTableToTabText(const QString& html) {
  QTextDocument document;
  document.setHtml(html);
  QTextTable* table = FirstTable(document.rootFrame());
  if (!table) return document.toPlainText();
  QString text;
  for (int row = 0; row < table->rows(); ++row) {
    QStringList cells;
    for (int col = 0; col < table->columns(); ++col) {
      const QTextTableCell cell = table->cellAt(row, col);
      // A cell spanning several places gives its text to the first of them only.
      cells << (cell.row() == row && cell.column() == col ? CellText(cell) : QString());
    }
    text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
  }
  return text;
}

QString CellsFromMime(const QMimeData& data) {
  if (data.hasText()) return data.text();
  if (data.hasHtml()) return HtmlTableToTabText(data.html());
  return {};
}

}  // namespace lf
