// Closing lexicons through the real main window: Exit and the main window's close with several changed
// lexicons in every order of activation, the close prompt's answers, and the lexicon window's own close
// button.

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/file_commands.h"
#include "gui/main_window_fixture.h"
#include "platform/ui/qt/qt_ui.h"
#include "shell/lexicon_window.h"

namespace lf {
namespace {

// The word in the first cell of a LEX file as another run of the program reads it.
std::string SavedWord(const std::string& path) {
  TestState reader;
  if (!OpenFile(reader.state, path)) return "(not readable)";
  return reader.state.Document(reader.state.activeDocument).window->sheet->Text(1, 1);
}

class ClosingLexicons : public MainWindowTest {
 public:
  // A lexicon saved as name.lex with "saved" in its first cell, then changed to the word: its window is open
  // and marked changed.
  int SavedThenChanged(const std::string& name, const std::string& word) {
    Run("FileNew");
    const int document = t.state.activeDocument;
    sheet(document).SetText(1, 1, "saved");
    EXPECT_TRUE(SaveFile(t.state, t.root / (name + ".lex")));
    sheet(document).SetText(1, 1, word);
    return document;
  }
  std::string PathOf(const std::string& name) { return t.root / (name + ".lex"); }
  bool Changed(int document) {
    window.RefreshWindowTitles();
    QMdiSubWindow* shown = window.WindowOf(document);
    return shown && shown->isWindowModified() && HasUnsavedChanges(t.state, document);
  }
  // Every save prompt the user will see next, answered in the order they come, whichever window asks; the
  // captions asked are kept in order. The window asked about is in front while it asks.
  void AnswerPrompts(const std::vector<MsgAnswer>& answers, std::vector<std::string>& asked) {
    for (const MsgAnswer answer : answers)
      t.ui.ExpectMessageMatching(
          [this, &asked](const std::string& text) {
            const std::string head = "The contents of ", tail = " have changed.  Do you want to save the changes?";
            if (!text.starts_with(head) || !text.ends_with(tail)) return false;
            asked.push_back(text.substr(head.size(), text.size() - head.size() - tail.size()));
            const QMdiSubWindow* front = window.Area()->activeSubWindow();
            EXPECT_TRUE(front && front->windowTitle().toStdString() == asked.back() + "[*]")
                << asked.back() << " is asked about in front";
            return true;
          },
          "a save prompt", answer);
  }
  void ShowAndActivate() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QMenu* FileMenu() { return window.findChild<QMenu*>(QStringLiteral("File")); }
  // File > Exit clicked with the mouse: the menu's title on the menu bar, then the item.
  void ExitByMouse() {
    QMenu* file = FileMenu();
    ASSERT_NE(file, nullptr);
    QTest::mouseClick(window.menuBar(), Qt::LeftButton, {},
                      window.menuBar()->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(file->isVisible()) << "the File menu opened";
    QAction* exit = window.Action(QStringLiteral("FileExit"));
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(exit).center());
  }
  // File > Exit from the keyboard: Alt+F opens the menu, X is Exit's access key.
  void ExitByKeys() {
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    QMenu* file = FileMenu();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->isVisible()) << "Alt+F opened the File menu";
    QTest::keyClick(file, Qt::Key_X);
  }
  // The main window's own close button, as the window system asks it to close.
  void CloseMainWindow() { window.close(); }
};

struct ExitPath {
  const char* name;
  void (ClosingLexicons::*run)();
};
const ExitPath kExitPaths[] = {
    {"File > Exit by mouse", &ClosingLexicons::ExitByMouse},
    {"File > Exit by keys", &ClosingLexicons::ExitByKeys},
    {"the main window's close button", &ClosingLexicons::CloseMainWindow},
};

// Three changed lexicons, the one activated last in front: each is asked about once, the active one
// first; Yes saves it, No loses its change, and Cancel stops quitting with the windows not yet closed still
// open and changed. A second Exit asks about what is left.
TEST(ClosingLexiconsEverywhere, ExitAsksAboutEveryChangedLexiconInEveryOrderAndOneCancelStops) {
  std::array<int, 3> order = {1, 2, 3};
  do {
    for (const ExitPath& path : kExitPaths) {
      SCOPED_TRACE(std::string(path.name) + ", activated " + std::to_string(order[0]) + std::to_string(order[1]) +
                   std::to_string(order[2]));
      struct Program : ClosingLexicons {
        void TestBody() override {}
      } run;
      const std::array<std::string, 3> names = {"alpha", "beta", "gamma"};
      std::array<int, 3> documents{};
      for (std::size_t i = 0; i < 3; ++i) documents[i] = run.SavedThenChanged(names[i], names[i] + "-changed");
      run.ShowAndActivate();
      for (const int i : order)
        run.window.Area()->setActiveSubWindow(run.window.WindowOf(documents[static_cast<std::size_t>(i - 1)]));
      const std::string front = run.PathOf(names[static_cast<std::size_t>(order[2] - 1)]);

      std::vector<std::string> asked;
      run.AnswerPrompts({MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}, asked);
      (run.*path.run)();
      ASSERT_EQ(asked.size(), 3u);
      EXPECT_EQ(asked[0], front) << "the window in front is asked first";
      EXPECT_TRUE(run.window.isVisible()) << "Cancel keeps the program running";
      const auto nameOf = [&](const std::string& caption) {
        for (std::size_t i = 0; i < 3; ++i)
          if (run.PathOf(names[i]) == caption) return i;
        ADD_FAILURE() << "asked about " << caption;
        return std::size_t{0};
      };
      const std::size_t yes = nameOf(asked[0]), no = nameOf(asked[1]), cancelled = nameOf(asked[2]);
      std::vector<std::size_t> each = {yes, no, cancelled};
      std::sort(each.begin(), each.end());
      EXPECT_EQ(each, (std::vector<std::size_t>{0, 1, 2})) << "each lexicon asked once";
      EXPECT_EQ(SavedWord(run.PathOf(names[yes])), names[yes] + "-changed") << "Yes saved it";
      EXPECT_EQ(SavedWord(run.PathOf(names[no])), "saved") << "No left the file as it was";
      EXPECT_EQ(run.window.WindowOf(documents[yes]), nullptr);
      EXPECT_EQ(run.window.WindowOf(documents[no]), nullptr);
      EXPECT_TRUE(run.Changed(documents[cancelled])) << "the cancelled lexicon stays open, changed";
      MainWindowTest::DeleteClosedWindows();
      EXPECT_EQ(run.OpenWindowCount(), 1);

      asked.clear();
      run.AnswerPrompts({MsgAnswer::No}, asked);
      (run.*path.run)();
      EXPECT_EQ(asked, std::vector<std::string>{run.PathOf(names[cancelled])});
      EXPECT_FALSE(run.window.isVisible()) << "nothing left: the program ends";
      EXPECT_EQ(SavedWord(run.PathOf(names[cancelled])), "saved");
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

// The first answer Cancel: nothing is closed, nothing else is asked, every lexicon stays changed.
TEST_F(ClosingLexicons, ACancelAtTheFirstPromptKeepsEveryWindowOpenAndChanged) {
  const int first = SavedThenChanged("one", "one-changed");
  const int second = SavedThenChanged("two", "two-changed");
  ShowAndActivate();
  std::vector<std::string> asked;
  AnswerPrompts({MsgAnswer::Cancel}, asked);
  Run("FileExit");
  EXPECT_EQ(asked, std::vector<std::string>{PathOf("two")});
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(Changed(first));
  EXPECT_TRUE(Changed(second));
  EXPECT_EQ(SavedWord(PathOf("one")), "saved");
}

// Untitled lexicons: Yes asks for a name and saves there; a cancelled file dialog keeps that window and
// stops quitting.
TEST_F(ClosingLexicons, ExitWithUntitledLexiconsAsksForANameAndACancelledDialogStops) {
  for (int i = 0; i < 3; ++i) {
    Run("FileNew");
    sheet(t.state.activeDocument).SetText(1, 1, "word" + std::to_string(i + 1));
  }
  ShowAndActivate();
  ExpectSavePrompt("Lexicon3", MsgAnswer::Yes);
  t.ui.ExpectFileDialog(t.root / "third.lex");
  std::vector<std::string> asked;
  AnswerPrompts({MsgAnswer::Yes}, asked);
  t.ui.ExpectFileDialogCancel();
  Run("FileExit");
  EXPECT_EQ(SavedWord(t.root / "third.lex"), "word3");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.WindowOf(3), nullptr);
  DeleteClosedWindows();
  EXPECT_EQ(OpenWindowCount(), 2) << asked[0] << " stayed open";
}

// Yes on the close prompt of a lexicon with a file saves it there; a save that fails keeps the window open
// and changed.
TEST_F(ClosingLexicons, YesOnTheClosePromptSavesToTheFileAndAFailedSaveKeepsTheWindow) {
  const int document = SavedThenChanged("kept", "kept-changed");
  ExpectSavePrompt(PathOf("kept"), MsgAnswer::Yes);
  Run("FileClose");
  EXPECT_EQ(window.WindowOf(document), nullptr);
  EXPECT_EQ(SavedWord(PathOf("kept")), "kept-changed");

  // A lexicon whose folder has gone since it was saved: the save fails with a message, the window stays.
  const std::string folder = t.root / "gone";
  std::filesystem::create_directories(folder);
  Run("FileNew");
  const int lost = t.state.activeDocument;
  ASSERT_TRUE(SaveFile(t.state, folder + "/words.lex"));
  sheet(lost).SetText(1, 1, "unsaved");
  std::filesystem::remove_all(folder);
  ExpectSavePrompt(folder + "/words.lex", MsgAnswer::Yes);
  t.ui.ExpectMessageText(::testing::HasSubstr("An error occurred while trying to save " + folder + "/words.lex"));
  Run("FileClose");
  ASSERT_NE(window.WindowOf(lost), nullptr) << "the failed save kept the window";
  EXPECT_TRUE(Changed(lost));
}

// The title bar's close button of a changed lexicon asks as File > Close does.
TEST_F(ClosingLexicons, TheLexiconWindowsOwnCloseButtonAsksBeforeItCloses) {
  const int document = SavedThenChanged("own", "own-changed");
  ShowAndActivate();
  QMdiSubWindow* sub = window.WindowOf(document);
  ASSERT_NE(sub, nullptr);
  sub->showNormal();
  QStyleOptionTitleBar bar;
  bar.initFrom(sub);
  bar.subControls = QStyle::SC_All;
  bar.titleBarFlags = sub->windowFlags();
  bar.titleBarState = sub->windowState() | Qt::WindowActive;
  bar.state |= QStyle::State_Active;
  bar.text = sub->windowTitle();
  bar.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub));
  const QPoint close =
      sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, sub).center();

  // The pointer comes from inside the window to the button, as a user's does, before it is pressed.
  const auto clickClose = [&] {
    QTest::mouseMove(sub, sub->rect().center());
    QTest::mouseMove(sub, close);
    QTest::mouseClick(sub, Qt::LeftButton, {}, close);
  };
  ExpectSavePrompt(PathOf("own"), MsgAnswer::Cancel);
  clickClose();
  ASSERT_NE(window.WindowOf(document), nullptr) << "Cancel kept it";
  EXPECT_TRUE(Changed(document));

  ExpectSavePrompt(PathOf("own"), MsgAnswer::Yes);
  clickClose();
  EXPECT_EQ(window.WindowOf(document), nullptr);
  EXPECT_EQ(SavedWord(PathOf("own")), "own-changed");
}

// Answers each message box the moment it is shown, by pressing the next key of a list on it, as a user at
// the keyboard does, and Esc once the list is used up, so that a box nobody expected fails the test
// instead of waiting for ever; keeps the texts it answered.
class KeyboardUser : public QObject {
 public:
  explicit KeyboardUser(std::vector<Qt::Key> keys) : keys_(std::move(keys)) { qApp->installEventFilter(this); }
  ~KeyboardUser() override { qApp->removeEventFilter(this); }
  std::vector<std::string> answered;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show) {
      answered.push_back(box->text().toStdString());
      const Qt::Key key = next_ < keys_.size() ? keys_[next_++] : Qt::Key_Escape;
      QMetaObject::invokeMethod(box, [box, key] { QTest::keyClick(box, key); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  std::vector<Qt::Key> keys_;
  std::size_t next_ = 0;
};

// The desktop program's own prompts answered from the keyboard: Enter takes Yes (the default button), N
// takes No, Esc cancels and stops quitting with the last lexicon still open.
TEST(ClosingLexiconsFromTheKeyboard, EnterSavesNLosesTheChangeAndEscStopsQuitting) {
  App();
  TempFolder root("lexiforge-gui");
  KeyboardUser user({Qt::Key_Return, Qt::Key_N, Qt::Key_Escape});  // outlives the windows, whatever they ask
  QtUi ui;
  DesktopWindows windows;
  ProgramState state(ui, windows, FoldersIn(root.path()));
  MainWindow window(state);
  windows.Attach(&window);
  ui.SetParentWindow(&window);
  const std::array<std::string, 3> paths = {root / "one.lex", root / "two.lex", root / "three.lex"};
  for (const std::string& path : paths) {
    window.Action(QStringLiteral("FileNew"))->trigger();
    Sheet& sheet = ActiveSheetHandle(state);
    sheet.SetText(1, 1, "saved");
    ASSERT_TRUE(SaveFile(state, path));
    sheet.SetText(1, 1, "changed");
  }
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  user.answered.clear();
  window.Action(QStringLiteral("FileExit"))->trigger();
  const auto prompt = [](const std::string& path) {
    return "The contents of " + path + " have changed.  Do you want to save the changes?";
  };
  ASSERT_EQ(user.answered.size(), 3u);
  EXPECT_EQ(user.answered[0], prompt(paths[2])) << "the lexicon in front first";
  EXPECT_TRUE(window.isVisible());
  int savedChanged = 0, keptSaved = 0;
  for (const std::string& path : paths) {
    const std::string word = SavedWord(path);
    savedChanged += word == "changed";
    keptSaved += word == "saved";
  }
  EXPECT_EQ(savedChanged, 1) << "Enter saved one";
  EXPECT_EQ(keptSaved, 2);
  EXPECT_EQ(SavedWord(paths[2]), "changed");
  MainWindowTest::DeleteClosedWindows();
  ASSERT_EQ(window.Area()->subWindowList().size(), 1);
  EXPECT_TRUE(HasUnsavedChanges(state, state.activeDocument)) << "the cancelled lexicon is still changed";
}

}  // namespace
}  // namespace lf
