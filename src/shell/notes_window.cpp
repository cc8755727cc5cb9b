#include "shell/notes_window.h"

#include "document/program_state.h"
#include "util/text_util.h"

namespace lf {

NotesFields LoadNotes(ProgramState& state, int document) {
  const DocumentSlot& slot = state.Document(document);
  return {slot.window->caption + " Document", slot.record.Notes, slot.record.ShowFirst != 0};
}

void StoreNotes(ProgramState& state, int document, const NotesFields& fields) {
  DocumentRecord& record = state.Document(document).record;
  const int16 showFirst = fields.showFirst ? 1 : 0;
  // Stored texts break their lines with CR LF, whatever the text box gave: notes given back unchanged
  // are no change.
  const std::string text = ReplaceAll(ReplaceAll(ReplaceAll(fields.text, kCrLf, "\n"), "\r", "\n"), "\n", kCrLf);
  if (record.Notes == text && record.ShowFirst == showFirst) return;
  record.Notes = text;
  record.ShowFirst = showFirst;
  SetDocumentState(state, document, kStateDirty);
}

}  // namespace lf
