/*
 * Paints a cell in layers, each over the last: pattern, selection tint, text, borders and the
 * current cell's outline. The view supplies the selection, the scale and the texts that run across
 * cells; the model supplies each cell's look. Editing uses a line edit that the view is told of
 * when it opens, and the event filter turns its closing keys into EditorClosed calls with a step
 * in rows and columns.
 */
#include "platform/sheet/qt/sheet_cell_delegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "platform/sheet/qt/cell_painter.h"
#include "platform/sheet/qt/cell_text.h"
#include "platform/sheet/qt/sheet_grid_view.h"
#include "platform/sheet/qt/sheet_table_model.h"

namespace lf {

SheetCellDelegate::SheetCellDelegate(SheetGridView* view) : QStyledItemDelegate(view), view_(view) {}

void SheetCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const SheetTableModel& model = *view_->sheetModel();
  const SheetTableModel::CellLook look = model.Look(index);
  const CellFormat& format = *look.format;
  const QRect rect = option.rect;
  const CellPainter cell(*painter, view_->PixelsPerPoint());
  cell.Fill(rect, format.pattern);
  // As in a worksheet: the selection is tinted, so the cells' own colours show through, and the current
  // cell is outlined instead.
  const bool shown = view_->SelectionShown();
  const bool current = index == view_->currentIndex();
  if (shown && !current && (option.state & QStyle::State_Selected)) painter->fillRect(rect, view_->SelectionTint());
  const QColor automatic = option.palette.color(QPalette::Text);
  // A text that runs over empty neighbours is drawn by each cell it covers, each the part in its own rect:
  // so the cells may be painted in any order, and the part in view shows when its own cell is out of view.
  const TextSpill* spill = view_->SpillAt(index.row() + 1, index.column() + 1);
  if (const RunningText* run = spill ? view_->RunAt(index.row() + 1, spill->col) : nullptr) {
    const QModelIndex source = index.siblingAtColumn(spill->col - 1);
    const SheetTableModel::CellLook own = source == index ? look : model.Look(source);
    cell.SetTextLook(model.FontFor(own.formatIndex), own.format->font.colour, automatic);
    // The line is placed by its source cell's rect but clipped to this cell's, so the parts drawn
    // by neighbouring cells join into one text. Font, colour and alignment are the source's as
    // well.
    run->Draw(*painter, view_->visualRect(source), cell.TextPadding(), own.alignment, rect);
  } else if (!look.text.isEmpty()) {
    cell.SetTextLook(model.FontFor(look.formatIndex), format.font.colour, automatic);
    cell.Text(rect, look.text, format.alignment, look.alignment);
  }
  cell.Borders(rect, format.border);
  if (shown && current) {
    QPen pen(option.palette.color(QPalette::Text), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A 2-pixel pen lies half on each side of its line, so moving in by 1 keeps the outline within
    // the cell: in a cell 60 wide the lines run at 1 and 59 and cover 0 to 2 and 58 to 60.
    painter->drawRect(rect.adjusted(1, 1, -1, -1));
  }
}

QWidget* SheetCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setAccessibleName(QStringLiteral("Cell"));
  view_->EditorOpened(editor);
  return editor;
}

void SheetCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = static_cast<QLineEdit*>(editor);
  line->setText(view_->ReplacesOnOpen() ? QString() : index.data(Qt::EditRole).toString());
}

void SheetCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

bool SheetCellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QLineEdit*>(object);
  if (editor && event->type() == QEvent::FocusOut) {
    const QWidget* now = QApplication::focusWidget() ? QApplication::focusWidget()->window() : QApplication::activeWindow();
    // Qt's own filter would commit and close the editor on losing focus. A window with this
    // property types into the editor, so the editor has to stay open while that window has the
    // focus.
    if (now && now->property(kTypesIntoCellEditorProperty).toBool()) return false;
  }
  if (editor && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    int rows = 0, cols = 0;
    switch (key->key()) {
      case Qt::Key_Return: case Qt::Key_Enter: rows = (key->modifiers() & Qt::ShiftModifier) ? -1 : 1; break;
      case Qt::Key_Tab: cols = 1; break;
      // Qt reports Shift+Tab as a key of its own, so unlike Shift+Enter it needs no look at the
      // modifiers.
      case Qt::Key_Backtab: cols = -1; break;
      case Qt::Key_Escape:
        view_->EditorClosed(editor, false, 0, 0);
        return true;
      default: return QStyledItemDelegate::eventFilter(object, event);
    }
    view_->EditorClosed(editor, true, rows, cols);
    // Returning true ends the key here; Qt's filter would otherwise act on it a second time.
    return true;
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace lf
