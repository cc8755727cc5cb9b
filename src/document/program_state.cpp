/*
 * Works out the folders the program uses and keeps the tables behind its windows: the documents,
 * each a slot with a window and a record, and the column properties. CreateDocument completes a
 * slot before it joins the table, and a document's number is its place there counted from 1, so
 * slots must not change places. Number 0 stands for no document and for no column record.
 * SetDocumentState passes a change on to the lexicon's own history and to the program's windows.
 */
#include "document/program_state.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "document/error_codes.h"
#include "document/errors.h"
#include "util/file_util.h"

namespace lf {

namespace fs = std::filesystem;

namespace {

// An unset variable and one set to nothing both come back empty, so callers need only one test.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  // The user database is asked only when HOME gives nothing; the entry or its folder may be null,
  // and then /tmp is used.
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be ignored), else
// the default below the home folder.
std::string XdgFolder(const char* variable, const std::string& fallbackBelowHome) {
  std::string value = Environment(variable);
  if (!value.empty() && value.front() == '/') return value;
  return HomeFolder() + "/" + fallbackBelowHome;
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  // With the error_code overload, a path that cannot be examined counts as no folder instead of
  // throwing.
  return fs::is_directory(path, error);
}

// The source tree of a build tree: the folder the build's cache names, when the executable lies in one.
std::string SourceTreeOf(fs::path folder) {
  // Looks in the folder itself and at most three above it: for /b/out/app/bin these are that
  // folder, /b/out/app, /b/out and /b.
  for (int level = 0; level < 4 && !folder.empty(); ++level) {
    std::ifstream cache(folder / "CMakeCache.txt");
    std::string line;
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    while (cache && std::getline(cache, line)) {
      // rfind from position 0 matches only at the start of the line; what follows the key is the
      // path.
      if (line.rfind(key, 0) == 0) return line.substr(key.size());
    }
    // The root is its own parent, so climbing on would only read the same folder again.
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  return {};
}

}  // namespace

ProgramFolders ProgramFolders::FromEnvironment(const std::string& executablePath) {
  ProgramFolders folders;
  std::error_code error;
  // Links are resolved first, so that starting through a link still leads to the real bin folder;
  // if that fails, the path is used as given.
  fs::path executable = fs::weakly_canonical(fs::path(executablePath), error);
  if (error) executable = fs::path(executablePath);
  fs::path binFolder = executable.parent_path();

  fs::path installed = binFolder.parent_path() / "share" / "lexiforge";
  std::string sourceTree = SourceTreeOf(binFolder);
  if (IsFolder(installed)) {
    folders.data = installed.string();
  } else if (!sourceTree.empty() && IsFolder(fs::path(sourceTree) / "data")) {
    folders.data = (fs::path(sourceTree) / "data").string();
  } else {
    // Neither folder exists: the installed path is kept, so data is set even then.
    folders.data = installed.string();
  }

  folders.userData = XdgFolder("XDG_DATA_HOME", ".local/share") + "/lexiforge";
  folders.config = XdgFolder("XDG_CONFIG_HOME", ".config") + "/lexiforge";
  fs::path temp = fs::temp_directory_path(error);
  folders.temp = error ? std::string("/tmp") : temp.string();
  return folders;
}

// The Ui and the windows are kept as references, so both must outlive this object.
ProgramState::ProgramState(Ui& userInterface, ProgramWindows& programWindows, ProgramFolders programFolders)
    : ui(userInterface), windows(programWindows), folders(std::move(programFolders)) {}

std::string ProgramState::SettingsPath() const { return folders.config + "/" + SettingsFile; }

bool HasActiveLexicon(const ProgramState& state) {
  // The range is tested before the unchecked index below; a discarded slot then fails for its null
  // window, a closed one for its open flag.
  if (state.activeDocument < 1 || state.activeDocument > state.DocumentCount()) return false;
  const DocumentSlot& slot = state.documents[static_cast<std::size_t>(state.activeDocument - 1)];
  return slot.window && slot.window->open;
}

int16 ActiveDocumentNumber(const ProgramState& state) {
  if (!HasActiveLexicon(state)) return 0;
  const DocumentSlot& slot = state.documents[static_cast<std::size_t>(state.activeDocument - 1)];
  // The window's tag is the authority, as every window carries its number there.
  char* end = nullptr;
  long number = std::strtol(slot.window->tag.c_str(), &end, 10);
  // strtol leaves end at the start when the tag begins with no number; the place in the table
  // serves then.
  if (end == slot.window->tag.c_str()) return static_cast<int16>(state.activeDocument);
  return static_cast<int16>(number);
}

Sheet& ActiveSheetHandle(ProgramState& state) {
  return *state.Document(state.activeDocument).window->sheet;
}

DocumentRecord NewDocumentRecord() {
  DocumentRecord record;
  record.WebSettings.Pages[0].New = 1;
  return record;
}

bool CreateDocument(ProgramState& state) {
  static constexpr const char* kAction = "creating a new worksheet";
  // Document numbers are int16: with 32766 documents one more can be made, number 32767, and no
  // further.
  if (state.documents.size() >= 32767) {
    ReportError(state, kErrOverflow, ErrorText(kErrOverflow), kAction);
    return false;
  }
  try {
    DocumentSlot slot;
    slot.window = std::make_unique<LexiconWindow>();
    slot.window->tag = std::to_string(state.documents.size() + 1);
    // The sheet lives on the heap, so its address stays the same when the slot is moved into the
    // table.
    slot.window->history =
        std::make_unique<LexiconHistory>(state, static_cast<int>(state.documents.size() + 1), *slot.window->sheet);
    slot.record = NewDocumentRecord();
    // Reached only once every part was made, so a failure above leaves the table as it was.
    state.documents.push_back(std::move(slot));
    return true;
  } catch (const std::bad_alloc&) {
    ReportError(state, kErrOutOfMemory, ErrorText(kErrOutOfMemory), kAction);
  } catch (const std::exception& failure) {
    ReportError(state, kErrInvalidArgument, failure.what(), kAction);
  }
  return false;
}

void SetDocumentState(ProgramState& state, int document, const char* documentState) {
  DocumentRecord& record = state.Document(document).record;
  // A change no step recorded (Page Setup, View Options, the fill after the wizard) leaves the lexicon unlike
  // every state its history can come back to, the saved one included.
  const auto& window = state.Document(document).window;
  if (window && window->history && std::string_view(documentState) == kStateDirty) window->history->ChangedOutsideSteps();
  // Comes after the history was told, because a lexicon already dirty can be changed again outside
  // the steps; only the retitling is needless when the state stays the same.
  if (record.State == documentState) return;
  record.State = documentState;
  state.windows.CaptionChanged(document);
}

// The reference holds only until the next append, which may move the records. The caller still has
// to set OwnerDocument and LOCATION, or FindColumnRecord will not find the record.
ColumnPropertyRecord& NewColumnRecord(ProgramState& state) {
  ColumnPropertyRecord record;
  // Marks are stored as distances from code 33: 2 means code 35, "#".
  record.WordBoundarySymbol = kDefaultWordBoundary;
  record.NullSymbol = kDefaultNull;
  record.OperatorSymbol = kDefaultOperator;
  record.PhaseMarkerSymbol = kDefaultPhaseMarker;
  record.ConcatSymbol = kDefaultConcat;
  record.OriginSymbol = kDefaultOrigin;
  state.columns.push_back(std::move(record));
  return state.columns.back();
}

int FindColumnRecord(const ProgramState& state, int document, int column) {
  // A new record has LOCATION 0 until it is placed, so a search for column 0 could hit one of
  // those.
  if (column == 0) return 0;
  for (std::size_t i = 0; i < state.columns.size(); ++i) {
    if (state.columns[i].OwnerDocument == document && state.columns[i].LOCATION == column)
      return static_cast<int>(i + 1);
  }
  return 0;
}

}  // namespace lf
