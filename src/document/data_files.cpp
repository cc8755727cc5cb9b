/*
 * Builds the paths of the shipped files from folders.data and checks on disk that each is there.
 */
#include "document/data_files.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace lf {

std::string ManualPage(const ProgramFolders& folders, const std::string& page) {
  return folders.data + "/manual/" + page;
}

std::string ReadMeFile(const ProgramFolders& folders) { return folders.data + "/README.TXT"; }

std::string WizardScriptFile(const ProgramFolders& folders) { return folders.data + "/NEWLANG.WZD"; }

DataFolderReport ReportDataFolder(const ProgramFolders& folders) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"data", folders.data},
      {"manual", ManualPage(folders, kManualContentsPage)},
      {"help-on-help", ManualPage(folders, kManualHelpOnHelpPage)},
      {"read-me", ReadMeFile(folders)},
      {"wizard", WizardScriptFile(folders)},
  };
  DataFolderReport report;
  report.complete = true;
  for (const auto& [role, path] : files) {
    std::error_code error;
    // The error_code overloads do not throw: a path that cannot be examined counts as missing.
    // Only the "data" row must be a folder; a folder named README.TXT would be missing.
    bool found = role == "data" ? std::filesystem::is_directory(path, error)
                                : std::filesystem::is_regular_file(path, error);
    // One miss makes complete false for good, but the loop goes on, so the text still lists the
    // remaining files.
    report.complete = report.complete && found;
    report.text += role + "\t" + path + "\t" + (found ? "found" : "missing") + "\n";
  }
  return report;
}

}  // namespace lf
