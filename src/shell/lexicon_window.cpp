#include "shell/lexicon_window.h"

#include "document/errors.h"
#include "document/file_commands.h"
#include "document/recent_files.h"
#include "platform/ui/ui.h"
#include "util/text_util.h"

namespace lf {

void LexiconEvents::SelectionChanged() {
  if (state_.SheetEventsEnabled && main_.refreshToolbar) main_.refreshToolbar();
  ShowStatus(state_, "");
}

void LexiconEvents::EditFinished(int row, int col, std::string& text) {
  // The edit is one step, from before the lexicon is marked changed until the sheet stored it.
  if (LexiconHistory* history = state_.Document(document_).window->history.get())
    history->Begin("Typing in " + Sheet::CellReference(row, col), CellsScope(CellRange{row, col, row, col}));
  CellEditFinished(state_, document_, text);
}

void LexiconEvents::EditStored(int, int, int) {
  if (LexiconHistory* history = state_.Document(document_).window->history.get()) history->Commit();
}

void LexiconEvents::DoubleClick(int row, int) {
  // Row 0 is the column heading; double clicks on other rows do nothing here.
  if (row == 0 && main_.columnProperties) main_.columnProperties();
}

void LexiconEvents::RightClick(int, int) {
  if (main_.popup) main_.popup();
}

void NumberUntitledWindow(ProgramState& state, int document) {
  LexiconWindow& window = *state.Document(document).window;
  // Only the bare name is numbered, so activating "Lexicon1" again neither renames it nor uses up
  // a number.
  if (window.caption != "Lexicon") return;
  ++state.UntitledCounter;
  window.caption = "Lexicon" + std::to_string(state.UntitledCounter);
}

void CellEditFinished(ProgramState& state, int document, std::string& text) {
  SetDocumentState(state, document, kStateDirty);
  const std::string lower = ToLower(text);
  if (lower == "true" || lower == "false") text += ' ';
}

bool HasUnsavedChanges(ProgramState& state, int document) {
  const DocumentSlot& slot = state.Document(document);
  if (slot.record.State == kStateDirty) return true;
  return slot.window && slot.window->sheet && slot.window->sheet->Changed();
}

bool QueryCloseWindow(ProgramState& state, int document) {
  DocumentSlot& slot = state.Document(document);
  if (!HasUnsavedChanges(state, document)) return true;
  const std::string caption = slot.window->caption;
  const MsgAnswer answer =
      state.ui.MessageBox("The contents of " + caption + " have changed.  Do you want to save the changes?",
                          "Close Window", MsgIcon::Exclamation, MsgButtons::YesNoCancel);
  if (answer == MsgAnswer::No) return true;
  if (answer != MsgAnswer::Yes) return false;
  std::string path = caption;
  if (slot.window->Untitled()) path = ShowFileDialog(state, kSaveFileDialog, caption);
  // A save into a format that left things out (a workbook has no column properties) keeps the lexicon
  // changed, and its note says so: the window stays open, so nothing goes unsaved without a word.
  return !path.empty() && SaveFile(state, path) && !HasUnsavedChanges(state, document);
}

void WindowClosed(ProgramState& state, int document) {
  DocumentSlot& slot = state.Document(document);
  slot.record.State = kStateUnloaded;
  slot.window->open = false;
  if (state.activeDocument == document) state.activeDocument = 0;
  if (!slot.window->Untitled()) AddRecentFile(state, slot.window->caption);
}

bool CloseAllDocuments(ProgramState& state, const std::function<void(int document)>& closeWindow) {
  for (;;) {
    // The window system may make another window active only once the closed one is gone, after this loop
    // has looked: a window left without an active one is still asked about.
    int document = HasActiveLexicon(state) ? state.activeDocument : 0;
    for (int d = state.DocumentCount(); d >= 1 && document == 0; --d)
      if (state.Document(d).window && state.Document(d).window->open) document = d;
    if (document == 0) return true;
    closeWindow(document);
    if (state.Document(document).window->open) return false;
    state.ui.ProcessEvents();
  }
}

}  // namespace lf
