#pragma once
// A cell's text as the grid and the printed page both draw it: placed by the format's alignment, wrapped,
// turned upward or downward, or stacked a letter to a line.

#include <QPainter>
#include <QRectF>
#include <QString>

#include "platform/sheet/sheet.h"

namespace lf {

// The format's alignment as Qt's flags; a general alignment puts numbers right, logical and error values in
// the middle and texts left.
Qt::Alignment CellTextAlignment(const CellAlignment& alignment, CellType type);

// Draws the text inside cell, padding away from its left and right sides, as the format says. The text is
// clipped to clip: a text that runs over its empty neighbours is drawn with their cells in clip, and one
// neighbour painted on its own draws the part in its cell with clip its own rect.
void DrawCellText(QPainter& painter, const QRectF& cell, const QRectF& clip, double padding, const QString& text,
                  const CellAlignment& format, Qt::Alignment alignment);

}  // namespace lf
