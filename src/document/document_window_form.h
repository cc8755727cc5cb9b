#pragma once
// The request to show a lexicon's document window (its notes) modally, as opening a file does when the
// lexicon asks for it (ShowFirst). The notes window's own behaviour comes with the notes window; this
// carries what it needs to find its lexicon.

#include <string>

#include "platform/ui/ui.h"

namespace lf {

class ProgramState;

class DocumentWindowForm : public Form {
 public:
  DocumentWindowForm(ProgramState& programState, int documentNumber)
      : state(programState), document(documentNumber) {}
  std::string FormName() const override { return "frmDocument"; }

  ProgramState& state;
  int document;  // the lexicon whose notes are shown
};

}  // namespace lf
