/*
 * Plays the user from a script prepared in advance. The Expect methods queue steps; each message
 * box, file dialog, line input or form the program then opens must match the step at the front,
 * which supplies the answer. A call that does not match is reported through the failure handler
 * and gets a cautious or empty answer, so the program can run on. Calls are also recorded in
 * public lists for later checks, and the clipboard is simulated in memory.
 */
#include "platform/ui/scripted_ui.h"

#include <cstdio>
#include <utility>

namespace lf {

namespace {

// Texts in descriptions with their line breaks visible, so that a CR LF against a CR CR shows.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

// Used both for the expected step and for the actual call, so the two read alike in a failure
// report and differences stand out.
std::string DescribeMessage(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) {
  return "message box " + Quoted(text) + " titled " + Quoted(title) + ", icon " + ToString(icon) + ", buttons " +
         ToString(buttons);
}

}  // namespace

ScriptedUi::ScriptedUi(FailureHandler onFailure) : onFailure_(std::move(onFailure)) {}

// The strictest form: text, title, icon and buttons must all be equal. The other message
// expectations leave title, icon and buttons unset, and MessageBox skips a check whose value is
// unset.
void ScriptedUi::ExpectMessage(const std::string& text, const std::string& title, MsgIcon icon,
                               MsgButtons buttons, MsgAnswer answer) {
  Step step{StepKind::Message, DescribeMessage(text, title, icon, buttons) + ", answered " + ToString(answer)};
  step.textMatches = [text](const std::string& shown) { return shown == text; };
  step.title = title;
  step.icon = icon;
  step.buttons = buttons;
  step.answer = answer;
  script_.push_back(std::move(step));
}

void ScriptedUi::ExpectMessageText(const std::string& text, MsgAnswer answer) {
  ExpectMessageMatching([text](const std::string& shown) { return shown == text; }, Quoted(text), answer);
}

// The description continues the phrase "message box whose text", so it should read on from there,
// for example "mentions the file name". It serves reports only; the matching is done by the
// function.
void ScriptedUi::ExpectMessageMatching(std::function<bool(const std::string&)> matches,
                                       const std::string& description, MsgAnswer answer) {
  Step step{StepKind::Message, "message box whose text " + description + ", answered " + ToString(answer)};
  step.textMatches = std::move(matches);
  step.answer = answer;
  script_.push_back(std::move(step));
}

// No answer stands for a user who cancels the dialog. The request itself is not checked here but
// kept in fileDialogs.
void ScriptedUi::ExpectFileDialog(std::optional<FileDialogAnswer> answer) {
  Step step{StepKind::FileDialog,
            "file dialog, answered " + (answer ? Quoted(answer->path) : std::string("by Cancel"))};
  step.fileAnswer = std::move(answer);
  script_.push_back(std::move(step));
}

// Accepts any prompt, title and default text, since those fields of the step stay unset; the
// longer overload checks all three.
void ScriptedUi::ExpectLineInput(const std::string& answer) {
  Step step{StepKind::LineInput, "line input box, answered " + Quoted(answer)};
  step.lineAnswer = answer;
  script_.push_back(std::move(step));
}

void ScriptedUi::ExpectLineInput(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText, const std::string& answer) {
  Step step{StepKind::LineInput, "line input box " + Quoted(prompt) + " titled " + Quoted(title) +
                                     " with default " + Quoted(defaultText) + ", answered " + Quoted(answer)};
  step.prompt = prompt;
  step.lineTitle = title;
  step.defaultText = defaultText;
  step.lineAnswer = answer;
  script_.push_back(std::move(step));
}

void ScriptedUi::ExpectForm(const std::string& formName, std::function<void(Form&)> action) {
  ExpectFormMatching(formName, {}, std::move(action));
}

void ScriptedUi::ExpectFormMatching(const std::string& formName, std::function<bool(const Form&)> matches,
                                    std::function<void(Form&)> action) {
  // The description must be built before the matcher is moved into the step below, as it tests
  // whether there is one.
  Step step{StepKind::Form, "form " + formName + (matches ? " of its own type" : "")};
  step.formName = formName;
  step.formMatches = std::move(matches);
  step.formAction = std::move(action);
  script_.push_back(std::move(step));
}

// The steps still waiting, in script order; an empty list means that the whole script was used.
std::vector<std::string> ScriptedUi::Unmet() const {
  std::vector<std::string> unmet;
  for (const auto& step : script_) unmet.push_back(step.description);
  return unmet;
}

// Without a handler, failures pass silently.
void ScriptedUi::Fail(const std::string& description) {
  if (onFailure_) onFailure_(description);
}

// Takes the front step if it fits the call, else reports a failure and returns null. A step that
// does not fit stays at the front, so one unexpected call does not use up the step meant for a
// later one. The pointer returned is valid only until the next step is taken.
const ScriptedUi::Step* ScriptedUi::TakeStep(StepKind kind, const std::string& call,
                                             const std::function<bool(const Step&)>& accepts) {
  if (script_.empty()) {
    Fail("Unexpected " + call + " (the script has no more steps)");
    return nullptr;
  }
  const Step& next = script_.front();
  // The kind is tested first because accepts reads fields that only a step of that kind fills;
  // calling the empty textMatches of a form step would throw.
  if (next.kind != kind || !accepts(next)) {
    Fail("Unexpected " + call + "\n  the script expected: " + next.description);
    return nullptr;
  }
  // Moved out before the pop, which destroys the queue's element; the caller reads the answer from
  // this copy.
  taken_ = std::move(script_.front());
  script_.pop_front();
  return &*taken_;
}

MsgAnswer ScriptedUi::MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                 MsgButtons buttons) {
  std::string call = DescribeMessage(text, title, icon, buttons);
  log.push_back(call);
  const Step* step = TakeStep(StepKind::Message, call, [&](const Step& s) {
    return s.textMatches(text) && (!s.title || *s.title == title) && (!s.icon || *s.icon == icon) &&
           (!s.buttons || *s.buttons == buttons);
  });
  // An unexpected box gets the same answer as a real one closed without a button, so the program
  // does not go ahead on a Yes that nobody scripted.
  MsgAnswer answer = step ? step->answer : CautiousAnswer(buttons);
  messages.push_back(MessageCall{text, title, icon, buttons, answer});
  return answer;
}

std::optional<FileDialogAnswer> ScriptedUi::FileDialog(const FileDialogRequest& request) {
  std::string call = std::string(request.save ? "save" : "open") + " file dialog " + Quoted(request.title) +
                     " with filter " + Quoted(request.filter);
  log.push_back(call);
  fileDialogs.push_back(request);
  const Step* step = TakeStep(StepKind::FileDialog, call, [](const Step&) { return true; });
  // An unexpected dialog looks like a cancelled one to the program.
  return step ? step->fileAnswer : std::nullopt;
}

std::string ScriptedUi::LineInputBox(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) {
  std::string call = "line input box " + Quoted(prompt) + " titled " + Quoted(title) + " with default " +
                     Quoted(defaultText);
  log.push_back(call);
  const Step* step = TakeStep(StepKind::LineInput, call, [&](const Step& s) {
    return (!s.prompt || *s.prompt == prompt) && (!s.lineTitle || *s.lineTitle == title) &&
           (!s.defaultText || *s.defaultText == defaultText);
  });
  // A scripted empty answer and an unexpected box both give empty text, which is also what a
  // cancelled input box returns.
  std::string answer = step ? step->lineAnswer : std::string();
  lineInputs.push_back(LineInputCall{prompt, title, defaultText, answer});
  return answer;
}

// The name must match, and so must the form itself when the step has a matcher. Without a matching
// step or an action the form returns unchanged, as if closed at once.
void ScriptedUi::ShowModal(Form& form) {
  std::string name = form.FormName();
  std::string call = "form " + name;
  log.push_back(call);
  forms.push_back(name);
  const Step* step = TakeStep(StepKind::Form, call, [&](const Step& s) {
    return s.formName == name && (!s.formMatches || s.formMatches(form));
  });
  if (step && step->formAction) {
    // The action may script further steps (a message shown from inside the form), so run a copy.
    auto action = step->formAction;
    action(form);
  }
}

// busy holds just the last value, without counting nested calls; busyChanges keeps the full
// sequence for checking that they pair up.
void ScriptedUi::SetBusy(bool on) {
  log.push_back(on ? "busy on" : "busy off");
  busy = on;
  busyChanges.push_back(on);
}

void ScriptedUi::Beep() {
  log.push_back("beep");
  ++beeps;
}

// The attempt is logged and recorded even when the clipboard is held, so clipboardWrites may
// contain texts that never reached it.
bool ScriptedUi::SetClipboardText(const std::string& text) {
  log.push_back("clipboard " + Quoted(text) + (clipboardHeld_ ? " (held by another program)" : ""));
  clipboardWrites.push_back(text);
  if (clipboardHeld_) return false;
  SetClipboardContent(text);
  return true;
}

std::optional<std::string> ScriptedUi::ClipboardText() {
  ++clipboardReads;
  if (clipboardHeld_) return std::nullopt;
  return clipboard_;
}

// The text goes first: when the clipboard is held, the call ends there and the HTML and own forms
// stay as they were.
bool ScriptedUi::SetClipboardCells(const ClipboardCells& cells) {
  if (!SetClipboardText(cells.text)) return false;
  clipboardHtml_ = cells.html;
  clipboardOwn_ = cells.own;
  return true;
}

// Nothing comes back without a text, even if the other forms are set. The read is counted either
// way.
std::optional<ClipboardCells> ScriptedUi::ReadClipboardCells() {
  ++clipboardReads;
  if (clipboardHeld_ || !clipboard_) return std::nullopt;
  return ClipboardCells{*clipboard_, clipboardHtml_, clipboardOwn_};
}

void ScriptedUi::ProcessEvents() { ++processEventsCalls; }

void ScriptedUi::SetStatusText(const std::string& text) {
  log.push_back("status " + Quoted(text));
  statusText = text;
  statusTexts.push_back(text);
}

}  // namespace lf
