#pragma once
// What the program's logic asks of its windows: the main window, the splash, the wizard and the lexicon
// windows. The desktop program's windows implement every function (a binding cannot be left out); tests use
// ScriptedWindows, which records each call and fails the test on a question nobody scripted; programs
// without windows use HeadlessWindows.

#include <functional>
#include <string>

namespace lf {

class ProgramWindows {
 public:
  virtual ~ProgramWindows() = default;

  virtual void ShowMainWindow() = 0;
  // The About window as a splash screen for five seconds; whenGone runs once it has gone (at once where no
  // splash is shown), so that what the start does next comes after it.
  virtual void ShowSplash(std::function<void()> whenGone) = 0;
  // Runs the New Language Wizard modally; true when it wrote the program's WizardTemplatePath.
  virtual bool RunWizard() = 0;
  // The wizard's template has just been opened as the active lexicon, this document: offer to fill it.
  virtual void OfferToFill(int documentNumber) = 0;
  // Show the document's lexicon window, made by CreateDocument or for a file just opened, and bring it to
  // the front (also when a file already open is opened again).
  virtual void ShowLexiconWindow(int documentNumber) = 0;
  // The document's window is to go away: its close was allowed.
  virtual void CloseLexiconWindow(int documentNumber) = 0;
  // The document's caption changed (a file was opened or saved under a path), or whether it has unsaved
  // changes: retitle its window.
  virtual void CaptionChanged(int documentNumber) = 0;
  // The recent-file list or its menus changed: the main window rebinds its menu items.
  virtual void RecentFilesChanged() = 0;
};

// For programs that show no windows (the command line, benchmarks): showing does nothing and the wizard,
// which needs a window, is never run.
class HeadlessWindows : public ProgramWindows {
 public:
  void ShowMainWindow() override {}
  void ShowSplash(std::function<void()> whenGone) override { whenGone(); }
  bool RunWizard() override { return false; }
  void OfferToFill(int) override {}
  void ShowLexiconWindow(int) override {}
  void CloseLexiconWindow(int) override {}
  void CaptionChanged(int) override {}
  void RecentFilesChanged() override {}
};

}  // namespace lf
