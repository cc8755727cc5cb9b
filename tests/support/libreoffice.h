#pragma once
// Another spreadsheet program, run headless where it is installed: it converts the files we write, and
// recalculates their formulas on the way, so that tests see what a user of that program would see.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace lf::test {

inline bool HasLibreOffice() { return std::system("command -v soffice > /dev/null 2>&1") == 0; }

// The text export's filter: tab-separated, texts quoted, UTF-8, each cell as it is shown.
inline constexpr const char* kLibreOfficeTabText = "csv:Text - txt - csv (StarCalc):9,34,76,1";

// Converts source, a file in folder, into folder/out with another spreadsheet program, to target: a type
// ("ods") or a filter (kLibreOfficeTabText). True when the program succeeded. Its locale is fixed, as it
// shows numbers and month names in the environment's; its profile is the folder's own.
inline bool ConvertWithLibreOffice(const std::filesystem::path& folder, const std::string& source, const std::string& target) {
  const std::string command = "cd '" + folder.string() + "' && LC_ALL=C.UTF-8 soffice -env:UserInstallation=file://" +
                              (folder / "profile").string() + " --headless --norestore --convert-to '" + target +
                              "' --outdir out '" + source + "' > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The fields of one line of delimited text, quotes undone ("a""b" is a"b).
inline std::vector<std::string> SplitDelimited(const std::string& line, char separator) {
  std::vector<std::string> fields{""};
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == separator && !quoted) {
      fields.emplace_back();
    } else if (c != '\r' || i + 1 != line.size()) {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace lf::test
