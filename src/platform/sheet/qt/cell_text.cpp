#include "platform/sheet/qt/cell_text.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <QFontMetricsF>

#include <string>

#include "util/letters.h"

namespace lf {

Qt::Alignment CellTextAlignment(const CellAlignment& alignment, CellType type) {
  Qt::Alignment horizontal;
  switch (alignment.horizontal) {
    case HorizontalAlignment::Left: case HorizontalAlignment::Fill: horizontal = Qt::AlignLeft; break;
    case HorizontalAlignment::Centre: case HorizontalAlignment::CentreAcrossSelection: horizontal = Qt::AlignHCenter; break;
    case HorizontalAlignment::Right: horizontal = Qt::AlignRight; break;
    case HorizontalAlignment::Justify: horizontal = Qt::AlignJustify; break;
    case HorizontalAlignment::General:
      horizontal = type == CellType::Number ? Qt::AlignRight
                   : (type == CellType::Logical || type == CellType::Error) ? Qt::AlignHCenter
                                                                             : Qt::AlignLeft;
      break;
  }
  // A vertical setting other than Top or Centre ends up at the bottom.
  const Qt::Alignment vertical = alignment.vertical == VerticalAlignment::Top      ? Qt::AlignTop
                                 : alignment.vertical == VerticalAlignment::Centre ? Qt::AlignVCenter
                                                                                   : Qt::AlignBottom;
  return horizontal | vertical;
}

namespace {

QString& StandIn() {
  static QString family = QStringLiteral("Charis SIL");
  return family;
}

// Whether the font database lists the family itself: Qt's own test also takes a family the desktop maps to
// another (Arial to whatever stands in for it), which is the stand-in without IPA this avoids. Answers are
// kept, since the database lists every family anew each time it is asked.
bool Installed(const QString& family) {
  static QHash<QString, bool> known;
  const QString key = family.toCaseFolded();
  if (const auto found = known.constFind(key); found != known.constEnd()) return *found;
  static const QStringList families = QFontDatabase::families();
  bool installed = false;
  for (const QString& listed : families) {
    // A family several foundries make is listed as "family [foundry]".
    const qsizetype bracket = listed.indexOf(QLatin1String(" ["));
    if (QStringView(listed).left(bracket > 0 ? bracket : listed.size()).compare(family, Qt::CaseInsensitive) == 0) {
      installed = true;
      break;
    }
  }
  known.insert(key, installed);
  return installed;
}

}  // namespace

void SetStandInFamily(const QString& family) { StandIn() = family.trimmed(); }
QString StandInFamily() { return StandIn(); }

QString DrawnFamily(const QString& family) {
  if (Installed(family) || StandIn().isEmpty() || !Installed(StandIn())) return family;
  return StandIn();
}

QFont WithStandInFamily(QFont font) {
  if (!StandIn().isEmpty() && Installed(StandIn())) font.setFamily(StandIn());
  return font;
}

QFont CellQFont(const CellFont& font) {
  QFont qfont(DrawnFamily(QString::fromStdString(font.name)));
  qfont.setPointSizeF(font.size > 0 ? font.size / 20.0 : 10.0);
  qfont.setBold(font.bold);
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setStrikeOut(font.strikeout);
  return qfont;
}

namespace {

// A turned text's alignment along and across its own lines: along them runs the cell's height, across them
// its width.
Qt::Alignment TurnedAlignment(Qt::Alignment alignment, bool upward) {
  // Upward text starts at the cell's bottom, so the bottom becomes the line's left and the cell's
  // left becomes the line's top. Downward text mirrors both. What is centred in the cell stays
  // centred.
  Qt::Alignment along = Qt::AlignHCenter;
  if (alignment & Qt::AlignBottom) along = upward ? Qt::AlignLeft : Qt::AlignRight;
  if (alignment & Qt::AlignTop) along = upward ? Qt::AlignRight : Qt::AlignLeft;
  Qt::Alignment across = Qt::AlignVCenter;
  if (alignment & (Qt::AlignLeft | Qt::AlignJustify)) across = upward ? Qt::AlignTop : Qt::AlignBottom;
  if (alignment & Qt::AlignRight) across = upward ? Qt::AlignBottom : Qt::AlignTop;
  return along | across;
}

// One letter (a base with its marks) to a line.
QString Stacked(const QString& text) {
  const std::string utf8 = text.toStdString();
  QStringList lines;
  for (std::string_view letter : SplitLetters(utf8))
    lines.append(QString::fromUtf8(letter.data(), static_cast<qsizetype>(letter.size())));
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

void DrawCellText(QPainter& painter, const QRectF& cell, double padding, const QString& text,
                  const CellAlignment& format, Qt::Alignment alignment, const QRectF* runOver) {
  const QRectF inner = cell.adjusted(padding, 0, -padding, 0);
  const int wrap = format.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
  if (format.orientation == TextOrientation::Horizontal && !runOver) {
    // The common case needs no clip of its own: the painter clips a text only when it does not fit.
    painter.drawText(inner, static_cast<int>(alignment) | wrap, text);
    return;
  }
  // The clip, the translation and the rotation below change the painter, and restore keeps them
  // from reaching whatever is drawn next.
  painter.save();
  // Intersecting keeps a clip the caller has already set, where replacing it could let the text
  // paint outside that area.
  painter.setClipRect(runOver ? *runOver : cell, Qt::IntersectClip);
  switch (format.orientation) {
    case TextOrientation::Horizontal:
      // Without TextDontClip, drawText would cut the text at inner, before it reached the wider
      // clip set above.
      painter.drawText(inner, static_cast<int>(alignment) | wrap | Qt::TextDontClip, text);
      break;
    case TextOrientation::VerticalLetters:
      // TextSingleLine is left out because it would turn the line breaks from Stacked into spaces.
      painter.drawText(inner, static_cast<int>(alignment) | Qt::TextDontClip, Stacked(text));
      break;
    case TextOrientation::Upward:
    case TextOrientation::Downward: {
      const bool upward = format.orientation == TextOrientation::Upward;
      // Upward text reads from the bottom, its tops to the left; downward text from the top, tops to the right.
      painter.translate(upward ? inner.bottomLeft() : inner.topRight());
      painter.rotate(upward ? -90 : 90);
      // Width and height change places because the line now runs along the cell's height: an inner
      // area 80 wide and 20 high becomes a rectangle 20 wide and 80 high, starting at the corner
      // moved to above.
      painter.drawText(QRectF(0, 0, inner.height(), inner.width()),
                       static_cast<int>(TurnedAlignment(alignment, upward)) | wrap | Qt::TextDontClip, text);
      break;
    }
  }
  painter.restore();
}

RunningText::RunningText(const QString& text, const QFont& font) : text_(text) {
  // Plain text keeps characters such as "<" as they are, where QStaticText would otherwise guess
  // whether the text is markup.
  text_.setTextFormat(Qt::PlainText);
  text_.setPerformanceHint(QStaticText::AggressiveCaching);
  // The layout is made for this font and an unscaled painter. Draw has to meet the same font, or
  // width_ and height_ no longer match what is painted.
  text_.prepare(QTransform(), font);
  width_ = text_.size().width();
  height_ = QFontMetricsF(font).height();  // a line's height as drawText places it
}

void RunningText::Draw(QPainter& painter, const QRectF& cell, double padding, Qt::Alignment alignment,
                       const QRectF& clip) const {
  const QRectF inner = cell.adjusted(padding, 0, -padding, 0);
  double x = inner.left();
  // A text wider than the cell starts left of it here: 120 wide in an inner width of 60, it begins
  // 60 before the inner left edge when right-aligned and 30 before it when centred. Other
  // alignments start at the left edge and run over to the right.
  if (alignment & Qt::AlignRight) x = inner.right() - width_;
  else if (alignment & Qt::AlignHCenter) x = inner.left() + (inner.width() - width_) / 2;
  double y = inner.bottom() - height_;
  if (alignment & Qt::AlignTop) y = inner.top();
  else if (alignment & Qt::AlignVCenter) y = inner.top() + (inner.height() - height_) / 2;
  painter.save();
  painter.setClipRect(clip, Qt::IntersectClip);
  // drawStaticText takes the top left corner of the text, not its baseline, which is why y is
  // worked out from the full line height.
  painter.drawStaticText(QPointF(x, y), text_);
  painter.restore();
}

}  // namespace lf
