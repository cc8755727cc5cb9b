#pragma once
// A cell's text as the grid and the printed page both draw it: placed by the format's alignment, wrapped,
// turned upward or downward, or stacked a letter to a line.

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include "platform/sheet/sheet.h"

namespace lf {

// The format's alignment as Qt's flags; a general alignment puts numbers right, logical and error values in
// the middle and texts left.
Qt::Alignment CellTextAlignment(const CellAlignment& alignment, CellType type);

// The family texts draw with where a cell (or a box) names one the machine lacks: a font made for IPA, so
// that a letter and its combining marks come from one font (a stand-in without the marks puts a tilde beside
// its letter, or on the next line). The desktop program names it from its settings at start.
void SetStandInFamily(const QString& family);
QString StandInFamily();
// The family a text in the named family draws with: that family where it is installed, else the stand-in
// where that is installed, else the named family for Qt to match as it can. The cell keeps the name it has.
QString DrawnFamily(const QString& family);
// The font in the stand-in family where that is installed, else as it is: for the boxes words are typed in.
QFont WithStandInFamily(QFont font);

// The font a cell's text draws with, in the family DrawnFamily gives; a font without a size draws at 10
// points.
QFont CellQFont(const CellFont& font);

// Draws the text inside cell, padding away from its left and right sides, as the format says. Without runOver
// the text keeps to its cell; with it, it runs past the cell's sides where it is longer and is clipped to
// runOver: the cells it runs over, or the one of them being painted.
void DrawCellText(QPainter& painter, const QRectF& cell, double padding, const QString& text,
                  const CellAlignment& format, Qt::Alignment alignment, const QRectF* runOver = nullptr);

// A text that runs over its neighbours on one line, laid out once for the cells that each draw their part of
// it: a grid paints cell by cell, and laying a long gloss out again for each of them would cost more than
// the rest of the paint.
class RunningText {
 public:
  RunningText(const QString& text, const QFont& font);
  // Draws the text placed in cell as drawText places a line, clipped to clip. The painter holds the font.
  void Draw(QPainter& painter, const QRectF& cell, double padding, Qt::Alignment alignment, const QRectF& clip) const;

 private:
  QStaticText text_;
  double width_ = 0, height_ = 0;
};

}  // namespace lf
