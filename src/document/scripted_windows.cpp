/*
 * Plays the scripted wizard steps in the order they were added and reports the ones left over;
 * each run uses up one step.
 */
#include "document/scripted_windows.h"

namespace lf {

std::vector<std::string> ScriptedWindows::Unmet() const {
  return std::vector<std::string>(wizards_.size(), "the New Language Wizard");
}

bool ScriptedWindows::RunWizard() {
  calls.push_back("wizard");
  if (wizards_.empty()) {
    if (onFailure_) onFailure_("The New Language Wizard was run, but the script has no wizard step");
    return false;
  }
  auto run = std::move(wizards_.front());
  wizards_.pop_front();
  return run();
}

}  // namespace lf
