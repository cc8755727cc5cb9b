#pragma once
// Helpers for the tests of lexicon files: hand-made byte fixtures, a byte builder that spells out a
// file's fields, and the sheet block of a sheet.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "document/records.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_api.h"

namespace lf {

inline std::string FixturePath(const std::string& name) { return std::string(LEXIFORGE_FIXTURES) + "/" + name; }

inline std::string FixtureText(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A fixture of hex pairs with "#" comments.
inline std::string HexFixture(const std::string& name) {
  std::istringstream lines(FixtureText(name));
  std::string line, bytes;
  static const std::regex pair("[0-9A-Fa-f]{2}");
  while (std::getline(lines, line)) {
    line = line.substr(0, line.find('#'));
    for (std::sregex_iterator it(line.begin(), line.end(), pair), end; it != end; ++it)
      bytes.push_back(static_cast<char>(std::stoi(it->str(), nullptr, 16)));
  }
  return bytes;
}

// Builds the bytes of a LEX file field by field, as the tests spell them out.
struct Bytes {
  std::string bytes;
  Bytes& I16(int value) {
    auto bits = static_cast<std::uint16_t>(value);
    bytes.push_back(static_cast<char>(bits & 0xFF));
    bytes.push_back(static_cast<char>(bits >> 8));
    return *this;
  }
  Bytes& Text(const std::string& text) {
    I16(static_cast<int>(text.size()));
    bytes += text;
    return *this;
  }
  Bytes& Zeros(std::size_t count) {
    bytes.append(count, '\0');
    return *this;
  }
  Bytes& Raw(const std::string& raw) {
    bytes += raw;
    return *this;
  }
};

// A column record of a LEX file whose fields are all 0 and empty but LOCATION and HEADING: 30 int16 and
// 30 texts in all.
inline std::string PlainColumnBytes(int location, const std::string& heading) {
  Bytes b;
  b.I16(location).I16(0).Text(heading);
  b.Zeros(2 * (28 + 29));  // the other 28 int16 and 29 empty texts, two bytes each
  return b.bytes;
}

// A new lexicon's document record as the file holds it.
inline std::string NewDocumentBytes(int showFirst = 0) {
  Bytes b;
  b.Text("").Text("").I16(showFirst).Text("");  // State, Notes, ShowFirst, Path
  b.I16(1).Zeros(20);                           // page 1: New 1, the rest zero
  b.Zeros(5 * 22);                              // pages 2 to 6
  b.Zeros(2 + 2 + 6 + 6);                       // MaxRows, reserved text, 3 reserved int16, 3 reserved texts
  return b.bytes;
}

inline std::string SheetBlock(const Sheet& sheet) {
  std::ostringstream out;
  EXPECT_EQ(SSWriteToStream(sheet, out), kSSOk);
  return out.str();
}

}  // namespace lf

namespace lf {

// A whole LEX file: the sheet block of a sheet with one cell, a new document record and plain columns.
inline std::string SmallLexFile(const std::string& cell, int showFirst = 0, int columns = 0) {
  Sheet sheet;
  sheet.SetText(1, 1, cell);
  Bytes b;
  b.Raw(SheetBlock(sheet)).I16(2).Raw(NewDocumentBytes(showFirst)).I16(columns);
  for (int i = 1; i <= columns; ++i) b.Raw(PlainColumnBytes(i, "Column " + std::to_string(i)));
  return b.bytes;
}

}  // namespace lf
