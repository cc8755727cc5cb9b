#pragma once
// frmChild: one lexicon window inside the main window. Its events go to the window logic of the shell; the
// widget only shows the sheet and asks before it closes.

#include <QMdiSubWindow>

#include "platform/sheet/sheet.h"
#include "shell/lexicon_window.h"

namespace lf {

class ProgramState;

class LexiconSubWindow : public QMdiSubWindow, private SheetListener {
  Q_OBJECT

 public:
  LexiconSubWindow(ProgramState& state, int document, LexiconEvents::MainWindowSide mainWindow,
                   QWidget* parent = nullptr);
  ~LexiconSubWindow() override;
  int Document() const { return document_; }
  // The title from the lexicon's caption, with the changed marker when the lexicon is changed. The sheet's
  // notices of its changed flag keep it so; the program's notices of captions and states call it.
  void RefreshTitle();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // SheetListener
  void ChangedFlagChanged() override { RefreshTitle(); }
  void SheetReset() override { RefreshTitle(); }

  ProgramState& state_;
  int document_;
  LexiconEvents events_;
};

}  // namespace lf
