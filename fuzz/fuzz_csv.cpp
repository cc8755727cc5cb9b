// The comma-separated import on hostile bytes: the converter keeps every line, drops every quote and turns
// exactly the commas outside quotes into tabs. (The sheet's reading of what it made has a target of its
// own, the text sheet reader's.)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_scratch.h"
#include "util/file_util.h"

namespace {

std::string Scratch(const char* extension) {
  return lf::fuzz::Scratch().File(std::string("import") + extension);
}

// Lines end in LF, CR LF or a lone CR; the last line needs no end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text.compare(pos, 2, "\r\n") == 0) {
      pos += 2;
    } else if (pos < text.size()) {
      ++pos;
    }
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
  return 0;
}
