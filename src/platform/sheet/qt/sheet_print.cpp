#include "platform/sheet/qt/sheet_print.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>

#include <vector>

#include "platform/sheet/forms/sheet_forms.h"
#include "platform/sheet/print_layout.h"
#include "platform/sheet/qt/cell_pattern_brush.h"
#include "platform/sheet/qt/form_dialog.h"
#include "platform/sheet/qt/sheet_dialogs.h"
#include "platform/sheet/qt/sheet_table_model.h"
#include "platform/sheet/ss_status.h"
#include "platform/ui/qt/qt_ui.h"

namespace lf {

namespace {

QPageSize::PageSizeId PageSizeId(const std::string& paper) {
  if (paper == "Letter") return QPageSize::Letter;
  if (paper == "Legal") return QPageSize::Legal;
  if (paper == "A3") return QPageSize::A3;
  if (paper == "A5") return QPageSize::A5;
  return QPageSize::A4;
}

QFont CellQFont(const CellFont& font) {
  QFont qfont(QString::fromStdString(font.name));
  qfont.setPointSizeF(font.size / 20.0);
  qfont.setBold(font.bold);
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setStrikeOut(font.strikeout);
  return qfont;
}

QPen BorderPen(BorderStyle style, std::uint32_t colour, double unit) {
  QPen pen(SheetColour(colour));
  pen.setWidthF(unit * (style == BorderStyle::Medium ? 1.5 : style == BorderStyle::Thick ? 2.5 : 0.6));
  if (style == BorderStyle::Dashed) pen.setStyle(Qt::DashLine);
  if (style == BorderStyle::Dotted || style == BorderStyle::Hair) pen.setStyle(Qt::DotLine);
  return pen;
}

int TextFlags(const Sheet& sheet, int row, int col, const CellAlignment& alignment) {
  int flags = Qt::TextSingleLine;
  switch (alignment.horizontal) {
    case HorizontalAlignment::Left:
    case HorizontalAlignment::Fill:
    case HorizontalAlignment::Justify: flags |= Qt::AlignLeft; break;
    case HorizontalAlignment::Centre:
    case HorizontalAlignment::CentreAcrossSelection: flags |= Qt::AlignHCenter; break;
    case HorizontalAlignment::Right: flags |= Qt::AlignRight; break;
    case HorizontalAlignment::General: {
      const CellType type = sheet.Type(row, col);
      flags |= type == CellType::Number ? Qt::AlignRight : type == CellType::Text ? Qt::AlignLeft : Qt::AlignHCenter;
      break;
    }
  }
  switch (alignment.vertical) {
    case VerticalAlignment::Top: flags |= Qt::AlignTop; break;
    case VerticalAlignment::Centre: flags |= Qt::AlignVCenter; break;
    case VerticalAlignment::Bottom: flags |= Qt::AlignBottom; break;
  }
  if (alignment.wordWrap) flags = (flags & ~Qt::TextSingleLine) | Qt::TextWordWrap;
  return flags;
}

// One page: positions in points from the page's paint area, drawn at unit device pixels per point.
void PaintPage(QPainter& painter, const Sheet& sheet, const CellRange& cells, const PrintMetrics& metrics,
               bool headings, bool gridlines, double unit) {
  std::vector<double> xs{headings ? metrics.headingWidth : 0.0};
  for (int col = cells.firstCol; col <= cells.lastCol; ++col) xs.push_back(xs.back() + ColumnPoints(sheet, col, metrics));
  std::vector<double> ys{headings ? metrics.headingHeight : 0.0};
  for (int row = cells.firstRow; row <= cells.lastRow; ++row) ys.push_back(ys.back() + RowPoints(sheet, row));
  const auto box = [&](double x0, double y0, double x1, double y1) {
    return QRectF(x0 * unit, y0 * unit, (x1 - x0) * unit, (y1 - y0) * unit);
  };
  const QPen gridPen(QColor(192, 192, 192), 0.5 * unit);

  if (headings) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(gridPen);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const int col = cells.firstCol + static_cast<int>(i);
      const QRectF rect = box(xs[i], 0, xs[i + 1], metrics.headingHeight);
      if (rect.width() <= 0) continue;
      painter.fillRect(rect, QColor(230, 230, 230));
      painter.setPen(gridPen);
      painter.drawRect(rect);
      const std::string label = sheet.ColumnLabel(col);
      painter.setPen(Qt::black);
      painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                       QString::fromStdString(label.empty() ? Sheet::ColumnLetters(col) : label));
    }
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
      const QRectF rect = box(0, ys[i], metrics.headingWidth, ys[i + 1]);
      if (rect.height() <= 0) continue;
      painter.fillRect(rect, QColor(230, 230, 230));
      painter.setPen(gridPen);
      painter.drawRect(rect);
      painter.setPen(Qt::black);
      painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QString::number(cells.firstRow + static_cast<int>(i)));
    }
  }

  for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
    const auto r = static_cast<std::size_t>(row - cells.firstRow);
    for (int col = cells.firstCol; col <= cells.lastCol; ++col) {
      const auto c = static_cast<std::size_t>(col - cells.firstCol);
      const QRectF rect = box(xs[c], ys[r], xs[c + 1], ys[r + 1]);
      if (rect.width() <= 0 || rect.height() <= 0) continue;  // hidden
      const CellFormat& format = sheet.Format(row, col);
      if (format.pattern.pattern > 0) {
        painter.fillRect(rect, SheetColour(format.pattern.background));
        painter.fillRect(rect, QBrush(SheetColour(format.pattern.foreground), PatternBrushStyle(format.pattern.pattern)));
      }
      if (gridlines) {
        painter.setPen(gridPen);
        painter.drawRect(rect);
      }
      const std::string text = sheet.DisplayText(row, col);
      if (!text.empty()) {
        painter.setFont(CellQFont(format.font));
        painter.setPen(SheetColour(format.font.colour));
        painter.save();
        painter.setClipRect(rect);
        painter.drawText(rect.adjusted(1.5 * unit, 0, -1.5 * unit, 0), TextFlags(sheet, row, col, format.alignment),
                         QString::fromStdString(text));
        painter.restore();
      }
      const CellBorder& b = format.border;
      const auto side = [&](BorderStyle style, std::uint32_t colour, QPointF from, QPointF to) {
        if (style == BorderStyle::None) return;
        painter.setPen(BorderPen(style, colour, unit));
        painter.drawLine(from, to);
      };
      side(b.left, b.leftColour, rect.topLeft(), rect.bottomLeft());
      side(b.right, b.rightColour, rect.topRight(), rect.bottomRight());
      side(b.top, b.topColour, rect.topLeft(), rect.topRight());
      side(b.bottom, b.bottomColour, rect.bottomLeft(), rect.bottomRight());
    }
  }
}

}  // namespace

std::unique_ptr<FormDialog> MakePageSetupDialog(PageSetupForm& form, QWidget* parent) {
  auto dialog = std::make_unique<FormDialog>(form, QStringLiteral("Page Setup"), parent);
  dialog->SetOk([&form] { return form.cmdOK_Click(); });
  dialog->List(QStringLiteral("&Paper:"), QStringLiteral("Paper"), form.Paper);
  dialog->List(QStringLiteral("&Orientation:"), QStringLiteral("Orientation"), form.Orientation);
  dialog->Text(QStringLiteral("&Left margin (inches):"), QStringLiteral("LeftMargin"), form.LeftMargin);
  dialog->Text(QStringLiteral("&Right margin (inches):"), QStringLiteral("RightMargin"), form.RightMargin);
  dialog->Text(QStringLiteral("&Top margin (inches):"), QStringLiteral("TopMargin"), form.TopMargin);
  dialog->Text(QStringLiteral("&Bottom margin (inches):"), QStringLiteral("BottomMargin"), form.BottomMargin);
  dialog->Check(QStringLiteral("Print &gridlines"), QStringLiteral("Gridlines"), form.Gridlines);
  dialog->Check(QStringLiteral("Print &headings"), QStringLiteral("Headings"), form.Headings);
  return dialog;
}

QPrinter& SheetPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

bool PrintSheet(const Sheet& sheet, QPrinter& printer) {
  const PageSetup& page = sheet.Page();
  printer.setFullPage(false);
  printer.setPageLayout(QPageLayout(QPageSize(PageSizeId(page.paper)),
                                    page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                    QMarginsF(page.leftMargin / 20.0, page.topMargin / 20.0, page.rightMargin / 20.0,
                                              page.bottomMargin / 20.0),
                                    QPageLayout::Point));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const double unit = printer.resolution() / 72.0;
  PrintMetrics metrics;
  QFont standard(QStringLiteral("Arial"));
  standard.setPointSizeF(10);
  const QFontMetricsF measure(standard, &printer);
  metrics.digitWidth = measure.horizontalAdvance(QLatin1Char('0')) / unit;
  metrics.headingWidth = (measure.horizontalAdvance(QStringLiteral("16384")) + 8 * unit) / unit;
  metrics.headingHeight = Sheet::kDefaultRowHeight / 20.0;
  const std::vector<CellRange> pages = LayoutPages(sheet, page, metrics);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0 && !printer.newPage()) return false;
    PaintPage(painter, sheet, pages[i], metrics, page.headings, page.gridlines, unit);
  }
  return painter.end();
}

void RegisterSheetPrinting(QtUi& ui) {
  ui.RegisterForm<PageSetupForm>([](PageSetupForm& form, QWidget* parent) { MakePageSetupDialog(form, parent)->exec(); });
  ui.RegisterForm<PrinterSetupForm>([](PrinterSetupForm& form, QWidget* parent) {
    QPrintDialog dialog(&SheetPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() == QDialog::Accepted) {
      form.Accepted = true;
      form.Closed = true;
    } else {
      form.cmdCancel_Click();
    }
  });
  ui.RegisterForm<PrintJobForm>([](PrintJobForm& form, QWidget* parent) {
    QPrinter& printer = SheetPrinter();
    if (form.showDialog) {
      QPrintDialog dialog(&printer, parent);
      if (dialog.exec() != QDialog::Accepted) {
        form.cmdCancel_Click();
        form.Status = kSSDialogCancelled;
        return;
      }
    }
    form.Status = PrintSheet(form.sheet, printer) ? 0 : kSSPrintFailed;
    form.Accepted = form.Status == 0;
    form.Closed = true;
  });
}

}  // namespace lf
