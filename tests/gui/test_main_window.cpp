/*
 * Drives a MainWindow over a test state as a user would: menu actions, clicks and keys go in, and
 * the sheets, column records, window titles and labels are read back. Messages, file choices and
 * forms are scripted on t.ui before the action that raises them, because the answer is given while
 * that action runs. A closed lexicon window lingers until its deferred deletion is delivered, so
 * tests that count windows deliver it by hand. Lexicon numbers, rows and columns count from 1,
 * while the vector of column records is indexed from 0.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <fontconfig/fontconfig.h>

#include <array>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "columns/column_properties_form.h"
#include "columns/qt/column_properties_dialog.h"
#include "document/document_window_form.h"
#include "shell/view_text_form.h"
#include "document/program_state.h"
#include "platform/sheet/qt/sheet_grid_view.h"
#include "platform/sheet/sheet_forms.h"
#include "platform/sheet/ss_api.h"
#include "shell/qt/main_window.h"
#include "shell/about_form.h"
#include "shell/alphabet_form.h"
#include "platform/sheet/qt/form_dialog.h"
#include "shell/qt/alphabet_dialog.h"
#include "shell/qt/desktop_windows.h"
#include "shell/qt/find_dialog.h"
#include "shell/notes_window.h"
#include "shell/qt/lexicon_subwindow.h"
#include "support/test_state.h"
#include "gui/gui_test_support.h"
#include "gui/main_window_fixture.h"
#include "util/settings.h"

namespace lf {
namespace {

// One expected menu entry. For a separator the name and the empty caption are compared and the
// other two fields are ignored.
struct Item {
  const char* name;
  const char* caption;  // empty for a separator
  // Written as Qt's portable key text, such as "Ctrl+N"; empty when the entry has no key.
  const char* shortcut;
  bool enabled;
};
// One expected menu with its entries from top to bottom; the order is part of what is checked.
struct Menu {
  const char* name;
  const char* caption;
  std::vector<Item> items;
};

// The menu bar as the design lists it.
const std::vector<Menu> kCatalogue = {
    {"mnuFilename", "\xC2\xA4", {{"mnuFilenameFile1", "Filename", "", true}}},
    {"File", "&File",
     {{"FileNew", "&New...", "Ctrl+N", true}, {"FileOpen", "&Open...", "Ctrl+O", true},
      {"FileClose", "&Close", "", true}, {"FileSave", "&Save", "Ctrl+S", true},
      {"FileSaveAs", "Save &As...", "", true}, {"sep1", "", "", true},
      {"mnuFWebWizard", "&Web Wizard...", "", true}, {"sep2", "", "", true},
      {"FilePrint", "&Print...", "Ctrl+P", true}, {"FilePageSetup", "Pa&ge Setup...", "", true},
      {"FilePrintSetup", "P&rinter Setup...", "", true}, {"sep3", "", "", true},
      {"mnuFRecent1", "&1 Recent File", "", false}, {"mnuFRecent2", "&2 Recent File", "", false},
      {"mnuFRecent3", "&3 Recent File", "", false}, {"mnuFRecent4", "&4 Recent File", "", false},
      {"mnuF4", "", "", true}, {"FileExit", "E&xit", "", true}}},
    {"mnuE", "&Edit",
     {{"EditUndo", "&Undo", "Ctrl+Z", false}, {"EditRedo", "R&edo", "Ctrl+Y", false}, {"sep4", "", "", true},
      {"EditCut", "Cu&t", "Ctrl+X", true}, {"EditCopy", "&Copy", "Ctrl+C", true},
      {"EditPaste", "&Paste", "Ctrl+V", true}, {"mnuEPasteValues", "Paste &Values", "Ctrl+E", true},
      {"InsertClear", "C&lear", "Del", true}, {"sep5", "", "", true},
      {"EditInsert", "&Insert", "Ctrl+I", true}, {"Delete", "&Delete", "Ctrl+K", true},
      {"sep6", "", "", true}, {"EditCopyRight", "Copy &Right", "Ctrl+R", true},
      {"EditCopyDown", "Copy D&own", "Ctrl+D", true}, {"sep7", "", "", true},
      {"EditFind", "&Find...", "Ctrl+F", true}, {"EditGoto", "&Goto...", "F5", true},
      {"DefineName", "&Name Cells...", "", true}, {"sep9", "", "", true},
      {"Sort", "&Sort...", "Ctrl+T", true}}},
    {"mnuFO", "F&ormat",
     {{"FormatFont", "&Font...", "", true}, {"FormatAlignment", "&Alignment...", "Ctrl+J", true},
      {"FormatBorder", "&Border...", "Ctrl+B", true}, {"FormatPattern", "&Pattern...", "", true},
      {"FormatCustomNumber", "&Number...", "Ctrl+G", true}, {"FilePrintArea", "Pr&int Area", "", true},
      {"sepFormat2", "", "", true}, {"FormatHeading", "&Heading...", "Ctrl+H", true},
      {"FormatColumnWidth", "Column &Width...", "Ctrl+W", true}, {"FormatRowHeight", "&Row Height...", "", true},
      {"mnuFO3", "", "", true}, {"ViewShow", "&Options...", "", true}}},
    {"mnuL", "&Lexicon",
     {{"mnuLGenerate", "&Generate...", "", true}, {"mnuLTransform", "&Transform...", "", true},
      {"mnuLFormulate", "&Formulate...", "", true}, {"mnuLAnnotate", "&Annotate...", "Ctrl+A", true},
      {"mnuL1", "", "", true}, {"mnuLProperties", "&Properties...", "Ctrl+L", true},
      {"mnuLUpdateAll", "&Update All Columns", "", true}, {"mnuL2", "", "", true},
      {"mnuLDocument", "&Document...", "Ctrl+M", true}, {"mnuLAlphabet", "A&lphabet...", "", true},
      {"mnuLIpaChart", "IPA &Chart...", "Ctrl+Shift+I", true}}},
    {"Window", "&Window",
     {{"WindowCascade", "&Cascade", "", true}, {"WindowTileHorizontal", "Tile &Horizontal", "", true},
      {"WindowTileVertical", "Tile &Vertical", "", true}, {"WindowArrangeIcons", "&Arrange Icons", "", true}}},
    {"mnuH", "&Help",
     {{"mnuHTopics", "&Topics", "", true}, {"mnuHReadMe", "&Read Me", "", true},
      {"mnuHHelpOnHelp", "&Help On Help", "", true}, {"mnuH1", "", "", true},
      {"mnuHAboutLexiforge", "&About Lexiforge...", "", true}}},
};

// The font families the system's font configuration knows, each by its first name: what the font list
// must offer, learnt apart from the call that fills it.
std::vector<std::string> InstalledFontFamilies() {
  // Asks fontconfig directly, so the font box is compared with a source other than the Qt call
  // that may have filled it. The result may be empty on a machine without fonts, which the callers
  // test for before relying on it.
  std::vector<std::string> families;
  // Loads a configuration of its own, separate from the one the process already uses, which is why
  // it has to be destroyed at the end.
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  if (FcFontSet* set = FcFontList(config, pattern, objects)) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      // Index 0 takes a font's first family name; a font can carry several, for instance in other
      // languages. The text belongs to the font set, so it is copied into a string before the set
      // is destroyed.
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
        families.emplace_back(reinterpret_cast<const char*>(family));
    }
    // The list is ours to free, and inside the if because fontconfig may return none.
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return families;
}

// Compares a menu's actions with the expected entries one by one. The size check comes first and
// leaves the function on a mismatch, so the index below stays within both lists; the caller
// carries on with its next menu.
void ExpectItems(const QList<QAction*>& actions, const std::vector<Item>& items) {
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QAction* action = actions[static_cast<qsizetype>(i)];
    const Item& item = items[i];
    SCOPED_TRACE(item.name);
    EXPECT_EQ(action->objectName().toStdString(), item.name);
    // An empty caption is the catalogue's mark for a separator, so the two must agree in both
    // directions: a command where a separator belongs fails as well.
    EXPECT_EQ(action->isSeparator(), *item.caption == 0);
    if (action->isSeparator()) continue;
    EXPECT_EQ(action->text().toStdString(), item.caption);
    // An empty text gives an empty key sequence, which equals the shortcut of an action that has
    // none, so an unexpected key is caught too.
    EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)));
    EXPECT_EQ(action->isEnabled(), item.enabled);
  }
}

// Stands in for the desktop's browser: keeps the addresses it was asked to open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  std::vector<QUrl> urls;

 public slots:
  // QDesktopServices calls its handler by the slot's name, "Open". That is why this is a slot in a
  // class with Q_OBJECT, and why the moc output is included at the end.
  void Open(const QUrl& url) { urls.push_back(url); }
};

// Menus are matched by position, so a menu added, dropped or moved in the window needs the same
// change in the catalogue.
TEST_F(MainWindowTest, TheMenuBarFollowsTheCatalogue) {
  const QList<QAction*> menus = window.menuBar()->actions();
  ASSERT_EQ(menus.size(), static_cast<qsizetype>(kCatalogue.size()));
  for (std::size_t m = 0; m < kCatalogue.size(); ++m) {
    SCOPED_TRACE(kCatalogue[m].name);
    QMenu* menu = menus[static_cast<qsizetype>(m)]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName().toStdString(), kCatalogue[m].name);
    EXPECT_EQ(menu->title().toStdString(), kCatalogue[m].caption);
    ExpectItems(menu->actions(), kCatalogue[m].items);
  }
}

// What a copy of the catalogue cannot show: every item runs something, no key is bound twice, and each
// menu's access keys are its own.
int TriggeredReceivers(QAction* action) {
  // QObject::receivers is protected. The using declaration makes it nameable through this derived
  // type, yet the pointer taken from it is still a member pointer of QObject and can be applied to
  // a plain QAction; no Peek object is ever made.
  struct Peek : QAction {
    using QObject::receivers;
  };
  const auto receivers = &Peek::receivers;  // QObject's, reachable through the member pointer
  // The SIGNAL text has to spell the signature with its bool argument; a signal that does not
  // exist would count no receivers.
  return (action->*receivers)(SIGNAL(triggered(bool)));
}

// The receivers of an action's trigger beyond those its menus and tool strips connect for themselves, as
// an action shown in the same menus and strips (which make its buttons) and bound to nothing has them.
int CommandsOf(QAction* action) {
  // The yardstick: an action with no command of its own, which collects just the connections that
  // menus and strips make for whatever they show.
  QAction unbound;
  std::vector<QWidget*> shownIn;
  // Only menus and tool bars are collected. Lexicon windows and other holders of the action are
  // left out of the comparison.
  for (QObject* object : action->associatedObjects())
    if (qobject_cast<QMenu*>(object) || qobject_cast<QToolBar*>(object)) shownIn.push_back(static_cast<QWidget*>(object));
  for (QWidget* widget : shownIn) widget->addAction(&unbound);
  const int own = TriggeredReceivers(&unbound);
  for (QWidget* widget : shownIn) widget->removeAction(&unbound);
  // For example, an action with three receivers, two of which the unbound one gained in the same
  // places, has one command left over.
  return TriggeredReceivers(action) - own;
}

// Finds the letter after the first single ampersand, in lower case so that "&N" and "&n" count as
// the same key: "Save &As..." gives 'a'. A caption without one, or with an ampersand as its last
// character, gives a null QChar.
QChar AccessKey(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
    ++i;  // "&&" is a literal ampersand
  }
  return {};
}

// Captions without an access key are passed over, since several may lack one. The map keeps the
// first holder of a letter, and emplace reports the second, so the failure text can name both.
void ExpectOwnAccessKeys(const QString& where, const QList<QAction*>& actions) {
  std::map<QChar, QString> taken;
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    const QChar key = AccessKey(action->text());
    if (key.isNull()) continue;
    const auto [it, fresh] = taken.emplace(key, action->text());
    EXPECT_TRUE(fresh) << where.toStdString() << ": " << action->text().toStdString() << " and "
                       << it->second.toStdString() << " share the access key " << QString(key).toStdString();
  }
}

// Covers the menu bar, the popup and the strips. Access keys need to differ only within one menu,
// because only its own entries compete while it is open, whereas shortcuts must differ across the
// whole window.
TEST_F(MainWindowTest, EveryItemRunsACommandEachKeyIsBoundOnceAndEachMenusAccessKeysAreItsOwn) {
  QList<QAction*> menus = window.menuBar()->actions();
  ExpectOwnAccessKeys(QStringLiteral("the menu bar"), menus);
  std::vector<std::pair<QString, QMenu*>> all;
  for (QAction* title : menus) all.emplace_back(title->text(), title->menu());
  // The popup is not part of the menu bar, so it has to be added by hand to get the same checks.
  all.emplace_back(QStringLiteral("Popup"), window.Popup());
  for (const auto& [title, menu] : all) {
    ASSERT_NE(menu, nullptr);
    ExpectOwnAccessKeys(title, menu->actions());
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      EXPECT_GT(CommandsOf(action), 0) << action->objectName().toStdString() << " runs nothing";
    }
  }
  for (const char* button : {"imgNew", "imgOpen", "imgSave", "imgPrint", "imgCut", "imgCopy", "imgPaste", "imgClear",
                             "imgSortAscending", "imgSortDescending", "imgAutoSum", "imgFace0", "imgFace1",
                             "imgFace2", "imgAlign0", "imgAlign1", "imgAlign2", "imgAlign3"})
    EXPECT_GT(CommandsOf(window.Action(QString::fromLatin1(button))), 0) << button << " runs nothing";

  // Every key of the program, the lexicon windows' own included, belongs to one action.
  Run("FileNew");
  // Maps a key's text to the first action that holds it, so a second holder is reported along with
  // the first. Qt treats a key bound to two active actions as ambiguous and triggers neither.
  std::map<QString, QString> keys;
  // The search goes down through the child widgets, so it reaches the actions of the lexicon
  // window just opened as well as the main window's own.
  for (QAction* action : window.findChildren<QAction*>()) {
    for (const QKeySequence& key : action->shortcuts()) {
      const auto [it, fresh] = keys.emplace(key.toString(), action->objectName() + action->text());
      EXPECT_TRUE(fresh) << key.toString().toStdString() << " is bound to " << it->second.toStdString() << " and "
                         << (action->objectName() + action->text()).toStdString();
    }
  }
  // Guards against a loop that found nothing and so proved nothing. The catalogue alone lists 27
  // keys, so the floor leaves a little room.
  EXPECT_GE(keys.size(), 25u) << "the design's keys were found";
}

// The popup's entries carry no shortcut text, as the keys belong to the menu bar's actions.
// Running one of them then shows that the popup reaches the same sheet.
TEST_F(MainWindowTest, ThePopupRunsTheMenuBarCommands) {
  ExpectItems(window.Popup()->actions(),
              {{"mnuPHeading", "&Heading...", "", true}, {"mnuPColProp", "&Column Properties...", "", true},
               {"mnuP1", "", "", true}, {"mnuPSort", "&Sort...", "", true}, {"mnuP2", "", "", true},
               {"mnuPInsert", "&Insert", "", true}, {"mnuPDelete", "&Delete", "", true}, {"mnuP3", "", "", true},
               {"mnuPCut", "C&ut", "", true}, {"mnuPCopy", "C&opy", "", true}, {"mnuPPaste", "&Paste", "", true},
               {"mnuPPasteValues", "Paste &Values", "", true}});
  Run("FileNew");
  sheet(1).SetText(1, 1, "gone");
  // The four numbers are first row, first column, last row, last column. Running from row 1 to the
  // last row selects the whole of column 1, so the deletion takes the column with its word.
  sheet(1).SetSelection({1, 1, SSMaxRow(), 1});
  Run("mnuPDelete");
  EXPECT_TRUE(sheet(1).IsEmpty(1, 1));
}

TEST_F(MainWindowTest, TheToolStripsEditBarAndStatusBarStartAsDesigned) {
  for (const char* name : {"imgNew", "imgOpen", "imgSave", "imgPrint", "imgCut", "imgCopy", "imgPaste", "imgClear",
                           "imgSortAscending", "imgSortDescending", "imgAutoSum", "imgFace0", "imgFace1", "imgFace2",
                           "imgAlign0", "imgAlign1", "imgAlign2", "imgAlign3"}) {
    auto* button = window.findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    // A picture from the icon theme, or our own where the theme (as on a bare test machine) has none.
    EXPECT_FALSE(button->icon().pixmap(24, 24).isNull()) << name;
  }
  auto* sizes = window.findChild<QComboBox*>(QStringLiteral("cboSize"));
  ASSERT_NE(sizes, nullptr);
  QStringList texts;
  for (int i = 0; i < sizes->count(); ++i) texts << sizes->itemText(i);
  EXPECT_EQ(texts.join(QLatin1Char(' ')).toStdString(), "8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72");
  // The screen's families by their plain names, each once (Qt adds " [foundry]" where foundries share one),
  // as the system's font configuration lists them.
  auto* fonts = window.findChild<QComboBox*>(QStringLiteral("cboFont"));
  ASSERT_NE(fonts, nullptr);
  QStringList families;
  for (int i = 0; i < fonts->count(); ++i) families << fonts->itemText(i);
  const std::vector<std::string> installed = InstalledFontFamilies();
  // Skipping ends the test at this point, so the two labels further down are compared on machines
  // that have fonts.
  if (installed.empty()) GTEST_SKIP() << "this machine has no fonts installed for the font list to show";
  for (const QString& family : families) EXPECT_FALSE(family.contains(QLatin1Char('['))) << family.toStdString();
  // The call returns how many entries it took out, so 0 means no family was listed twice.
  EXPECT_EQ(families.removeDuplicates(), 0);
  // Checked in one direction: an installed family must be offered, while the box may hold names
  // that fontconfig does not list.
  for (const std::string& family : installed)
    EXPECT_TRUE(families.contains(QString::fromStdString(family))) << family;
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("RCLabel"))->text().toStdString(), "Row:Col");
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblStatusBar"))->text().toStdString(),
            "Thanks for trying Lexiforge!");
}

TEST_F(MainWindowTest, NewLexiconsAreNumberedAndNumbersAreNotReused) {
  for (int i = 0; i < 3; ++i) Run("FileNew");
  EXPECT_EQ(Caption(1) + Caption(2) + Caption(3), "Lexicon1Lexicon2Lexicon3");
  ASSERT_NE(window.WindowOf(2), nullptr);
  // The middle lexicon is closed, so a scheme that fills gaps would hand out 2 again and one that
  // counts open windows would hand out 3; the next must be 4.
  window.WindowOf(2)->close();
  // A closed window is deleted later, through the event loop. Delivering the deferred deletions
  // here makes the count below independent of when the loop next runs.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window.Area()->subWindowList().size(), 2);
  Run("FileNew");
  EXPECT_EQ(Caption(4), "Lexicon4");
  EXPECT_EQ(t.state.activeDocument, 4);
  // "[*]" is Qt's placeholder for the changed mark. It stays in the title text and is drawn as an
  // asterisk or as nothing, depending on the window's modified flag.
  EXPECT_EQ(window.WindowOf(4)->windowTitle().toStdString(), "Lexicon4[*]");
}

// No timer tick between a change and the title: the sheet's notices and the lexicon's state retitle it.
TEST_F(MainWindowTest, TheChangedMarkFollowsEveryChangeAtOnce) {
  // Two sources feed the mark: the sheet's own changed flag and the state in the lexicon's record.
  // Both are switched on and off here, with no refresh called between the change and the check.
  Run("FileNew");
  QMdiSubWindow* lexicon = window.WindowOf(1);
  ASSERT_FALSE(lexicon->isWindowModified());
  sheet(1).SetText(1, 1, "nashi");
  EXPECT_TRUE(lexicon->isWindowModified()) << "a cell";
  sheet(1).SetChanged(false);
  EXPECT_FALSE(lexicon->isWindowModified()) << "the sheet saved";
  // Notes are not cells, so no notice from the sheet can account for the mark; it has to follow
  // from the lexicon's state.
  StoreNotes(t.state, 1, NotesFields{"", "a note", false});
  EXPECT_TRUE(lexicon->isWindowModified()) << "the notes, outside the sheet";
  SetDocumentState(t.state, 1, kStateNotDirty);
  EXPECT_FALSE(lexicon->isWindowModified()) << "the lexicon saved";
}

// A file name may contain "[*]", which Qt would take for the place of the changed mark. The name
// must come out whole, with the mark behind it when there is one.
TEST_F(MainWindowTest, ACaptionHoldingQtsChangedMarkerIsShownAsItIs) {
  Run("FileNew");
  auto* lexicon = qobject_cast<LexiconSubWindow*>(window.WindowOf(1));
  ASSERT_NE(lexicon, nullptr);
  t.state.Document(1).window->caption = "/tmp/a[*]b.lex";
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed);
    // Writing the field directly tells nobody, unlike SetDocumentState, so the title has to be
    // refreshed explicitly below.
    t.state.Document(1).record.State = changed ? kStateDirty : kStateNotDirty;
    lexicon->RefreshTitle();
    // The title as the window system is given it, from the sub-window's title and changed mark.
    QWidget shown;
    // Qt works out the placeholder when it hands a title to the native window. A plain top-level
    // widget given the same title and flag therefore shows the text a user would read.
    shown.setWindowTitle(lexicon->windowTitle());
    shown.setWindowModified(lexicon->isWindowModified());
    shown.show();
    ASSERT_NE(shown.windowHandle(), nullptr);
    // With the change the title reads "/tmp/a[*]b.lex*", without it "/tmp/a[*]b.lex".
    EXPECT_EQ(shown.windowHandle()->title().toStdString(), std::string("/tmp/a[*]b.lex") + (changed ? "*" : ""));
  }
}

// Exits twice with the same changed lexicon. Cancel must stop the exit and keep both windows; No
// must let it through and leave the record unloaded.
TEST_F(MainWindowTest, ExitWithACancelledPromptAsksOnceAndKeepsTheWindow) {
  Run("FileNew");
  t.state.Document(1).record.State = kStateDirty;
  window.RefreshWindowTitles();
  EXPECT_TRUE(window.WindowOf(1)->isWindowModified());
  ExpectSavePrompt("Lexicon1", MsgAnswer::Cancel);  // once: Cancel means cancel
  window.show();
  Run("FileExit");
  EXPECT_TRUE(window.isVisible());
  ASSERT_NE(window.WindowOf(1), nullptr);

  ExpectSavePrompt("Lexicon1", MsgAnswer::No);
  Run("FileExit");
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(t.state.Document(1).record.State, kStateUnloaded);
}

// An insertion has to move the column records along with the cells, or a record would describe the
// wrong column afterwards. A refused insertion must leave the records alone.
TEST_F(MainWindowTest, InsertThroughTheMenuShiftsRecordsAndRefusesTheWholeSheet) {
  Run("FileNew");
  ColumnPropertyRecord& record = NewColumnRecord(t.state);
  record.OwnerDocument = 1;
  record.LOCATION = 5;
  sheet(1).SetSelection({1, 1, SSMaxRow(), SSMaxCol()});
  t.ui.ExpectMessage("Unable to insert when entire sheet is selected", "Insert", MsgIcon::Information, MsgButtons::Ok,
                     MsgAnswer::Ok);
  Run("EditInsert");
  EXPECT_EQ(t.state.columns[0].LOCATION, 5);
  // Two whole columns, 3 and 4, are selected. Both go in to the left of the record's column 5,
  // which therefore becomes 7.
  sheet(1).SetSelection({1, 3, SSMaxRow(), 4});
  Run("EditInsert");
  EXPECT_EQ(t.state.columns[0].LOCATION, 7);
}

TEST_F(MainWindowTest, PasteValuesInAnotherLexiconPastesWhatTheFormulasGave) {
  Run("FileNew");
  sheet(1).SetText(1, 1, "ka");
  sheet(1).SetText(1, 2, "stone");
  // Cell A2 looks up "ka" in A1:B1 and takes the second column, so its value is "stone". A return
  // of 0 means the formula was accepted.
  ASSERT_EQ(sheet(1).SetFormula(2, 1, "=VLOOKUP(\"ka\",A1:B1,2)"), 0);
  sheet(1).SetCurrentCell(2, 1);
  Run("EditCopy");
  Run("FileNew");
  ASSERT_EQ(t.state.activeDocument, 2);
  // The target lies in the second lexicon, whose cells are empty. A pasted formula could not find
  // "stone" there, so the text can come only from the value copied.
  sheet(2).SetCurrentCell(3, 3);
  Run("mnuEPasteValues");
  EXPECT_FALSE(sheet(2).IsFormula(3, 3));
  EXPECT_EQ(sheet(2).Text(3, 3), "stone");
  // Two rows below the source and in the same column, so the relative range A1:B1 becomes A3:B3.
  sheet(2).SetCurrentCell(4, 1);
  Run("EditPaste");
  EXPECT_EQ(sheet(2).Formula(4, 1), "=VLOOKUP(\"ka\",A3:B3,2)") << "a paste keeps the formula, moved";
}

// Triggers are counted with spies while a modal dialog has the keyboard, first with its list
// closed and then with the drop-down open, which Qt treats as a case of its own.
TEST_F(MainWindowTest, NoShortcutOfTheMainWindowRunsWhileADialogIsOpen) {
  Run("FileNew");
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // A modal dialog of the program, as the Font dialog is shown, with the keyboard in one of its lists and
  // that list's drop-down open (Qt lets application shortcuts through to an open drop-down).
  QDialog dialog(&window);
  dialog.setModal(true);
  auto* list = new QComboBox(&dialog);
  list->addItems({QStringLiteral("Arial"), QStringLiteral("Courier")});
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  list->setFocus();
  QSignalSpy annotate(window.Action(QStringLiteral("mnuLAnnotate")), &QAction::triggered);
  QSignalSpy properties(window.Action(QStringLiteral("mnuLProperties")), &QAction::triggered);
  QSignalSpy save(window.Action(QStringLiteral("FileSave")), &QAction::triggered);
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped);
    if (dropped) list->showPopup();
    // An open drop-down is a popup and takes the keys ahead of the focus widget, so they are sent
    // to whichever of the two would receive them from a real keyboard.
    QWidget* keys = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    for (const QKeySequence& sequence : {QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_L),
                                         QKeySequence(Qt::CTRL | Qt::Key_S)})
      QTest::keySequence(keys, sequence);
    EXPECT_EQ(annotate.count() + properties.count() + save.count(), 0);
  }
  list->hidePopup();
  EXPECT_TRUE(dialog.isVisible());
  dialog.close();
  // Ctrl+L opens the column properties, so that form has to be expected; the empty handler simply
  // lets it go.
  t.ui.ExpectForm("frmColumnProperties", [](Form&) {});
  // The same key, now sent to the sheet, shows that the silence before came from the dialog and
  // not from a broken binding.
  QTest::keySequence(window.WindowOf(1)->widget(), QKeySequence(Qt::CTRL | Qt::Key_L));
  EXPECT_EQ(properties.count(), 1) << "the shortcut works again once the dialog is closed";
}

// The window's place is kept in the settings when it closes and read when the next one is built,
// so a fresh MainWindow on the same state stands in for a new run of the program.
TEST_F(MainWindowTest, TheWindowOpensWithinTheScreenAndComesBackWhereItWasLeft) {
  const QRect screen = window.screen()->availableGeometry();
  // A precondition: on a larger screen the window's usual size would fit anyway, and the check
  // that it opens within the screen would show nothing.
  ASSERT_LE(screen.width(), 800) << "the test platform's screen is 800 by 600 or so";
  EXPECT_TRUE(screen.contains(window.frameGeometry())) << "its usual size is larger than this screen";
  window.show();
  window.setGeometry(40, 30, 600, 400);
  // pos() counts the frame, while setGeometry() places the inside of the window. The value is
  // therefore read back and not assumed to be (40, 30).
  const QPoint left = window.pos();  // where its frame is
  window.close();
  {
    // Lives in a block of its own so that it is gone before the settings are rewritten and the
    // third window is made.
    MainWindow again{t.state};
    EXPECT_EQ(again.pos(), left);
    EXPECT_EQ(again.size(), QSize(600, 400));
  }
  // A place kept from a larger screen, or another screen left of this one, comes back within this one.
  WriteIniKeys(t.state.folders.config, t.state.SettingsFile, "Main Window",
               {{"Left", "-900"}, {"Top", "2000"}, {"Width", "1600"}, {"Height", "1200"}, {"Maximized", "0"}});
  // The stored 1600 by 1200 is larger than the screen and lies off it to the left and below, so
  // the window has to be shrunk as well as moved.
  MainWindow moved{t.state};
  EXPECT_TRUE(screen.contains(moved.frameGeometry())) << moved.frameGeometry().x() << "," << moved.frameGeometry().y();
}

// Sends real key events to the sheet's widget, so a key that the grid or the sub-window swallows
// before the menu's action sees it would show here.
TEST_F(MainWindowTest, TheDesignsShortcutsReachTheirCommands) {
  Run("FileNew");
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  sheet(1).SetText(1, 1, "cleared");
  sheet(1).SetText(1, 3, "moved");
  sheet(1).SetCurrentCell(1, 1);
  QWidget* grid = window.WindowOf(1)->widget();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_TRUE(sheet(1).IsEmpty(1, 1)) << "Del clears";
  // Column 2 is selected from top to bottom. Deleting it draws column 3 one place left, which is
  // why "moved" is looked for in column 2.
  sheet(1).SetSelection({1, 2, SSMaxRow(), 2});
  QTest::keyClick(grid, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(sheet(1).Text(1, 2), "moved") << "Ctrl+K deletes";

  // Ctrl+W is Column Width, not the lexicon window's own close; Ctrl+F4 closes the window.
  bool widthAsked = false;
  // Ctrl+W is also a usual key for closing a sub-window, so the test needs both halves: that the
  // width form came up and that the lexicon is still there afterwards.
  t.ui.ExpectForm("dlgColumnWidth", [&](Form& form) {
    widthAsked = true;
    dynamic_cast<SheetDialogForm&>(form).cmdCancel_Click();
  });
  QTest::keyClick(grid, Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(widthAsked);
  ASSERT_NE(window.WindowOf(1), nullptr);
  t.state.Document(1).record.State.clear();  // nothing to save, so the close asks nothing
  // The sheet's changed flag is separate from the record's state, and either one can mark a
  // lexicon as changed, so both are cleared.
  sheet(1).SetChanged(false);
  QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
  EXPECT_EQ(window.WindowOf(1), nullptr);
}

// Goes the full round: words and heading in, saved under a name, closed, and opened again from the
// File menu. The column record is checked next to the cells because it is kept outside the sheet.
TEST_F(MainWindowTest, ALexiconMadeWithTheMenusComesBackFromTheRecentFileMenu) {
  NewLexiconWithWordsUnderRoot();
  window.RefreshWindowTitles();  // as the timer does
  EXPECT_TRUE(window.WindowOf(1)->isWindowModified());

  const std::string path = (t.root.path() / "words.lex").string();
  // The path is the scripted answer to the file dialog that Save As opens.
  t.ui.ExpectFileDialog(path);
  Run("FileSaveAs");
  window.RefreshWindowTitles();
  EXPECT_EQ(window.WindowOf(1)->windowTitle().toStdString(), path + "[*]");
  EXPECT_FALSE(window.WindowOf(1)->isWindowModified());
  Run("FileClose");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.Area()->subWindowList().isEmpty());

  QAction* recent = window.Action(QStringLiteral("mnuFRecent1"));
  // Must hold before the trigger, since triggering a disabled action does nothing; the entry
  // starts out disabled in the catalogue.
  ASSERT_TRUE(recent->isEnabled());
  EXPECT_TRUE(recent->text().contains(QStringLiteral("words.lex")));
  recent->trigger();
  ASSERT_EQ(window.Area()->subWindowList().size(), 1);
  const int reopened = t.state.activeDocument;
  // The reopened lexicon gets a new number, so what follows is addressed by that number and not by
  // 1.
  ASSERT_NE(reopened, 1);
  EXPECT_EQ(sheet(reopened).Text(1, 1), "kala");
  EXPECT_EQ(sheet(reopened).Text(2, 1), "tumo");
  std::string heading;
  ASSERT_EQ(SSGetColText(sheet(reopened), 1, heading), kSSOk);
  EXPECT_EQ(heading, "Root");
  EXPECT_GT(FindColumnRecord(t.state, reopened, 1), 0);
  // FindColumnRecord counts from 1 and the vector from 0, hence the subtraction; the check above
  // makes sure that the result is at least 1.
  EXPECT_EQ(t.state.columns[static_cast<std::size_t>(FindColumnRecord(t.state, reopened, 1) - 1)].HEADING, "Root");
}

// A worksheet or workbook has no place for the heading: after saving one the lexicon still shows changed
// and asks before it closes; a LEX file then saves it whole.
TEST_F(MainWindowTest, ASaveAsThatCouldNotKeepEverythingLeavesTheLexiconChanged) {
  // One lexicon is saved in three formats in turn without being closed. It has to be marked
  // changed again after each of them, or the loss would go unnoticed on closing.
  NewLexiconWithWordsUnderRoot();
  const struct {
    const char* file;
    const char* kind;
  } cases[] = {{"words.xls", "an Excel 4.0 worksheet"},
               {"words.xlsx", "an Excel workbook"},
               {"words.ods", "an OpenDocument spreadsheet"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = (t.root.path() / c.file).string();
    t.ui.ExpectFileDialog(path);
    // The counts in the text follow from the setup: one column with a heading and one with
    // properties. Both singular forms are part of the expected wording.
    t.ui.ExpectMessage("The file " + path + " was saved, but " + c.kind +
                           " has no place for 1 column heading and the column properties of 1 column; they were "
                           "left out.  The lexicon's own file was not "
                           "written; save it as a LEX file to keep everything.",
                       "Save As", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
    Run("FileSaveAs");
    // The message is a warning about what was left out and not a refusal, so the file must exist
    // all the same.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    window.RefreshWindowTitles();  // as the timer does
    EXPECT_TRUE(window.WindowOf(1)->isWindowModified());
    // The caption is read at this moment and not written out, so the prompt is expected under
    // whatever name the lexicon then carries. Cancel keeps it open for the next format.
    ExpectSavePrompt(Caption(1), MsgAnswer::Cancel);
    Run("FileClose");
    ASSERT_NE(window.WindowOf(1), nullptr) << "kept open by the Cancel";
  }
  const std::string lex = (t.root.path() / "words.lex").string();
  t.ui.ExpectFileDialog(lex);
  Run("FileSaveAs");
  window.RefreshWindowTitles();
  EXPECT_FALSE(window.WindowOf(1)->isWindowModified());
  Run("FileClose");  // nothing left to save: no prompt
  EXPECT_EQ(window.WindowOf(1), nullptr);
}

// Generates a column through the form, then saves and reopens the lexicon and compares cells and
// records with copies taken before the save.
TEST_F(MainWindowTest, AGeneratedColumnAndItsRecordComeBackFromTheRecentFileMenu) {
  NewLexiconWithWordsUnderRoot();

  sheet(1).SetCurrentCell(1, 2);
  // The handler plays the user: it fills the form's fields and presses OK while the command is
  // still waiting for the form to finish.
  t.ui.ExpectForm<frmColumnProperties>(kColumnPropertiesFormName, [&](frmColumnProperties& form) {
    EXPECT_EQ(form.SSIndexTab1, 1) << "Generate opens on its tab";
    form.txtColName = "Word";
    form.txtPatterns = "CV\r\nCVC";
    // The list positions come back as text in the stored record: 2 for C and 21 for V, as the
    // GENSYM checks further down expect.
    form.cboSymbol[0].ListIndex = 2;   // C
    form.cboSymbol[1].ListIndex = 21;  // V
    form.txtSymbolName[0] = "stops";
    form.txtSymbol[0] = "p\r\nt\r\nk";
    form.txtSymbol[1] = "a\r\ni";
    form.txtWordCount = "9";
    form.cmdOK_Click(t.ui);
  });
  Run("mnuLGenerate");

  // The patterns CV and CVC with p, t, k and a, i allow words such as "pa" or "tik": the final
  // consonant is optional. Generated words vary, so their shape is tested and not their text.
  const std::regex shape("[ptk][ai][ptk]?");
  for (int row = 1; row <= 9; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(std::regex_match(sheet(1).Text(row, 2), shape)) << sheet(1).Text(row, 2);
  }
  EXPECT_TRUE(sheet(1).IsEmpty(10, 2)) << "as many words as asked for";
  // Takes rows 1 to 10 and columns 1 to 3, which is one row and one column beyond the nine words
  // in two columns, so stray cells after reopening would show as well.
  const auto cells = [&](int document) {
    std::vector<std::string> texts;
    for (int row = 1; row <= 10; ++row)
      for (int col = 1; col <= 3; ++col) texts.push_back(sheet(document).Text(row, col));
    return texts;
  };
  // Returns a copy, so that it outlives the closing of the lexicon. A missing record is reported
  // and replaced by an empty one, because ASSERT cannot be used in a lambda that returns a value.
  const auto record = [&](int document, int col) {
    const int index = FindColumnRecord(t.state, document, col);
    EXPECT_GT(index, 0) << "column " << col;
    ColumnPropertyRecord copy = index > 0 ? t.state.columns[static_cast<std::size_t>(index - 1)] : ColumnPropertyRecord{};
    copy.OwnerDocument = 0;  // the reopened lexicon has a number of its own
    return copy;
  };
  // Both snapshots must be taken before the save and the close, as they are the reference for the
  // reopened lexicon.
  const std::vector<std::string> before = cells(1);
  const ColumnPropertyRecord root = record(1, 1), word = record(1, 2);
  EXPECT_EQ(word.HEADING, "Word");
  EXPECT_EQ(word.ACTIVETAB, kGenerate);
  EXPECT_EQ(word.GENPATTERNS, "CV\r\nCVC");
  EXPECT_EQ(word.GENSYM[0], (std::array<std::string, 3>{"2", "stops", "p\r\nt\r\nk"}));
  EXPECT_EQ(word.GENSYM[1], (std::array<std::string, 3>{"21", "", "a\r\ni"}));
  EXPECT_EQ(word.GENWORDCNT, 9);

  t.ui.ExpectFileDialog((t.root.path() / "generated.lex").string());
  Run("FileSaveAs");
  Run("FileClose");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(window.Area()->subWindowList().isEmpty());

  // The lexicon saved last stands first in the recent file list.
  window.Action(QStringLiteral("mnuFRecent1"))->trigger();
  const int reopened = t.state.activeDocument;
  ASSERT_NE(reopened, 1);
  EXPECT_EQ(cells(reopened), before);
  EXPECT_EQ(sheet(reopened).ColumnLabel(1), "Root");
  EXPECT_EQ(sheet(reopened).ColumnLabel(2), "Word");
  EXPECT_EQ(record(reopened, 1), root);
  EXPECT_EQ(record(reopened, 2), word);
}

TEST_F(MainWindowTest, TheWindowMenuListsTheLexiconsAndArrangeIconsLinesUpTheMinimisedOnes) {
  window.show();
  for (int i = 0; i < 3; ++i) Run("FileNew");
  QMenu* menu = window.findChild<QMenu*>(QStringLiteral("Window"));
  ASSERT_NE(menu, nullptr);
  // The list of lexicons is brought up to date when the menu is about to open, so the signal is
  // sent by hand instead of popping the menu up.
  emit menu->aboutToShow();
  QStringList listed;
  // Five entries come before the list: the four arranging commands of the catalogue and one more
  // behind them.
  for (QAction* action : menu->actions().mid(5)) listed << action->text();
  EXPECT_EQ(listed.join(QLatin1Char(',')).toStdString(), "&1 Lexicon1,&2 Lexicon2,&3 Lexicon3");
  // Entry 5 is the first lexicon. The third was active after the loop, so the change to 1 shows
  // that the entry works.
  menu->actions().at(5)->trigger();
  EXPECT_EQ(t.state.activeDocument, 1);

  window.WindowOf(1)->showMinimized();
  window.WindowOf(3)->showMinimized();
  // Moves one minimised window out of line, so the arranging has something to put right. Lexicon 2
  // stays open and must take no place in the row.
  window.WindowOf(1)->move(300, 40);
  Run("WindowArrangeIcons");
  const int bottom = window.Area()->viewport()->height();
  // QRect::bottom() is the last pixel row inside the rectangle, so one is added to compare it with
  // a height.
  EXPECT_EQ(window.WindowOf(1)->geometry().bottom() + 1, bottom);
  EXPECT_EQ(window.WindowOf(1)->x(), 0);
  // The second icon starts where the first ends: x equals the width of lexicon 1, which itself
  // stands at 0.
  EXPECT_EQ(window.WindowOf(3)->x(), window.WindowOf(1)->width());
}

TEST_F(MainWindowTest, CtrlMOpensTheActiveLexiconsNotesAndWithoutOneDoesNothing) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);  // no lexicon: no form, which TestUi would fail on
  Run("FileNew");
  // Two lexicons are opened so that the number handed to the form tells the active one, 2, from
  // simply the first.
  Run("FileNew");
  int shown = 0;
  t.ui.ExpectForm("frmDocument", [&](Form& form) { shown = dynamic_cast<DocumentWindowForm&>(form).document; });
  QTest::keyClick(window.WindowOf(2)->widget(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(shown, 2);
}

// Pairs each command with the form it must open. Several commands share a form, such as the menu's
// and the strip's print, so the pairs are run separately and the flag is reset for each.
TEST_F(MainWindowTest, TheSheetsDialogsOpenFromTheirCommandsAndACancelSaysNothing) {
  Run("FileNew");
  sheet(1).SetText(1, 1, "kata");
  const struct {
    const char* command;
    const char* form;
  } cases[] = {
      {"FilePrint", "dlgPrint"},          {"imgPrint", "dlgPrint"},         {"FilePageSetup", "dlgPageSetup"},
      {"FilePrintSetup", "dlgPrintSetup"}, {"EditGoto", "dlgGoto"},          {"DefineName", "dlgDefineName"},
      {"Sort", "dlgSort"},                {"mnuPSort", "dlgSort"},          {"FormatFont", "dlgFont"},
      {"FormatAlignment", "dlgAlignment"}, {"FormatBorder", "dlgBorder"},    {"FormatPattern", "dlgPattern"},
      {"FormatCustomNumber", "dlgNumberFormat"}, {"FormatColumnWidth", "dlgColumnWidth"},
      {"FormatRowHeight", "dlgRowHeight"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    bool shown = false;
    t.ui.ExpectForm(c.form, [&](Form& form) {
      shown = true;
      // Ends the form as its Cancel button does. No message is scripted for this, and the cell's
      // text is compared at the end to show that nothing was changed.
      dynamic_cast<SheetDialogForm&>(form).cmdCancel_Click();
    });
    Run(c.command);
    EXPECT_TRUE(shown);
  }
  EXPECT_EQ(sheet(1).Text(1, 1), "kata");
}

// The dialog is kept for the whole run and is not modal, so the sheet stays usable beside it. The
// same object and the same search text must come back at the next opening.
TEST_F(MainWindowTest, TheFindDialogStaysOpenAndMovesToTheNextMatch) {
  Run("EditFind");
  EXPECT_EQ(window.Find(), nullptr) << "no lexicon, no dialog";
  Run("FileNew");
  sheet(1).SetText(3, 2, "kala");
  sheet(1).SetText(7, 1, "kala");
  // Starts above both matches, so that they are met in row order: row 3, then row 7, although the
  // second lies further left.
  sheet(1).SetCurrentCell(1, 1);
  Run("EditFind");
  FindDialog* find = window.Find();
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(find->isVisible());
  EXPECT_FALSE(find->isModal());
  find->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(QStringLiteral("kala"));
  auto* next = find->findChild<QPushButton*>(QStringLiteral("FindButton"));
  auto* reference = window.findChild<QLabel*>(QStringLiteral("RCLabel"));
  ASSERT_NE(reference, nullptr);
  next->click();
  EXPECT_EQ(std::make_pair(sheet(1).CurrentRow(), sheet(1).CurrentCol()), std::make_pair(3, 2));
  // Row 3 and column 2 are written as B3. The label has to follow a move made by the search and
  // not by the user's own keys.
  EXPECT_EQ(reference->text().toStdString(), "B3") << "the edit bar names the cell found";
  next->click();
  EXPECT_EQ(std::make_pair(sheet(1).CurrentRow(), sheet(1).CurrentCol()), std::make_pair(7, 1));
  EXPECT_EQ(reference->text().toStdString(), "A7");
  find->findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
  EXPECT_FALSE(find->isVisible());
  Run("EditFind");
  EXPECT_EQ(window.Find(), find) << "one dialog for the run";
  EXPECT_EQ(find->findChild<QLineEdit*>(QStringLiteral("FindText"))->text().toStdString(), "kala");
}

TEST_F(MainWindowTest, FindShowsTheMatchInTheVisiblePartOfItsWindowAndStepsOffIt) {
  window.setGeometry(0, 0, 760, 560);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Run("FileNew");
  // A lexicon window taller than the workspace: its lower rows lie below what the user can see.
  QMdiSubWindow* lexicon = window.WindowOf(1);
  lexicon->setGeometry(0, 0, 600, 1400);
  auto* grid = qobject_cast<SheetGridView*>(lexicon->widget());
  ASSERT_NE(grid, nullptr);
  QApplication::processEvents();
  // The visible part of the workspace in screen coordinates, which lets it be compared with cells
  // and with the dialog, whose own coordinates start elsewhere.
  const QRect workspace(window.Area()->viewport()->mapToGlobal(QPoint(0, 0)), window.Area()->viewport()->size());
  int row = 1;  // the first row whose cell is in the grid but out of the workspace
  // Rows and columns count from 1 in the sheet and from 0 in the model: row - 1 is the row tried,
  // and model column 1 is the sheet's column 2, where the word will go.
  while (workspace.contains(grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(row - 1, 1)).bottomLeft())))
    ++row;
  // The cell must lie fully within the grid's own viewport, with 40 pixels to spare for its
  // height. Otherwise the grid's scrolling alone would bring it into view, and the case meant here
  // would not arise.
  ASSERT_LT(grid->rowViewportPosition(row - 1) + 40, grid->viewport()->height()) << "the cell lies inside the grid";
  sheet(1).SetText(row, 2, "kala");
  sheet(1).SetCurrentCell(1, 1);
  Run("EditFind");
  FindDialog* find = window.Find();
  ASSERT_NE(find, nullptr);
  find->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(QStringLiteral("kala"));
  find->findChild<QPushButton*>(QStringLiteral("FindButton"))->click();
  ASSERT_EQ(std::make_pair(sheet(1).CurrentRow(), sheet(1).CurrentCol()), std::make_pair(row, 2));
  QApplication::processEvents();
  const QRect cell(grid->viewport()->mapToGlobal(grid->visualRect(grid->currentIndex()).topLeft()),
                   grid->visualRect(grid->currentIndex()).size());
  EXPECT_TRUE(workspace.contains(cell)) << "row " << row;

  // With the dialog over the cell, the next match moves it aside.
  sheet(1).SetText(row + 1, 2, "kala");
  // Puts the dialog where the next match will be: one row height below the cell just found, and
  // then 10 pixels up and left so that its frame covers the cell's corner.
  find->move(cell.topLeft() + QPoint(0, grid->rowHeight(row - 1)) - QPoint(10, 10));
  find->findChild<QPushButton*>(QStringLiteral("FindButton"))->click();
  QApplication::processEvents();
  const QRect next(grid->viewport()->mapToGlobal(grid->visualRect(grid->currentIndex()).topLeft()),
                   grid->visualRect(grid->currentIndex()).size());
  EXPECT_FALSE(find->frameGeometry().intersects(next));
}

TEST_F(MainWindowTest, TrueTypedIntoACellStaysTextAndMarksTheLexiconChanged) {
  Run("FileNew");
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWidget* grid = window.WindowOf(1)->widget();
  grid->setFocus();
  sheet(1).SetCurrentCell(2, 2);
  // The first letter goes to the grid and opens an editor that then has the focus. The remaining
  // keys are therefore sent to the focus widget and not to the grid.
  QTest::keyClick(grid, 'T');  // opens the cell's editor, which takes the rest
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("RUE"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // The trailing space is part of the text the cell holds, so the comparison must include it.
  EXPECT_EQ(sheet(1).Text(2, 2), "TRUE ");
  EXPECT_EQ(t.state.Document(1).record.State, kStateDirty);
}

// A formula that cannot be read must not cost the user what was typed: the message appears, the
// editor stays open with its text, and the cell stays empty.
TEST_F(MainWindowTest, AMistypedFormulaStaysInItsEditorAndTheMessageSaysWhatIsWrong) {
  Run("FileNew");
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* grid = qobject_cast<SheetGridView*>(window.WindowOf(1)->widget());
  ASSERT_NE(grid, nullptr);
  grid->setFocus();
  sheet(1).SetCurrentCell(3, 1);
  QTest::keyClick(grid, '=');
  QTest::keyClicks(grid->CellEditor(), QStringLiteral("A3&"));
  t.ui.ExpectMessage("Spreadsheet Error -- The formula =A3& ends where a value was expected after &.", "Lexiforge",
                     MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  QTest::keyClick(grid->CellEditor(), Qt::Key_Return);
  // Nothing left unmet means that the message came up while Enter was being handled.
  EXPECT_TRUE(t.ui.Unmet().empty());
  ASSERT_NE(grid->CellEditor(), nullptr);
  EXPECT_EQ(grid->CellEditor()->text().toStdString(), "=A3&");
  EXPECT_TRUE(sheet(1).IsEmpty(3, 1));
}

// Follows the boxes in both directions: from the cell's font to the box, and from a choice or an
// entry in the box to the cell. Two fonts are needed because the arrow key has to find another
// entry to move to.
TEST_F(MainWindowTest, TheFontBoxesShowTheCellsFontInstalledOrNotAndWriteWhatIsChosen) {
  if (InstalledFontFamilies().size() < 2) GTEST_SKIP() << "this machine has fewer than two fonts to choose between";
  Run("FileNew");
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* fonts = window.findChild<QComboBox*>(QStringLiteral("cboFont"));
  auto* sizes = window.findChild<QComboBox*>(QStringLiteral("cboSize"));
  ASSERT_TRUE(fonts && sizes);
  sheet(1).SetCurrentCell(2, 2);
  window.RefreshToolbar();  // as a selection change does
  EXPECT_EQ(fonts->currentText().toStdString(), "Arial") << "the default font, whether or not it is installed";
  EXPECT_EQ(sizes->currentText().toStdString(), "10");

  // A family chosen from the list (the next entry by the arrow key, as a user might) is written.
  fonts->setFocus();
  QTest::keyClick(fonts, Qt::Key_Down);
  const QString chosen = fonts->currentText();
  ASSERT_GE(fonts->findText(chosen), 0) << "an entry of the list";
  SSFont font;
  // The same cell is made current again before its font is read, since SSGetFont is asked without
  // a cell and is expected to answer for the current one.
  sheet(1).SetCurrentCell(2, 2);
  ASSERT_EQ(SSGetFont(sheet(1), font), kSSOk);
  EXPECT_EQ(font.name, chosen.toStdString());
  window.RefreshToolbar();
  EXPECT_EQ(fonts->currentIndex(), fonts->findText(chosen));

  // A size typed and entered is applied, and the design's list of sizes stays as it was.
  QLineEdit* sizeText = sizes->lineEdit();
  sizeText->selectAll();
  QTest::keyClicks(sizeText, QStringLiteral("13"));
  QTest::keyClick(sizeText, Qt::Key_Return);
  ASSERT_EQ(SSGetFont(sheet(1), font), kSSOk);
  // The sheet keeps sizes in twentieths of a point, so 13 points are stored as 260.
  EXPECT_EQ(font.size, 260);
  EXPECT_EQ(font.name, chosen.toStdString()) << "the face kept";
  // The sixteen sizes of the design: the typed 13 was used but must not have been added to the
  // list.
  EXPECT_EQ(sizes->count(), 16);
  EXPECT_EQ(sizes->findText(QStringLiteral("13")), -1);
  sizeText->setFocus();
  sizeText->selectAll();
  QTest::keyClicks(sizeText, QStringLiteral("7"));  // the start of "72" in the list
  QTest::keyClick(sizeText, Qt::Key_Return);
  ASSERT_EQ(SSGetFont(sheet(1), font), kSSOk);
  // 7 points make 140. Had the box completed the entry to 72, the size would be 1440.
  EXPECT_EQ(font.size, 140) << "what was typed, not a completion of it";

  // A name typed and left without a choice writes nothing, and the box names the cell's font again.
  window.RefreshToolbar();
  QLineEdit* fontText = fonts->lineEdit();
  fontText->setFocus();
  fontText->selectAll();
  QTest::keyClicks(fontText, QStringLiteral("Nonesuch"));
  // Moving the focus to the sheet leaves the box without Enter or a choice, which has to count as
  // giving up the entry.
  window.WindowOf(1)->widget()->setFocus();
  ASSERT_EQ(SSGetFont(sheet(1), font), kSSOk);
  EXPECT_EQ(font.name, chosen.toStdString());
  EXPECT_EQ(fonts->currentText().toStdString(), chosen.toStdString());
}

TEST_F(MainWindowTest, TheToolStripShowsAFontChosenInTheFontDialogAtOnce) {
  Run("FileNew");
  sheet(1).SetText(1, 1, "kata");
  sheet(1).SetCurrentCell(1, 1);
  window.RefreshToolbar();
  auto* bold = window.findChild<QToolButton*>(QStringLiteral("imgFace0"));
  auto* sizes = window.findChild<QComboBox*>(QStringLiteral("cboSize"));
  ASSERT_TRUE(bold && sizes);
  EXPECT_FALSE(bold->isChecked());
  // Changes the font through the form, without touching the strip. The button and the size box are
  // read straight after the command, with no refresh in between, so the command itself must have
  // brought them up to date.
  t.ui.ExpectForm<FontForm>("dlgFont", [](FontForm& form) {
    form.Bold = true;
    form.Size = "18";
    EXPECT_TRUE(form.cmdOK_Click());
  });
  Run("FormatFont");
  EXPECT_TRUE(bold->isChecked());
  EXPECT_EQ(sizes->currentText().toStdString(), "18");
  t.ui.ExpectForm<AlignmentForm>("dlgAlignment", [](AlignmentForm& form) {
    // Entry 2 of the form's list is centring, which the strip shows on its second button,
    // imgAlign1.
    form.Horizontal.ListIndex = 2;  // centre
    EXPECT_TRUE(form.cmdOK_Click());
  });
  Run("FormatAlignment");
  EXPECT_TRUE(window.findChild<QToolButton*>(QStringLiteral("imgAlign1"))->isChecked());
}

// Uses mouse clicks on the shown window and not the actions, so the path from the button to the
// sheet is covered as well.
TEST_F(MainWindowTest, TheStripsButtonsAndSizeListActOnTheSelection) {
  Run("FileNew");
  window.show();
  const auto click = [&](const char* name) {
    auto* button = window.findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  };
  // AutoSum sums the numbers above the current cell, across the empty cells between.
  for (int row = 5; row <= 7; ++row) sheet(1).SetNumber(row, 2, row);
  sheet(1).SetCurrentCell(10, 2);
  click("imgAutoSum");
  // Rows 5 to 7 hold 5, 6 and 7, and the current cell is in row 10. The range runs down to row 9
  // through the two empty rows, and the sum is 18.
  EXPECT_EQ(sheet(1).Formula(10, 2), "=Sum(B5:B9)");
  EXPECT_EQ(sheet(1).Number(10, 2), 18);

  // The quick sorts order the selected rows on their first column, both ways.
  const std::vector<std::string> words = {"tumo", "kala", "pira"};
  for (std::size_t i = 0; i < words.size(); ++i) sheet(1).SetText(static_cast<int>(i) + 1, 4, words[i]);
  const auto column = [&] { return sheet(1).Text(1, 4) + " " + sheet(1).Text(2, 4) + " " + sheet(1).Text(3, 4); };
  // The same selection serves both sorts; it has to survive the first for the second to act on the
  // same three rows.
  sheet(1).SetSelection({1, 4, 3, 4});
  click("imgSortAscending");
  EXPECT_EQ(column(), "kala pira tumo");
  click("imgSortDescending");
  EXPECT_EQ(column(), "tumo pira kala");

  // Bold pressed shows pressed and writes bold; pressed again it is raised and the cell plain.
  sheet(1).SetCurrentCell(1, 4);
  window.RefreshToolbar();
  auto* bold = window.findChild<QToolButton*>(QStringLiteral("imgFace0"));
  click("imgFace0");
  SSFont font;
  ASSERT_EQ(SSGetFont(sheet(1), font), kSSOk);
  EXPECT_TRUE(font.bold);
  EXPECT_TRUE(bold->isChecked());
  click("imgFace0");
  ASSERT_EQ(SSGetFont(sheet(1), font), kSSOk);
  EXPECT_FALSE(font.bold);
  EXPECT_FALSE(bold->isChecked());

  // 16 picked from the size list is written as 16 points.
  auto* sizes = window.findChild<QComboBox*>(QStringLiteral("cboSize"));
  sizes->showPopup();
  QAbstractItemView* list = sizes->view();
  const QModelIndex sixteen = sizes->model()->index(sizes->findText(QStringLiteral("16")), 0);
  ASSERT_TRUE(sixteen.isValid());
  // The list may open with 16 out of sight. It is scrolled into view first, because the click is
  // aimed at the entry's rectangle inside the visible part.
  list->scrollTo(sixteen);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(sixteen).center());
  ASSERT_EQ(SSGetFont(sheet(1), font), kSSOk);
  // 16 points times 20.
  EXPECT_EQ(font.size, 320);
  EXPECT_EQ(sizes->currentText().toStdString(), "16");
  // Bold clicked next keeps the size chosen, in the box as in the cell.
  click("imgFace0");
  EXPECT_EQ(sizes->currentText().toStdString(), "16");
  ASSERT_EQ(SSGetFont(sheet(1), font), kSSOk);
  EXPECT_EQ(font.size, 320);
  EXPECT_TRUE(font.bold);
}

// The timer refreshes the strip from the current cell. A refresh while the user is typing would
// overwrite the half-finished entry with the cell's old size.
TEST_F(MainWindowTest, ASizeBeingTypedOutlastsTheTimersTicksAndEnterAppliesIt) {
  Run("FileNew");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.RefreshToolbar();
  auto* sizes = window.findChild<QComboBox*>(QStringLiteral("cboSize"));
  ASSERT_NE(sizes, nullptr);
  sizes->lineEdit()->setFocus();
  sizes->lineEdit()->selectAll();
  QTest::keyClicks(sizes->lineEdit(), QStringLiteral("14"));
  // A tick of the main window's half-second timer while the user types, whatever the machine's load.
  auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
  ASSERT_NE(timer, nullptr);
  // Emits the timer's signal at once, so the test neither waits half a second nor depends on a
  // tick arriving between the keys.
  ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
  EXPECT_EQ(sizes->currentText().toStdString(), "14");
  QTest::keyClick(sizes->lineEdit(), Qt::Key_Return);
  SSFont font;
  ASSERT_EQ(SSGetFont(sheet(1), font), kSSOk);
  // 14 points times 20, applied by Enter although a tick came in between.
  EXPECT_EQ(font.size, 280);
}

// Opening a page is caught by a handler for file addresses, so no browser starts. The data folder
// is switched between one with the manual and the fixture's own without it, to cover success, a
// browser that fails and a missing manual.
TEST_F(MainWindowTest, HelpOpensTheManualsPagesInTheBrowserAndReadMeShowsTheDataFoldersFile) {
  UrlCatcher browser;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
  // Kept so that the last part can return to the fixture's folder, where there is no manual.
  const std::string shipped = t.state.folders.data;
  t.state.folders.data = LEXIFORGE_SOURCE_DATA;
  const struct {
    const char* command;
    const char* page;
  } cases[] = {{"mnuHTopics", "index.html"}, {"mnuHHelpOnHelp", "finding-your-way.html"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    browser.urls.clear();
    Run(c.command);
    ASSERT_EQ(browser.urls.size(), 1u);
    const QString file = browser.urls[0].toLocalFile();
    EXPECT_EQ(file.toStdString(), std::string(LEXIFORGE_SOURCE_DATA) + "/manual/" + c.page);
    // The address alone could name a page that does not exist, so the file itself is looked up
    // too.
    EXPECT_TRUE(QFileInfo(file).isFile());
  }

  std::string caption, text;
  t.ui.ExpectForm("frmViewText", [&](Form& form) {
    caption = dynamic_cast<ViewTextForm&>(form).caption;
    text = dynamic_cast<ViewTextForm&>(form).text;
  });
  Run("mnuHReadMe");
  EXPECT_EQ(caption, "Read Me");
  QFile readMe(QStringLiteral(LEXIFORGE_SOURCE_DATA "/README.TXT"));
  ASSERT_TRUE(readMe.open(QIODevice::ReadOnly));
  EXPECT_EQ(text, readMe.readAll().toStdString());

  // A desktop that cannot start a browser (a handler without its slot makes openUrl fail as one does): the
  // user is told where the page is.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "NoSuchSlot");
  t.ui.ExpectMessage("No web browser could be started for the manual.  Open " + std::string(LEXIFORGE_SOURCE_DATA) +
                         "/manual/index.html in one yourself.",
                     "Lexiforge", MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
  Run("mnuHTopics");
  // Puts the working handler back, so that the empty list of addresses below means that nothing
  // was opened and not that the handler failed.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");

  // Without the manual the user is told where it should be, and no browser opens.
  t.state.folders.data = shipped;
  browser.urls.clear();
  t.ui.ExpectMessage("The manual cannot be found.  It should be at " + shipped + "/manual/index.html.", "Lexiforge",
                     MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
  Run("mnuHTopics");
  EXPECT_TRUE(browser.urls.empty());
  // The handler is registered for the whole process, while the catcher belongs to this test, so it
  // is taken off before leaving.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// F1 opens the manual's page for the window that has the focus: the column dialog's page for its tab, in a
// dialog that is modal as in a window that is not.
TEST_F(MainWindowTest, F1OpensTheManualsPageForTheWindowWithTheFocus) {
  UrlCatcher browser;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
  Run("FileNew");
  t.state.folders.data = LEXIFORGE_SOURCE_DATA;  // the manual, after New (which would offer the wizard there)
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Gives the widget the focus, presses F1 and returns the page's file name, with "#" and the
  // fragment if there is one, as in "menus.html#edit". If the count is not exactly one it returns
  // a text such as "(0 pages)", so a failed comparison shows what happened.
  const auto pressF1 = [&](QWidget* widget) {
    browser.urls.clear();
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_F1);
    if (browser.urls.size() != 1) return std::string("(") + std::to_string(browser.urls.size()) + " pages)";
    const QUrl& url = browser.urls[0];
    return QFileInfo(url.toLocalFile()).fileName().toStdString() + (url.hasFragment() ? "#" + url.fragment().toStdString() : "");
  };
  EXPECT_EQ(pressF1(window.findChild<QWidget*>(QStringLiteral("cboFont"))), "index.html");
  EXPECT_EQ(pressF1(window.WindowOf(1)->widget()), "getting-started.html");

  std::vector<std::string> pages;
  t.ui.ExpectForm("frmColumnProperties", [&](Form& form) {
    // The scripted UI hands over the bare form, so the real dialog is built around it here; F1
    // needs widgets that can hold the focus.
    ColumnPropertiesDialog dialog(dynamic_cast<frmColumnProperties&>(form), t.state, &window);
    dialog.setModal(true);
    dialog.show();
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("SSIndexTab1"));
    ASSERT_NE(tabs, nullptr);
    pages.push_back(pressF1(dialog.findChild<QWidget*>(QStringLiteral("txtColName"))));
    // Moves to the Transform tab. The page has to follow the tab in front, not the command that
    // opened the dialog, which was Generate.
    tabs->setCurrentIndex(2);
    pages.push_back(pressF1(dialog.findChild<QWidget*>(QStringLiteral("txtXfmItem"))));
    // Cancels the form, so the command that is waiting for it ends without changing the column.
    dynamic_cast<frmColumnProperties&>(form).cmdCancel_Click();
  });
  Run("mnuLGenerate");
  EXPECT_EQ(pages, (std::vector<std::string>{"generate.html", "transform.html"}));

  std::string alphabetPage;
  t.ui.ExpectForm<AlphabetForm>("frmAlphabet", [&](AlphabetForm& form) {
    // As above, a real dialog around the scripted form. This time the page is a section of a
    // longer one, so the fragment is part of the answer.
    auto dialog = MakeAlphabetDialog(form, &window);
    dialog->show();
    alphabetPage = pressF1(dialog->findChild<QWidget*>(QStringLiteral("txtAlphabet")));
    form.cmdCancel_Click();
  });
  Run("mnuLAlphabet");
  EXPECT_EQ(alphabetPage, "menus.html#alphabet");

  Run("EditFind");
  ASSERT_NE(window.Find(), nullptr);
  EXPECT_EQ(pressF1(window.Find()->findChild<QWidget*>(QStringLiteral("FindText"))), "menus.html#edit");
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// The same form name serves two appearances: a splash without an OK button that does not block the
// window, and the about box that the Help menu opens.
TEST_F(MainWindowTest, TheSplashLeavesTheWindowUsableAndTheMenuShowsTheFullAboutBox) {
  window.show();
  t.windows.ShowSplash([] {});
  auto* splash = window.findChild<QDialog*>(QStringLiteral("frmAboutBox"));
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(splash->findChild<QPushButton*>(QStringLiteral("cmdOK")), nullptr);
  splash->close();

  // The program's own picture, also in the lexicon windows' title bars (where Qt's would show without it).
  auto* picture = splash->findChild<QLabel*>(QStringLiteral("Picture1"));
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->pixmap().isNull());
  Run("FileNew");
  EXPECT_TRUE(window.WindowOf(1)->testAttribute(Qt::WA_SetWindowIcon)) << "the title bar draws only its own";
  // Equal cache keys mean that both windows share the same icon and not merely two that look
  // alike.
  EXPECT_EQ(window.WindowOf(1)->windowIcon().cacheKey(), window.windowIcon().cacheKey());
  EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());

  std::string caption;
  // The caption is copied inside the handler, while the form is certain to exist.
  t.ui.ExpectForm("frmAboutBox", [&](Form& form) { caption = dynamic_cast<AboutBoxForm&>(form).caption; });
  Run("mnuHAboutLexiforge");
  EXPECT_EQ(caption, "About Lexiforge");
}

}  // namespace
}  // namespace lf

#include "test_main_window.moc"
