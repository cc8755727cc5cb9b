#pragma once
// frmIpaChart on screen: a tool window beside the main window or the dialog it was opened from, with the
// recent row above a tab per section of the chart. A button shows its symbol, tells its name as its tip and
// to a screen reader, and types its symbol into the text box or cell editor that had the focus last outside
// the chart (the grid's current cell, opened for editing, when the grid had it).

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QTabWidget;
class QToolButton;

namespace lf {

class IpaChartForm;
class ProgramState;
struct IpaSymbol;

class IpaChartWindow : public QWidget {
  Q_OBJECT

 public:
  IpaChartWindow(IpaChartForm& form, ProgramState& state, QWidget* parent);

  // The box or grid the next click types into, as focus would have made it; widgets that take no text
  // leave the target as it was.
  void SetTarget(QWidget* widget);
  QWidget* Target() const { return target_; }
  // What a click on the symbol's button does.
  void Insert(const IpaSymbol& symbol);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QToolButton* SymbolButton(const IpaSymbol& symbol);
  QWidget* SectionPage(int section);
  void ShowRecent();

  IpaChartForm& form_;
  ProgramState& state_;
  QPointer<QWidget> target_;
  std::vector<QToolButton*> recent_;
  QLabel* noRecent_ = nullptr;
};

}  // namespace lf
