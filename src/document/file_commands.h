#pragma once
// Turning files into lexicon windows and lexicon windows into files: the two file dialogs, the reader or
// writer chosen by the file's extension, the import of comma-separated files and the numbered backups of
// LEX files.

#include <cstdint>
#include <string>

namespace lf {

class ProgramState;

inline constexpr int kOpenFileDialog = 1;
inline constexpr int kSaveFileDialog = 2;

inline constexpr const char* kOpenFilter =
    "Standard Files|*.lex *.xls *.xlsx *.ods *.txt *.csv|Lexiforge (*.lex)|*.lex|Lexiforge Backup (*.lx?)|*.lx?|"
    "Excel 4.0 (*.xls)|*.xls|Excel Workbook (*.xlsx)|*.xlsx|OpenDocument Spreadsheet (*.ods)|*.ods|Text (*.txt)|*.txt|"
    "Comma-Sep. Values (*.csv)|*.csv|All Files (*.*)|*.*";
inline constexpr const char* kSaveFilter =
    "Lexiforge (*.lex)|*.lex|Excel 4.0 (*.xls)|*.xls|Excel Workbook (*.xlsx)|*.xlsx|"
    "OpenDocument Spreadsheet (*.ods)|*.ods";

// The common dialog's flags.
inline constexpr std::uint32_t kDialogOverwritePrompt = 2;
inline constexpr std::uint32_t kDialogHideReadOnly = 4;
inline constexpr std::uint32_t kDialogPathMustExist = 2048;
inline constexpr std::uint32_t kDialogFileMustExist = 4096;
inline constexpr std::uint32_t kOpenDialogFlags = kDialogHideReadOnly | kDialogFileMustExist | kDialogPathMustExist;
inline constexpr std::uint32_t kSaveDialogFlags = kDialogHideReadOnly | kDialogOverwritePrompt | kDialogPathMustExist;
inline constexpr int kLongestFileName = 256;

// kind kOpenFileDialog or kSaveFileDialog; the chosen path, or "" when the user cancelled.
std::string ShowFileDialog(ProgramState& state, int kind, const std::string& initialName);

// LEX and its backups LX1 to LX9, for an extension as FileExtension gives it.
bool IsLexExtension(const std::string& extension);

struct OpenFileOptions {
  // False reads a LEX file without shifting its backups (a look at the file that changes nothing on disk).
  bool rotateBackups = true;
  // False leaves the recent-file list (and so the settings file) as it was.
  bool addToRecentFiles = true;
};

// Opens path into a new lexicon window, which becomes the active one, or brings an already open window of
// that path to the front. True when the file is shown in a window afterwards; false when it was missing
// or could not be read (the user has been told). A template that failed part way leaves its window with
// what was read, and gives false.
bool OpenFile(ProgramState& state, const std::string& path, const OpenFileOptions& options = {});

// Saves the active lexicon to path in the format its extension names; true when the file was written.
// Every failure and refusal is reported to the user here. A worksheet or workbook that could not hold all
// of the lexicon is written, but the lexicon keeps its changed state, since only a LEX file has it whole.
bool SaveFile(ProgramState& state, const std::string& path);

// The File menu's commands.
void OpenCommand(ProgramState& state);
void SaveCommand(ProgramState& state);
void SaveAsCommand(ProgramState& state);

}  // namespace lf
