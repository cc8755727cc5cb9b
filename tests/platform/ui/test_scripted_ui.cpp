#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/scripted_ui.h"

namespace lf {
namespace {

// The result starts as "Cancel", so a test can tell whether a step's action ran on the form: only
// the action changes it.
struct NamedForm : Form {
  std::string name;
  std::string result = "Cancel";
  explicit NamedForm(std::string formName) : name(std::move(formName)) {}
  std::string FormName() const override { return name; }
};

class ScriptedUiTest : public ::testing::Test {
 protected:
  // Declared before ui because ui's callback writes into it: members are destroyed in reverse
  // order, so the vector outlives the object that reports to it.
  std::vector<std::string> failures;
  ScriptedUi ui{[this](const std::string& description) { failures.push_back(description); }};
};

TEST_F(ScriptedUiTest, AnswersFromTheScriptInOrderAndRecords) {
  ui.ExpectMessage("Save?", "Lexiforge", MsgIcon::Question, MsgButtons::YesNoCancel, MsgAnswer::No);
  // This step fixes the text alone; the call that meets it below passes a title and an icon the
  // step never named, and gets Ok.
  ui.ExpectMessageText("Done.");
  ui.ExpectFileDialog("/home/ana/elvish.lex");
  ui.ExpectFileDialogCancel();
  ui.ExpectLineInput("Please specify the path for a.lex:", "Recent File", "a.lex", "/home/ana/a.lex");
  // The cast is valid only because the form shown under this name below really is a NamedForm; the
  // untyped step hands over a plain Form.
  ui.ExpectForm("frmColumnProperties", [](Form& form) { static_cast<NamedForm&>(form).result = "Save"; });

  EXPECT_EQ(ui.MessageBox("Save?", "Lexiforge", MsgIcon::Question, MsgButtons::YesNoCancel), MsgAnswer::No);
  EXPECT_EQ(ui.MessageBox("Done.", "Any title", MsgIcon::Information, MsgButtons::Ok), MsgAnswer::Ok);
  auto chosen = ui.FileDialog(FileDialogRequest{false, "Open"});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->path, "/home/ana/elvish.lex");
  // A cancelled dialog comes back as an empty optional, not as an empty path.
  EXPECT_FALSE(ui.FileDialog(FileDialogRequest{true, "Save As"}));
  EXPECT_EQ(ui.LineInputBox("Please specify the path for a.lex:", "Recent File", "a.lex"), "/home/ana/a.lex");
  NamedForm form("frmColumnProperties");
  ui.ShowModal(form);
  EXPECT_EQ(form.result, "Save");

  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(ui.Unmet().empty());
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].title, "Any title");
  EXPECT_EQ(ui.messages[1].icon, MsgIcon::Information);
  ASSERT_EQ(ui.fileDialogs.size(), 2u);
  EXPECT_TRUE(ui.fileDialogs[1].save);
  EXPECT_EQ(ui.lineInputs.at(0).defaultText, "a.lex");
  EXPECT_EQ(ui.forms, std::vector<std::string>{"frmColumnProperties"});
}

// A form expected by type is the one the step names only when it is of that type, as the desktop program
// finds a form's dialog by its type.
TEST_F(ScriptedUiTest, AFormExpectedByTypeMustBeOfThatType) {
  // Both types report the name they are given, so with "frmNotes" in each only the type can tell
  // them apart.
  struct OtherForm : NamedForm {
    using NamedForm::NamedForm;
  };
  ui.ExpectForm<OtherForm>("frmNotes", [](OtherForm& form) { form.result = "Save"; });
  NamedForm wrongType("frmNotes");
  ui.ShowModal(wrongType);
  // The wrong form costs one failure, its action doesn't run, and the step stays queued for the
  // right form shown next.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("form frmNotes of its own type"), std::string::npos) << failures[0];
  EXPECT_EQ(wrongType.result, "Cancel");

  OtherForm rightType("frmNotes");
  ui.ShowModal(rightType);
  EXPECT_EQ(rightType.result, "Save");
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_TRUE(ui.Unmet().empty());
}

// With nothing scripted, the answer is the one that commits to least: Cancel where the box offers
// it, No for YesNo, Abort for AbortRetryIgnore, and Ok when it is the sole button.
TEST_F(ScriptedUiTest, UnexpectedOrDifferentCallsFailAndGetTheCautiousAnswer) {
  struct Case {
    MsgButtons buttons;
    MsgAnswer cautious;
  } cases[] = {
      {MsgButtons::Ok, MsgAnswer::Ok},          {MsgButtons::OkCancel, MsgAnswer::Cancel},
      {MsgButtons::YesNo, MsgAnswer::No},       {MsgButtons::YesNoCancel, MsgAnswer::Cancel},
      {MsgButtons::RetryCancel, MsgAnswer::Cancel}, {MsgButtons::AbortRetryIgnore, MsgAnswer::Abort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.buttons));
    // Cleared on each pass, so the count of one below belongs to this set of buttons alone.
    failures.clear();
    EXPECT_EQ(ui.MessageBox("Surprise", "Lexiforge", MsgIcon::Stop, c.buttons), c.cautious);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("\"Surprise\""), std::string::npos) << failures[0];
  }

  failures.clear();
  // One step meets three calls that each differ from it in a single respect or in kind. None of
  // them consumes it, so it is still the one unmet step afterwards.
  ui.ExpectMessage("Line one\r\nLine two", "Lexiforge", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
  ui.MessageBox("Line one\r\rLine two", "Lexiforge", MsgIcon::Stop, MsgButtons::Ok);  // other line break
  ui.MessageBox("Line one\r\nLine two", "Lexiforge", MsgIcon::Exclamation, MsgButtons::Ok);  // other icon
  ui.LineInputBox("prompt", "title", "");  // other kind of call
  ASSERT_EQ(failures.size(), 3u);
  // The description holds both the actual and the expected text, with line breaks written as
  // escapes; otherwise \r\r and \r\n would look alike in a failure.
  EXPECT_NE(failures[0].find("Line one\\r\\rLine two"), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find("Line one\\r\\nLine two"), std::string::npos) << failures[0];
  ASSERT_EQ(ui.Unmet().size(), 1u);
  EXPECT_NE(ui.Unmet()[0].find("Line one"), std::string::npos);

  failures.clear();
  NamedForm other("frmFind");
  // Running this action for frmFind would fail the test. FAIL returns from the function around it,
  // which works here because the lambda returns void.
  ui.ExpectForm("frmColumnProperties", [](Form&) { FAIL() << "ran for the wrong form"; });
  ui.ShowModal(other);
  EXPECT_EQ(failures.size(), 1u);
}

TEST_F(ScriptedUiTest, ClipboardStatusBusyAndBeeps) {
  EXPECT_FALSE(ui.ClipboardText());
  EXPECT_TRUE(ui.SetClipboardText("report"));
  EXPECT_EQ(ui.ClipboardText(), "report");
  // While the clipboard is held, reading and writing both fail, and the text from before is there
  // again once it is released.
  ui.SetClipboardHeld(true);
  EXPECT_FALSE(ui.SetClipboardText("other"));
  EXPECT_FALSE(ui.ClipboardText());
  ui.SetClipboardHeld(false);
  EXPECT_EQ(ui.ClipboardText(), "report");
  // The refused write is recorded too: the list holds attempts, not successes.
  EXPECT_EQ(ui.clipboardWrites, (std::vector<std::string>{"report", "other"}));

  ui.SetStatusText("Saved file /a.lex");
  ui.SetStatusText("");
  ui.SetBusy(true);
  ui.SetBusy(false);
  ui.Beep();
  EXPECT_EQ(ui.statusTexts, (std::vector<std::string>{"Saved file /a.lex", ""}));
  EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, false}));
  EXPECT_FALSE(ui.busy);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace lf
