#pragma once
// The real main window over a program state whose messages and file dialogs are scripted, its own windows
// in place of scripted ones: the tests reach each command through the menus, keys and buttons a user
// meets.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>

#include "document/program_state.h"
#include "gui/gui_test_support.h"
#include "shell/qt/desktop_windows.h"
#include "shell/qt/main_window.h"
#include "support/test_state.h"

namespace lf {

class MainWindowTest : public ::testing::Test {
 public:  // also to a test that makes several programs in turn
  Sheet& sheet(int document) { return *t.state.Document(document).window->sheet; }
  std::string Caption(int document) { return t.state.Document(document).window->caption; }
  void Run(const char* name) {
    QAction* action = window.Action(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  void ExpectSavePrompt(const std::string& caption, MsgAnswer answer) {
    t.ui.ExpectMessage(SavePrompt(caption), "Close Window", MsgIcon::Exclamation, MsgButtons::YesNoCancel, answer);
  }
  static std::string SavePrompt(const std::string& caption) {
    return "The contents of " + caption + " have changed.  Do you want to save the changes?";
  }
  // The closed windows go as they would once the event loop runs again.
  static void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  int OpenWindowCount() const { return static_cast<int>(window.Area()->subWindowList().size()); }
  // New, two words typed into column 1, and Format Heading naming it "Root", all through the menus.
  void NewLexiconWithWordsUnderRoot() {
    Run("FileNew");
    sheet(1).SetText(1, 1, "kala");
    sheet(1).SetText(2, 1, "tumo");
    sheet(1).SetCurrentCell(1, 1);
    t.ui.ExpectLineInput("Please enter the caption to use for the heading for this column:", "Format Heading",
                         "Unnamed", "Root");
    Run("FormatHeading");
  }
  // The parts of a TestState, with the main window's own windows in place of scripted ones.
  struct State {
    TempFolder root{"lexiforge-gui"};
    TestUi ui;
    DesktopWindows windows;
    ProgramState state{ui, windows, FoldersIn(root.path())};
  };
  MainWindowTest() { t.windows.Attach(&window); }
  WithApp app;  // before any widget
  State t;
  MainWindow window{t.state};
};

}  // namespace lf
