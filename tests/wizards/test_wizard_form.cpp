// The New Language Wizard form, driven as a user would: each test writes a small script, presses the
// buttons and checks what the window shows and what Finish writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_state.h"
#include "util/file_util.h"
#include "wizards/wizard_form.h"

namespace lf {
namespace {

// Script lines joined with CR LF, as the program's own scripts are.
std::string Script(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its CR LF too, so a script of one line still ends in a line break.
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// googletest builds a new fixture for every test, so no form, folder or output file carries over
// from one to the next. Members are built in the order declared and destroyed in reverse, so the
// form goes before the state it was built with.
class WizardTest : public ::testing::Test {
 protected:
  TestState t;
  // The initializer reads t.root, so this must stay declared after t.
  std::string output = t.root / "out.lmt";

  // Writes the script, loads it and hands out a reference to the form the fixture owns. A second
  // call in one test would destroy the first form and leave its reference dangling. The load is
  // checked with EXPECT because googletest's ASSERT macros need a function returning void.
  WizardForm& Open(const std::vector<std::string>& lines) {
    form_ = std::make_unique<WizardForm>(t.state, t.root.Write("script.wzd", Script(lines)), output);
    EXPECT_TRUE(form_->Load());
    return *form_;
  }
  // The marker text keeps a missing file apart from one written empty, and shows up plainly in a
  // failed comparison.
  std::string Output() const { return FileExists(output) ? ReadWholeFile(output) : "(not written)"; }

 private:
  std::unique_ptr<WizardForm> form_;
};

TEST_F(WizardTest, ThreeQuestionsWithoutJumpsWalkInOrderAndOnlyTheLastCanFinish) {
  WizardForm& w = Open({"T:My Wizard", "I:Hello there", "Q:One", "Q:Two", "Q:Three"});
  EXPECT_EQ(w.Caption, "My Wizard");
  EXPECT_EQ(w.lblIntroduction, "Hello there");
  std::vector<std::string> shown;
  std::vector<std::vector<bool>> buttons;
  for (int step = 0; step < 3; ++step) {
    shown.push_back(w.lblQuestion);
    // The state is recorded before the click, so row k holds what question k+1 showed. Back is off
    // on the first question, and Finish comes on at the third, where Next goes off.
    buttons.push_back({w.cmdBackEnabled, w.cmdNextEnabled, w.cmdFinishEnabled});
    w.cmdNext_Click();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(buttons, (std::vector<std::vector<bool>>{{false, true, false}, {true, true, false}, {true, false, true}}));
  EXPECT_EQ(w.CurrentQuestion(), 3);  // Next on the last question does nothing
}

TEST_F(WizardTest, LinesAreTrimmedLettersTakenInAnyCaseAndTheSeparatorSkipped) {
  // The character after the letter is dropped whatever it is, here "-", "=" or ":". Outer blanks
  // go and inner runs shrink to one, so "What  is it  called?" becomes "What is it called?". The
  // blank line and the one starting with an apostrophe add nothing.
  WizardForm& w = Open({"  q-What  is it  called?  ", "", "a=list", "c:first", "C:second", "' c:not a choice",
                        "Q:Next", "A:LIST", "C:only"});
  EXPECT_EQ(w.lblQuestion, "What is it called?");
  // ASSERT stops the test here, since the next lines index both questions and would read out of
  // range if one were absent.
  ASSERT_EQ(w.Questions().size(), 2u);
  EXPECT_EQ(w.Questions()[0].choices, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(w.Questions()[1].choices, (std::vector<std::string>{"only"}));
  EXPECT_TRUE(w.lstAnswer.Visible);
  EXPECT_FALSE(w.txtOneAnswer.Visible);
  EXPECT_EQ(w.lstAnswer.items, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(w.lstAnswer.ListIndex, 0);  // a list shown for the first time has its first choice selected
}

TEST_F(WizardTest, EachAnswerTypeShowsItsOwnControl) {
  // Question c has no A line, which is valid and shows no answer control; that is the all-false
  // row below.
  WizardForm& w = Open({"Q:a", "A:text", "Q:b", "A:BOX", "Q:c", "Q:d", "A:LIST", "C:x"});
  struct Shown {
    bool one, mul, list;
    // Comparing the two vectors in EXPECT_EQ needs an equality operator on their elements.
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;
  for (int k = 0; k < 4; ++k) {
    shown.push_back({w.txtOneAnswer.Visible, w.txtMulAnswer.Visible, w.lstAnswer.Visible});
    w.cmdNext_Click();
  }
  EXPECT_EQ(shown, (std::vector<Shown>{{true, false, false}, {false, true, false}, {false, false, false},
                                       {false, false, true}}));
}

TEST_F(WizardTest, GoingBackShowsTheAnswerGivenBefore) {
  // The closing question keeps Shape from being the last one, so Next really leaves it and Back
  // has somewhere to return from.
  WizardForm& w = Open({"Q:Name", "A:TEXT", "Q:Shape", "A:LIST", "C:CV", "C:CVC", "C:CCVC", "Q:End"});
  w.txtOneAnswer.Text = "Elvish";
  w.cmdNext_Click();
  w.lstAnswer.ListIndex = 2;
  w.cmdNext_Click();
  w.cmdBack_Click();
  EXPECT_EQ(w.lstAnswer.ListIndex, 2);
  w.cmdBack_Click();
  EXPECT_EQ(w.txtOneAnswer.Text, "Elvish");
  EXPECT_TRUE(w.txtOneAnswer.Selected);
  EXPECT_TRUE(w.txtOneAnswer.HasFocus);
}

TEST_F(WizardTest, BackRetracesThePathAJumpTook) {
  // The chosen item picks the letter at the same place in the jump line, and the letter names a
  // question counted from A. In "CE" the first choice leads to question 3 and the second to
  // question 5.
  WizardForm& w = Open({"Q:one", "Q:two", "A:LIST", "C:go on", "C:skip", "J:CE", "Q:three", "Q:four", "Q:five"});
  w.cmdNext_Click();
  w.lstAnswer.ListIndex = 1;
  w.cmdNext_Click();
  EXPECT_EQ(w.CurrentQuestion(), 5);
  // Questions() counts from 0 and CurrentQuestion() from 1, so these two are questions 3 and 4,
  // which the jump passed over.
  EXPECT_FALSE(w.Questions()[2].visited);
  EXPECT_FALSE(w.Questions()[3].visited);
  w.cmdBack_Click();
  EXPECT_EQ(w.CurrentQuestion(), 2);
  // Going back also clears the visited mark of the question being left, here question 5, so that
  // the new choice can take another path.
  EXPECT_FALSE(w.Questions()[4].visited);
  w.lstAnswer.ListIndex = 0;
  w.cmdNext_Click();
  EXPECT_EQ(w.CurrentQuestion(), 3);
}

TEST_F(WizardTest, AJumpOnAQuestionWithoutListUsesTheFirstLetter) {
  // With no list there is no choice to pick a letter by, so "C" sends the user to question 3 and
  // "B" goes unused.
  WizardForm& w = Open({"Q:one", "A:TEXT", "J:CB", "Q:two", "Q:three"});
  w.cmdNext_Click();
  EXPECT_EQ(w.CurrentQuestion(), 3);
}

TEST_F(WizardTest, FinishWritesTheOutputLinesThatApplyWithTheAnswersPutIn) {
  // Question 4 ("Spelling") is never shown on this path: $D is empty and its W2 line is not written.
  WizardForm& w = Open({"Q:Name of the language?", "A:TEXT", "W:HEADING=$A", "W1:always under TEXT",
                        "W2:never under TEXT", "Q:Shapes for $A?", "A:LIST", "C:CV", "C:CVC", "J:CE",
                        "W1:first shape", "W2:second shape $B", "Q:Skipped", "Q:Spelling", "A:LIST", "C:no",
                        "C:yes", "W2:spelling [$D]", "W:end [$D]", "Q:Notes", "A:BOX", "W:NOTES=$E"});
  w.txtOneAnswer.Text = "Elvish";
  w.cmdNext_Click();
  // Answers are put into question texts as well as output lines, so $A must already be stored when
  // question 2 is shown.
  EXPECT_EQ(w.lblQuestion, "Shapes for Elvish?");
  w.lstAnswer.ListIndex = 1;
  w.cmdNext_Click();
  ASSERT_EQ(w.CurrentQuestion(), 5);
  w.txtMulAnswer.Text = "line one\r\nline two";
  w.cmdFinish_Click();
  EXPECT_TRUE(w.Closed);
  EXPECT_TRUE(w.Written);
  // Choice 2 of question 2 selects its W2 line and jumps by "E" to question 5. A plain W line is
  // written even for a question that was passed over, hence "end []" with an empty $D.
  EXPECT_EQ(Output(),
            "HEADING=Elvish\r\nalways under TEXT\r\nsecond shape CVC\r\nend []\r\nNOTES=line one\r\nline two\r\n");
}

TEST_F(WizardTest, AnAnswerFromAnEarlierPathKeepsItsTextAndChoice) {
  WizardForm& w = Open({"Q:Path", "A:LIST", "C:long", "C:short", "J:BD", "Q:Sounds", "A:LIST", "C:few",
                        "C:many", "W1:few [$B]", "W2:many [$B]", "Q:Filler", "Q:End"});
  w.cmdNext_Click();  // long way: question 2
  w.lstAnswer.ListIndex = 1;
  // Back has to store the choice just made. Numbered lines go by the stored choice and not by
  // whether the question is on the final path, so W2 of question 2 is still written after the jump
  // to question 4.
  w.cmdBack_Click();
  w.lstAnswer.ListIndex = 1;  // short way: jumps over question 2
  w.cmdNext_Click();
  ASSERT_EQ(w.CurrentQuestion(), 4);
  w.cmdFinish_Click();
  EXPECT_EQ(Output(), "many [many]\r\n");
}

TEST_F(WizardTest, AnAnswerIsPutInAsGivenAndEachReferenceOnce) {
  // With A as "x$By" and B as "B", "$$B" keeps its first dollar and gives "$B", while "$B$A" gives
  // "Bx$By". A lone "$" and "$Z", which names no question here, stay as they are. Scanning the
  // inserted text again would turn "x$By" into "xBy".
  WizardForm& w = Open({"Q:a", "A:TEXT", "Q:b", "A:TEXT", "W:$A|$$B|$B$A|$|$Z|$", "Q:$B?"});
  w.txtOneAnswer.Text = "x$By";  // a "$B" the user typed is text, not a reference
  w.cmdNext_Click();
  w.txtOneAnswer.Text = "B";
  w.cmdNext_Click();
  EXPECT_EQ(w.lblQuestion, "B?");
  w.cmdFinish_Click();
  EXPECT_EQ(Output(), "x$By|$B|Bx$By|$|$Z|$\r\n");
}

TEST_F(WizardTest, FinishWritesFromTheScriptAsItWasLoaded) {
  WizardForm& w = Open({"Q:Name", "A:TEXT", "W:NAME=$A"});
  // The file is replaced after loading; if Finish read it again, the output would start with
  // "CHANGED=".
  t.root.Write("script.wzd", Script({"Q:Name", "A:TEXT", "W:CHANGED=$A"}));
  w.txtOneAnswer.Text = "Quenya";
  w.cmdFinish_Click();
  EXPECT_EQ(Output(), "NAME=Quenya\r\n");
}

TEST_F(WizardTest, AJumpBackLetsTheUserAnswerAgain) {
  // Question 3 sends its first choice back to question 1 and its second on to question 4.
  WizardForm& w = Open({"Q:Name", "A:TEXT", "W:NAME=$A", "Q:Shape", "A:LIST", "C:CV", "C:CVC", "Q:Happy?", "A:LIST",
                        "C:no, again", "C:yes", "J:AD", "Q:Done"});
  std::vector<int> path{w.CurrentQuestion()};
  w.txtOneAnswer.Text = "Elvish";
  // A pick of -1 leaves the list alone, for the text question. The picks walk 1 to 2, 2 to 3, back
  // to 1 by "A", then 2, 3 and on to 4 by "D".
  for (const int pick : {-1, 0, 0, -1, 1, 1}) {
    if (pick >= 0) w.lstAnswer.ListIndex = pick;
    // The path length tells the return to question 1 from its first showing, where "Elvish" was
    // just entered.
    if (w.CurrentQuestion() == 1 && path.size() > 1) w.txtOneAnswer.Text = "Dwarvish";
    w.cmdNext_Click();
    path.push_back(w.CurrentQuestion());
  }
  EXPECT_EQ(path, (std::vector<int>{1, 2, 3, 1, 2, 3, 4}));
  EXPECT_EQ(w.lstAnswer.Visible, false);
  EXPECT_TRUE(w.cmdFinishEnabled);
  w.cmdFinish_Click();
  // Question 1 was answered twice, yet its line is written once and with the later answer.
  EXPECT_EQ(Output(), "NAME=Dwarvish\r\n");
}

TEST_F(WizardTest, TypedAnswersAreKeptComposed) {
  WizardForm& w = Open({"Q:Name", "A:TEXT", "W:$A"});
  // The literal is split because "a" is a hex digit and would otherwise be read as part of the
  // \x81 escape. The output holds the single character U+00E9, bytes C3 A9, in place of the pair.
  w.txtOneAnswer.Text = "Ele\xCC\x81" "a";  // e followed by a combining acute accent
  w.cmdFinish_Click();
  EXPECT_EQ(Output(), "El\xC3\xA9" "a\r\n");
}

TEST_F(WizardTest, CancelWritesNothing) {
  WizardForm& w = Open({"Q:only", "W:line"});
  w.cmdCancel_Click();
  EXPECT_TRUE(w.Closed);
  EXPECT_FALSE(w.Written);
  EXPECT_FALSE(FileExists(output));
}

TEST_F(WizardTest, UnknownLettersAndTypesAreReportedAndTheScriptGoesOn) {
  // Both messages must be expected before Open, since they come up while the script is loaded and
  // its first question shown.
  t.ui.ExpectMessage("Unknown Wizard command in line 2:  x:oops", "Lexiforge", MsgIcon::None, MsgButtons::Ok,
                     MsgAnswer::Ok);
  t.ui.ExpectMessage("Unknown Wizard type of Answer: NUMBER", "Lexiforge", MsgIcon::None, MsgButtons::Ok,
                     MsgAnswer::Ok);
  WizardForm& w = Open({"Q:one", "x:oops", "A:number", "W:out"});
  // An unknown answer type leaves the question with no control at all, and the wizard can still be
  // finished.
  EXPECT_FALSE(w.txtOneAnswer.Visible || w.txtMulAnswer.Visible || w.lstAnswer.Visible);
  // Finish names the whole line.
  t.ui.ExpectMessage("Unknown Wizard command in line 2:  x:x:oops", "Lexiforge", MsgIcon::None, MsgButtons::Ok,
                     MsgAnswer::Ok);
  w.cmdFinish_Click();
  EXPECT_EQ(Output(), "out\r\n");
}

TEST_F(WizardTest, AMissingScriptIsReportedAndNothingRuns) {
  t.ui.ExpectMessage("Wizard requires file " + (t.root / "none.wzd") + " to operate.", "Wizard", MsgIcon::Stop,
                     MsgButtons::Ok, MsgAnswer::Ok);
  // The form is built directly because Open writes a script and expects the load to succeed.
  WizardForm w(t.state, t.root / "none.wzd", output);
  EXPECT_FALSE(w.Load());
  EXPECT_TRUE(w.Closed);
}

TEST_F(WizardTest, RunWizardShowsTheFormAndReportsWhetherItWrote) {
  t.state.WizardScriptPath = t.root.Write("NEWLANG.WZD", Script({"Q:Name", "A:TEXT", "W:NAME=$A"}));
  t.state.WizardTemplatePath = output;
  // The callback plays the user while RunWizard shows the form. The cast to a reference throws if
  // some other form comes up.
  t.ui.ExpectForm(kWizardFormName, [](Form& form) {
    auto& w = dynamic_cast<WizardForm&>(form);
    w.txtOneAnswer.Text = "Quenya";
    w.cmdFinish_Click();
  });
  EXPECT_TRUE(RunWizard(t.state));
  EXPECT_EQ(Output(), "NAME=Quenya\r\n");
}

struct MalformedCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and made of
  // letters and digits.
  const char* name;
  std::vector<std::string> lines;
  // Starts with its own ", line N: " or ": " and has no final period, because the test adds the
  // text on both sides.
  std::string problem;  // the message after the path
};

class MalformedScriptTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedScriptTest, IsRefusedWithTheLineNamedAndWritesNothing) {
  TestState t;
  const std::string script = t.root.Write("bad.wzd", Script(GetParam().lines));
  t.ui.ExpectMessage("Wizard script " + script + GetParam().problem + ".  The wizard cannot go on with this script.",
                     "Lexiforge", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
  WizardForm w(t.state, script, t.root / "out.lmt");
  EXPECT_FALSE(w.Load());
  EXPECT_TRUE(w.Closed);
  // Finish is pressed on the refused form to show that it writes nothing even when called after a
  // failed load.
  w.cmdFinish_Click();
  EXPECT_FALSE(FileExists(t.root / "out.lmt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScriptTest,
    ::testing::Values(
        MalformedCase{"ChoiceBeforeFirstQuestion", {"T:t", "C:x", "Q:q"},
                      ", line 2: \"C:x\" belongs to a question, but it comes before the first question (Q line)"},
        MalformedCase{"AnswerTypeBeforeFirstQuestion", {"A:TEXT", "Q:q"},
                      ", line 1: \"A:TEXT\" belongs to a question, but it comes before the first question (Q line)"},
        MalformedCase{"JumpBeforeFirstQuestion", {"", "j:B", "Q:q"},
                      ", line 2: \"j:B\" belongs to a question, but it comes before the first question (Q line)"},
        MalformedCase{"NoQuestion", {"T:t", "W:x"}, ": there is no question in it (no Q line)"},
        MalformedCase{"NumberedOutputBeforeFirstQuestion", {"W:fine", "W2:x", "Q:q"},
                      ", line 2: \"W2:x\" depends on the answer to a question, but it comes before the first "
                      "question (Q line)"},
        MalformedCase{"JumpLettersTooShort", {"Q:q", "A:LIST", "C:a", "C:b", "C:c", "J:BC", "Q:r", "Q:s"},
                      ", line 6: the jump letters \"BC\" of question 1 name no question for choice 3 (of 3)"},
        MalformedCase{"JumpToNoQuestion", {"Q:q", "A:LIST", "C:a", "C:b", "J:BZ", "Q:r"},
                      ", line 5: the jump letter \"Z\" of question 1 names no question (the script has 2, A to B)"},
        MalformedCase{"JumpLetterInLowerCase", {"Q:q", "J:b", "Q:r"},
                      ", line 2: the jump letter \"b\" of question 1 names no question (the script has 2, A to B)"},
        MalformedCase{"JumpsButNoChoices", {"Q:q", "A:LIST", "J:B", "Q:r"},
                      ", line 3: question 1 is a LIST with jump letters but no choices"}),
    [](const ::testing::TestParamInfo<MalformedCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace lf
