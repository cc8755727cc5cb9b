#pragma once
// A cell as the grid and the printed page both draw it: its fill, its text and its borders in the cell's
// rectangle, at a scale of device pixels per point. Sizes are in points, so that a format looks the same on
// the screen and on paper; lines are whole device pixels wide, so that they stay sharp on the screen.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <cstdint>

#include "platform/sheet/sheet.h"

namespace lf {

class CellPainter {
 public:
  // unit: device pixels per point (a screen's logical resolution or a printer's, over 72).
  CellPainter(QPainter& painter, double unit) : painter_(painter), unit_(unit) {}

  // The space between a cell's text and its left and right sides, in device pixels (at a unit).
  double TextPadding() const { return TextPadding(unit_); }
  static double TextPadding(double unit);

  // The pattern over the whole cell: a solid one in its foreground colour, a hatch in the foreground over
  // the background.
  void Fill(const QRectF& cell, const CellPattern& pattern) const;
  // Gives the painter the text's font and colour; a colour of 0 (automatic) is `automatic`.
  void SetTextLook(const QFont& font, std::uint32_t colour, const QColor& automatic) const;
  // The text in the look SetTextLook gave, placed by the format's alignment (DrawCellText, with runOver as
  // it takes it).
  void Text(const QRectF& cell, const QString& text, const CellAlignment& format, Qt::Alignment alignment,
            const QRectF* runOver = nullptr) const;
  // The four borders, each along the cell's outermost device pixels on its side; a double border's second
  // line lies inside the first.
  void Borders(const QRectF& cell, const CellBorder& border) const;

 private:
  void Line(BorderStyle style, std::uint32_t colour, QPointF from, QPointF to, QPointF inward) const;
  double Pixels(double points) const;  // whole device pixels, at least one

  QPainter& painter_;
  double unit_;
};

}  // namespace lf
