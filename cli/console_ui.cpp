#include "console_ui.h"

#include <ostream>

#include "util/text_util.h"

namespace lf {

ConsoleUi::ConsoleUi(std::ostream& err) : err_(err) {}

std::string ConsoleLines(const std::string& text) {
  // Some of the program's messages break their lines with a lone CR, which a terminal would not show.
  return ReplaceAll(ReplaceAll(text, kCrLf, "\n"), "\r", "\n");
}

MsgAnswer ConsoleUi::MessageBox(const std::string& text, const std::string& title, MsgIcon /*icon*/,
                                MsgButtons buttons) {
  err_ << title << ": " << ConsoleLines(text) << '\n';
  const MsgAnswer answer = CautiousAnswer(buttons);
  if (buttons != MsgButtons::Ok) err_ << title << ": answered " << ToString(answer) << '\n';
  err_.flush();
  return answer;
}

std::optional<FileDialogAnswer> ConsoleUi::FileDialog(const FileDialogRequest& request) {
  err_ << request.title << (request.title.empty() ? "" : ": ") << "no file dialog on the command line; cancelled"
       << std::endl;
  return std::nullopt;
}

std::string ConsoleUi::LineInputBox(const std::string& prompt, const std::string& title,
                                    const std::string& /*defaultText*/) {
  err_ << title << ": " << ConsoleLines(prompt) << '\n' << title << ": answered Cancel" << std::endl;
  return {};
}

// A form cannot be shown here: it closes at once with the result it was created with.
void ConsoleUi::ShowModal(Form& /*form*/) {}
void ConsoleUi::SetBusy(bool /*busy*/) {}
void ConsoleUi::Beep() {}
bool ConsoleUi::SetClipboardText(const std::string& /*text*/) { return false; }
std::optional<std::string> ConsoleUi::ClipboardText() { return std::nullopt; }
void ConsoleUi::ProcessEvents() {}
void ConsoleUi::SetStatusText(const std::string& /*text*/) {}

}  // namespace lf
