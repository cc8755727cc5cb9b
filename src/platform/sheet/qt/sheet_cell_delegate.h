#pragma once
// The grid's cells: drawn through the cell painter with the grid's selection over them, and edited in a
// frameless line edit whose Enter, Tab and Esc behave as in a worksheet.

#include <QStyledItemDelegate>

namespace lf {

class SheetGridView;

class SheetCellDelegate : public QStyledItemDelegate {
 public:
  explicit SheetCellDelegate(SheetGridView* view);

  // Drawn here rather than by the style: a grid of plain cells needs no icons, check boxes or text layouts,
  // and a page of them must paint in a few milliseconds.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  SheetGridView* view_;
};

}  // namespace lf
