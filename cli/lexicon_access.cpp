#include "lexicon_access.h"

#include <filesystem>
#include <fstream>

#include "document/file_commands.h"
#include "document/lex_file.h"
#include "document/program_state.h"
#include "document/recent_files.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/ss_api.h"

namespace lf {

namespace {

bool Readable(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

}  // namespace

OpenOutcome OpenLexicon(ProgramState& state, const std::string& path, bool rotateBackups) {
  // The open command tells the user what went wrong; this only tells the caller which way it went.
  const bool readable = Readable(path);
  OpenFileOptions options;
  options.rotateBackups = rotateBackups;
  // A look at a file leaves the user's recent-file list alone too; a real open adds to the list the
  // desktop program keeps, so it reads that list first.
  options.addToRecentFiles = rotateBackups;
  if (options.addToRecentFiles) RestoreRecentFiles(state);
  if (OpenFile(state, path, options) && HasActiveLexicon(state)) return OpenOutcome::Opened;
  return readable ? OpenOutcome::Failed : OpenOutcome::Unreadable;
}

bool ActiveLexiconHasFile(const ProgramState& state) {
  if (!HasActiveLexicon(state)) return false;
  const auto& slot = state.documents[static_cast<std::size_t>(state.activeDocument - 1)];
  return !slot.window->Untitled();
}

bool SaveActiveLexicon(ProgramState& state) {
  if (!HasActiveLexicon(state)) return false;
  // The command reports its own failures and says nothing else; a save that worked leaves "Not dirty".
  DocumentRecord& record = state.Document(state.activeDocument).record;
  record.State = kStateDirty;
  SaveCommand(state);
  return record.State == kStateNotDirty;
}

std::optional<int> LexFormatVersion(const std::string& path) {
  // The version stands right behind the sheet block, whose length only the sheet component knows.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Sheet scratch;
  if (SSReadFromStream(scratch, in) != kSSOk) return std::nullopt;
  LexProperties properties;
  if (ReadLexProperties(in, properties).outcome == LexReadOutcome::Failed) return std::nullopt;
  return properties.version;
}

}  // namespace lf
