#pragma once
// Opening and saving a lexicon for a command, through the program's own open and save code (a save to a
// named file is the program's SaveFile itself).

#include <optional>
#include <string>

namespace lf {

class ProgramState;

enum class OpenOutcome {
  Opened,      // the file is the active lexicon
  Unreadable,  // missing or not readable; the user has been told
  Failed,      // the file was refused or is damaged; the user has been told
};

// Opens path into a new lexicon window as the desktop program does. Without rotateBackups a LEX file's
// numbered backups are left as they are.
OpenOutcome OpenLexicon(ProgramState& state, const std::string& path, bool rotateBackups);

// The Save command on the active lexicon: to the file it was opened from, or, for an untitled lexicon (one
// made from a template), through the Save As dialog, which the command line cancels. True when it saved.
bool SaveActiveLexicon(ProgramState& state);
// False for an untitled lexicon.
bool ActiveLexiconHasFile(const ProgramState& state);

// The LEX format version stored in the file; nothing when it cannot be read.
std::optional<int> LexFormatVersion(const std::string& path);

}  // namespace lf
