// Wizard scripts on hostile text: no crash; a script the wizard accepts is walked until its last question
// or until a jump brings it back to a question it showed, and Finish on the last question writes its output.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "document/program_state.h"
#include "document/program_windows.h"
#include "fuzz_scratch.h"
#include "platform/ui/scripted_ui.h"
#include "wizards/wizard_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string script = lf::fuzz::Scratch().File("script.wzd");
  std::ofstream(script, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
  lf::ScriptedUi ui;
  lf::HeadlessWindows windows;
  const std::string scratch = lf::fuzz::Scratch().Path();
  lf::ProgramState state(ui, windows, lf::ProgramFolders{scratch, scratch, scratch, scratch});
  lf::WizardForm form(state, script, "");
  if (!form.Load()) return 0;

  // The choices come from the script's own bytes, so that every path gets its turn.
  std::set<int> shown{form.CurrentQuestion()};
  std::size_t pick = 0;
  while (form.cmdNextEnabled) {
    if (form.lstAnswer.Visible && !form.lstAnswer.items.empty())
      form.lstAnswer.ListIndex = static_cast<int>(data[pick++ % size] % form.lstAnswer.items.size());
    form.txtOneAnswer.Text = "$A$B";
    form.cmdNext_Click();
    if (!shown.insert(form.CurrentQuestion()).second) break;  // a jump back: a user would answer again
  }
  if (!form.cmdFinishEnabled) return 0;
  form.cmdFinish_Click();
  if (!form.Written) std::abort();
  return 0;
}
