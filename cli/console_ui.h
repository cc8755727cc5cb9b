#pragma once
// The windowing system as the command line has it: a message box is printed on standard error as
// "title: text" and answered with OK, or with the safe answer (No, Cancel) when it asks something; file
// dialogs and input boxes are cancelled; there is no clipboard.

#include <iosfwd>
#include <string>

#include "platform/ui/ui.h"

namespace lf {

class ConsoleUi : public Ui {
 public:
  explicit ConsoleUi(std::ostream& err);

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
  std::ostream& err_;
};

// A stored text for the terminal: its line breaks (CR LF, or a lone CR) as LF.
std::string ConsoleLines(const std::string& text);

}  // namespace lf
