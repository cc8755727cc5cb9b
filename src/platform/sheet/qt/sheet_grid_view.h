#pragma once
// The grid a lexicon window shows its sheet in. The view's current cell, selection, top-left cell, column
// widths, row heights and view options are the sheet's, kept in step both ways; the user's clicks, double
// clicks and finished edits reach the sheet's observer through the sheet.
//
// Cells draw their texts as a worksheet does: a long text runs over the empty cells beside it, without the
// gridlines between them (text_spill.h); turned and stacked texts stand in their cells (cell_text.h).
//
// Keys: typing replaces the current cell's content, F2 edits it, Enter commits and moves down, Tab moves
// right, Esc cancels. Del and the window's shortcuts are left to the window while no cell is edited.

#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <vector>

#include "platform/sheet/qt/cell_text.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/text_spill.h"

namespace lf {

class SheetTableModel;
class SheetCellDelegate;

// A window that types into the cell being edited (a chart of symbols to click) carries this property as
// true: the focus moving into it leaves the cell editor open, where it would otherwise commit and close.
inline constexpr const char* kTypesIntoCellEditorProperty = "typesIntoCellEditor";

class SheetGridView : public QTableView, private SheetListener, private SheetScreen {
  Q_OBJECT

 public:
  explicit SheetGridView(Sheet& sheet, QWidget* parent = nullptr);
  ~SheetGridView() override;

  Sheet& sheet() const { return sheet_; }
  SheetTableModel* sheetModel() const { return model_; }

  // Pixels at the screen's logical resolution for the sheet's units, and back.
  int ColumnPixels(int width) const;  // 1/256 of a digit's width
  int ColumnWidthFromPixels(int pixels) const;
  int RowPixels(int height) const;  // twips
  int RowHeightFromPixels(int pixels) const;

  ScreenRect RangeToTwips(const CellRange& range) const override;

  // Whether the grid draws its gridlines (the sheet's view option). The grid draws them itself, a line per
  // row and column shown rather than two per cell.
  bool GridlinesShown() const { return gridlines_; }

  // Device pixels per point at the screen's logical resolution: the scale the cells are painted at.
  double PixelsPerPoint() const { return logicalDpiY() / 72.0; }

  // What the cell delegate draws and edits with.
  bool SelectionShown() const;
  const QColor& SelectionTint() const { return selectionTint_; }
  // The texts that run over their neighbours in the rows and columns of the paint under way.
  const TextSpill* SpillAt(int row, int col) const;  // sheet rows and columns, from 1
  const RunningText* RunAt(int row, int col) const;
  // Whether the editor opening now replaces the cell's content (typing) rather than editing it (F2).
  bool ReplacesOnOpen() const { return replaceOnOpen_; }
  void EditorOpened(QLineEdit* editor);
  void EditorClosed(QLineEdit* editor, bool committed, int moveRows, int moveCols);

  // The cell editor while a cell is being edited, else nullptr.
  QLineEdit* CellEditor() const { return editor_; }
  // Commits the open cell editor's text (as Enter does, without moving); false when none was open.
  bool CommitCellEditor();

 signals:
  // The sheet refused an entry (the status and what is wrong, for the window to report); the cell keeps
  // what it held.
  void EntryRefused(int status, const QString& problem);
  // A cell editor opened or closed: an edit bar shows the same text.
  void CellEditorChanged(QLineEdit* editor);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 protected slots:
  // An entry the sheet refuses is not thrown away: its editor stays open on its cell with the typed text.
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  // SheetListener
  void ColumnWidthsChanged(int firstCol, int lastCol) override;
  void RowHeightsChanged(int firstRow, int lastRow) override;
  void FormatsChanged(const CellRange& range) override;  // a larger font makes its rows higher
  void ViewChanged() override;
  void TopLeftChanged() override;
  void SelectionMoved() override;
  void SheetReset() override;

  void ApplyColumnWidths(int firstCol, int lastCol);
  void ApplyRowHeights(int firstRow, int lastRow);
  void ApplyView();
  void ApplyTopLeft();
  void ApplySelection();
  void SelectionToSheet();
  void MoveCurrent(int rows, int cols);
  void KeepRefusedEditor();
  // The texts that run over their neighbours in the rows and columns of a paint, found before it.
  void FindSpills(const QRect& area);
  void PaintGridlines(QPainter& painter, const QRect& area) const;

  Sheet& sheet_;
  SheetTableModel* model_;
  SheetCellDelegate* delegate_;
  QPointer<QLineEdit> editor_;
  QPersistentModelIndex editIndex_;  // the cell the editor edits
  int refusals_ = 0;                 // entries the sheet refused, counted
  QWidget* refusedEditor_ = nullptr; // the editor whose text was just refused
  QString refusedText_;              // what the open editor held when it was last refused
  bool keepingEditor_ = false;       // while the refused editor is put back on its cell
  bool replaceOnOpen_ = false;
  int syncing_ = 0;  // >0 while the view takes the sheet's state, so that it is not written back
  int digitWidth_ = 7;
  QColor selectionTint_;
  bool gridlines_ = true;
  int spillFirstRow_ = 1;
  std::vector<std::vector<TextSpill>> spills_;  // per row of the paint, from spillFirstRow_
  struct Run {
    int row, col;
    RunningText text;
  };
  std::vector<Run> runs_;  // the texts that run over their neighbours in this paint, laid out for drawing
};

}  // namespace lf
