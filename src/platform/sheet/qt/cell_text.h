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

// Draws the text inside cell, padding away from its left and right sides, as the format says. Without runOver
// the text keeps to its cell; with it, it runs past the cell's sides where it is longer and is clipped to
// runOver: the cells it runs over, or the one of them being painted.
void DrawCellText(QPainter& painter, const QRectF& cell, double padding, const QString& text,
                  const CellAlignment& format, Qt::Alignment alignment, const QRectF* runOver = nullptr);

}  // namespace lf
