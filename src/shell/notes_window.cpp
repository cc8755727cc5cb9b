#include "shell/notes_window.h"

#include "document/program_state.h"

namespace lf {

NotesFields LoadNotes(ProgramState& state, int document) {
  const DocumentSlot& slot = state.Document(document);
  return {slot.window->caption + " Document", slot.record.Notes, slot.record.ShowFirst != 0};
}

void StoreNotes(ProgramState& state, int document, const NotesFields& fields) {
  DocumentRecord& record = state.Document(document).record;
  const int16 showFirst = fields.showFirst ? 1 : 0;
  if (record.Notes == fields.text && record.ShowFirst == showFirst) return;
  record.Notes = fields.text;
  record.ShowFirst = showFirst;
  SetDocumentState(state, document, kStateDirty);
}

}  // namespace lf
