// The alphabet dialog as a user works it through Lexicon > Alphabet: the stored letters and a preview of the
// lexicon's first words sorted by what is typed, a refusal while a letter is given twice, and OK keeping
// the alphabet (and marking the lexicon changed) where Cancel keeps nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "shell/alphabet_form.h"
#include "support/test_state.h"

namespace lf {
namespace {

class AlphabetFormTest : public ::testing::Test {
 protected:
  AlphabetFormTest() {
    EXPECT_TRUE(CreateDocument(t.state));
    t.state.activeDocument = 1;
  }
  Sheet& sheet() { return *t.state.Document(1).window->sheet; }
  DocumentRecord& record() { return t.state.Document(1).record; }
  // Opens the dialog, lets act work it as the user would, and gives back what the preview showed last.
  std::vector<std::string> Open(const std::function<void(AlphabetForm&)>& act) {
    std::vector<std::string> shown;
    t.ui.ExpectForm<AlphabetForm>("frmAlphabet", [&](AlphabetForm& form) {
      act(form);
      shown = form.lstPreview.items;
    });
    AlphabetCommand(t.state);
    return shown;
  }
  void Type(AlphabetForm& form, const std::string& letters) {
    form.txtAlphabet = letters;
    form.txtAlphabet_Change();
  }
  TestState t;
};

TEST_F(AlphabetFormTest, ThePreviewSortsTheCurrentColumnsFirstWordsByTheLettersAsTyped) {
  const std::vector<std::string> words{"ŋa", "cha", "", "ca", "Na", "da", "xa", "ca"};
  for (std::size_t r = 0; r < words.size(); ++r)
    if (!words[r].empty()) sheet().SetText(static_cast<int>(r) + 1, 2, words[r]);
  sheet().SetText(1, 1, "not this column");
  sheet().SetCurrentCell(4, 2);
  record().Alphabet = "a c ch d n ŋ";
  std::vector<std::vector<std::string>> previews;
  Open([&](AlphabetForm& form) {
    EXPECT_EQ(form.txtAlphabet, "a c ch d n ŋ");
    EXPECT_EQ(form.lblRepeated, "none");
    previews.push_back(form.lstPreview.items);
    Type(form, "");  // without an alphabet, as Sort orders today: code points, case aside
    previews.push_back(form.lstPreview.items);
    Type(form, "a x ŋ ch c");
    previews.push_back(form.lstPreview.items);
    form.cmdCancel_Click();
  });
  EXPECT_EQ(previews, (std::vector<std::vector<std::string>>{{"ca", "ca", "cha", "da", "Na", "ŋa", "xa"},
                                                              {"ca", "ca", "cha", "da", "Na", "xa", "ŋa"},
                                                              {"xa", "ŋa", "cha", "ca", "ca", "da", "Na"}}));
}

TEST_F(AlphabetFormTest, ThePreviewTakesTwentyWordsAndColumnOneWhenTheCurrentColumnIsEmpty) {
  for (int r = 1; r <= 30; ++r) sheet().SetText(r * 2, 1, "w" + std::to_string(100 - r));
  sheet().SetCurrentCell(1, 5);
  const std::vector<std::string> shown = Open([](AlphabetForm& form) { form.cmdCancel_Click(); });
  ASSERT_EQ(shown.size(), 20u);
  EXPECT_EQ(shown.front(), "w80");  // rows 2 to 40: w99 down to w80
  EXPECT_EQ(shown.back(), "w99");
}

TEST_F(AlphabetFormTest, OkIsRefusedWhileALetterIsGivenTwiceAndThenStoresTheLettersBetweenSingleBlanks) {
  Open([&](AlphabetForm& form) {
    Type(form, "a ch b ch a  A");
    EXPECT_EQ(form.lblRepeated, "ch a");  // A is a letter of its own when listed apart
    EXPECT_FALSE(form.cmdOK_Click());
    EXPECT_FALSE(form.Closed);
    EXPECT_EQ(form.Message, "Each letter may be given only once.  Given twice: ch a.");
    EXPECT_EQ(record().Alphabet, "");
    EXPECT_NE(record().State, kStateDirty);
    Type(form, "  a   ch b  e\u0303 ");  // e with a combining tilde is kept composed, as every stored text is
    EXPECT_EQ(form.lblRepeated, "none");
    EXPECT_TRUE(form.cmdOK_Click());
    EXPECT_TRUE(form.Accepted);
  });
  EXPECT_EQ(record().Alphabet, "a ch b \u1ebd");
  EXPECT_EQ(record().State, kStateDirty);
}

TEST_F(AlphabetFormTest, CancelAndAnUnchangedAlphabetLeaveTheLexiconAsItWas) {
  record().Alphabet = "a b c";
  record().State = kStateNotDirty;
  Open([&](AlphabetForm& form) {
    Type(form, "c b a");
    form.cmdCancel_Click();
  });
  EXPECT_EQ(record().Alphabet, "a b c");
  EXPECT_EQ(record().State, kStateNotDirty);
  Open([&](AlphabetForm& form) {
    Type(form, " a  b c ");
    EXPECT_TRUE(form.cmdOK_Click());
  });
  EXPECT_EQ(record().Alphabet, "a b c");
  EXPECT_EQ(record().State, kStateNotDirty);
  Open([&](AlphabetForm& form) {
    Type(form, "");
    EXPECT_TRUE(form.cmdOK_Click());
  });
  EXPECT_EQ(record().Alphabet, "");
  EXPECT_EQ(record().State, kStateDirty);
}

TEST_F(AlphabetFormTest, WithoutALexiconThereIsNoDialog) {
  t.state.activeDocument = 0;
  AlphabetCommand(t.state);
  EXPECT_TRUE(t.ui.forms.empty());
}

}  // namespace
}  // namespace lf
