/*
 * Gives the message box enums their words, picks the answer that stands in for a missing user, and
 * lets a Ui that handles only plain text still serve a request for cells.
 */
#include "platform/ui/ui.h"

namespace lf {

const char* ToString(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None: return "none";
    case MsgIcon::Stop: return "stop";
    case MsgIcon::Question: return "question";
    case MsgIcon::Exclamation: return "exclamation";
    case MsgIcon::Information: return "information";
  }
  return "?";
}

const char* ToString(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return "OK";
    case MsgButtons::OkCancel: return "OK Cancel";
    case MsgButtons::YesNo: return "Yes No";
    case MsgButtons::YesNoCancel: return "Yes No Cancel";
    case MsgButtons::RetryCancel: return "Retry Cancel";
    case MsgButtons::AbortRetryIgnore: return "Abort Retry Ignore";
  }
  return "?";
}

const char* ToString(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Ok: return "OK";
    case MsgAnswer::Cancel: return "Cancel";
    case MsgAnswer::Yes: return "Yes";
    case MsgAnswer::No: return "No";
    case MsgAnswer::Retry: return "Retry";
    case MsgAnswer::Abort: return "Abort";
    case MsgAnswer::Ignore: return "Ignore";
  }
  return "?";
}

MsgAnswer CautiousAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::OkCancel: return MsgAnswer::Cancel;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
  }
  // Reached only by a value that is none of the enumerators, since the switch returns for each of
  // them.
  return MsgAnswer::Cancel;
}

// Goes through the virtual ClipboardText, so a Ui that overrides only the text calls gets this for
// free. Text "a" comes back as cells with text "a" and empty html and own; EditCutCommand takes an
// empty own as no columns to move.
std::optional<ClipboardCells> Ui::ReadClipboardCells() {
  auto text = ClipboardText();
  if (!text) return std::nullopt;
  return ClipboardCells{std::move(*text), {}, {}};
}

}  // namespace lf
