#pragma once
// Small helpers shared by the file tests: fixture paths, whole-file reads, a temporary folder, and another
// spreadsheet program's conversions with the delimited text it writes.

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/ss_status.h"

namespace lf::test {

inline std::string SheetFixture(const std::string& name) {
  return std::string(LEXIFORGE_FIXTURES) + "/sheet/" + name;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("lf-sheetio-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline bool HasLibreOffice() { return std::system("command -v soffice > /dev/null 2>&1") == 0; }

// Converts source, a file in folder, into folder/out with another spreadsheet program, to target: a type
// ("ods") or a filter ("csv:Text - txt - csv (StarCalc):9,34,76,1"). True when the program succeeded. Its
// locale is fixed, as it shows numbers and month names in the environment's.
inline bool ConvertWithLibreOffice(const TempFolder& folder, const std::string& source, const std::string& target) {
  const std::string command = "cd '" + folder.Path().string() + "' && LC_ALL=C.UTF-8 soffice -env:UserInstallation=file://" +
                              folder.File("profile") + " --headless --norestore --convert-to '" + target +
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

// Whether every XML part of a zip package parses cleanly as a whole document with libxml2.
inline bool XmlPartsWellFormed(const std::string& bytes) {
  ZipPackage package;
  if (package.Open(bytes) != kSSOk) return false;
  for (const std::string& name : package.Names()) {
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    std::string xml;
    if (package.Read(name, xml) != kSSOk) return false;
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), name.c_str(), nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return false;
    xmlFreeDoc(doc);
  }
  return true;
}

}  // namespace lf::test
