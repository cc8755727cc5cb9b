// The template reader on hostile text: no crash, and what it read writes out as a template that reads
// back completely and writes out the same again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "document/program_state.h"
#include "document/template_file.h"
#include "fuzz_scratch.h"
#include "platform/ui/scripted_ui.h"

namespace {

std::vector<const lf::ColumnPropertyRecord*> RecordsOf(const lf::ProgramState& state, int d) {
  std::vector<const lf::ColumnPropertyRecord*> records;
  for (const auto& column : state.columns)
    if (column.OwnerDocument == d) records.push_back(&column);
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lf::ScriptedUi ui;
  lf::HeadlessWindows windows;
  const std::string scratch = lf::fuzz::Scratch().Path();
  lf::ProgramState state(ui, windows, lf::ProgramFolders{scratch, scratch, scratch, scratch});
  if (!lf::CreateDocument(state) || !lf::CreateDocument(state)) std::abort();

  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  lf::TemplateFailure failure;
  if (!lf::ReadTemplateLines(state, 1, in, failure) && failure.errorText.empty()) std::abort();

  const std::string first = lf::TemplateText(RecordsOf(state, 1));
  std::istringstream again(first);
  lf::TemplateFailure second;
  if (!lf::ReadTemplateLines(state, 2, again, second)) std::abort();
  if (lf::TemplateText(RecordsOf(state, 2)) != first) std::abort();
  return 0;
}
