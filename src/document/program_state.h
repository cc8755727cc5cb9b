#pragma once
// The program-wide state: the document table, the column property list, the program-wide values, the
// folders, the random source and the Ui. One object, owned by main() and passed by reference, so every
// test builds its own.

#include <memory>
#include <string>
#include <vector>

#include "document/lexicon_history.h"
#include "document/program_windows.h"
#include "document/records.h"
#include "util/random_source.h"
#include "platform/sheet/sheet.h"
#include "document/recent_files.h"

namespace lf {

class Ui;

// A lexicon window as the logic sees it. The desktop program shows one real window per LexiconWindow;
// the logic never needs the widget.
struct LexiconWindow {
  std::string tag;              // the document number as decimal text
  std::string caption = "Lexicon";
  std::unique_ptr<Sheet> sheet = std::make_unique<Sheet>();
  // The sheet's changes for Undo and Redo; after the sheet, so that it goes first.
  std::unique_ptr<LexiconHistory> history;
  std::string text1;            // the plain text area shown instead of the sheet
  bool sheetVisible = false;
  bool open = true;             // false once the window was closed

  // An untitled lexicon's caption begins with "Lexicon"; any other caption is the path of its file.
  bool Untitled() const { return caption.starts_with("Lexicon"); }
};

struct DocumentSlot {
  std::unique_ptr<LexiconWindow> window;  // null when the slot was discarded
  DocumentRecord record;
};

// Where the program finds and keeps its files.
struct ProgramFolders {
  std::string data;      // NEWLANG.WZD, README.TXT, the manual (the installed data folder)
  std::string userData;  // NEWLANG.LMT ($XDG_DATA_HOME/lexiforge)
  std::string config;    // LEXIFORG.INI ($XDG_CONFIG_HOME/lexiforge)
  std::string temp;      // the system's temporary folder

  // The folders of this user and installation, from the environment and the executable's location.
  static ProgramFolders FromEnvironment(const std::string& executablePath);
};

class ProgramState {
 public:
  ProgramState(Ui& ui, ProgramWindows& windows, ProgramFolders folders);

  Ui& ui;
  ProgramWindows& windows;
  ProgramFolders folders;
  RandomSource random;

  // Program-wide values.
  std::string VersionLabel;
  const std::string AppTitle = "Lexiforge";
  const std::string SettingsFile = "LEXIFORG.INI";
  int16 UntitledCounter = 0;
  bool SheetEventsEnabled = true;
  std::string WizardScriptPath;
  std::string WizardTemplatePath;
  std::string WindowsDirectory;
  std::string SupportAddress = "support@lexiforge.invalid";

  // Document table: documents[0] is document 1.
  std::vector<DocumentSlot> documents;
  int16 DocumentCount() const { return static_cast<int16>(documents.size()); }
  DocumentSlot& Document(int number) { return documents.at(static_cast<std::size_t>(number - 1)); }

  // Column property list: columns[0] is record 1. Only ever appended.
  std::vector<ColumnPropertyRecord> columns;
  int16 ColumnRecordCount() const { return static_cast<int16>(columns.size()); }

  // The active lexicon window's document number, 0 when none is active.
  int activeDocument = 0;

  RecentFileList recentFiles;

  // Full path of the settings file.
  std::string SettingsPath() const;
};

bool HasActiveLexicon(const ProgramState& state);
int16 ActiveDocumentNumber(const ProgramState& state);
Sheet& ActiveSheetHandle(ProgramState& state);  // only while HasActiveLexicon
// The properties of a lexicon that has none yet, as a new window and a file without them get.
DocumentRecord NewDocumentRecord();
bool CreateDocument(ProgramState& state);
// Sets a lexicon's State (kStateDirty, kStateNotDirty); its window hears of a change, as its title shows
// whether the lexicon has unsaved changes.
void SetDocumentState(ProgramState& state, int document, const char* documentState);
ColumnPropertyRecord& NewColumnRecord(ProgramState& state);
// The index (1-based) in the column property list of the first record of that document placed at that
// column; 0 when there is none, and for column 0, which is no column.
int FindColumnRecord(const ProgramState& state, int document, int column);

}  // namespace lf
