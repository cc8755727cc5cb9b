#pragma once
// frmMain: the frame of the desktop program. It holds the menu bar, the tool strips, the edit bar, the
// status bar and the lexicon windows, and routes every command to the logic that carries it out. Every
// control carries its design name as its object name.

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/ipa_chart.h"
#include "shell/qt/ipa_chart_window.h"
#include "shell/toolbar.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;


namespace lf {

class FindDialog;
class SheetEditBar;
class ProgramState;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(ProgramState& state, QWidget* parent = nullptr);
  ~MainWindow() override;

  // A command by its design name (menu items, tool strip buttons, popup items); null for an unknown name.
  QAction* Action(const QString& name) const { return actions_.value(name); }
  QMenu* Popup() const { return popup_; }
  // The find dialog once Edit > Find made it, else null.
  FindDialog* Find() const { return find_; }
  QMdiArea* Area() const { return area_; }

  // Shows the window of a lexicon that was created or read.
  void ShowLexiconWindow(int document);
  // The about box as the splash: no OK button, gone after about five seconds, the window usable meanwhile;
  // it never takes the keyboard. whenGone runs when it has gone.
  void ShowSplash(std::function<void()> whenGone = {});
  // The New Language Wizard, modally; true when it wrote the template to open.
  bool RunNewLanguageWizard();
  // The wizard's lexicon has just opened: the offer to fill it.
  void OfferToFillLexicon();
  // File > Web Wizard for the active lexicon.
  void RunWebWizardCommand();
  // Lexicon > IPA Chart: the chart beside the window in front (a modal dialog when one is open), typing into
  // the box that has the focus now.
  void ShowIpaChart();
  // The chart once it was shown, else null.
  IpaChartWindow* ChartWindow() const { return chart_; }
  // Takes the document's window away without asking: its close was allowed already.
  void DiscardLexiconWindow(int document);
  // The lexicon window showing that document, or null.
  QMdiSubWindow* WindowOf(int document) const;
  // Every lexicon window closed, each with its save prompt; false when the user kept one open.
  bool CloseAll();
  // The recent-file items and the quick-open menu shown as the recent-file list says.
  void ShowRecentMenus();
  // The edit bar label, font boxes and format buttons in line with the active lexicon.
  void RefreshToolbar();
  // Window titles and changed markers in line with the lexicons' captions and states.
  void RefreshWindowTitles();
  // Edit > Undo and Redo named after the active lexicon's steps, enabled when there is one.
  void ShowUndoCommands();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolStrips();
  void BuildPopup();
  void BindCommands();
  QAction* AddAction(QMenu* menu, const char* name, const char* caption, const char* shortcut, bool enabled);
  // Binds the action of that name to a command: a function of the program state, or any closure.
  template <typename Command>
  void On(const char* name, Command command);
  // Binds it to one spreadsheet operation on the active lexicon (taking the sheet, and the Ui when it asks
  // the user), whose failure is reported.
  template <typename Operation>
  void Guarded(const char* name, Operation operation);
  void OnTimer();
  void FocusActiveLexicon();
  void ShowToolbar();
  void ShowStyleButtons();  // the style and alignment buttons, raised or pressed
  void ListWindows();
  void TileWindows(bool horizontal);
  void ArrangeIcons();
  void OpenRecent(bool quickOpen, int item);

  ProgramState& state_;
  QMap<QString, QAction*> actions_;
  QMdiArea* area_ = nullptr;
  QMenu* popup_ = nullptr;
  QMenu* quickOpen_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QLabel* rcLabel_ = nullptr;
  SheetEditBar* editBar_ = nullptr;  // SSEdit1, attached to the active lexicon's grid
  QLabel* status_ = nullptr;
  QComboBox* fontBox_ = nullptr;
  QComboBox* sizeBox_ = nullptr;
  QTimer* timer_ = nullptr;
  // The find and view options dialogs with their forms: made on first use, kept for the run.
  struct Dialogs;
  std::unique_ptr<Dialogs> dialogs_;
  class ContextHelp;
  FindDialog* find_ = nullptr;
  ToolbarState toolbar_;
  std::vector<std::string> fontNames_;
  IpaChartForm ipaChart_;  // the recent row lives as long as the program, the window as long as its owner
  QPointer<IpaChartWindow> chart_;
};

}  // namespace lf
