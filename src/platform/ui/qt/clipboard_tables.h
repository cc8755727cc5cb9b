#pragma once
// Cells on the clipboard for other programs: the sheet's tab-separated text (rows ending in CR LF) also as an
// HTML table, which worksheet programs paste as cells; and an HTML table offered without plain text turned
// back into tab-separated text.

#include <QString>

class QMimeData;

namespace lf {

// The clipboard kind of the program's own copy of cells (formulas, values and formats).
inline const QString kOwnCellsMime = QStringLiteral("application/x-lexiforge-cells");

QString TabTextToHtmlTable(const QString& text);
// The first table of the HTML as tab-separated rows ending in CR LF; the document's plain text when it holds
// no table.
QString HtmlTableToTabText(const QString& html);
// What a paste reads: the plain text when offered, else an HTML table; empty when there is neither.
QString CellsFromMime(const QMimeData& data);

}  // namespace lf
