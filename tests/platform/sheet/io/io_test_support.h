#pragma once
// Small helpers shared by the file tests: fixture paths, whole-file reads, a temporary folder, and another
// spreadsheet program's conversions (support/libreoffice.h) with the delimited text it writes.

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
#include "support/libreoffice.h"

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

// The other spreadsheet program's conversions of files in a test's folder.
inline bool ConvertWithLibreOffice(const TempFolder& folder, const std::string& source, const std::string& target) {
  return ConvertWithLibreOffice(folder.Path(), source, target);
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
