#pragma once
// ProgramWindows for tests: every call is recorded as one readable line; the wizard, the one call that
// answers, plays the steps the test scripted, in order. A wizard run with no step left goes to the failure
// callback and gets the answer of a cancelled wizard, so logic that needs a window the test did not
// provide fails the test instead of passing by doing nothing.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "document/program_windows.h"

namespace lf {

class ScriptedWindows : public ProgramWindows {
 public:
  using FailureHandler = std::function<void(const std::string& description)>;

  explicit ScriptedWindows(FailureHandler onFailure = {}) : onFailure_(std::move(onFailure)) {}

  // The next RunWizard plays the user with this action; its result is the wizard's.
  void ExpectWizard(std::function<bool()> run) { wizards_.push_back(std::move(run)); }
  // Descriptions of the scripted steps no call has used.
  std::vector<std::string> Unmet() const;

  // "main window", "splash", "wizard", "offer to fill 2", "show 2", "close 2", "caption 2", "recent files", in
  // call order.
  std::vector<std::string> calls;

  void ShowMainWindow() override { calls.push_back("main window"); }
  // The splash goes at once.
  void ShowSplash(std::function<void()> whenGone) override {
    calls.push_back("splash");
    whenGone();
  }
  bool RunWizard() override;
  void OfferToFill(int documentNumber) override { calls.push_back("offer to fill " + std::to_string(documentNumber)); }
  void ShowLexiconWindow(int documentNumber) override { calls.push_back("show " + std::to_string(documentNumber)); }
  void CloseLexiconWindow(int documentNumber) override { calls.push_back("close " + std::to_string(documentNumber)); }
  void CaptionChanged(int documentNumber) override { calls.push_back("caption " + std::to_string(documentNumber)); }
  void RecentFilesChanged() override { calls.push_back("recent files"); }

 private:
  FailureHandler onFailure_;
  std::deque<std::function<bool()>> wizards_;
};

}  // namespace lf
