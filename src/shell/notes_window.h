#pragma once
// The notes window of a lexicon (frmDocument): its free text and whether it is shown after opening the file.

#include <string>

namespace lf {

class ProgramState;

struct NotesFields {
  std::string title;   // the lexicon window's caption + " Document"
  std::string text;    // Text1
  bool showFirst = false;  // chkShowFirst
};

NotesFields LoadNotes(ProgramState& state, int document);
// OK: the fields become the lexicon's notes, their lines broken by CR LF however the text broke them. A
// change marks the lexicon changed, so that closing it offers to save the notes rather than dropping them.
void StoreNotes(ProgramState& state, int document, const NotesFields& fields);

}  // namespace lf
