#pragma once
// The Ui of the desktop program: Qt's message boxes, file dialogs, input box and clipboard. Forms are shown
// by the Qt dialog registered for their name.

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

#include "platform/ui/ui.h"

namespace lf {

class QtUi : public Ui {
 public:
  // Shows a form's Qt dialog modally over parent.
  using FormDialog = std::function<void(Form& form, QWidget* parent)>;

  QtUi() = default;

  // The window dialogs are centred on, and the status bar label (lblStatusBar).
  void SetParentWindow(QWidget* parent) { parent_ = parent; }
  void SetStatusLabel(QLabel* label) { statusLabel_ = label; }
  void RegisterForm(const std::string& formName, FormDialog dialog) { forms_[formName] = std::move(dialog); }

  MsgAnswer MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                       MsgButtons buttons) override;
  std::optional<FileDialogAnswer> FileDialog(const FileDialogRequest& request) override;
  std::string LineInputBox(const std::string& prompt, const std::string& title,
                           const std::string& defaultText) override;
  void ShowModal(Form& form) override;
  void SetBusy(bool busy) override;
  void Beep() override;
  bool SetClipboardText(const std::string& text) override;
  std::optional<std::string> ClipboardText() override;
  void ProcessEvents() override;
  void SetStatusText(const std::string& text) override;

 private:
  QPointer<QWidget> parent_;
  QPointer<QLabel> statusLabel_;
  std::map<std::string, FormDialog> forms_;
  int busyDepth_ = 0;
};

// The design's filter text ("Lexicon Files (*.lex)|*.lex|All Files (*.*)|*.*") as Qt's name filters.
QStringList QtNameFilters(const std::string& filter);

}  // namespace lf
