#pragma once
// The program's windows as the logic asks for them, carried out by the main window. The program state is
// made before the main window (which needs it), so the main window is attached afterwards; until then, and
// after it is gone, nothing is shown.

#include <QPointer>

#include "document/program_windows.h"
#include "shell/qt/main_window.h"

namespace lf {

class DesktopWindows final : public ProgramWindows {
 public:
  void Attach(MainWindow* window) { main_ = window; }

  void ShowMainWindow() override {
    if (main_) main_->show();
  }
  void ShowSplash(std::function<void()> whenGone) override {
    if (main_)
      main_->ShowSplash(std::move(whenGone));
    else
      whenGone();
  }
  bool RunWizard() override { return main_ && main_->RunNewLanguageWizard(); }
  void OfferToFill(int) override {
    if (main_) main_->OfferToFillLexicon();
  }
  void ShowLexiconWindow(int document) override {
    if (main_) main_->ShowLexiconWindow(document);
  }
  void CloseLexiconWindow(int document) override {
    if (main_) main_->DiscardLexiconWindow(document);
  }
  void CaptionChanged(int) override {
    if (main_) main_->RefreshWindowTitles();
  }
  void RecentFilesChanged() override {
    if (main_) main_->ShowRecentMenus();
  }

 private:
  QPointer<MainWindow> main_;
};

}  // namespace lf
