/*
 * Turns failures into messages for the user. File errors are first mapped from errno to a program
 * error number and then go through the general reporter, while sheet errors and unexpected errors
 * have their own wording. The reporting functions swallow exceptions raised while they build or
 * show a message, so a caller can report from a failure path without a second failure escaping.
 */
#include "document/errors.h"

#include <exception>

#include "document/error_codes.h"
#include "document/program_state.h"
#include "util/text_util.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"

namespace lf {

// Ends a sentence without doubling the point: "Disk full" becomes "Disk full.", and "Disk full."
// stays as it is. An empty text becomes a lone point.
std::string WithFinalPoint(const std::string& text) {
  if (!text.empty() && text.back() == '.') return text;
  return text + ".";
}

// The component hands its text over in a buffer of 256 characters, ended by a zero.
std::string SheetStatusText(SSStatus status) {
  std::string text = SSErrorNumberToText(status);
  // Cuts at the first zero, so that leftover buffer content after it does not reach the message.
  std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  // The limit is counted in code points, not bytes, so the cut cannot split a character that takes
  // several bytes.
  std::u32string characters = ToCodePoints(text);
  if (characters.size() > 256) text = FromCodePoints(std::u32string_view(characters).substr(0, 256));
  return text;
}

void ReportError(ProgramState& state, int number, const std::string& text, const std::string& action) {
  try {
    std::string advice;
    if (number == kErrOutOfMemory || number == kErrOutOfMemoryGlobal) {
      advice = std::string(kCrLf) + kCrLf +
               "To free up more memory, try closing other applications you are currently using or close some "
               "open windows in this application.";
    }
    // The action must read on after "while": "saving the file" gives "An error occurred while
    // saving the file.  This action could not be completed."
    std::string message = "An error occurred while " + WithFinalPoint(action) +
                          "  This action could not be completed.\r\rERROR " + std::to_string(number) + ": " +
                          WithFinalPoint(text) + advice;
    state.ui.MessageBox(message, state.AppTitle, MsgIcon::Stop, MsgButtons::Ok);
  } catch (...) {
    // The reporter is the last line of failure handling; it has nobody to report to.
  }
}

void ReportFileError(ProgramState& state, int errnoValue, const std::string& reason, const std::string& action) {
  int number = ErrorFromErrno(errnoValue);
  // A reason given by the caller replaces the standard text, but the number still comes from
  // errno.
  ReportError(state, number, reason.empty() ? ErrorText(number) : reason, action);
}

void ReportUnexpectedError(ProgramState& state, std::int32_t number, const std::string& text,
                           const std::string& place) {
  // Built once, ahead of both uses, so that the clipboard and the message box carry the same
  // report. If building it fails there is nothing to show, and the function returns.
  std::string report;
  try {
    report = "An unexpected error, Error " + std::to_string(number) + " " + text + ", interrupted " + place +
             " (version " + state.VersionLabel + ").";
  } catch (...) {
    return;
  }
  // The clipboard has its own try block because a failure there must not keep the message box from
  // appearing.
  try {
    state.ui.SetClipboardText(report);  // a clipboard held by another program changes nothing below
  } catch (...) {
  }
  try {
    state.ui.MessageBox(report + "  Please send an e-mail message to " + state.SupportAddress +
                            " reporting this problem.  (The error has been saved to the Clipboard, so that you "
                            "can simply Paste the message into your e-mail window.)",
                        "Unexpected Error", MsgIcon::Stop, MsgButtons::Ok);
  } catch (...) {
  }
}

void ReportSheetError(ProgramState& state, std::int16_t status, const std::string& problem) {
  // Success and a cancellation by the user are not errors, so callers may pass on any status
  // without testing it first.
  if (status == kSSOk || status == kSSCancelled) return;
  try {
    // The caller's own description wins; the component's text for the status is looked up only
    // when problem is empty.
    state.ui.MessageBox("Spreadsheet Error -- " + (problem.empty() ? SheetStatusText(status) : problem), state.AppTitle,
                        MsgIcon::Information,
                        MsgButtons::Ok);
  } catch (...) {
  }
}

void ShowStatus(ProgramState& state, const std::string& text) {
  try {
    state.ui.SetStatusText(text);
  } catch (...) {
  }
}

}  // namespace lf
