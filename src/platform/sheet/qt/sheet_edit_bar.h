#pragma once
// The main window's formula bar (SSEdit1). The active lexicon's grid attaches to it: it shows the current
// cell's formula or text, stores what is typed on Enter through the same path as an edit in the cell (so
// the observer may change it), and goes back to the cell's content on Esc.

#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

namespace lf {

class SheetGridView;

class SheetEditBar : public QLineEdit {
  Q_OBJECT

 public:
  explicit SheetEditBar(QWidget* parent = nullptr);
  ~SheetEditBar() override;

  // Shows view's current cell from now on; nullptr detaches (the bar empties and is disabled).
  void Attach(SheetGridView* view);
  SheetGridView* attached() const { return view_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowCurrentCell();
  void Detach();

  QPointer<SheetGridView> view_;
  QList<QMetaObject::Connection> connections_;
};

}  // namespace lf
