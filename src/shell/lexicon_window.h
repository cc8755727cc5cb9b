#pragma once
// A lexicon window's life as the program sees it, without the widget: its untitled name, what a finished
// cell edit does, the save prompt on closing and the closing of every window at exit. The Qt window calls
// these from its events.

#include <functional>
#include <string>

#include "document/program_state.h"
#include "platform/sheet/sheet.h"

namespace lf {

// The sheet's events as the lexicon window answers them. What the main window does (its toolbar, the
// popup, the column command) it hands in.
class LexiconEvents : public SheetObserver {
 public:
  struct MainWindowSide {
    std::function<void()> refreshToolbar;
    std::function<void()> columnProperties;  // the column command for the current column
    std::function<void()> popup;             // the context menu at the mouse
  };
  LexiconEvents(ProgramState& state, int document, MainWindowSide main)
      : state_(state), document_(document), main_(std::move(main)) {}

  void SelectionChanged() override;
  void EditFinished(int row, int col, std::string& text) override;
  void EditStored(int row, int col, int status) override;
  void DoubleClick(int row, int col) override;
  void RightClick(int row, int col) override;

 private:
  ProgramState& state_;
  int document_;
  MainWindowSide main_;
};

// On activation: a window still called "Lexicon" becomes "Lexicon" + the next untitled number.
void NumberUntitledWindow(ProgramState& state, int document);

// After the user finished editing a cell with text: the lexicon is changed, and "true" or "false" in any
// letter case gets a blank appended so that the sheet keeps it as text rather than a logical value.
void CellEditFinished(ProgramState& state, int document, std::string& text);

// A lexicon with something unsaved: its State says "Dirty", or its sheet was changed since it was read or
// saved by a command that leaves State alone (paste, clear, insert, delete, sort, a format, the sum).
bool HasUnsavedChanges(ProgramState& state, int document);

// Asked before a window closes; false keeps it open. A lexicon with unsaved changes is offered for saving
// first.
bool QueryCloseWindow(ProgramState& state, int document);

// After the window closed: the document is unloaded and a saved lexicon's path goes to the recent files.
void WindowClosed(ProgramState& state, int document);

// Closes every lexicon window, each with its save prompt (closeWindow brings that document's window to the
// front and asks it to close): the active one first, then whichever is active next, or else the newest
// still open. The first window the user keeps open ends it, so one Cancel stops quitting. True when none is
// left.
bool CloseAllDocuments(ProgramState& state, const std::function<void(int document)>& closeWindow);

}  // namespace lf
