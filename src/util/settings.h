#pragma once
// One key of the settings file read and written with the private-profile rules: sections and keys are
// found regardless of letter case and written as given, every other line of the file is kept. The file
// name is resolved in the given folder (the program's configuration folder), which is made when missing.

#include <string>
#include <utility>
#include <vector>

namespace lf {

// The value passed through TrimText; default when the key (or the file) is missing or unreadable.
std::string GetIni(const std::string& folder, const std::string& file, const std::string& section,
                   const std::string& key, const std::string& defaultValue);
// Several keys of one section, each as GetIni gives it (keys[i].second its default), with one reading of the file.
std::vector<std::string> GetIniKeys(const std::string& folder, const std::string& file, const std::string& section,
                                    const std::vector<std::pair<std::string, std::string>>& keys);
// Errors are ignored.
void WriteIni(const std::string& folder, const std::string& file, const std::string& section,
              const std::string& key, const std::string& value);
// Several keys of one section, set in the order given, with one reading and one writing of the file.
void WriteIniKeys(const std::string& folder, const std::string& file, const std::string& section,
                  const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace lf
