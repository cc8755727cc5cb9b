/*
 * Follows a lexicon window from its first caption to its closing: the numbering of untitled
 * windows, edits that mark it changed, the save prompt and its answers, closing all windows at
 * once, the sheet's events and the notes. The tests call the shell functions on a TestState and
 * script the expected dialogs before the call that brings them up. A prompt comes up for a State
 * marked dirty and also for a change in the sheet alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/file_commands.h"
#include "document/program_state.h"
#include "shell/lexicon_window.h"
#include "shell/notes_window.h"
#include "support/test_state.h"

namespace lf {
namespace {

class LexiconWindowTest : public ::testing::Test {
 protected:
  // Documents are numbered from 1 and a new one comes last, so the count is its number. A closed
  // one keeps its place, so the numbers a test holds stay valid.
  int NewWindow() {
    EXPECT_TRUE(CreateDocument(t.state));
    const int document = t.state.DocumentCount();
    t.state.activeDocument = document;
    NumberUntitledWindow(t.state, document);
    return document;
  }
  const std::string& Caption(int document) { return t.state.Document(document).window->caption; }
  void MakeDirty(int document) { t.state.Document(document).record.State = kStateDirty; }
  void ExpectSavePrompt(const std::string& caption, MsgAnswer answer) {
    t.ui.ExpectMessage("The contents of " + caption + " have changed.  Do you want to save the changes?",
                       "Close Window", MsgIcon::Exclamation, MsgButtons::YesNoCancel, answer);
  }
  // Closes the active window as the desktop program does: prompt, then the closing itself.
  void CloseActive() {
    const int document = t.state.activeDocument;
    // WindowClosed runs only when the query returned true, so a Cancel or a save that did not go
    // through leaves the window open.
    if (QueryCloseWindow(t.state, document)) WindowClosed(t.state, document);
  }
  TestState t;
};

TEST_F(LexiconWindowTest, UntitledWindowsAreNumberedOnceAndNumbersAreNotReused) {
  EXPECT_EQ(Caption(NewWindow()), "Lexicon1");
  EXPECT_EQ(Caption(NewWindow()), "Lexicon2");
  EXPECT_EQ(Caption(NewWindow()), "Lexicon3");
  NumberUntitledWindow(t.state, 3);  // activated again
  EXPECT_EQ(Caption(3), "Lexicon3");
  t.state.activeDocument = 2;
  CloseActive();
  // The 4 shows two things: the second call for window 3 used up no number, and the 2 of the
  // closed window was not given out again.
  EXPECT_EQ(Caption(NewWindow()), "Lexicon4");
  t.state.Document(4).window->caption = "/tmp/words.lex";
  NumberUntitledWindow(t.state, 4);
  EXPECT_EQ(Caption(4), "/tmp/words.lex");
}

TEST_F(LexiconWindowTest, AFinishedEditMarksTheLexiconAndKeepsLogicalWordsAsText) {
  const int document = NewWindow();
  const std::pair<std::string, std::string> cases[] = {
      {"TRUE", "TRUE "}, {"false", "false "}, {"FaLsE", "FaLsE "}, {"truely", "truely"}, {"true ", "true "}, {"", ""}};
  for (const auto& [typed, kept] : cases) {
    // Reset in each round, so that the mark found afterwards comes from this edit. Even an empty
    // text and one kept as typed set it.
    t.state.Document(document).record.State = kStateNotDirty;
    // The edit is changed in place, hence the copy. TRUE gets a blank behind it, while a true that
    // already ends in a blank is no longer the bare word and stays as it is.
    std::string text = typed;
    CellEditFinished(t.state, document, text);
    EXPECT_EQ(text, kept);
    EXPECT_EQ(t.state.Document(document).record.State, kStateDirty);
  }
}

TEST_F(LexiconWindowTest, TheClosePromptsThreeAnswers) {
  const int document = NewWindow();
  EXPECT_TRUE(QueryCloseWindow(t.state, document)) << "unchanged: no prompt";
  MakeDirty(document);
  ExpectSavePrompt("Lexicon1", MsgAnswer::Cancel);
  EXPECT_FALSE(QueryCloseWindow(t.state, document));
  // No lets the window close but does not clear the changed mark, so the next query asks again.
  ExpectSavePrompt("Lexicon1", MsgAnswer::No);
  EXPECT_TRUE(QueryCloseWindow(t.state, document));
  ExpectSavePrompt("Lexicon1", MsgAnswer::Yes);
  // The lexicon is still untitled, so Yes leads on to the file dialog.
  t.ui.ExpectFileDialogCancel();
  EXPECT_FALSE(QueryCloseWindow(t.state, document)) << "a cancelled save dialog keeps the window";
  const std::string path = (t.root.path() / "saved.lex").string();
  ExpectSavePrompt("Lexicon1", MsgAnswer::Yes);
  t.ui.ExpectFileDialog(path);
  EXPECT_TRUE(QueryCloseWindow(t.state, document));
  EXPECT_TRUE(std::filesystem::exists(path));
}

// Yes on the prompt of a lexicon shown as a workbook saves the workbook, which cannot hold its column
// properties: the note says the lexicon's own file was not written, and the window stays open and changed.
TEST_F(LexiconWindowTest, YesToAWorkbookThatLeavesThingsOutKeepsTheWindow) {
  const int document = NewWindow();
  const std::string path = (t.root.path() / "words.xlsx").string();
  // With a path as its caption the window is saved without a file dialog, and the prompt names
  // that path.
  t.state.Document(document).window->caption = path;
  ColumnPropertyRecord& record = NewColumnRecord(t.state);
  record.OwnerDocument = static_cast<int16>(document);
  record.LOCATION = 1;
  record.HEADING = "Root";
  MakeDirty(document);
  ExpectSavePrompt(path, MsgAnswer::Yes);
  t.ui.ExpectMessageText(::testing::HasSubstr("The lexicon's own file was not written"));
  EXPECT_FALSE(QueryCloseWindow(t.state, document));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(HasUnsavedChanges(t.state, document));
  ExpectSavePrompt(path, MsgAnswer::No);
  EXPECT_TRUE(QueryCloseWindow(t.state, document)) << "No still closes it";
}

TEST_F(LexiconWindowTest, ASheetChangeThatLeavesTheStateAloneIsStillOfferedForSaving) {
  // Clear, paste, sort and the like leave State as it was; the words they change must not be lost unasked.
  const int document = NewWindow();
  Sheet& sheet = *t.state.Document(document).window->sheet;
  // Written straight to the sheet, past CellEditFinished, so State is not touched.
  sheet.SetText(1, 1, "kala");
  EXPECT_NE(t.state.Document(document).record.State, kStateDirty);
  EXPECT_TRUE(HasUnsavedChanges(t.state, document));
  ExpectSavePrompt("Lexicon1", MsgAnswer::Cancel);
  EXPECT_FALSE(QueryCloseWindow(t.state, document));

  const std::string path = (t.root.path() / "cleared.lex").string();
  // The save also gives the window the path as its caption, which the next prompt shows.
  ASSERT_TRUE(SaveFile(t.state, path));
  EXPECT_FALSE(HasUnsavedChanges(t.state, document)) << "saved";
  sheet.ClearCell(1, 1);
  EXPECT_TRUE(HasUnsavedChanges(t.state, document)) << "changed again after the save";

  // Answering No throws the clearing away, so the file still holds kala when it is opened again.
  ExpectSavePrompt(path, MsgAnswer::No);
  CloseActive();
  ASSERT_TRUE(OpenFile(t.state, path));
  ASSERT_NE(t.state.activeDocument, document);
  EXPECT_EQ(t.state.Document(t.state.activeDocument).window->sheet->Text(1, 1), "kala");
  EXPECT_FALSE(HasUnsavedChanges(t.state, t.state.activeDocument)) << "just read";
}

TEST_F(LexiconWindowTest, ClosingASavedLexiconUnloadsItAndRemembersItsPath) {
  const int document = NewWindow();
  const std::string path = (t.root.path() / "kept.lex").string();
  std::ofstream(path) << "saved before";
  t.state.Document(document).window->caption = path;
  // Nothing has changed since the window was made, so it closes without a prompt.
  CloseActive();
  EXPECT_EQ(t.state.Document(document).record.State, kStateUnloaded);
  EXPECT_FALSE(HasActiveLexicon(t.state));
  ASSERT_FALSE(t.state.recentFiles.RecentFiles.empty());
  EXPECT_EQ(t.state.recentFiles.RecentFiles.front(), path);
}

TEST_F(LexiconWindowTest, CloseAllAsksEveryChangedWindowAndTheFirstCancelStops) {
  const int first = NewWindow();
  const int second = NewWindow();
  const int third = NewWindow();
  for (const int document : {first, second, third}) MakeDirty(document);
  // Each close leaves no window active, as in the desktop program until the closed window is gone; the
  // loop itself must find the next one.
  const auto closeWindow = [&](int document) {
    // CloseActive works on the active document, so the one to be closed is made active first.
    t.state.activeDocument = document;
    CloseActive();
  };
  // Window 3 was made last and is the active one, so its prompt comes first.
  ExpectSavePrompt("Lexicon3", MsgAnswer::No);
  ExpectSavePrompt("Lexicon2", MsgAnswer::Cancel);
  EXPECT_FALSE(CloseAllDocuments(t.state, closeWindow));
  EXPECT_FALSE(t.state.Document(third).window->open);
  EXPECT_TRUE(t.state.Document(second).window->open);
  EXPECT_TRUE(t.state.Document(first).window->open) << "never asked after the Cancel";
  EXPECT_EQ(t.state.Document(first).record.State, kStateDirty);
  EXPECT_EQ(t.state.Document(second).record.State, kStateDirty);

  // The active window is asked first, then the others.
  t.state.activeDocument = first;
  ExpectSavePrompt("Lexicon1", MsgAnswer::No);
  ExpectSavePrompt("Lexicon2", MsgAnswer::No);
  EXPECT_TRUE(CloseAllDocuments(t.state, closeWindow));
  EXPECT_FALSE(t.state.Document(first).window->open);
  EXPECT_FALSE(t.state.Document(second).window->open);
  EXPECT_TRUE(CloseAllDocuments(t.state, closeWindow)) << "nothing left to close";
}

TEST_F(LexiconWindowTest, SheetEventsReachTheToolbarUnlessPausedAndAlwaysClearTheStatus) {
  const int document = NewWindow();
  int refreshed = 0, properties = 0, popups = 0;
  // The three callbacks are, in order, toolbar refresh, column properties and popup menu; the
  // counters show which of them an event reached.
  LexiconEvents events(t.state, document, {[&] { ++refreshed; }, [&] { ++properties; }, [&] { ++popups; }});
  Sheet& sheet = *t.state.Document(document).window->sheet;
  sheet.SetObserver(&events);
  t.ui.SetStatusText("Saved file x");
  events.SelectionChanged();
  EXPECT_EQ(t.ui.statusText, "");
  t.ui.SetStatusText("Saved file x");
  t.state.SheetEventsEnabled = false;
  events.SelectionChanged();
  // The 1 comes from the first change; the second came during the pause.
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(t.ui.statusText, "") << "cleared while the toolbar is paused too";
  // SheetEventsEnabled is still false here: the pause holds back the toolbar refresh but not
  // double clicks or right clicks. Row 0 is the heading row.
  events.DoubleClick(0, 3);
  events.DoubleClick(2, 3);
  EXPECT_EQ(properties, 1) << "only the heading row opens the column properties";
  events.RightClick(2, 3);
  EXPECT_EQ(popups, 1);
  std::string typed = "True";
  // Has the same effect as CellEditFinished: the bare logical word comes back with a blank behind
  // it.
  events.EditFinished(1, 1, typed);
  EXPECT_EQ(typed, "True ");
  // The sheet was given a plain pointer to events and outlives it, as the fixture is destroyed
  // after the test body, so the observer is taken off first.
  sheet.SetObserver(nullptr);
}

TEST_F(LexiconWindowTest, NotesAreShownUnderTheCaptionAndAChangeIsKeptAsAChange) {
  const int document = NewWindow();
  t.state.Document(document).record.Notes = "first";
  t.state.Document(document).record.State = kStateNotDirty;
  // The fields are a copy to edit; nothing reaches the record until StoreNotes, which compares
  // before it marks the lexicon changed.
  NotesFields notes = LoadNotes(t.state, document);
  EXPECT_EQ(notes.title, "Lexicon1 Document");
  EXPECT_EQ(notes.text, "first");
  EXPECT_FALSE(notes.showFirst);

  StoreNotes(t.state, document, notes);
  EXPECT_EQ(t.state.Document(document).record.State, kStateNotDirty) << "nothing changed";
  // Line breaks as a text box gives them are stored as CR LF; the same lines given back are no change.
  t.state.Document(document).record.Notes = "first\r\nsecond";
  notes.text = "first\nsecond";
  StoreNotes(t.state, document, notes);
  EXPECT_EQ(t.state.Document(document).record.Notes, "first\r\nsecond");
  EXPECT_EQ(t.state.Document(document).record.State, kStateNotDirty) << "the same lines";
  // A lone LF and a lone CR each count as one line break, and both are stored as CR LF.
  notes.text = "first\nsecond\rthird";
  notes.showFirst = true;
  StoreNotes(t.state, document, notes);
  EXPECT_EQ(t.state.Document(document).record.Notes, "first\r\nsecond\r\nthird");
  EXPECT_EQ(t.state.Document(document).record.ShowFirst, 1);
  EXPECT_EQ(t.state.Document(document).record.State, kStateDirty);
}

}  // namespace
}  // namespace lf
