/*
 * Draws the parts of a cell through a borrowed QPainter, turning point sizes into device pixels
 * with one scale. The calls share the painter's state: Text uses the font and pen that SetTextLook
 * left, and Borders replaces the pen, so the look must be set again before the next text. Fill
 * covers the whole rectangle and therefore has to come before the text and borders.
 */
#include "platform/sheet/qt/cell_painter.h"

#include <QBrush>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "platform/sheet/qt/cell_pattern_brush.h"
#include "platform/sheet/qt/cell_text.h"
#include "platform/sheet/qt/sheet_table_model.h"

namespace lf {

namespace {

constexpr double kTextPaddingPoints = 1.5;
constexpr double kDoubleGapPoints = 1.5;  // from a double border's first line to its second

// Styles without a case of their own, such as dashed and double, get the thin width.
double BorderPoints(BorderStyle style) {
  switch (style) {
    case BorderStyle::Medium: return 1.5;
    case BorderStyle::Thick: return 2.25;
    default: return 0.75;
  }
}

}  // namespace

double CellPainter::TextPadding(double unit) { return kTextPaddingPoints * unit; }

// At 4/3 pixels per point, widths of 0.75, 1.5 and 2.25 become 1, 2 and 3 pixels. The minimum
// keeps thin lines visible at small scales.
double CellPainter::Pixels(double points) const { return std::max(1.0, std::round(points * unit_)); }

void CellPainter::Fill(const QRectF& cell, const CellPattern& pattern) const {
  if (pattern.pattern == 0) return;
  if (pattern.pattern == 1) {
    painter_.fillRect(cell, SheetColour(pattern.foreground));
    return;
  }
  // A hatch brush paints only its lines, so the background goes down first. It stays plain when no
  // brush matches the pattern.
  painter_.fillRect(cell, SheetColour(pattern.background));
  if (const Qt::BrushStyle hatch = PatternBrushStyle(pattern.pattern); hatch != Qt::NoBrush)
    painter_.fillRect(cell, QBrush(SheetColour(pattern.foreground), hatch));
}

void CellPainter::SetTextLook(const QFont& font, std::uint32_t colour, const QColor& automatic) const {
  painter_.setFont(font);
  painter_.setPen(colour != 0 ? SheetColour(colour) : automatic);
}

void CellPainter::Text(const QRectF& cell, const QString& text, const CellAlignment& format, Qt::Alignment alignment,
                       const QRectF* runOver) const {
  DrawCellText(painter_, cell, TextPadding(), text, format, alignment, runOver);
}

void CellPainter::Borders(const QRectF& cell, const CellBorder& b) const {
  if (b.left == BorderStyle::None && b.right == BorderStyle::None && b.top == BorderStyle::None &&
      b.bottom == BorderStyle::None)
    return;
  // The last device pixel inside the cell on the right and at the bottom.
  const double right = cell.right() - 1, bottom = cell.bottom() - 1;
  const QPointF topLeft = cell.topLeft(), topRight(right, cell.top()), bottomLeft(cell.left(), bottom),
                bottomRight(right, bottom);
  // The last argument points into the cell, for a double border's second line. Where borders meet
  // at a corner, the one drawn later lies on top.
  Line(b.top, b.topColour, topLeft, topRight, {0, 1});
  Line(b.bottom, b.bottomColour, bottomLeft, bottomRight, {0, -1});
  Line(b.left, b.leftColour, topLeft, bottomLeft, {1, 0});
  Line(b.right, b.rightColour, topRight, bottomRight, {-1, 0});
}

void CellPainter::Line(BorderStyle style, std::uint32_t colour, QPointF from, QPointF to, QPointF inward) const {
  if (style == BorderStyle::None) return;
  QPen pen(SheetColour(colour));
  // A flat cap ends the line at its end points instead of running on past the corner.
  pen.setCapStyle(Qt::FlatCap);
  pen.setWidthF(Pixels(BorderPoints(style)));
  if (style == BorderStyle::Dashed) pen.setStyle(Qt::DashLine);
  if (style == BorderStyle::Dotted || style == BorderStyle::Hair) pen.setStyle(Qt::DotLine);
  painter_.setPen(pen);
  painter_.drawLine(from, to);
  if (style == BorderStyle::Double) {
    // The gap is rounded to whole pixels like the widths: at 4/3 pixels per point a top border's
    // second line lies 2 pixels lower.
    const QPointF gap = Pixels(kDoubleGapPoints) * inward;
    painter_.drawLine(from + gap, to + gap);
  }
}

}  // namespace lf
