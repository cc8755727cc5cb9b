#pragma once
// The files the program ships in its data folder, and where the Help menu and the wizard find them.

#include <string>

#include "document/program_state.h"

namespace lf {

// Pages of the manual (data/manual) that the Help menu opens.
inline constexpr const char* kManualContentsPage = "index.html";      // Help > Topics
inline constexpr const char* kManualHelpOnHelpPage = "finding-your-way.html";  // Help > Help On Help

// The full path of a page of the manual, e.g. ManualPage(folders, kManualContentsPage).
std::string ManualPage(const ProgramFolders& folders, const std::string& page);
// The read-me shown by Help > Read Me.
std::string ReadMeFile(const ProgramFolders& folders);
// The New Language Wizard's script.
std::string WizardScriptFile(const ProgramFolders& folders);

// One line for each shipped file: its role, a tab, its full path, a tab and "found" or "missing"; the
// data folder itself comes first. The desktop program prints it for --data-folder, so that an installation
// can be checked without a window.
struct DataFolderReport {
  std::string text;
  bool complete = false;  // every file was found
};
DataFolderReport ReportDataFolder(const ProgramFolders& folders);

}  // namespace lf
