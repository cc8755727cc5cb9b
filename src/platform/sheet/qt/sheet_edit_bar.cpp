#include "platform/sheet/qt/sheet_edit_bar.h"

#include <QKeyEvent>

#include "platform/sheet/qt/sheet_grid_view.h"
#include "platform/sheet/qt/sheet_table_model.h"

namespace lf {

SheetEditBar::SheetEditBar(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("SSEdit1"));
  setAccessibleName(QStringLiteral("Cell contents"));
  setEnabled(false);
}

// The connections go first, so no signal from the grid reaches a bar that is being destroyed.
SheetEditBar::~SheetEditBar() { Detach(); }

void SheetEditBar::Detach() {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  view_ = nullptr;
}

void SheetEditBar::Attach(SheetGridView* view) {
  Detach();
  view_ = view;
  setEnabled(view != nullptr);
  if (!view) {
    clear();
    return;
  }
  SheetTableModel* model = view->sheetModel();
  connections_ << connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                          [this] { ShowCurrentCell(); });
  connections_ << connect(model, &QAbstractItemModel::dataChanged, this,
                          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                            // Only a change whose rectangle holds the current cell rewrites the
                            // bar; other changes leave what is being typed there alone.
                            const QModelIndex current = view_->currentIndex();
                            if (current.row() >= topLeft.row() && current.row() <= bottomRight.row() &&
                                current.column() >= topLeft.column() && current.column() <= bottomRight.column())
                              ShowCurrentCell();
                          });
  // While the cell is edited in place the bar follows what is typed there.
  connections_ << connect(view, &SheetGridView::CellEditorChanged, this, [this](QLineEdit* editor) {
    if (!editor) {
      ShowCurrentCell();
      return;
    }
    connect(editor, &QLineEdit::textChanged, this, [this](const QString& text) {
      // With the focus in the bar, the user's own typing there must not be overwritten.
      if (!hasFocus()) setText(text);
    });
  });
  // A destroyed grid leaves the bar empty and disabled.
  connections_ << connect(view, &QObject::destroyed, this, [this] { Attach(nullptr); });
  ShowCurrentCell();
}

void SheetEditBar::ShowCurrentCell() {
  if (!view_) return;
  // In the family the grid draws the cell with, so IPA looks as it does there; at the bar's own size.
  QFont shown = font();
  shown.setFamily(view_->currentIndex().data(Qt::FontRole).value<QFont>().family());
  setFont(shown);
  setText(view_->currentIndex().data(Qt::EditRole).toString());
  setCursorPosition(0);
}

void SheetEditBar::keyPressEvent(QKeyEvent* event) {
  if (!view_) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: {
      const QModelIndex current = view_->currentIndex();
      if (!view_->sheetModel()->setData(current, text(), Qt::EditRole)) {
        // A refused entry stays in the bar for the user to correct; the view has told the window.
        return;
      }
      // Read back from the model, because what was stored may differ from what was typed.
      ShowCurrentCell();
      view_->setFocus();
      return;
    }
    case Qt::Key_Escape:
      ShowCurrentCell();
      view_->setFocus();
      return;
    default: QLineEdit::keyPressEvent(event);
  }
}

}  // namespace lf
