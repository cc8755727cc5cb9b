#include "shell/qt/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QUrl>
#include <QSignalBlocker>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

#include "columns/column_command.h"
#include "columns/column_update.h"
#include "document/data_files.h"
#include "document/document_window_form.h"
#include "document/errors.h"
#include "document/file_commands.h"
#include "document/program_state.h"
#include "document/recent_files.h"
#include "document/startup.h"
#include "platform/sheet/qt/sheet_edit_bar.h"
#include "platform/sheet/qt/sheet_grid_view.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_dialogs.h"
#include "shell/about_form.h"
#include "shell/alphabet_form.h"
#include "shell/column_moves.h"
#include "shell/lexicon_window.h"
#include "shell/main_commands.h"
#include "shell/find_form.h"
#include "shell/help_pages.h"
#include "shell/qt/find_dialog.h"
#include "shell/qt/ipa_chart_window.h"
#include "shell/qt/view_options_dialog.h"
#include "shell/view_options_form.h"
#include "util/file_util.h"
#include "shell/qt/lexicon_subwindow.h"
#include "shell/qt/modal_shortcut_guard.h"
#include "shell/qt/shell_dialogs.h"
#include "shell/window_place.h"

// The tool strips' pictures live in this static library, whose resources the linker would otherwise drop.
static void LoadShellIcons() { Q_INIT_RESOURCE(shell_icons); }

namespace lf {

namespace {

// One menu entry. Its name becomes the action's object name and the key by which BindCommands
// finds it, so the two must be changed together.
struct CatalogueItem {
  const char* name;
  const char* caption;  // nullptr for a separator
  const char* shortcut = "";
  bool enabled = true;
};

// One menu of the bar. BuildMenus picks out the one named Window, to hang the list of open windows
// under it.
struct CatalogueMenu {
  const char* name;
  const char* caption;
  std::vector<CatalogueItem> items;
};

// The menu bar as designed, left to right; the quick-open menu comes before these.
const std::vector<CatalogueMenu>& MenuBar() {
  static const std::vector<CatalogueMenu> menus = {
      {"File", "&File",
       {{"FileNew", "&New...", "Ctrl+N"},
        {"FileOpen", "&Open...", "Ctrl+O"},
        {"FileClose", "&Close"},
        {"FileSave", "&Save", "Ctrl+S"},
        {"FileSaveAs", "Save &As..."},
        {"sep1", nullptr},
        {"mnuFWebWizard", "&Web Wizard..."},
        {"sep2", nullptr},
        {"FilePrint", "&Print...", "Ctrl+P"},
        {"FilePageSetup", "Pa&ge Setup..."},
        {"FilePrintSetup", "P&rinter Setup..."},
        {"sep3", nullptr},
        {"mnuFRecent1", "&1 Recent File", "", false},
        {"mnuFRecent2", "&2 Recent File", "", false},
        {"mnuFRecent3", "&3 Recent File", "", false},
        {"mnuFRecent4", "&4 Recent File", "", false},
        {"mnuF4", nullptr},
        {"FileExit", "E&xit"}}},
      {"mnuE", "&Edit",
       {{"EditUndo", "&Undo", "Ctrl+Z", false},
        {"EditRedo", "R&edo", "Ctrl+Y", false},
        {"sep4", nullptr},
        {"EditCut", "Cu&t", "Ctrl+X"},
        {"EditCopy", "&Copy", "Ctrl+C"},
        {"EditPaste", "&Paste", "Ctrl+V"},
        {"mnuEPasteValues", "Paste &Values", "Ctrl+E"},
        {"InsertClear", "C&lear", "Del"},
        {"sep5", nullptr},
        {"EditInsert", "&Insert", "Ctrl+I"},
        {"Delete", "&Delete", "Ctrl+K"},
        {"sep6", nullptr},
        {"EditCopyRight", "Copy &Right", "Ctrl+R"},
        {"EditCopyDown", "Copy D&own", "Ctrl+D"},
        {"sep7", nullptr},
        {"EditFind", "&Find...", "Ctrl+F"},
        {"EditGoto", "&Goto...", "F5"},
        {"DefineName", "&Name Cells..."},
        {"sep9", nullptr},
        {"Sort", "&Sort...", "Ctrl+T"}}},
      {"mnuFO", "F&ormat",
       {{"FormatFont", "&Font..."},
        {"FormatAlignment", "&Alignment...", "Ctrl+J"},
        {"FormatBorder", "&Border...", "Ctrl+B"},
        {"FormatPattern", "&Pattern..."},
        {"FormatCustomNumber", "&Number...", "Ctrl+G"},
        {"FilePrintArea", "Pr&int Area"},
        {"sepFormat2", nullptr},
        {"FormatHeading", "&Heading...", "Ctrl+H"},
        {"FormatColumnWidth", "Column &Width...", "Ctrl+W"},
        {"FormatRowHeight", "&Row Height..."},
        {"mnuFO3", nullptr},
        {"ViewShow", "&Options..."}}},
      {"mnuL", "&Lexicon",
       {{"mnuLGenerate", "&Generate..."},
        {"mnuLTransform", "&Transform..."},
        {"mnuLFormulate", "&Formulate..."},
        {"mnuLAnnotate", "&Annotate...", "Ctrl+A"},
        {"mnuL1", nullptr},
        {"mnuLProperties", "&Properties...", "Ctrl+L"},
        {"mnuLUpdateAll", "&Update All Columns"},
        {"mnuL2", nullptr},
        {"mnuLDocument", "&Document...", "Ctrl+M"},
        {"mnuLAlphabet", "A&lphabet..."},
        {"mnuLIpaChart", "IPA &Chart...", "Ctrl+Shift+I"}}},
      {"Window", "&Window",
       {{"WindowCascade", "&Cascade"},
        {"WindowTileHorizontal", "Tile &Horizontal"},
        {"WindowTileVertical", "Tile &Vertical"},
        {"WindowArrangeIcons", "&Arrange Icons"}}},
      {"mnuH", "&Help",
       {{"mnuHTopics", "&Topics"},
        {"mnuHReadMe", "&Read Me"},
        {"mnuHHelpOnHelp", "&Help On Help"},
        {"mnuH1", nullptr},
        {"mnuHAboutLexiforge", "&About Lexiforge..."}}},
  };
  return menus;
}

// The popup's items and the menu bar command each runs.
struct PopupItem {
  const char* name;
  const char* caption;  // nullptr for a separator
  // The object name of the action to trigger, or nullptr for a separator.
  const char* runs;
};
// The entries have names of their own because actions_ keeps one action per name: reusing a menu
// item's name would replace that item in the lookup.
const PopupItem kPopup[] = {
    {"mnuPHeading", "&Heading...", "FormatHeading"}, {"mnuPColProp", "&Column Properties...", "mnuLProperties"},
    {"mnuP1", nullptr, nullptr},                     {"mnuPSort", "&Sort...", "Sort"},
    {"mnuP2", nullptr, nullptr},                     {"mnuPInsert", "&Insert", "EditInsert"},
    {"mnuPDelete", "&Delete", "Delete"},             {"mnuP3", nullptr, nullptr},
    {"mnuPCut", "C&ut", "EditCut"},                  {"mnuPCopy", "C&opy", "EditCopy"},
    {"mnuPPaste", "&Paste", "EditPaste"},            {"mnuPPasteValues", "Paste &Values", "mnuEPasteValues"},
};

// A tool strip button: its design name (also the command it runs), its tip, and its picture from the icon
// theme.
struct StripButton {
  const char* name;
  const char* tip;
  // Used twice: as the theme's icon name and, between ":/icons/" and ".svg", as the path of the
  // built-in picture.
  const char* icon;
};

// Where the user left the window, or its usual size centred, always within the screen's available area; room
// is left for the frame, which the window system adds around the size set.
void PlaceWithinScreen(QMainWindow& window, ProgramState& state) {
  const QRect screen = window.screen()->availableGeometry();
  const QSize frame(16, 40);
  const WindowPlace place =
      FitWindowPlace(ReadMainWindowPlace(state),
                     {screen.x(), screen.y(), screen.width() - frame.width(), screen.height() - frame.height()}, 900, 640);
  window.resize(place.width, place.height);
  window.move(place.x, place.y);
  if (place.maximized) window.setWindowState(Qt::WindowMaximized);
}

void RememberPlace(const QMainWindow& window, ProgramState& state) {
  const QRect normal = window.isMaximized() ? window.normalGeometry() : QRect(window.pos(), window.size());
  WriteMainWindowPlace(state, {normal.x(), normal.y(), normal.width(), normal.height(), window.isMaximized()});
}

// The screen's font families by the names a cell stores: Qt tells a family that several foundries make as
// "family [foundry]", a name no file or other program knows, so the foundry goes and the family is listed
// once.
QStringList FontFamilies() {
  QStringList families;
  for (QString family : QFontDatabase::families()) {
    // For "Fixed [misc]" the bracket is found at 5 and the name is cut to "Fixed". A name is cut
    // only if it also ends in "]" and has something before the bracket.
    if (const qsizetype bracket = family.indexOf(QLatin1String(" ["));
        bracket > 0 && family.endsWith(QLatin1Char(']')))
      family.truncate(bracket);
    families << family;
  }
  // Families that differed only in their foundry are equal after the cut; the first of each stays,
  // in its place.
  families.removeDuplicates();
  return families;
}

// Help > Topics, Help On Help and F1: a page of the manual in the desktop's browser, at anchor when one is
// given.
void OpenManualPage(ProgramState& state, const std::string& page, const std::string& anchor = {}) {
  const std::string path = ManualPage(state.folders, page);
  if (!FileExists(path)) {
    state.ui.MessageBox("The manual cannot be found.  It should be at " + path + ".", state.AppTitle,
                        MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  if (!anchor.empty()) url.setFragment(QString::fromStdString(anchor));
  // No browser, or none the desktop could start: the user can still open the page by hand.
  if (!QDesktopServices::openUrl(url))
    state.ui.MessageBox("No web browser could be started for the manual.  Open " + path + " in one yourself.",
                        state.AppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
}

// A window that gives the keyboard straight back to the window it belongs to whenever it is made active,
// for a desktop (or window manager) that activates it although it asked not to be.
class KeepsNoFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate)
      if (auto* window = qobject_cast<QWidget*>(watched); window && window->parentWidget())
        window->parentWidget()->activateWindow();
    return false;
  }
};

// The manual's page for the window a widget lies in: the nearest window, from the widget outwards, that
// has a page of its own.
HelpPage HelpPageOfWidget(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    const std::string name = widget->objectName().toStdString();
    int tab = 0;
    if (const auto* tabs = widget->findChild<const QTabWidget*>(QStringLiteral("SSIndexTab1"))) tab = tabs->currentIndex();
    HelpPage help = HelpPageFor(name, tab);
    if (!help.page.empty()) return help;
  }
  return HelpPageFor("frmMain");
}

}  // namespace

// F1 anywhere in the program, modal dialogs included (whose owner's shortcuts Qt holds back): the
// manual's page for the window that has the focus.
class MainWindow::ContextHelp : public QObject {
 public:
  explicit ContextHelp(ProgramState& state, QObject* parent) : QObject(parent), state_(state) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    const HelpPage help = HelpPageOfWidget(widget);  // the focus widget, which gets the key
    OpenManualPage(state_, help.page, help.anchor);
    return true;
  }

 private:
  ProgramState& state_;
};

struct MainWindow::Dialogs : FindWindows {
  explicit Dialogs(MainWindow& window) : main(window) {}
  int CellVisibility(int row, int col) override {
    if (!HasActiveLexicon(main.state_)) return 0;
    ScreenRect rect;
    if (SSRangeToTwips(ActiveSheetHandle(main.state_), row, col, row, col, rect) != kSSOk) return 1;
    return rect.visible;
  }
  // The sheet taking the focus brings the strips in line with its current cell, the one a search found.
  void FocusSheet() override {
    main.FocusActiveLexicon();
    main.RefreshToolbar();
  }
  void FocusDialog() override {
    if (!main.find_) return;
    MoveOffTheMatch();
    main.find_->activateWindow();
  }
  // The find dialog steps off the cell it found, below it or else above it, so as not to hide it.
  void MoveOffTheMatch() {
    QMdiSubWindow* lexicon = HasActiveLexicon(main.state_) ? main.WindowOf(main.state_.activeDocument) : nullptr;
    auto* grid = lexicon ? qobject_cast<SheetGridView*>(lexicon->widget()) : nullptr;
    if (!grid || !main.find_->isVisible()) return;
    const QRect cell(grid->viewport()->mapToGlobal(grid->visualRect(grid->currentIndex()).topLeft()),
                     grid->visualRect(grid->currentIndex()).size());
    const QRect frame = main.find_->frameGeometry();
    if (!frame.intersects(cell)) return;
    const QRect screen = main.find_->screen()->availableGeometry();
    int y = cell.bottom() + 8;
    if (y + frame.height() > screen.bottom()) y = cell.top() - 8 - frame.height();
    main.find_->move(frame.x(), std::max(screen.top(), y));
  }

  MainWindow& main;
  FindDlg findForm;
  ShowOptions optionsForm;
  // Made on the first use of Format > Options and kept; the main window owns it as its parent.
  ViewOptionsDialog* options = nullptr;
};

MainWindow::MainWindow(ProgramState& state, QWidget* parent)
    : QMainWindow(parent), state_(state), dialogs_(std::make_unique<Dialogs>(*this)) {
  LoadShellIcons();
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QString::fromStdString(state.AppTitle));
  // The installed icon where the desktop has it; the lexicon windows and dialogs take it from here.
  setWindowIcon(QIcon::fromTheme(QStringLiteral("lexiforge"), QIcon(QStringLiteral(":/icons/lexiforge.svg"))));
  PlaceWithinScreen(*this, state_);

  area_ = new QMdiArea(this);
  area_->setObjectName(QStringLiteral("MDIClient"));
  setCentralWidget(area_);

  status_ = new QLabel(QStringLiteral("Thanks for trying Lexiforge!"), this);
  status_->setObjectName(QStringLiteral("lblStatusBar"));
  statusBar()->setObjectName(QStringLiteral("picStatusBar"));
  statusBar()->addWidget(status_, 1);

  BuildMenus();
  BuildPopup();
  BuildToolStrips();
  BindCommands();

  connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    auto* lexicon = qobject_cast<LexiconSubWindow*>(window ? window : area_->currentSubWindow());
    if (!lexicon || !state_.Document(lexicon->Document()).window->open) return;
    state_.activeDocument = lexicon->Document();
    NumberUntitledWindow(state_, lexicon->Document());
    lexicon->RefreshTitle();
    editBar_->Attach(qobject_cast<SheetGridView*>(lexicon->widget()));
    RefreshToolbar();
    ShowUndoCommands();
  });

  new ModalShortcutGuard(this);
  qApp->installEventFilter(new ContextHelp(state_, this));

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(500);
  connect(timer_, &QTimer::timeout, this, &MainWindow::OnTimer);
  timer_->start();
}

MainWindow::~MainWindow() {
  // The lexicon windows go with the area; nothing of this window may run on their way out.
  QObject::disconnect(area_, nullptr, this, nullptr);
  for (QMdiSubWindow* window : area_->subWindowList()) QObject::disconnect(window, nullptr, this, nullptr);
  for (DocumentSlot& slot : state_.documents)
    if (slot.window && slot.window->history) slot.window->history->changed = nullptr;
}

// Makes one action and files it by name. A null caption makes a separator, whereas an empty one
// makes an ordinary entry whose text can be set afterwards, as the quick-open menu does. A null
// menu leaves the action for the caller to place, as the tool strips do.
QAction* MainWindow::AddAction(QMenu* menu, const char* name, const char* caption, const char* shortcut, bool enabled) {
  auto* action = new QAction(this);
  action->setObjectName(QString::fromLatin1(name));
  if (caption) {
    action->setText(QString::fromUtf8(caption));
    // An empty string means no shortcut; the pointer itself must not be null.
    if (*shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    // The design's keys hold over the grid's own meanings (Ctrl+A annotates, Del clears).
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setEnabled(enabled);
  } else {
    action->setSeparator(true);
  }
  if (menu) menu->addAction(action);
  actions_.insert(action->objectName(), action);
  return action;
}

void MainWindow::BuildMenus() {
  // This title lasts only until ShowRecentMenus, at the end of this method, sets the caption kept
  // with the recent files.
  quickOpen_ = menuBar()->addMenu(QString::fromUtf8("\xC2\xA4"));
  quickOpen_->setObjectName(QStringLiteral("mnuFilename"));
  for (const CatalogueMenu& entry : MenuBar()) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(entry.caption));
    menu->setObjectName(QString::fromLatin1(entry.name));
    for (const CatalogueItem& item : entry.items) AddAction(menu, item.name, item.caption, item.shortcut, item.enabled);
    if (QString::fromLatin1(entry.name) == QLatin1String("Window")) windowMenu_ = menu;
  }
  // Needs the windowMenu_ found in the loop above. The list of windows is made anew each time the
  // menu opens, so it need not be kept up to date in between.
  connect(windowMenu_, &QMenu::aboutToShow, this, &MainWindow::ListWindows);
  // Comes last because it relabels the recent-file entries just made and fills the quick-open
  // menu.
  ShowRecentMenus();
}

void MainWindow::BuildPopup() {
  popup_ = new QMenu(QStringLiteral("Popup"), this);
  popup_->setObjectName(QStringLiteral("mnuPopup"));
  for (const PopupItem& item : kPopup) {
    QAction* action = AddAction(popup_, item.name, item.caption, "", true);
    // Triggers the menu bar's action rather than calling a command, so a popup entry does whatever
    // BindCommands has bound to that item. The target is looked up at the click, not here.
    if (item.runs) connect(action, &QAction::triggered, this, [this, runs = item.runs] { Action(runs)->trigger(); });
  }
}

void MainWindow::BuildToolStrips() {
  auto strip = [this](const char* name, const char* title) {
    QToolBar* bar = addToolBar(QString::fromLatin1(title));
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    return bar;
  };
  // A button's action carries the button's name; its tool button widget carries it too, for the tests.
  auto button = [this](QToolBar* bar, const StripButton& entry, bool checkable) {
    QAction* action = AddAction(nullptr, entry.name, entry.tip, "", true);
    // The desktop's icon theme first; our own drawing where the theme has no such picture.
    const QString icon = QString::fromLatin1(entry.icon);
    action->setIcon(QIcon::fromTheme(icon, QIcon(QStringLiteral(":/icons/") + icon + QStringLiteral(".svg"))));
    action->setCheckable(checkable);
    bar->addAction(action);
    bar->widgetForAction(action)->setObjectName(QString::fromLatin1(entry.name));
    return action;
  };

  QToolBar* top = strip("Picture1", "Standard");
  for (const StripButton& entry : {StripButton{"imgNew", "New", "document-new"}, StripButton{"imgOpen", "Open", "document-open"},
                                 StripButton{"imgSave", "Save", "document-save"}, StripButton{"imgPrint", "Print", "document-print"}})
    button(top, entry, false);
  top->addSeparator();
  for (const StripButton& entry : {StripButton{"imgCut", "Cut", "edit-cut"}, StripButton{"imgCopy", "Copy", "edit-copy"},
                                 StripButton{"imgPaste", "Paste", "edit-paste"}, StripButton{"imgClear", "Clear", "edit-clear"}})
    button(top, entry, false);
  top->addSeparator();
  for (const StripButton& entry : {StripButton{"imgSortAscending", "Sort Ascending", "view-sort-ascending"},
                                 StripButton{"imgSortDescending", "Sort Descending", "view-sort-descending"},
                                 StripButton{"imgAutoSum", "AutoSum", "lexiforge-autosum"}})
    button(top, entry, false);

  addToolBarBreak();
  QToolBar* format = strip("Panel3D3", "Format");
  fontBox_ = new QComboBox(format);
  fontBox_->setObjectName(QStringLiteral("cboFont"));
  // Editable so that it can show a family the machine lacks, as the cell names it; only a listed family is
  // ever chosen.
  fontBox_->setEditable(true);
  fontBox_->setInsertPolicy(QComboBox::NoInsert);
  const QStringList families = FontFamilies();
  fontBox_->addItems(families);
  for (const QString& family : families) fontNames_.push_back(family.toStdString());
  fontBox_->setCurrentIndex(-1);
  fontBox_->setMinimumContentsLength(16);
  format->addWidget(fontBox_);
  sizeBox_ = new QComboBox(format);
  sizeBox_->setObjectName(QStringLiteral("cboSize"));
  sizeBox_->setEditable(true);
  // A size typed and entered is applied (see eventFilter), never added to the design's list.
  sizeBox_->setInsertPolicy(QComboBox::NoInsert);
  sizeBox_->setCompleter(nullptr);  // else "7" typed would be completed to "72" and entered as that
  sizeBox_->lineEdit()->installEventFilter(this);
  for (const std::string& size : FontSizeChoices()) sizeBox_->addItem(QString::fromStdString(size));
  sizeBox_->setCurrentIndex(-1);
  format->addWidget(sizeBox_);
  format->addSeparator();
  for (const StripButton& entry : {StripButton{"imgFace0", "Bold", "format-text-bold"},
                                 StripButton{"imgFace1", "Italic", "format-text-italic"},
                                 StripButton{"imgFace2", "Underline", "format-text-underline"}})
    button(format, entry, true);
  format->addSeparator();
  for (const StripButton& entry : {StripButton{"imgAlign0", "Align Left", "format-justify-left"},
                                 StripButton{"imgAlign1", "Centre", "format-justify-center"},
                                 StripButton{"imgAlign2", "Align Right", "format-justify-right"},
                                 StripButton{"imgAlign3", "Centre Across Selection", "lexiforge-centre-across"}})
    button(format, entry, true);

  addToolBarBreak();
  QToolBar* editBar = strip("Panel3D4", "Edit Bar");
  rcLabel_ = new QLabel(QStringLiteral("Row:Col"), editBar);
  rcLabel_->setObjectName(QStringLiteral("RCLabel"));
  rcLabel_->setMinimumWidth(90);
  editBar->addWidget(rcLabel_);
  editBar_ = new SheetEditBar(editBar);
  editBar_->setObjectName(QStringLiteral("SSEdit1"));
  editBar->addWidget(editBar_);
  // The chart for the bar (and whatever else had the focus); a click on it leaves the focus in the bar.
  auto* chart = new QToolButton(editBar);
  chart->setObjectName(QStringLiteral("cmdIpaChart"));
  chart->setText(QStringLiteral("IPA"));
  chart->setToolTip(QStringLiteral("IPA Chart (Ctrl+Shift+I)"));
  chart->setAccessibleName(QStringLiteral("IPA Chart"));
  chart->setFocusPolicy(Qt::NoFocus);
  connect(chart, &QToolButton::clicked, this, [this] { ShowIpaChart(); });
  editBar->addWidget(chart);
}

void MainWindow::ShowIpaChart() {
  // A modal dialog blocks every window but its own: the chart then belongs to the dialog, and goes with it.
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
  // The box with the focus in that window, or the one that will have it again when the window is active.
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != owner) focus = owner->focusWidget();
  if (chart_ && chart_->parentWidget() != owner) delete chart_;
  if (!chart_) chart_ = new IpaChartWindow(ipaChart_, state_, owner);
  chart_->SetTarget(focus);
  chart_->show();
  chart_->raise();
  chart_->activateWindow();
}

template <typename Command>
void MainWindow::On(const char* name, Command command) {
  connect(Action(QString::fromLatin1(name)), &QAction::triggered, this, [this, command] {
    if constexpr (std::is_invocable_v<Command, ProgramState&>)
      command(state_);
    else
      command();
  });
}

template <typename Operation>
void MainWindow::Guarded(const char* name, Operation operation) {
  On(name, [this, operation] {
    if (!HasActiveLexicon(state_)) return;
    Sheet& sheet = ActiveSheetHandle(state_);
    if constexpr (std::is_invocable_v<Operation, Sheet&, Ui&>)
      ReportSheetError(state_, operation(sheet, state_.ui));
    else
      ReportSheetError(state_, operation(sheet));
  });
}

void MainWindow::BindCommands() {
  On("FileNew", [this] { NewLanguagePrompt(state_, true, false); });
  On("imgNew", [this] { NewLanguagePrompt(state_, false, false); });
  On("FileOpen", &OpenCommand);
  On("imgOpen", &OpenCommand);
  On("FileClose", [this] {
    if (HasActiveLexicon(state_)) WindowOf(state_.activeDocument)->close();
  });
  On("FileSave", &SaveCommand);
  On("imgSave", [this] {
    if (HasActiveLexicon(state_)) SaveCommand(state_);
  });
  On("FileSaveAs", [this] {
    if (HasActiveLexicon(state_)) SaveAsCommand(state_);
  });
  for (int item = 1; item <= 4; ++item)
    On(("mnuFRecent" + std::to_string(item)).c_str(), [this, item] { OpenRecent(false, item); });
  On("FileExit", [this] { close(); });

  // Undo and Redo show the lexicon as it was, its marker and toolbar included.
  for (const auto& [name, command] : {std::pair{"EditUndo", &UndoCommand}, std::pair{"EditRedo", &RedoCommand}})
    On(name, [this, command = command] {
      command(state_);
      RefreshWindowTitles();
      if (HasActiveLexicon(state_)) RefreshToolbar();
    });
  Action(QStringLiteral("EditRedo"))->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
  connect(menuBar()->findChild<QMenu*>(QStringLiteral("mnuE")), &QMenu::aboutToShow, this, &MainWindow::ShowUndoCommands);
  // Whole columns cut and pasted in the same lexicon move with their headings and records.
  auto cut = std::make_shared<ColumnCut>();
  for (const char* name : {"EditCut", "imgCut"}) On(name, [this, cut] { EditCutCommand(state_, *cut); });
  for (const char* name : {"EditCopy", "imgCopy"}) Guarded(name, &SSEditCopy);
  for (const char* name : {"EditPaste", "imgPaste"}) On(name, [this, cut] { EditPasteCommand(state_, *cut); });
  On("mnuEPasteValues", &PasteValuesCommand);
  for (const char* name : {"InsertClear", "imgClear"})
    On(name, [this] { SelectionCommand(state_, "Clear", [](Sheet& sheet) { return SSEditClear(sheet, 1); }); });
  On("EditInsert", &EditInsertCommand);
  On("Delete", &EditDeleteCommand);
  On("EditCopyRight", [this] { SelectionCommand(state_, "Copy Right", &SSEditCopyRight); });
  On("EditCopyDown", [this] { SelectionCommand(state_, "Copy Down", &SSEditCopyDown); });
  On("FilePrintArea", [this] {
    NamesCommand(state_, "Print Area", [](Sheet& sheet, Ui&) { return SSSetPrintAreaFromSelection(sheet); });
  });
  for (const char* name : {"FilePrint", "imgPrint"}) On(name, &PrintCommand);
  On("FilePageSetup", &PageSetupCommand);
  Guarded("FilePrintSetup", &SSFilePrintSetupDlg);
  Guarded("EditGoto", &SSGotoDlg);
  On("DefineName", [this] { NamesCommand(state_, "Name Cells", &SSDefinedNameDlg); });
  // The selection never reaches below the sheet's last row, so the sort dialog takes it as it is.
  On("Sort", &SortCommand);
  // The tool strips show the font and alignment just chosen, not only once the selection moves.
  for (const auto& [name, step, dialog] :
       {std::tuple{"FormatFont", "Font", &SSFormatFontDlg}, std::tuple{"FormatAlignment", "Alignment", &SSFormatAlignmentDlg},
        std::tuple{"FormatBorder", "Border", &SSFormatBorderDlg}, std::tuple{"FormatPattern", "Pattern", &SSFormatPatternDlg},
        std::tuple{"FormatCustomNumber", "Number Format", &SSFormatNumberDlg},
        std::tuple{"FormatColumnWidth", "Column Width", &SSColWidthDlg},
        std::tuple{"FormatRowHeight", "Row Height", &SSRowHeightDlg}})
    On(name, [this, step = step, dialog = dialog] {
      FormatCommand(state_, step, dialog);
      if (HasActiveLexicon(state_)) RefreshToolbar();
    });
  On("mnuHTopics", [this] { OpenManualPage(state_, kManualContentsPage); });
  On("mnuHHelpOnHelp", [this] { OpenManualPage(state_, kManualHelpOnHelpPage); });

  On("mnuFWebWizard", [this] { RunWebWizardCommand(); });
  On("mnuLIpaChart", [this] { ShowIpaChart(); });
  On("mnuLDocument", &DocumentCommand);
  On("mnuLAlphabet", &AlphabetCommand);
  On("EditFind", [this] {
    if (!HasActiveLexicon(state_)) return;
    if (!find_) find_ = new FindDialog(dialogs_->findForm, state_, *dialogs_, this);
    find_->Open();
  });
  On("ViewShow", [this] {
    if (!HasActiveLexicon(state_)) return;
    if (!dialogs_->options) dialogs_->options = new ViewOptionsDialog(dialogs_->optionsForm, state_, this);
    dialogs_->options->Open();
  });
  for (const auto& [name, command] : {std::pair{"mnuLGenerate", kColumnGenerate}, std::pair{"mnuLTransform", kColumnTransform},
                                      std::pair{"mnuLFormulate", kColumnFormulate}, std::pair{"mnuLAnnotate", kColumnAnnotate},
                                      std::pair{"mnuLProperties", kColumnProperties}})
    On(name, [this, command = command] {
      if (HasActiveLexicon(state_)) RunColumnCommand(state_, command);
    });
  On("FormatHeading", &FormatHeadingCommand);
  On("mnuHReadMe", &ReadMeCommand);
  On("mnuHAboutLexiforge", [this] {
    AboutBoxForm about;
    about.Form_Load(state_);
    state_.ui.ShowModal(about);
  });
  On("mnuLUpdateAll", &UpdateAllColumnsCommand);
  On("imgAutoSum", &AutoSumCommand);
  On("imgSortAscending", [this] { QuickSortCommand(state_, false); });
  On("imgSortDescending", [this] { QuickSortCommand(state_, true); });

  // After a face or size is written the strips show the cell as it now is, so that a style button clicked
  // next does not put the old face or size back into the boxes.
  connect(fontBox_, &QComboBox::textActivated, this, [this](const QString& name) {
    ApplyFontName(state_, name.toStdString());
    RefreshToolbar();
    FocusActiveLexicon();
  });
  connect(sizeBox_, &QComboBox::textActivated, this, [this](const QString& size) {
    ApplyFontSize(state_, size.toStdString());
    RefreshToolbar();
    FocusActiveLexicon();
  });
  // Text typed into a box and left without a choice goes; the box shows the cell's font again.
  for (QComboBox* box : {fontBox_, sizeBox_})
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this] { RefreshToolbar(); });
  for (int face = 0; face < 3; ++face)
    On(("imgFace" + std::to_string(face)).c_str(), [this, face] {
      ClickFaceButton(state_, face, toolbar_);
      ShowToolbar();
      FocusActiveLexicon();
    });
  for (int align = 0; align < 4; ++align)
    On(("imgAlign" + std::to_string(align)).c_str(), [this, align] {
      ClickAlignButton(state_, align, toolbar_);
      ShowToolbar();
      FocusActiveLexicon();
    });

  On("WindowCascade", [this] { area_->cascadeSubWindows(); });
  On("WindowTileHorizontal", [this] { TileWindows(true); });
  On("WindowTileVertical", [this] { TileWindows(false); });
  On("WindowArrangeIcons", [this] { ArrangeIcons(); });
}

void MainWindow::ShowLexiconWindow(int document) {
  if (QMdiSubWindow* existing = WindowOf(document)) {
    area_->setActiveSubWindow(existing);
    return;
  }
  LexiconEvents::MainWindowSide side;
  side.refreshToolbar = [this] { RefreshToolbar(); };
  side.popup = [this] { popup_->popup(QCursor::pos()); };
  side.columnProperties = [this] { Action(QStringLiteral("mnuLProperties"))->trigger(); };
  auto* window = new LexiconSubWindow(state_, document, std::move(side));
  if (LexiconHistory* history = state_.Document(document).window->history.get())
    history->changed = [this] { ShowUndoCommands(); };
  connect(window, &QObject::destroyed, this, [this] {
    ShowUndoCommands();
    // The next window the area shows becomes the active lexicon.
    if (auto* next = qobject_cast<LexiconSubWindow*>(area_->currentSubWindow())) {
      state_.activeDocument = next->Document();
    } else if (!area_->subWindowList().isEmpty()) {
      area_->setActiveSubWindow(area_->subWindowList().constLast());
    }
  });
  // A sub-window's title bar draws only an icon set on it, else Qt's own.
  window->setWindowIcon(windowIcon());
  QMdiSubWindow* previous = area_->activeSubWindow();
  area_->addSubWindow(window);
  // Cascaded from the window in front, a title bar's height down and right, and inside what the main
  // window shows of its area: where the next step would reach beyond it, the cascade starts again at the
  // top left.
  const QRect visible = area_->viewport()->rect();
  const QSize size = QSize(520, 340).boundedTo(visible.size());
  const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + 4;
  QPoint at(0, 0);
  if (previous && !previous->isMinimized() && !previous->isMaximized() && !previous->isHidden())
    at = previous->pos() + QPoint(step, step);
  if (!visible.contains(QRect(at, size))) at = QPoint(0, 0);
  window->setGeometry(QRect(at, size));
  window->show();
  state_.activeDocument = document;
  NumberUntitledWindow(state_, document);
  window->RefreshTitle();
  area_->setActiveSubWindow(window);
}

void MainWindow::ShowSplash(std::function<void()> whenGone) {
  AboutBoxForm form;
  form.Form_Load(state_);
  form.splash = true;
  QDialog* splash = MakeAboutDialog(form, this);
  splash->setAttribute(Qt::WA_DeleteOnClose);
  // The keys the user types meanwhile go to the main window, never to a window about to vanish.
  splash->setAttribute(Qt::WA_ShowWithoutActivating);
  splash->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  splash->setFocusPolicy(Qt::NoFocus);
  splash->installEventFilter(new KeepsNoFocus(splash));
  splash->setModal(false);
  // However it is closed (after the five seconds, or by the user), what comes next follows; a splash that
  // goes with the main window at the program's end is not closed and starts nothing.
  if (whenGone) connect(splash, &QDialog::finished, this, std::move(whenGone), Qt::SingleShotConnection);
  splash->show();
  QTimer::singleShot(5000, splash, &QWidget::close);
}

// Looks for the document number alone, because WindowOf passes over documents that are no longer
// open. The window of such a document is found here, and its closeEvent accepts without a
// question. The list is a copy, so closing windows does not disturb the loop.
void MainWindow::DiscardLexiconWindow(int document) {
  for (QMdiSubWindow* window : area_->subWindowList()) {
    auto* lexicon = qobject_cast<LexiconSubWindow*>(window);
    if (lexicon && lexicon->Document() == document) lexicon->close();
  }
}

// Finds the window of an open document, or nullptr. The test for open leaves out a window that has
// been closed but not yet deleted.
QMdiSubWindow* MainWindow::WindowOf(int document) const {
  for (QMdiSubWindow* window : area_->subWindowList()) {
    auto* lexicon = qobject_cast<LexiconSubWindow*>(window);
    if (lexicon && lexicon->Document() == document && state_.Document(document).window->open) return lexicon;
  }
  return nullptr;
}

bool MainWindow::CloseAll() {
  return CloseAllDocuments(state_, [this](int document) {
    if (QMdiSubWindow* window = WindowOf(document)) {
      area_->setActiveSubWindow(window);  // the prompt's window in front
      window->close();
    }
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (find_) find_->hide();
  if (CloseAll()) {
    RememberPlace(*this, state_);
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::ShowRecentMenus() {
  const RecentFileMenus& menus = state_.recentFiles.menus;
  // Items count from 1 and the stored entries from 0, so mnuFRecent1 shows entry 0. These four
  // actions are permanent and are only relabelled, unlike the quick-open entries below.
  for (int item = 1; item <= 4; ++item) {
    QAction* action = Action(QStringLiteral("mnuFRecent%1").arg(item));
    action->setText(QString::fromStdString(menus.mnuFRecent[static_cast<std::size_t>(item - 1)].caption));
    action->setEnabled(menus.mnuFRecent[static_cast<std::size_t>(item - 1)].enabled);
  }
  quickOpen_->setTitle(QString::fromStdString(menus.mnuFilenameCaption));
  for (QAction* old : quickOpen_->actions()) {
    // Taken out of the lookup first, so that no name leads to a deleted action. The deletion
    // itself waits for the event loop, since an entry's own click may still be in progress when
    // the list changes.
    actions_.remove(old->objectName());
    quickOpen_->removeAction(old);
    old->deleteLater();
  }
  for (std::size_t i = 0; i < menus.mnuFilenameFile.size(); ++i) {
    const int item = static_cast<int>(i) + 1;
    const std::string name = "mnuFilenameFile" + std::to_string(item);
    // The caption is empty rather than null, because null would make a separator; the real text
    // follows.
    QAction* action = AddAction(quickOpen_, name.c_str(), "", "", menus.mnuFilenameFile[i].enabled);
    action->setText(QString::fromStdString(menus.mnuFilenameFile[i].caption));
    connect(action, &QAction::triggered, this, [this, item] { OpenRecent(true, item); });
  }
}

void MainWindow::OpenRecent(bool quickOpen, int item) {
  // The path is looked up at the click, from the item's number, so it reflects the list as it is
  // then. An empty path means there is nothing to open.
  const std::string path = RecentEntryOfItem(state_, quickOpen ? RecentMenu::QuickOpen : RecentMenu::FileMenu, item);
  if (!path.empty()) OpenFile(state_, path);
}

void MainWindow::RefreshWindowTitles() {
  for (QMdiSubWindow* window : area_->subWindowList())
    if (auto* lexicon = qobject_cast<LexiconSubWindow*>(window)) lexicon->RefreshTitle();
}

void MainWindow::OnTimer() {
  ToolbarTick(state_, toolbar_);
  // The tick changes only the buttons; setting the boxes would undo a size the user is typing.
  ShowStyleButtons();
}

void MainWindow::RefreshToolbar() {
  // The lf:: is needed: without it the name would mean this method, not the function that fills
  // toolbar_.
  lf::RefreshToolbar(state_, fontNames_, toolbar_);
  ShowToolbar();
}

void MainWindow::ShowToolbar() {
  rcLabel_->setText(QString::fromStdString(toolbar_.reference));
  // Shown as the sheet is; a choice made here would write the font again.
  const QSignalBlocker fontBlock(fontBox_), sizeBlock(sizeBox_);
  // An index of -1 clears the box's text, so the name of a missing family has to be written after
  // this line.
  fontBox_->setCurrentIndex(toolbar_.fontIndex);
  // Where the logic selects no entry because the family is not installed, the box still names it.
  if (toolbar_.fontIndex < 0) fontBox_->setEditText(QString::fromStdString(toolbar_.cellFontName));
  // The logic's own size text comes first; when it is empty, the size as the cell stores it is
  // shown. The text is written straight into the box, so it need not be one of the listed sizes.
  const std::string& size = toolbar_.sizeText.empty() ? toolbar_.cellSizeText : toolbar_.sizeText;
  sizeBox_->setEditText(QString::fromStdString(size));
  ShowStyleButtons();
}

void MainWindow::ShowStyleButtons() {
  // Setting the checked state does not emit triggered, so this does not run the style commands.
  for (int face = 0; face < 3; ++face)
    Action(QStringLiteral("imgFace%1").arg(face))->setChecked(toolbar_.faceDown[static_cast<std::size_t>(face)]);
  for (int align = 0; align < 4; ++align)
    Action(QStringLiteral("imgAlign%1").arg(align))->setChecked(toolbar_.alignDown[static_cast<std::size_t>(align)]);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != sizeBox_->lineEdit() || event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // Enter applies the typed size to the active lexicon; with none open it only leaves the box (the top
  // strip takes no focus of its own).
  if (HasActiveLexicon(state_)) {
    ApplyFontSize(state_, sizeBox_->currentText().toStdString());
    RefreshToolbar();
    FocusActiveLexicon();
  } else {
    sizeBox_->clearFocus();
  }
  return true;
}

void MainWindow::FocusActiveLexicon() {
  // The focus goes to the grid inside the window, so that the next keys reach the sheet. With no
  // open window for the active document nothing happens.
  if (QMdiSubWindow* window = WindowOf(state_.activeDocument)) window->widget()->setFocus();
}

void MainWindow::ListWindows() {
  const QList<QAction*> items = windowMenu_->actions();
  // The first four entries are the fixed commands of the Window menu in MenuBar; everything from
  // index 4 on was added by the previous call. A change in the number of fixed entries must be
  // matched here.
  for (qsizetype i = 4; i < items.size(); ++i) {
    windowMenu_->removeAction(items[i]);
    items[i]->deleteLater();
  }
  const QList<QMdiSubWindow*> windows = area_->subWindowList();
  if (windows.isEmpty()) return;
  windowMenu_->addSeparator();
  int number = 0;
  for (QMdiSubWindow* window : windows) {
    auto* lexicon = qobject_cast<LexiconSubWindow*>(window);
    // A window closed a moment ago stays in the area's list until it is deleted.
    if (!lexicon || !state_.Document(lexicon->Document()).window->open) continue;
    // Only listed windows are counted, so the numbers have no gaps. The ampersand before the
    // number makes its first digit the access key.
    ++number;
    const QString caption = QString::fromStdString(state_.Document(lexicon->Document()).window->caption);
    QAction* action = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(caption));
    action->setCheckable(true);
    // The check mark shows which window is current as the menu opens.
    action->setChecked(window == area_->currentSubWindow());
    connect(action, &QAction::triggered, this, [this, window] { area_->setActiveSubWindow(window); });
  }
}

// Horizontal tiling stacks full-width bands, vertical tiling sets full-height columns side by
// side. Three windows in an area 900 wide and 600 high become bands 200 high at 0, 200 and 400, or
// columns 300 wide at 0, 300 and 600.
void MainWindow::TileWindows(bool horizontal) {
  QList<QMdiSubWindow*> windows;
  // A window closed a moment ago is hidden until it is deleted; tiling must not show it again.
  for (QMdiSubWindow* window : area_->subWindowList())
    if (!window->isMinimized() && !window->isHidden()) windows.append(window);
  // Also keeps the divisions below from dividing by zero.
  if (windows.isEmpty()) return;
  const QRect area = area_->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    // Takes a maximised window back to its normal state before it is given its place.
    windows[i]->showNormal();
    if (horizontal) {
      // Whole pixels only: a height of 500 shared by three windows gives 166 each and leaves 2
      // free at the bottom.
      const int h = area.height() / n;
      windows[i]->setGeometry(0, i * h, area.width(), h);
    } else {
      const int w = area.width() / n;
      windows[i]->setGeometry(i * w, 0, w, area.height());
    }
  }
}

void MainWindow::ArrangeIcons() {
  // Minimised windows in a row along the bottom of the area, left to right.
  int x = 0;
  const int bottom = area_->viewport()->height();
  for (QMdiSubWindow* window : area_->subWindowList()) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    // Positions are relative to the area's viewport, so subtracting the height sets the window on
    // its lower edge. Three windows 160 wide go to x 0, 160 and 320.
    window->move(x, bottom - size.height());
    x += size.width();
  }
}

void MainWindow::ShowUndoCommands() {
  LexiconHistory* history = ActiveHistory(state_);
  const std::string undo = history ? history->UndoName() : std::string();
  const std::string redo = history ? history->RedoName() : std::string();
  QAction* undoAction = Action(QStringLiteral("EditUndo"));
  QAction* redoAction = Action(QStringLiteral("EditRedo"));
  undoAction->setText(QString::fromStdString(undo.empty() ? "&Undo" : "&Undo " + undo));
  undoAction->setEnabled(!undo.empty());
  redoAction->setText(QString::fromStdString(redo.empty() ? "R&edo" : "R&edo " + redo));
  redoAction->setEnabled(!redo.empty());
}

}  // namespace lf
