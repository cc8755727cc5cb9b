#pragma once
// The New Language Wizard: a question-and-answer window driven by a script, which on Finish writes the
// script's output lines (W) with the answers put in.
//
// Script lines (CR LF or LF; each trimmed, empty ones ignored): the first character, in any case, is the
// command, the second a separator that is skipped, the rest the argument.
//   T title   I introduction   Q question text   C a choice of the question above   A answer type
//   (TEXT, BOX, LIST or empty)   J jump letters   ' comment   W output line ("W:" always, "Wn:" only
//   when choice n of the question above was picked)
// "$A" .. "$Z" in a question or an output line stand for the answers of questions 1 to 26 (and the
// characters after "Z" for the questions after the 26th). Each text is searched once, from left to right:
// an answer is put in as it was given, so a "$B" the user typed stays "$B".
//
// The script is read once, when the wizard loads, into the parsed lines that the walk and the writer share.
// A script the wizard cannot walk safely is refused while loading, with a message naming the line: a C, A
// or J line or a numbered W line before the first question, no question at all, jump letters that do not
// cover every choice or that name no question, and a LIST question with jump letters but no choices.
// Nothing is written then. A jump may lead back to an earlier question: the user then answers again.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/ui/form_controls.h"

namespace lf {

class ProgramState;

inline constexpr const char* kWizardFormName = "frmWizard";

struct WizardQuestion {
  std::string text;        // with double blanks made single
  std::string answerType;  // in upper case: "TEXT", "BOX", "LIST", "" or an unknown type
  std::vector<std::string> choices;
  std::string jumps;
  int line = 0;            // the Q line's number in the script, for messages
  int jumpLine = 0;
  // What the user gave; kept across paths.
  std::string answerText;
  std::string choiceIndex;  // LIST only: the chosen position from 0 as decimal text; empty otherwise
  bool visited = false;
};

struct WizardTextBox {
  bool Visible = false;
  std::string Text;  // line breaks as CR LF
  bool Selected = false;
  bool HasFocus = false;
};

// A line of the script that is not empty and no comment, as read once while loading.
struct WizardScriptLine {
  int number = 0;            // in the file, from 1
  std::string text;          // trimmed
  std::string command;       // the command letter in upper case
  std::size_t letterBytes = 0;
  std::size_t argumentAt = 0;  // where the argument begins in text (the third character)

  std::string_view Letter() const { return std::string_view(text).substr(0, letterBytes); }
  std::string_view Argument() const { return std::string_view(text).substr(argumentAt); }
};

class WizardForm : public Form {
 public:
  // An empty outputPath keeps the output in OutputText only.
  WizardForm(ProgramState& state, std::string scriptPath, std::string outputPath);
  std::string FormName() const override { return kWizardFormName; }

  // Reads and interprets the script and shows question 1. False (and Closed) when the script is missing
  // or refused; the user has been told.
  bool Load();

  // The buttons. The window shows the fields below after each of them.
  void cmdBack_Click();
  void cmdNext_Click();
  void cmdFinish_Click();
  void cmdCancel_Click();

  // The controls.
  std::string Caption = "Customized Wizard";
  std::string lblIntroduction = "This wizard allows you to quickly create new languages.";
  std::string lblQuestion;
  WizardTextBox txtOneAnswer;
  WizardTextBox txtMulAnswer;
  ListControl lstAnswer{.Visible = false};
  bool cmdBackEnabled = false;
  bool cmdNextEnabled = false;
  bool cmdFinishEnabled = false;

  // The window is to close (Cancel, Finish, or a script that cannot run).
  bool Closed = false;
  // Finish wrote the output (to the file, when there is one, and to OutputText).
  bool Written = false;
  std::string OutputText;

  int CurrentQuestion() const { return current_; }
  const std::vector<WizardQuestion>& Questions() const { return questions_; }

 private:
  // The script's lines, parsed, as UTF-8 in NFC, into script_; false when the file cannot be read.
  bool ReadScript();
  bool Interpret();
  bool CheckJumps();
  void Refuse(int line, const std::string& problem);
  void UnknownCommand(int line, std::string_view letter, std::string_view rest);
  void Show(int k);
  void KeepAnswer();
  std::string Substitute(std::string_view text) const;
  bool WriteOutput();
  WizardQuestion& Question(int k) { return questions_[static_cast<std::size_t>(k - 1)]; }
  int QuestionCount() const { return static_cast<int>(questions_.size()); }

  ProgramState& state_;
  std::string scriptPath_;
  std::string outputPath_;
  std::vector<WizardScriptLine> script_;
  std::vector<WizardQuestion> questions_;
  int current_ = 0;
};

// Runs the wizard modally on WizardScriptPath, writing WizardTemplatePath; true when it was written.
bool RunWizard(ProgramState& state);

// The letter that stands for question k in answer references and jump letters ("A" for 1).
std::string QuestionLetter(int k);

}  // namespace lf
