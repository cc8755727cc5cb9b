// The comma-separated import on hostile bytes: the converter keeps every line, drops every quote, turns
// exactly the commas outside quotes into tabs, and the sheet reads what it made.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/util/file_util.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_api.h"

namespace {

std::string Scratch(const char* extension) {
  return "/tmp/fuzz-csv-" + std::to_string(::getpid()) + extension;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string csv = Scratch(".csv"), tab = Scratch(".txt");
  {
    std::ofstream(csv, std::ios::binary | std::ios::trunc) << input;
  }
  if (!lf::CsvToTabText(csv, tab)) std::abort();
  const std::string output = lf::ReadWholeFile(tab);

  std::vector<std::string> in = Lines(input), out = Lines(output);
  if (in.size() != out.size()) std::abort();
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::string& line = in[i];
    bool quoted = false;
    std::string expected;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      else expected.push_back(c == ',' && !quoted ? '\t' : c);
    }
    if (out[i] != expected) std::abort();
  }

  lf::Sheet sheet;
  lf::SSReadFile(sheet, tab);
  return 0;
}
