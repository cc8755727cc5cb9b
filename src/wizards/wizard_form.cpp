/*
 * Runs a question script and turns the answers into a text file. ReadScript splits the file into
 * script_; Interpret builds questions_ from it, and CheckJumps needs that complete list to test
 * the jump letters. From then on Show puts one question into the controls, and KeepAnswer takes
 * its answer back before the form moves on. Finish goes through script_ a second time in
 * WriteOutput, choosing W lines by the answers and filling in "$" references.
 */
#include "wizards/wizard_form.h"

#include <charconv>

#include "document/errors.h"
#include "document/program_state.h"
#include "util/file_util.h"
#include "util/text_util.h"

namespace lf {

namespace {

constexpr const char* kWriteAction = "writing the new language template";

// Bytes of the UTF-8 character that starts at text[at].
std::size_t CharLength(std::string_view text, std::size_t at) {
  // A stray continuation byte counts as one character, and a sequence cut off by the end of the
  // text is shortened to what is left. The position must lie inside the text.
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, text.size() - at);
}

// The n of a "Wn" head: the characters after the first, a whole number; anything else counts as 0.
int OutputLineNumber(const std::string& head) {
  // "W2" gives 2, while "W", "W0" and "W2x" give 0. WriteOutput numbers choices from 1, so a 0
  // matches none of them.
  const std::string_view digits = TrimBlanks(std::string_view(head).substr(CharLength(head, 0)));
  int n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  return n;
}

}  // namespace

// 64 is the code before "A": 1 gives "A", 26 gives "Z", and 27 goes on to "[", the next code
// point. CheckJumps, Substitute and cmdNext_Click subtract the same 64.
std::string QuestionLetter(int k) { return CodePointText(static_cast<char32_t>(64 + k)); }

WizardForm::WizardForm(ProgramState& state, std::string scriptPath, std::string outputPath)
    : state_(state), scriptPath_(std::move(scriptPath)), outputPath_(std::move(outputPath)) {}

bool WizardForm::ReadScript() {
  script_.clear();
  if (!FileExists(scriptPath_)) return false;
  const std::string text = Nfc(StoredTextToUtf8(ReadWholeFile(scriptPath_)));
  int number = 0;
  // Scripts written on this platform often end their lines in LF alone; CR LF reads the same.
  ForEachListPiece(text, "\n", [&](std::string_view piece) {
    // Blank lines and lines beginning with ' are counted before they are dropped, so a number in a
    // message is the line's place in the file.
    ++number;
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    piece = TrimBlanks(piece);
    if (piece.empty() || piece.front() == '\'') return;
    WizardScriptLine line;
    line.number = number;
    line.text = std::string(piece);
    line.letterBytes = CharLength(line.text, 0);
    line.command = ToUpper(line.Letter());
    // The argument begins after the command letter and the one character that follows it, whatever
    // that is: at byte 2 for "Q:Name". For a line of one letter it begins at the end of the text.
    line.argumentAt = line.letterBytes < line.text.size()
                          ? line.letterBytes + CharLength(line.text, line.letterBytes)
                          : line.text.size();
    script_.push_back(std::move(line));
  });
  return true;
}

bool WizardForm::Load() {
  if (!ReadScript()) {
    state_.ui.MessageBox("Wizard requires file " + scriptPath_ + " to operate.", "Wizard", MsgIcon::Stop,
                         MsgButtons::Ok);
    Closed = true;
    return false;
  }
  if (!Interpret() || !CheckJumps()) {
    Closed = true;
    return false;
  }
  for (WizardQuestion& question : questions_) {
    question.answerText.clear();
    question.choiceIndex.clear();
    question.visited = false;
  }
  Show(1);
  return true;
}

void WizardForm::Refuse(int line, const std::string& problem) {
  std::string where = "Wizard script " + scriptPath_;
  if (line > 0) where += ", line " + std::to_string(line);
  state_.ui.MessageBox(where + ": " + problem + ".  The wizard cannot go on with this script.", state_.AppTitle,
                       MsgIcon::Stop, MsgButtons::Ok);
}

void WizardForm::UnknownCommand(int line, std::string_view letter, std::string_view rest) {
  state_.ui.MessageBox("Unknown Wizard command in line " + std::to_string(line) + ":  " + std::string(letter) + ":" +
                           std::string(rest),
                       state_.AppTitle, MsgIcon::None, MsgButtons::Ok);
}

// C, A and J lines belong to the question begun last, hence the refusal when there is none yet. C
// lines add up, while a later A or J line replaces the question's earlier one. An unknown command
// is shown but does not stop loading.
bool WizardForm::Interpret() {
  for (const WizardScriptLine& parsed : script_) {
    const std::string& line = parsed.text;
    const int number = parsed.number;
    const std::string& c = parsed.command;
    if (c == "T") {
      Caption = parsed.Argument();
    } else if (c == "I") {
      lblIntroduction = parsed.Argument();
    } else if (c == "Q") {
      WizardQuestion question;
      question.text = ReplaceAll(parsed.Argument(), "  ", " ");
      question.line = number;
      questions_.push_back(std::move(question));
    } else if (c == "C" || c == "A" || c == "J") {
      if (questions_.empty()) {
        Refuse(number, "\"" + line + "\" belongs to a question, but it comes before the first question (Q line)");
        return false;
      }
      WizardQuestion& question = questions_.back();
      if (c == "C") {
        question.choices.emplace_back(parsed.Argument());
      } else if (c == "J") {
        question.jumps = parsed.Argument();
        question.jumpLine = number;
      } else {
        question.answerType = ToUpper(parsed.Argument());
        const std::string& type = question.answerType;
        // With an empty or unknown type Show displays the question alone, and KeepAnswer then
        // leaves its answer empty.
        if (type != "TEXT" && type != "BOX" && type != "LIST" && !type.empty())
          state_.ui.MessageBox("Unknown Wizard type of Answer: " + type, state_.AppTitle, MsgIcon::None,
                               MsgButtons::Ok);
      }
    } else if (c == "W") {
      std::string head, body;
      SplitAt(line, ":", head, body);
      if (head != "W" && questions_.empty()) {
        Refuse(number, "\"" + line + "\" depends on the answer to a question, but it comes before the first "
                       "question (Q line)");
        return false;
      }
    } else {
      UnknownCommand(number, parsed.Letter(), parsed.Argument());
    }
  }
  if (questions_.empty()) {
    Refuse(0, "there is no question in it (no Q line)");
    return false;
  }
  return true;
}

bool WizardForm::CheckJumps() {
  for (int k = 1; k <= QuestionCount(); ++k) {
    const WizardQuestion& question = Question(k);
    if (question.jumps.empty()) continue;
    const bool list = question.answerType == "LIST";
    // Without choices, needed would be 0 and no letter would be tested, yet cmdNext_Click would
    // still follow the first one.
    if (list && question.choices.empty()) {
      Refuse(question.jumpLine, "question " + std::to_string(k) + " is a LIST with jump letters but no choices");
      return false;
    }
    const std::u32string letters = ToCodePoints(question.jumps);
    // A LIST needs a letter for each choice, other types just one; surplus letters are ignored.
    // Three choices with "BC" are refused for choice 3.
    const std::size_t needed = list ? question.choices.size() : 1;
    if (letters.size() < needed) {
      Refuse(question.jumpLine, "the jump letters \"" + question.jumps + "\" of question " + std::to_string(k) +
                                    " name no question for choice " + std::to_string(letters.size() + 1) + " (of " +
                                    std::to_string(needed) + ")");
      return false;
    }
    for (std::size_t p = 0; p < needed; ++p) {
      const long target = static_cast<long>(letters[p]) - 64;
      const std::string letter = "\"" + FromCodePoints(std::u32string(1, letters[p])) + "\"";
      if (target < 1 || target > QuestionCount()) {
        Refuse(question.jumpLine, "the jump letter " + letter + " of question " + std::to_string(k) +
                                      " names no question (the script has " + std::to_string(QuestionCount()) +
                                      ", A to " + QuestionLetter(QuestionCount()) + ")");
        return false;
      }
    }
  }
  return true;
}

std::string WizardForm::Substitute(std::string_view text) const {
  // One pass from left to right, so a long script costs its length and no more; what an answer puts in is
  // not searched again.
  std::string result;
  result.reserve(text.size());
  std::size_t done = 0;  // the text before done is in result
  std::size_t at = text.find('$');
  while (at != std::string_view::npos && at + 1 < text.size()) {
    // With three questions, "$B" becomes the second answer and "$D" stays as it is; in "$$B" the
    // first "$" stays and the second begins the reference. A question not answered yet puts in
    // nothing.
    const std::size_t letterAt = at + 1;
    const std::size_t length = CharLength(text, letterAt);
    const std::u32string letter = ToCodePoints(text.substr(letterAt, length));
    const long k = letter.size() == 1 ? static_cast<long>(letter[0]) - 64 : 0;
    if (k >= 1 && k <= QuestionCount()) {
      result.append(text.substr(done, at - done));
      result += questions_[static_cast<std::size_t>(k - 1)].answerText;
      done = letterAt + length;
      at = text.find('$', done);
    } else {
      // The "$" stays as written; the character after it may begin a reference of its own.
      at = text.find('$', letterAt);
    }
  }
  result.append(text.substr(done));
  return result;
}

void WizardForm::Show(int k) {
  current_ = k;
  WizardQuestion& question = Question(k);
  question.visited = true;
  lblQuestion = Substitute(question.text);
  // The controls of the question before are reset, so that KeepAnswer, which reads the first
  // visible one, does not pick up a leftover.
  txtOneAnswer = WizardTextBox{};
  txtMulAnswer = WizardTextBox{};
  lstAnswer = ListControl{.Visible = false};
  if (question.answerType == "TEXT" || question.answerType == "BOX") {
    WizardTextBox& box = question.answerType == "TEXT" ? txtOneAnswer : txtMulAnswer;
    box = WizardTextBox{true, question.answerText, true, true};
  } else if (question.answerType == "LIST") {
    lstAnswer.Visible = true;
    lstAnswer.items = question.choices;
    lstAnswer.ListIndex = question.choiceIndex.empty() ? 0 : std::stoi(question.choiceIndex);
    if (lstAnswer.items.empty()) lstAnswer.ListIndex = -1;
    lstAnswer.HasFocus = true;
  }
  cmdBackEnabled = k > 1;
  // Only the last question by number can finish, so jumps have to lead there in the end; its own
  // jump letters are checked on loading but not followed.
  cmdNextEnabled = k < QuestionCount();
  cmdFinishEnabled = !cmdNextEnabled;
}

void WizardForm::KeepAnswer() {
  WizardQuestion& question = Question(current_);
  // Cleared first, so that only a list with a selection leaves an index; cmdNext_Click and
  // WriteOutput take an empty one as the first choice.
  question.choiceIndex.clear();
  // Typed text is kept in NFC, as everywhere in the program.
  if (txtOneAnswer.Visible) {
    question.answerText = Nfc(txtOneAnswer.Text);
  } else if (txtMulAnswer.Visible) {
    question.answerText = Nfc(txtMulAnswer.Text);
  } else if (lstAnswer.Visible && lstAnswer.HasSelection()) {
    question.answerText = lstAnswer.Text();
    question.choiceIndex = std::to_string(lstAnswer.ListIndex);
  } else {
    question.answerText.clear();
  }
}

void WizardForm::cmdNext_Click() {
  if (Closed || !cmdNextEnabled) return;
  KeepAnswer();
  const WizardQuestion& question = Question(current_);
  int next = current_ + 1;
  if (!question.jumps.empty()) {
    // Loading made sure that every choice has a letter naming a question.
    const std::size_t position = question.choiceIndex.empty() ? 0 : std::stoul(question.choiceIndex);
    // With jumps "CD" and the second choice, position is 1 and "D" (68) gives question 4.
    next = static_cast<int>(ToCodePoints(question.jumps)[position]) - 64;
  }
  Show(next);
}

void WizardForm::cmdBack_Click() {
  if (Closed || !cmdBackEnabled) return;
  // The question left no longer counts as visited, but its answer is kept and shown again if it is
  // reached once more. After a jump from 1 to 4, Back passes over the unvisited 3 and 2 and
  // returns to 1.
  Question(current_).visited = false;
  KeepAnswer();
  int previous = current_ - 1;
  while (previous > 1 && !Question(previous).visited) --previous;
  Show(previous);
}

void WizardForm::cmdCancel_Click() { Closed = true; }

void WizardForm::cmdFinish_Click() {
  if (Closed || !cmdFinishEnabled) return;
  KeepAnswer();
  Closed = true;
  Written = WriteOutput();
}

bool WizardForm::WriteOutput() {
  OutputText.clear();
  // Counts Q lines in the same order as Interpret, so a numbered W line is tested against the
  // question above it.
  int question = 0;
  for (const WizardScriptLine& parsed : script_) {
    const std::string& c = parsed.command;
    if (c == "Q") {
      ++question;
    } else if (c == "W") {
      std::string head, body;
      SplitAt(parsed.text, ":", head, body);
      bool written = head == "W";
      if (!written && question > 0) {
        const WizardQuestion& current = Question(question);
        // The stored index counts from 0 and W lines from 1: index 1 selects the "W2" lines.
        // Without a list choice the number is 1, so "W1" lines are also written after a TEXT
        // question or a LIST that was never shown.
        const int choice = current.answerType == "LIST" && !current.choiceIndex.empty()
                               ? std::stoi(current.choiceIndex) + 1
                               : 1;
        written = choice == OutputLineNumber(head);
      }
      if (written) OutputText += Substitute(body) + kCrLf;
    } else if (c != "T" && c != "I" && c != "C" && c != "A" && c != "J") {
      UnknownCommand(parsed.number, parsed.Letter(), parsed.text);
    }
  }
  // Without an output path the result stays in OutputText and counts as written.
  if (outputPath_.empty()) return true;
  std::string error;
  int errorNumber = 0;
  if (!WriteFileAtomically(outputPath_, OutputText, &error, &errorNumber)) {
    ReportFileError(state_, errorNumber, error, kWriteAction);
    return false;
  }
  return true;
}

bool RunWizard(ProgramState& state) {
  WizardForm form(state, state.WizardScriptPath, state.WizardTemplatePath);
  // Load has already told the user why it failed, so the form is dropped without being shown.
  if (!form.Load()) return false;
  state.ui.ShowModal(form);
  return form.Written;
}

}  // namespace lf
