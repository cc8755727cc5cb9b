#pragma once
// A Ui for tests and scripted runs: it records every call and answers from a script of expected steps,
// taken in order. A call that does not match the next step goes to the failure callback with a readable
// description and gets the most cautious answer (Cancel, No, an empty text); the step stays in the script.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace lf {

class ScriptedUi : public Ui {
 public:
  using FailureHandler = std::function<void(const std::string& description)>;

  struct MessageCall {
    std::string text, title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer answer = MsgAnswer::Ok;
  };
  struct LineInputCall {
    std::string prompt, title, defaultText, answer;
  };

  explicit ScriptedUi(FailureHandler onFailure = {});

  // Script steps.
  void ExpectMessage(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons,
                     MsgAnswer answer);
  // Any title, icon and buttons.
  void ExpectMessageText(const std::string& text, MsgAnswer answer = MsgAnswer::Ok);
  void ExpectMessageMatching(std::function<bool(const std::string&)> matches, const std::string& description,
                             MsgAnswer answer = MsgAnswer::Ok);
  // std::nullopt: the user cancels.
  void ExpectFileDialog(std::optional<FileDialogAnswer> answer);
  void ExpectFileDialog(const std::string& path) { ExpectFileDialog(FileDialogAnswer{path, 1}); }
  void ExpectFileDialogCancel() { ExpectFileDialog(std::optional<FileDialogAnswer>()); }
  // An empty answer is a cancelled box.
  void ExpectLineInput(const std::string& answer);
  void ExpectLineInput(const std::string& prompt, const std::string& title, const std::string& defaultText,
                       const std::string& answer);
  // The action plays the user: it fills the form's fields and presses its buttons.
  void ExpectForm(const std::string& formName, std::function<void(Form&)> action);
  // As above, and the form must be of type F (as the desktop program finds its dialog by type); the
  // action gets it as F.
  template <typename F>
  void ExpectForm(const std::string& formName, std::function<void(F&)> action) {
    ExpectFormMatching(
        formName, [](const Form& form) { return dynamic_cast<const F*>(&form) != nullptr; },
        [action = std::move(action)](Form& form) { action(static_cast<F&>(form)); });
  }

  // Descriptions of the script steps no call has used.
  std::vector<std::string> Unmet() const;

  // The simulated clipboard. While held by another program, SetClipboardText fails and ClipboardText is empty.
  // SetClipboardContent puts text there as another program would (no HTML, no own copy).
  void SetClipboardHeld(bool held) { clipboardHeld_ = held; }
  void SetClipboardContent(std::optional<std::string> text) {
    clipboard_ = std::move(text);
    clipboardHtml_.clear();
    clipboardOwn_.clear();
  }
  const std::optional<std::string>& ClipboardContent() const { return clipboard_; }
  const std::string& ClipboardHtml() const { return clipboardHtml_; }
  const std::string& ClipboardOwn() const { return clipboardOwn_; }

  // What was called, in order.
  std::vector<MessageCall> messages;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<LineInputCall> lineInputs;
  std::vector<std::string> forms;
  std::vector<bool> busyChanges;
  std::vector<std::string> statusTexts;
  std::vector<std::string> clipboardWrites;  // every text offered to the clipboard, held or not
  int clipboardReads = 0;                     // ClipboardText and ReadClipboardCells, held or not
  int beeps = 0;
  int processEventsCalls = 0;
  bool busy = false;
  std::string statusText;
  // Every call as one readable line.
  std::vector<std::string> log;

  // Ui.
  MsgAnswer MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                       MsgButtons buttons) override;
  std::optional<FileDialogAnswer> FileDialog(const FileDialogRequest& request) override;
  std::string LineInputBox(const std::string& prompt, const std::string& title,
                           const std::string& defaultText) override;
  void ShowModal(Form& form) override;
  void SetBusy(bool on) override;
  void Beep() override;
  bool SetClipboardText(const std::string& text) override;
  std::optional<std::string> ClipboardText() override;
  bool SetClipboardCells(const ClipboardCells& cells) override;
  std::optional<ClipboardCells> ReadClipboardCells() override;
  void ProcessEvents() override;
  void SetStatusText(const std::string& text) override;

 private:
  enum class StepKind { Message, FileDialog, LineInput, Form };
  struct Step {
    StepKind kind;
    std::string description;
    // Message.
    std::function<bool(const std::string&)> textMatches;
    std::optional<std::string> title;
    std::optional<MsgIcon> icon;
    std::optional<MsgButtons> buttons;
    MsgAnswer answer = MsgAnswer::Ok;
    // File dialog.
    std::optional<FileDialogAnswer> fileAnswer;
    // Line input.
    std::optional<std::string> prompt, lineTitle, defaultText;
    std::string lineAnswer;
    // Form.
    std::string formName;
    std::function<bool(const Form&)> formMatches;  // the form's type, when the step names one
    std::function<void(Form&)> formAction;
  };

  void ExpectFormMatching(const std::string& formName, std::function<bool(const Form&)> matches,
                          std::function<void(Form&)> action);
  // The next step when it is of this kind and accepts the call; otherwise reports and returns null.
  const Step* TakeStep(StepKind kind, const std::string& call, const std::function<bool(const Step&)>& accepts);
  void Fail(const std::string& description);

  FailureHandler onFailure_;
  std::deque<Step> script_;
  std::optional<Step> taken_;
  std::optional<std::string> clipboard_;
  std::string clipboardHtml_, clipboardOwn_;
  bool clipboardHeld_ = false;
};

}  // namespace lf
