// The LEX reader on hostile bytes: the properties behind the sheet block must read without a crash or a
// huge allocation, what was read must write and read back as the same records, and that file cut off
// early must read as damaged. The whole file path
// (sheet block, records, messages) runs through ReadLex on a scratch file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "document/lex_file.h"
#include "fuzz_scratch.h"
#include "document/program_state.h"
#include "platform/ui/scripted_ui.h"

namespace {

std::string ScratchFile() {
  static const std::string path = lf::fuzz::Scratch().File("lexicon.lex");
  return path;
}

void CheckRoundTrip(const std::string& bytes, int maxRecords) {
  std::istringstream in(bytes);
  lf::LexProperties read;
  lf::LexReadResult result = lf::ReadLexProperties(in, read, maxRecords);
  if (result.outcome != lf::LexReadOutcome::Read) return;
  if (static_cast<int>(read.columns.size()) > maxRecords) std::abort();

  std::vector<const lf::ColumnPropertyRecord*> columns;
  for (const auto& column : read.columns) columns.push_back(&column);
  std::string written;
  // Texts read as Windows-1252 may have grown past what one text can hold; the writer then refuses.
  if (!lf::WriteLexProperties(written, read.document, columns, nullptr)) return;

  std::istringstream again(written);
  lf::LexProperties reread;
  if (lf::ReadLexProperties(again, reread, maxRecords).outcome != lf::LexReadOutcome::Read) std::abort();
  if (reread.columns != read.columns) std::abort();
  if (read.version == 2 && !(reread.document == read.document)) std::abort();
  if (reread.corrupted != read.corrupted && !read.corrupted) std::abort();

  // The same file cut off anywhere behind its version has lost something: it reads as damaged, or is
  // refused when the cut lies inside a text of the document record.
  if (written.size() > 2) {
    std::istringstream shortened(written.substr(0, 2 + bytes.size() % (written.size() - 2)));
    lf::LexProperties early;
    if (lf::ReadLexProperties(shortened, early, maxRecords).outcome == lf::LexReadOutcome::Read && !early.corrupted)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // Small limits keep each run cheap; the whole file path below reads with the list's real limit.
  CheckRoundTrip(bytes, 64);
  CheckRoundTrip(bytes, 3);

  {
    std::ofstream(ScratchFile(), std::ios::binary | std::ios::trunc) << bytes;
  }
  lf::ScriptedUi ui;  // every message is answered and recorded, none stops the run
  lf::HeadlessWindows windows;
  const std::string scratch = lf::fuzz::Scratch().Path();
  lf::ProgramState state(ui, windows, lf::ProgramFolders{scratch, scratch, scratch, scratch});
  if (!lf::CreateDocument(state)) std::abort();
  state.activeDocument = 1;
  bool read = lf::ReadLex(state, ScratchFile());
  if (!read && !state.columns.empty()) std::abort();  // a failed read leaves the list as it was
  return 0;
}
