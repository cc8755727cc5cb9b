/*
 * Cuts a sheet into pages and paints them on a printer, working in points and scaling by one
 * factor to device pixels. PrintSheet fixes the page layout first, because the resolution, the
 * font measures and the page breaks are all read after it; each cell range that LayoutPages
 * returns then goes to PaintSheetPage, which draws it row by row. The registered forms lead here
 * from the dialogs and carry the outcome back in their own fields. Printer setup and printing
 * share one printer object, so what one dialog leaves in it holds for the next job.
 */
#include "platform/sheet/qt/sheet_print.h"

#include <QFont>
#include <QFontMetricsF>
#include <QDate>
#include <QLocale>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>

#include <vector>

#include "platform/sheet/sheet_forms.h"
#include "platform/sheet/print_layout.h"
#include "platform/sheet/qt/cell_painter.h"
#include "platform/sheet/qt/cell_text.h"
#include "platform/sheet/qt/form_dialog.h"
#include "platform/sheet/qt/sheet_dialogs.h"
#include "platform/sheet/qt/sheet_table_model.h"
#include "platform/sheet/ss_status.h"
#include "platform/sheet/text_spill.h"
#include "platform/ui/qt/qt_ui.h"

namespace lf {

namespace {

// The match is exact, case included: "Letter" gives Letter, while "letter", an empty name or an
// unknown one gives A4.
QPageSize::PageSizeId PageSizeId(const std::string& paper) {
  if (paper == "Letter") return QPageSize::Letter;
  if (paper == "Legal") return QPageSize::Legal;
  if (paper == "A3") return QPageSize::A3;
  if (paper == "A5") return QPageSize::A5;
  return QPageSize::A4;
}

}  // namespace

// One page: positions in points from the page's paint area, drawn at unit device pixels per point.
void PaintSheetPage(QPainter& painter, const Sheet& sheet, const CellRange& cells, const PrintMetrics& metrics,
                    bool headings, bool gridlines, double unit) {
  // Running sums of the column edges, with one entry more than there are columns. With headings 30
  // points wide and columns of 50 and 0 points, xs is 30, 80, 80: a column without width repeats
  // its edge, which the checks for an empty rectangle below rely on. ys does the same for the
  // rows.
  std::vector<double> xs{headings ? metrics.headingWidth : 0.0};
  for (int col = cells.firstCol; col <= cells.lastCol; ++col) xs.push_back(xs.back() + ColumnPoints(sheet, col, metrics));
  std::vector<double> ys{headings ? metrics.headingHeight : 0.0};
  for (int row = cells.firstRow; row <= cells.lastRow; ++row) ys.push_back(ys.back() + RowPoints(sheet, row));
  const auto box = [&](double x0, double y0, double x1, double y1) {
    return QRectF(x0 * unit, y0 * unit, (x1 - x0) * unit, (y1 - y0) * unit);
  };
  // The left edge of any column, in points: a text from a column of the page before may run onto this one.
  const auto left = [&](int col) {
    // lastCol + 1 is allowed, as its left edge is the right edge of the last column and xs holds
    // it.
    if (col >= cells.firstCol && col <= cells.lastCol + 1) return xs[static_cast<std::size_t>(col - cells.firstCol)];
    // Off the page, start at the nearer edge and walk column by column. Two columns before
    // firstCol, both widths come off xs.front(), so the result may be negative; callers clip to
    // the page.
    double x = col < cells.firstCol ? xs.front() : xs.back();
    for (int c = col; c < cells.firstCol; ++c) x -= ColumnPoints(sheet, c, metrics);
    for (int c = cells.lastCol + 1; c < col; ++c) x += ColumnPoints(sheet, c, metrics);
    return x;
  };
  // Half a point wide whatever the printer: at 600 dots per inch unit is 8.33 and the line about 4
  // pixels.
  const QPen gridPen(QColor(192, 192, 192), 0.5 * unit);
  const CellPainter cell(painter, unit);

  if (headings) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(gridPen);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const int col = cells.firstCol + static_cast<int>(i);
      const QRectF rect = box(xs[i], 0, xs[i + 1], metrics.headingHeight);
      // A column without width is left out, since drawRect would still put a line there.
      if (rect.width() <= 0) continue;
      painter.fillRect(rect, QColor(230, 230, 230));
      // Set again for each heading, because the label of the one before left the pen black.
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

  // The cells alone, without the headings: xs.front() and ys.front() already lie past them. Long
  // texts are clipped to this, so one coming from the page before cannot run over the row numbers.
  const QRectF page = box(xs.front(), ys.front(), xs.back(), ys.back());
  const auto columnWidth = [&](int col) { return ColumnPoints(sheet, col, metrics) * unit; };
  for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
    const auto r = static_cast<std::size_t>(row - cells.firstRow);
    if (ys[r + 1] <= ys[r]) continue;  // hidden
    const auto cellBox = [&](int first, int last) { return box(left(first), ys[r], left(last + 1), ys[r + 1]); };
    const auto textOf = [&](int col) { return QString::fromStdString(sheet.DisplayText(row, col)); };
    // Both measures handed over are in device pixels: columnWidth multiplies by unit, and the font
    // is measured on the painter's own device. The padding counts twice, once for each side of the
    // text.
    const std::vector<TextSpill> spills = RowSpills(sheet, row, cells.firstCol, cells.lastCol, columnWidth, [&](int col) {
      return QFontMetricsF(CellQFont(sheet.Format(row, col).font), painter.device()).horizontalAdvance(textOf(col)) +
             2 * cell.TextPadding();
    });
    // Gives the spill that covers a column, or null when the column keeps its text to itself.
    const auto spillAt = [&](int col) -> const TextSpill* {
      for (const TextSpill& spill : spills)
        if (spill.Covers(col)) return &spill;
      return nullptr;
    };

    // Fills, then gridlines (none between the cells a text runs over), then texts, then borders: each over
    // the one before across the whole row, as a text may run over its neighbours.
    for (int col = cells.firstCol; col <= cells.lastCol; ++col) {
      const QRectF rect = cellBox(col, col);
      if (rect.width() > 0) cell.Fill(rect, sheet.Format(row, col).pattern);
    }
    if (gridlines) {
      painter.setPen(gridPen);
      const QRectF line = cellBox(cells.firstCol, cells.lastCol);
      painter.drawLine(line.topLeft(), line.topRight());
      painter.drawLine(line.bottomLeft(), line.bottomRight());
      // Each turn draws the right edge of col, so starting one column early yields the left edge
      // of the page. For columns 3 to 5 the turns 2 to 5 draw four lines. A spill over 3 and 4
      // drops just the line between them; the outer edges stay even where a text runs off the
      // page.
      for (int col = cells.firstCol - 1; col <= cells.lastCol; ++col) {
        const TextSpill* spill = spillAt(col);
        if (col >= cells.firstCol && col < cells.lastCol && spill && spill->Covers(col + 1)) continue;
        const double x = left(col + 1) * unit;
        painter.drawLine(QPointF(x, line.top()), QPointF(x, line.bottom()));
      }
    }
    for (const TextSpill& spill : spills) {
      const CellFormat& format = sheet.Format(row, spill.col);
      cell.SetTextLook(CellQFont(format.font), format.font.colour, Qt::black);
      // The part of the run that lies on this page; the text's own cell may be wholly outside it.
      const QRectF runOver = cellBox(spill.firstCol, spill.lastCol).intersected(page);
      // Aligned to its own cell even when that is off the page, so two pages showing parts of one
      // text place it alike.
      cell.Text(cellBox(spill.col, spill.col), textOf(spill.col), format.alignment,
                CellTextAlignment(format.alignment, sheet.Type(row, spill.col)), &runOver);
    }
    for (int col = cells.firstCol; col <= cells.lastCol; ++col) {
      const QRectF rect = cellBox(col, col);
      if (rect.width() <= 0) continue;
      const CellFormat& format = sheet.Format(row, col);
      // A column under a spill had its text drawn in the loop above; drawing it here too would
      // print it twice.
      if (!spillAt(col) && !sheet.IsEmpty(row, col)) {
        cell.SetTextLook(CellQFont(format.font), format.font.colour, Qt::black);
        cell.Text(rect, textOf(col), format.alignment, CellTextAlignment(format.alignment, sheet.Type(row, col)));
      }
      // Reached by empty cells as well, since a cell may have a border and no text.
      cell.Borders(rect, format.border);
    }
  }
}

// Builds the dialog without running it. The caller owns it and decides when to run it, as
// RegisterSheetPrinting does at once.
std::unique_ptr<FormDialog> MakePageSetupDialog(PageSetupForm& form, QWidget* parent) {
  auto dialog = NewFormDialog(form, QStringLiteral("Page Setup"), parent);
  dialog->List(QStringLiteral("&Paper:"), QStringLiteral("Paper"), form.Paper);
  dialog->List(QStringLiteral("&Orientation:"), QStringLiteral("Orientation"), form.Orientation);
  dialog->Text(QStringLiteral("&Left margin (inches):"), QStringLiteral("LeftMargin"), form.LeftMargin);
  dialog->Text(QStringLiteral("&Right margin (inches):"), QStringLiteral("RightMargin"), form.RightMargin);
  dialog->Text(QStringLiteral("&Top margin (inches):"), QStringLiteral("TopMargin"), form.TopMargin);
  dialog->Text(QStringLiteral("&Bottom margin (inches):"), QStringLiteral("BottomMargin"), form.BottomMargin);
  dialog->Check(QStringLiteral("Print &gridlines"), QStringLiteral("Gridlines"), form.Gridlines);
  dialog->Check(QStringLiteral("Print &headings"), QStringLiteral("Headings"), form.Headings);
  dialog->Check(QStringLiteral("Header and &footer (name, date, page number)"), QStringLiteral("HeaderFooter"),
                form.HeaderFooter);
  return dialog;
}

// Made at the first call rather than at program start, because Qt needs its application object
// before a printer. Callers get the same object each time, so a page range or printer chosen
// earlier is still set.
QPrinter& SheetPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

namespace {

// The header (the lexicon's name at the left, the date at the right) and the footer (the page number,
// centred) of one page, in the bands above and below the cells; width and height of the printable area.
void PaintPageBands(QPainter& painter, const std::string& title, int number, int count, const PaperSize& room,
                    const PrintMetrics& metrics, double unit) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(9);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // In device pixels, while room and metrics are in points. With a printable height of 700 points
  // and a band of 20, the footer starts at 680 points.
  const double band = metrics.bandHeight * unit;
  const QRectF header(0, 0, room.width * unit, band);
  const QRectF footer(0, (room.height - metrics.bandHeight) * unit, room.width * unit, band);
  const int flags = Qt::TextSingleLine | Qt::AlignTop;
  painter.drawText(header, flags | Qt::AlignLeft, QString::fromStdString(title));
  painter.drawText(header, flags | Qt::AlignRight, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
  painter.drawText(footer, Qt::TextSingleLine | Qt::AlignBottom | Qt::AlignHCenter,
                   QStringLiteral("Page %1 of %2").arg(number).arg(count));
}

}  // namespace

SSStatus PrintSheet(const Sheet& sheet, QPrinter& printer, const std::string& title) {
  const PageSetup& page = sheet.Page();
  // Puts the painter's origin at the corner of the margins, not of the paper; the positions in
  // PaintSheetPage count from there.
  printer.setFullPage(false);
  // Margins are kept in twentieths of a point, so 1440 becomes 72 points, one inch.
  printer.setPageLayout(QPageLayout(QPageSize(PageSizeId(page.paper)),
                                    page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                    QMarginsF(page.leftMargin / 20.0, page.topMargin / 20.0, page.rightMargin / 20.0,
                                              page.bottomMargin / 20.0),
                                    QPageLayout::Point));
  const double unit = printer.resolution() / 72.0;
  PrintMetrics metrics;
  QFont standard(QStringLiteral("Arial"));
  standard.setPointSizeF(10);
  const QFontMetricsF measure(standard, &printer);
  // Measured in device pixels with the printer's own font metrics, then divided by unit to get
  // points, the measure LayoutPages works in.
  metrics.digitWidth = measure.horizontalAdvance(QLatin1Char('0')) / unit;
  // Room for a row number of five digits plus 8 points, 4 on each side as the number is centred.
  metrics.headingWidth = (measure.horizontalAdvance(QStringLiteral("16384")) + 8 * unit) / unit;
  metrics.headingHeight = Sheet::kDefaultRowHeight / 20.0;
  const std::vector<CellRange> pages = LayoutPages(sheet, page, metrics);
  const PaperSize room = PrintableSize(page);
  // The pages the print dialog chose ("from 2 to 2"); all of them when it chose none.
  const QPageRanges chosen = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
  // An empty range contains no page at all, so it has to be tested first to mean every page.
  const auto printed = [&](int number) { return chosen.isEmpty() || chosen.contains(number); };
  // Pages chosen wholly beyond the last one would start a job with nothing on it: no job is started.
  bool any = false;
  // Stops at the first page that will print. A layout without pages ends in the same status.
  for (int number = 1; number <= static_cast<int>(pages.size()) && !any; ++number) any = printed(number);
  if (!any) return kSSNoChosenPages;

  QPainter painter;
  if (!painter.begin(&printer)) return kSSPrintFailed;
  bool first = true;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    // Skipped pages still count: page 2 printed alone reads "Page 2 of 5".
    if (!printed(number)) continue;
    // begin() has opened the first page already, so a new one is asked for only from the second
    // printed page on. With pages 2 to 3 chosen, page 2 takes the opened page and page 3 the new
    // one.
    if (!first && !printer.newPage()) return kSSPrintFailed;
    first = false;
    // Undoes the shift below the header after each page; otherwise the shifts would add up down
    // the job.
    painter.save();
    if (page.headerFooter) {
      PaintPageBands(painter, title, number, static_cast<int>(pages.size()), room, metrics, unit);
      painter.translate(0, metrics.bandHeight * unit);
    }
    PaintSheetPage(painter, sheet, pages[i], metrics, page.headings, page.gridlines, unit);
    painter.restore();
  }
  // Ending the painter finishes the job, so a failure at this last step is reported too.
  return painter.end() ? kSSOk : static_cast<SSStatus>(kSSPrintFailed);
}

void RegisterSheetPrinting(QtUi& ui) {
  ui.RegisterForm<PageSetupForm>([](PageSetupForm& form, QWidget* parent) { MakePageSetupDialog(form, parent)->exec(); });
  ui.RegisterForm<PrinterSetupForm>([](PrinterSetupForm& form, QWidget* parent) {
    // Works on the shared printer itself, so there is nothing to copy back when the dialog is
    // accepted.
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
    // Without the dialog the job goes straight out with the printer's present settings.
    if (form.showDialog) {
      QPrintDialog dialog(&printer, parent);
      if (dialog.exec() != QDialog::Accepted) {
        form.cmdCancel_Click();
        form.Status = kSSDialogCancelled;
        return;
      }
    }
    form.Status = PrintSheet(form.sheet, printer, form.title);
    // A failed print closes the form as well, but not as accepted; Status tells why.
    form.Accepted = form.Status == 0;
    form.Closed = true;
  });
}

}  // namespace lf
