/*
 * Shows a Sheet in a QTableView and carries changes both ways between them, translating the
 * sheet's 1-based rows and columns, digit widths and twips into Qt's 0-based indexes and pixels.
 * Sheet changes arrive through the listener methods and go to the Apply methods, while selection,
 * scrolling and heading drags go back through SelectionToSheet, scrollContentsBy and the header
 * connections. The shared counter syncing_ keeps one direction from echoing into the other. A
 * paint first works out which texts run over their neighbours, then draws gridlines, then lets the
 * base class and the delegate draw the cells from those results. An edit runs from edit through
 * commitData to closeEditor, and a refused entry is turned back on that path so that its editor
 * stays open.
 */
#include "platform/sheet/qt/sheet_grid_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "platform/sheet/qt/cell_painter.h"
#include "platform/sheet/qt/cell_text.h"
#include "platform/sheet/qt/sheet_cell_delegate.h"
#include "platform/sheet/qt/sheet_table_model.h"

namespace lf {

namespace {

constexpr int kCellPadding = 5;  // pixels a column has beside its digits, as in the worksheet programs

}  // namespace

// Headings drawn flat: the style's gradients and text layouts cost more than the cells under them.
class SheetHeader : public QHeaderView {
 public:
  // A header put in place of the table's own starts without these two settings; without the first,
  // a click on a heading would not select its row or column, and without the second paintSection
  // would mark nothing.
  SheetHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
    setSectionsClickable(true);
    setHighlightSections(true);
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    if (!rect.isValid()) return;
    const QPalette& colours = palette();
    const bool marked = highlightSections() && selectionModel() &&
                        (orientation() == Qt::Horizontal ? selectionModel()->columnIntersectsSelection(logicalIndex, {})
                                                         : selectionModel()->rowIntersectsSelection(logicalIndex, {}));
    painter->fillRect(rect, marked ? colours.color(QPalette::Midlight) : colours.color(QPalette::Button));
    painter->setPen(colours.color(QPalette::Mid));
    // A section draws its right and bottom edges only, so two neighbours share one line instead of
    // doubling it.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(colours.color(QPalette::ButtonText));
    painter->setFont(font());
    const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter, text);
  }
};

SheetGridView::SheetGridView(Sheet& sheet, QWidget* parent)
    : QTableView(parent), sheet_(sheet), model_(new SheetTableModel(sheet, this)), delegate_(new SheetCellDelegate(this)) {
  setHorizontalHeader(new SheetHeader(Qt::Horizontal, this));
  setVerticalHeader(new SheetHeader(Qt::Vertical, this));
  setObjectName(QStringLiteral("Sheet"));
  setAccessibleName(QStringLiteral("Sheet"));
  // Comes after the headers are in place and before the connections below, because setModel
  // creates the selection model they connect to.
  setModel(model_);
  setItemDelegate(delegate_);
  // The delegate draws the selection; the style's own opaque highlight behind each cell is switched off.
  selectionTint_ = palette().color(QPalette::Highlight);
  // The tint has to be taken from the palette before Highlight is made transparent below. An alpha
  // of 70 out of 255 is about 27% opaque, so the cell shows through the selection.
  selectionTint_.setAlpha(70);
  QPalette colours = palette();
  colours.setColor(QPalette::Highlight, Qt::transparent);
  setPalette(colours);
  setSelectionMode(ContiguousSelection);
  setSelectionBehavior(SelectItems);
  setEditTriggers(DoubleClicked | EditKeyPressed);  // typing is handled by keyPressEvent: it replaces
  setTabKeyNavigation(true);
  setHorizontalScrollMode(ScrollPerItem);
  setVerticalScrollMode(ScrollPerItem);
  setWordWrap(false);
  setCornerButtonEnabled(true);

  // Needed before the first ColumnPixels call below. The lower bound of 1 keeps
  // ColumnWidthFromPixels from dividing by zero.
  digitWidth_ = std::max(1, QFontMetrics(model_->FontFor(0)).horizontalAdvance(QLatin1Char('0')));
  horizontalHeader()->setMinimumSectionSize(2);
  verticalHeader()->setMinimumSectionSize(2);
  horizontalHeader()->setDefaultSectionSize(ColumnPixels(Sheet::kDefaultColumnWidth));
  verticalHeader()->setDefaultSectionSize(RowPixels(Sheet::kDefaultRowHeight));
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(true);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) header->setContextMenuPolicy(Qt::CustomContextMenu);

  // A section resized by the user goes to the sheet; one resized by ApplyColumnWidths is skipped,
  // since writing its rounded pixels back would alter the stored width. Size 0 is stored as 0, the
  // width that ColumnPixels and ApplyColumnWidths treat as hidden.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (syncing_ == 0) sheet_.SetColumnWidth(section + 1, size == 0 ? 0 : ColumnWidthFromPixels(size));
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (syncing_ == 0) sheet_.SetRowHeight(section + 1, size == 0 ? 0 : RowHeightFromPixels(size));
  });
  // Headings are reported with 0 for the direction they do not have: a double click on the third
  // column's heading arrives as row 0, column 3, and on the third row's heading as row 3, column
  // 0.
  connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int section) { sheet_.RaiseDoubleClick(0, section + 1); });
  connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int section) { sheet_.RaiseDoubleClick(section + 1, 0); });
  connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { sheet_.RaiseRightClick(0, horizontalHeader()->logicalIndexAt(pos) + 1); });
  connect(verticalHeader(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { sheet_.RaiseRightClick(verticalHeader()->logicalIndexAt(pos) + 1, 0); });
  // One click can raise both signals, in either state of completeness, so both lead to the same
  // method, which compares with the sheet and drops a repeat.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionToSheet(); });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { SelectionToSheet(); });
  connect(model_, &SheetTableModel::EntryRefused, this, [this](int status, const QString& problem) {
    // Counted before the signal goes on, because commitData compares the count from before and
    // after a commit to learn whether the entry was refused.
    ++refusals_;
    emit EntryRefused(status, problem);
  });

  // The view takes over the sheet's present state first and registers as listener and screen last,
  // so the sheet does not call into a view that is still being set up.
  ApplyColumnWidths(1, Sheet::kMaxCols);
  ApplyRowHeights(1, Sheet::kMaxRows);
  ApplyView();
  ApplySelection();
  ApplyTopLeft();
  sheet_.AddListener(this);
  sheet_.SetScreen(this);
}

SheetGridView::~SheetGridView() {
  // Another view may have become the sheet's screen in the meantime, and its registration must
  // stay. The sheet has to outlive this view, since it is still used here.
  if (sheet_.Screen() == this) sheet_.SetScreen(nullptr);
  sheet_.RemoveListener(this);
}

// ---- units ------------------------------------------------------------------------------------------------

int SheetGridView::ColumnPixels(int width) const {
  // Zero means hidden, so the padding is not added to it; any positive width gets at least the
  // padding. With a digit 7 pixels wide, width 2304 is 2304 * 7 / 256 = 63 pixels, plus 5 gives
  // 68.
  if (width <= 0) return 0;
  return static_cast<int>(std::lround(width * digitWidth_ / 256.0)) + kCellPadding;
}

int SheetGridView::ColumnWidthFromPixels(int pixels) const {
  // The inverse of ColumnPixels: 68 pixels less 5 is 63, and 63 * 256 / 7 = 2304 again. A column
  // dragged narrower than its padding would come out negative, so the result is held at 1, which
  // keeps it apart from 0, a hidden column.
  return std::max(1, static_cast<int>(std::lround((pixels - kCellPadding) * 256.0 / digitWidth_)));
}

int SheetGridView::RowPixels(int height) const {
  if (height <= 0) return 0;
  // A twip is 1/1440 inch, so 255 twips at 96 dpi are 255 * 96 / 1440 = 17 pixels. A very low row
  // still gets one pixel, because ApplyRowHeights hides a row of 0 pixels.
  return std::max(1, static_cast<int>(std::lround(height * logicalDpiY() / 1440.0)));
}

int SheetGridView::RowHeightFromPixels(int pixels) const {
  // Held at 1 for the same reason as a column's width: 0 is kept for a hidden row.
  return std::max(1, static_cast<int>(std::lround(pixels * 1440.0 / logicalDpiY())));
}

ScreenRect SheetGridView::RangeToTwips(const CellRange& range) const {
  // Positions are relative to the viewport, so a range scrolled off to the left or top has
  // negative coordinates. The far edges come from the last cell's position plus its size, which
  // takes in the differing sizes in between.
  const int x = columnViewportPosition(range.firstCol - 1);
  const int y = rowViewportPosition(range.firstRow - 1);
  const int right = columnViewportPosition(range.lastCol - 1) + columnWidth(range.lastCol - 1);
  const int bottom = rowViewportPosition(range.lastRow - 1) + rowHeight(range.lastRow - 1);
  const QRect area(x, y, right - x, bottom - y);
  // What the user can see of the cells: a window larger than the workspace it lies in shows only a part.
  const QRect shown = isVisible() ? viewport()->visibleRegion().boundingRect() : viewport()->rect();
  ScreenRect result;
  result.x = x * 1440 / logicalDpiX();
  result.y = y * 1440 / logicalDpiY();
  result.width = area.width() * 1440 / logicalDpiX();
  result.height = area.height() * 1440 / logicalDpiY();
  // visible is 0 when nothing of the range shows, 1 when it shows whole and 2 when it shows in
  // part. An empty area, such as one of hidden columns alone, counts as not showing.
  if (area.isEmpty() || !shown.intersects(area)) result.visible = 0;
  else result.visible = shown.contains(area) ? 1 : 2;
  return result;
}

// ---- the sheet's state into the view -------------------------------------------------------------------------

void SheetGridView::ApplyColumnWidths(int firstCol, int lastCol) {
  // Hiding, showing and resizing sections raise sectionResized; the raised count makes its handler
  // leave the sheet alone. It is a counter rather than a flag so that nested updates do not end
  // the guard early.
  ++syncing_;
  QHeaderView* header = horizontalHeader();
  for (int col = firstCol; col <= lastCol; ++col) {
    const int pixels = ColumnPixels(sheet_.ColumnWidth(col));
    if (pixels == 0) {
      header->hideSection(col - 1);
      continue;
    }
    // Shown before its size is compared, because a hidden section reports size 0 whatever size it
    // will return to.
    if (header->isSectionHidden(col - 1)) header->showSection(col - 1);
    if (header->sectionSize(col - 1) != pixels) header->resizeSection(col - 1, pixels);
  }
  --syncing_;
}

void SheetGridView::ApplyRowHeights(int firstRow, int lastRow) {
  ++syncing_;
  QHeaderView* header = verticalHeader();
  const int standard = header->defaultSectionSize();
  const std::vector<int> heights = sheet_.RowHeights(firstRow, lastRow);
  // The first height returned is taken as that of row 1 when the caller asked from below 1. The
  // loop then runs for as many heights as came back, not up to lastRow.
  firstRow = std::max(firstRow, 1);
  for (int row = firstRow; row < firstRow + static_cast<int>(heights.size()); ++row) {
    // Rows of the standard height are left alone: touching all 16,384 sections would split the header's
    // one span of default sections into thousands. A row not set by hand may be higher for its fonts.
    const int height = heights[static_cast<std::size_t>(row - firstRow)];
    const bool usual = !sheet_.HasCustomRowHeight(row) && height == Sheet::kDefaultRowHeight;
    const int pixels = usual ? standard : RowPixels(height);
    if (pixels == 0) {
      if (!header->isSectionHidden(row - 1)) header->hideSection(row - 1);
      continue;
    }
    if (header->isSectionHidden(row - 1)) header->showSection(row - 1);
    if (header->sectionSize(row - 1) != pixels) header->resizeSection(row - 1, pixels);
  }
  --syncing_;
}

namespace {
Qt::ScrollBarPolicy PolicyFor(ViewMode mode) {
  return mode == ViewMode::Off ? Qt::ScrollBarAlwaysOff : mode == ViewMode::On ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
}
}  // namespace

void SheetGridView::ApplyView() {
  // The table's own grid stays off whatever the option says; gridlines_ decides in paintEvent
  // whether this class draws lines. The closing update is needed because a change of gridlines or
  // of the selection option moves nothing that would cause a repaint by itself.
  const SheetView& view = sheet_.View();
  verticalHeader()->setVisible(view.rowHeadings);
  horizontalHeader()->setVisible(view.colHeadings);
  gridlines_ = view.gridlines;
  setShowGrid(false);
  setHorizontalScrollBarPolicy(PolicyFor(view.hScrollBar));
  setVerticalScrollBarPolicy(PolicyFor(view.vScrollBar));
  viewport()->update();
}

void SheetGridView::ApplyTopLeft() {
  // Scrolling is per item, so the bars count rows and columns rather than pixels, and top row 1 is
  // value 0. Setting a value calls scrollContentsBy, which the guard keeps from storing a
  // half-applied position after the first of the two bars has moved.
  ++syncing_;
  verticalScrollBar()->setValue(sheet_.TopRow() - 1);
  horizontalScrollBar()->setValue(sheet_.LeftCol() - 1);
  --syncing_;
}

void SheetGridView::ApplySelection() {
  ++syncing_;
  const CellRange range = sheet_.Selection();
  const QModelIndex current = model_->index(sheet_.CurrentRow() - 1, sheet_.CurrentCol() - 1);
  // The current cell is set without touching the selection, then the range is selected as a whole.
  // A plain setCurrentIndex on the view would cut the selection down to that one cell.
  selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  selectionModel()->select(QItemSelection(model_->index(range.firstRow - 1, range.firstCol - 1),
                                          model_->index(range.lastRow - 1, range.lastCol - 1)),
                           QItemSelectionModel::ClearAndSelect);
  --syncing_;
}

void SheetGridView::ColumnWidthsChanged(int firstCol, int lastCol) { ApplyColumnWidths(firstCol, lastCol); }
void SheetGridView::RowHeightsChanged(int firstRow, int lastRow) { ApplyRowHeights(firstRow, lastRow); }
void SheetGridView::FormatsChanged(const CellRange& range) { ApplyRowHeights(range.firstRow, range.lastRow); }
void SheetGridView::ViewChanged() { ApplyView(); }
void SheetGridView::TopLeftChanged() {
  // Above 0 here means the notice may come from this view's own SetTopLeft in scrollContentsBy,
  // and the bars already stand where they should.
  if (syncing_ == 0) ApplyTopLeft();
}
void SheetGridView::SelectionMoved() {
  // A selection the user made in this view is already shown, so its echo from the sheet is
  // dropped. For one made elsewhere the scrollTo below runs outside the guard, so the new top-left
  // cell is stored in the sheet.
  if (syncing_ > 0) return;
  ApplySelection();
  scrollTo(currentIndex());
}
void SheetGridView::SheetReset() {
  // The open edit is dropped uncommitted, so text typed for the old content does not land in the
  // sheet after its reset.
  if (editor_) EditorClosed(editor_, false, 0, 0);
  ApplyColumnWidths(1, Sheet::kMaxCols);
  ApplyRowHeights(1, Sheet::kMaxRows);
  ApplyView();
  ApplySelection();
  ApplyTopLeft();
}

void SheetGridView::FindSpills(const QRect& area) {
  // rowAt and columnAt give -1 where no cell lies. At the near edge that becomes row or column 1,
  // at the far edge the sheet's last. An area over row indexes 4 to 9 gives rows 5 to 10 and six
  // entries in spills_.
  const int firstRow = std::max(0, rowAt(area.top())) + 1;
  const int lastRow = rowAt(area.bottom()) < 0 ? Sheet::kMaxRows : rowAt(area.bottom()) + 1;
  const int firstCol = std::max(0, columnAt(area.left())) + 1;
  const int lastCol = columnAt(area.right()) < 0 ? Sheet::kMaxCols : columnAt(area.right()) + 1;
  spillFirstRow_ = firstRow;
  runs_.clear();
  spills_.resize(static_cast<std::size_t>(lastRow - firstRow + 1));
  const auto width = [this](int col) { return static_cast<double>(columnWidth(col - 1)); };
  const double padding = CellPainter::TextPadding(PixelsPerPoint());
  for (int row = firstRow; row <= lastRow; ++row) {
    std::vector<TextSpill>& spills = spills_[static_cast<std::size_t>(row - firstRow)];
    spills.clear();
    // A hidden row keeps its empty entry, so that an entry's place plus spillFirstRow_ still gives
    // its row.
    if (isRowHidden(row - 1)) continue;
    spills = RowSpills(sheet_, row, firstCol, lastCol, width, [this, row, padding](int col) {
      const SheetTableModel::CellLook look = model_->Look(model_->index(row - 1, col - 1));
      return QFontMetrics(model_->FontFor(look.formatIndex)).horizontalAdvance(look.text) + 2.0 * padding;
    });
    // Laid out only for the texts that do run over: measuring is cheaper than a layout kept for drawing.
    for (const TextSpill& spill : spills) {
      const SheetTableModel::CellLook look = model_->Look(model_->index(row - 1, spill.col - 1));
      runs_.push_back(Run{row, spill.col, RunningText(look.text, model_->FontFor(look.formatIndex))});
    }
  }
}

// Finds the laid-out text that starts in this cell, or nullptr if its text does not run over. The
// pointer lasts until the next FindSpills, which clears runs_.
const RunningText* SheetGridView::RunAt(int row, int col) const {
  for (const Run& run : runs_)
    if (run.row == row && run.col == col) return &run.text;
  return nullptr;
}

const TextSpill* SheetGridView::SpillAt(int row, int col) const {
  // With spillFirstRow_ 5, row 7 is entry 2. A row above the first would wrap round to a huge
  // unsigned number, so row itself is checked before the entry is used. The match is with a cell
  // the text covers, not just the one it belongs to.
  const auto at = static_cast<std::size_t>(row - spillFirstRow_);
  if (row < spillFirstRow_ || at >= spills_.size()) return nullptr;
  for (const TextSpill& spill : spills_[at])
    if (spill.Covers(col)) return &spill;
  return nullptr;
}

// Under the cells: a filled cell covers its gridlines and a border lies over them. Between the cells a text
// runs over there is no line.
void SheetGridView::PaintGridlines(QPainter& painter, const QRect& area) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  painter.setPen(QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
  const int lastCol = columnAt(area.right()) < 0 ? Sheet::kMaxCols - 1 : columnAt(area.right());
  const int lastRow = rowAt(area.bottom()) < 0 ? Sheet::kMaxRows - 1 : rowAt(area.bottom());
  // Column indexes count from 0 here, while a spill's count from 1: the line at the right of index
  // col lies between sheet columns col + 1 and col + 2, and is broken only where one text covers
  // both.
  for (int col = std::max(0, columnAt(area.left())); col <= lastCol; ++col) {
    if (isColumnHidden(col)) continue;
    const int x = columnViewportPosition(col) + columnWidth(col) - 1;
    if (x > area.right()) break;
    int top = area.top();
    for (std::size_t i = 0; i < spills_.size(); ++i) {
      for (const TextSpill& spill : spills_[i]) {
        if (!spill.Covers(col + 1) || !spill.Covers(col + 2)) continue;
        const int row = spillFirstRow_ + static_cast<int>(i) - 1;
        const int y = rowViewportPosition(row);
        // Draws the piece above the row the text crosses and goes on below it. For a row at y 40
        // that is 20 high, the line runs from 0 to 39, and the next piece starts at 59.
        if (y > top) painter.drawLine(x, top, x, y - 1);
        top = y + rowHeight(row) - 1;  // the row's bottom line stays
      }
    }
    if (top <= area.bottom()) painter.drawLine(x, top, x, area.bottom());
  }
  for (int row = std::max(0, rowAt(area.top())); row <= lastRow; ++row) {
    if (isRowHidden(row)) continue;
    const int y = rowViewportPosition(row) + rowHeight(row) - 1;
    if (y > area.bottom()) break;
    painter.drawLine(area.left(), y, area.right(), y);
  }
}

void SheetGridView::paintEvent(QPaintEvent* event) {
  // Has to come before the base class paints, since the delegate asks SpillAt and RunAt for this
  // paint's results.
  FindSpills(event->rect());
  if (gridlines_) {
    // This painter lives in its own block because it must be finished before the base class opens
    // another on the same viewport.
    QPainter painter(viewport());
    PaintGridlines(painter, event->rect());
  }
  QTableView::paintEvent(event);
}

void SheetGridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  QTableView::dataChanged(topLeft, bottomRight, roles);
  // A cell's text may run over its neighbours, and a neighbour filled or emptied stops or frees it: the
  // changed rows are repainted across the view.
  if (!topLeft.isValid() || !bottomRight.isValid()) return;
  // Rows scrolled out of view leave an empty rectangle after the intersection and cause no
  // repaint.
  const int top = rowViewportPosition(topLeft.row());
  const int bottom = rowViewportPosition(bottomRight.row()) + rowHeight(bottomRight.row());
  const QRect rows = QRect(0, top, viewport()->width(), bottom - top).intersected(viewport()->rect());
  if (!rows.isEmpty()) viewport()->update(rows);
}

// ---- the user's selection into the sheet -----------------------------------------------------------------------

void SheetGridView::SelectionToSheet() {
  if (syncing_ > 0) return;
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return;
  const int row = current.row() + 1, col = current.column() + 1;
  CellRange range{row, col, row, col};
  const QItemSelection selection = selectionModel()->selection();
  if (!selection.isEmpty()) {
    // Starts inside out, first at the maximum and last at 1, so the first part replaces all four
    // bounds. A part over row indexes 2 to 4 gives rows 3 to 5.
    range = CellRange{Sheet::kMaxRows, Sheet::kMaxCols, 1, 1};
    for (const QItemSelectionRange& part : selection) {
      range.firstRow = std::min(range.firstRow, part.top() + 1);
      range.firstCol = std::min(range.firstCol, part.left() + 1);
      range.lastRow = std::max(range.lastRow, part.bottom() + 1);
      range.lastCol = std::max(range.lastCol, part.right() + 1);
    }
    // Between the two signals of one click or key the current cell may lie outside the new selection, or
    // the selection may not yet hold the new current cell: the second signal brings the whole change.
    if (!range.Contains(row, col)) return;
  }
  // The second signal of a click often brings nothing new; stopping here spares the sheet a
  // repeated selection.
  if (range == sheet_.Selection() && row == sheet_.CurrentRow() && col == sheet_.CurrentCol()) return;
  ++syncing_;
  sheet_.SetSelection(range, row, col);
  --syncing_;
}

void SheetGridView::scrollContentsBy(int dx, int dy) {
  // The base class scrolls first, so that rowAt(0) and columnAt(0) below name the cells now at the
  // corner. With row index 11 at the top, the sheet gets top row 12.
  QTableView::scrollContentsBy(dx, dy);
  if (syncing_ > 0) return;
  ++syncing_;
  sheet_.SetTopLeft(std::max(0, rowAt(0)) + 1, std::max(0, columnAt(0)) + 1);
  --syncing_;
}

// ---- editing and events ------------------------------------------------------------------------------------

bool SheetGridView::SelectionShown() const {
  const ViewMode mode = sheet_.View().showSelections;
  if (mode == ViewMode::Off) return false;
  if (mode == ViewMode::On) return true;
  // In the automatic mode the selection shows while the grid has the focus, and an open cell
  // editor counts as part of the grid.
  return hasFocus() || (editor_ && editor_->hasFocus());
}

void SheetGridView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // Only the automatic mode depends on the focus; the other two look the same with or without it.
  if (sheet_.View().showSelections == ViewMode::Automatic) viewport()->update();
}

void SheetGridView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  if (sheet_.View().showSelections == ViewMode::Automatic) viewport()->update();
}

void SheetGridView::EditorOpened(QLineEdit* editor) {
  editor_ = editor;
  emit CellEditorChanged(editor);
}

void SheetGridView::EditorClosed(QLineEdit* editor, bool committed, int moveRows, int moveCols) {
  // The delegate's signal runs commitData below before it returns, so refusedEditor_ already tells
  // how the commit went. After a refusal the method stops there: the editor stays open and the
  // current cell does not move.
  if (committed) {
    refusedText_ = QString();  // the user's own Enter or Tab: a text refused before is reported again
    emit delegate_->commitData(editor);
    if (refusedEditor_ == editor) {
      KeepRefusedEditor();
      return;
    }
  }
  emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
  // Cleared before the signal, so whoever hears it finds no open editor and shows the cell's
  // content. The move comes last, when the edit is over and has nothing left to commit.
  editor_ = nullptr;
  emit CellEditorChanged(nullptr);
  if (moveRows != 0 || moveCols != 0) MoveCurrent(moveRows, moveCols);
}

void SheetGridView::commitData(QWidget* editor) {
  // Moving the current cell makes the base view commit and close editors. While KeepRefusedEditor
  // moves it back, such calls would undo what it is doing.
  if (keepingEditor_) return;
  // The same refused text again (focus and current cell leaving together) is refused once, not reported twice.
  if (editor == editor_ && !refusedText_.isNull() && editor_->text() == refusedText_) {
    // Marked again although nothing is committed, so that the closeEditor that follows keeps the
    // editor open this time too.
    refusedEditor_ = editor;
    return;
  }
  // The base class returns no result, so a refusal is recognised by the count: 3 before and 4
  // after means this entry was refused. The text is then remembered; after an accepted entry it is
  // null, which turns off the check above.
  const int before = refusals_;
  QTableView::commitData(editor);
  refusedEditor_ = refusals_ != before ? editor : nullptr;
  refusedText_ = refusedEditor_ && editor == editor_ ? editor_->text() : QString();
}

void SheetGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (keepingEditor_) return;
  // The base view closes an editor right after committing it when the current cell changes. This
  // is where a refused one is held back and the user returned to its cell.
  if (editor == refusedEditor_) {
    KeepRefusedEditor();
    return;
  }
  if (editor == editor_) refusedText_ = QString();
  QTableView::closeEditor(editor, hint);
}

void SheetGridView::KeepRefusedEditor() {
  // Cleared first, so that the next attempt to close is judged by a new commit and not by this
  // refusal.
  refusedEditor_ = nullptr;
  keepingEditor_ = true;
  if (editIndex_.isValid() && currentIndex() != editIndex_)
    selectionModel()->setCurrentIndex(editIndex_, QItemSelectionModel::ClearAndSelect);
  keepingEditor_ = false;
  // Focus is given last, after the current cell is back, so that the user can go on correcting the
  // typed text.
  if (editor_) editor_->setFocus();
}

bool SheetGridView::eventFilter(QObject* object, QEvent* event) {
  if (editor_ && object == editor_ && event->type() == QEvent::FocusOut) {
    // A message box, a menu or another window taking the focus leaves the edit open, as in a worksheet:
    // the typed text is committed only by the user.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Returning true stops the event before the delegate's filter sees it. Other reasons, such as
    // a click on another cell, pass through and end the edit as usual.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || QApplication::activeModalWidget())
      return true;
  }
  return QTableView::eventFilter(object, event);
}

// True means that an editor was open, not that its text was accepted: after a refusal CellEditor()
// still returns it.
bool SheetGridView::CommitCellEditor() {
  if (!editor_) return false;
  EditorClosed(editor_, true, 0, 0);
  return true;
}

void SheetGridView::MoveCurrent(int rows, int cols) {
  const QModelIndex current = currentIndex();
  // Held within the sheet, so Shift+Enter in the first row or Tab in the last column stays where
  // it is.
  const int row = std::clamp(current.row() + rows, 0, Sheet::kMaxRows - 1);
  const int col = std::clamp(current.column() + cols, 0, Sheet::kMaxCols - 1);
  setCurrentIndex(model_->index(row, col));
}

bool SheetGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!QTableView::edit(index, trigger, event)) return false;
  // Editing a cell's content starts behind it, nothing selected, as in a worksheet.
  if (editor_) {
    // Kept as a persistent index, because KeepRefusedEditor needs the cell after the current one
    // may have moved on.
    editIndex_ = index;
    editor_->end(false);
    editor_->installEventFilter(this);  // after the delegate's, so that it sees the editor's events first
  }
  return true;
}

void SheetGridView::keyPressEvent(QKeyEvent* event) {
  // While a cell is edited the keys below have no grid meaning, so Delete or Enter must not reach
  // the switch.
  if (state() == EditingState) {
    QTableView::keyPressEvent(event);
    return;
  }
  const Qt::KeyboardModifiers mods = event->modifiers();
  switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter:
      MoveCurrent((mods & Qt::ShiftModifier) ? -1 : 1, 0);
      return;
    case Qt::Key_Tab: MoveCurrent(0, 1); return;
    case Qt::Key_Backtab: MoveCurrent(0, -1); return;
    case Qt::Key_Delete: case Qt::Key_Backspace:
      // An ignored key event goes on to the parent widget, which is how the window gets it.
      event->ignore();  // the window's Clear command
      return;
    default: break;
  }
  // The window's commands (copy, paste, select all ...) are its own.
  if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
      event->matches(QKeySequence::Paste) || event->matches(QKeySequence::SelectAll)) {
    event->ignore();
    return;
  }
  const QString text = event->text();
  if (!text.isEmpty() && text.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    replaceOnOpen_ = true;
    // Named with its class because the three-argument override hides this overload; it still ends
    // in that override. The flag is up just for this call, so a later F2 edits the content instead
    // of replacing it.
    QAbstractItemView::edit(currentIndex());
    replaceOnOpen_ = false;
    // The key that opened the editor is passed on to it, otherwise the first typed character would
    // be lost.
    if (editor_) QCoreApplication::sendEvent(editor_, event);
    return;
  }
  QTableView::keyPressEvent(event);
}

void SheetGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // The sheet hears of the double click before the base class acts on it and may open an editor.
  if (index.isValid()) sheet_.RaiseDoubleClick(index.row() + 1, index.column() + 1);
  QTableView::mouseDoubleClickEvent(event);
}

void SheetGridView::contextMenuEvent(QContextMenuEvent* event) {
  QModelIndex index = indexAt(event->pos());
  // A menu asked for from the keyboard, or over the empty space beside the cells, may point at no
  // cell; the current one is reported then.
  if (!index.isValid()) index = currentIndex();
  if (index.isValid()) sheet_.RaiseRightClick(index.row() + 1, index.column() + 1);
  event->accept();
}

}  // namespace lf
