// The wizard script that ships with the program, walked through the wizard form on every kind of path: the
// template it writes must read without a message, and Generate, Transform and Formulate must then fill its
// columns cleanly.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "columns/column_description.h"
#include "columns/column_operation.h"
#include "columns/column_update.h"
#include "document/program_state.h"
#include "document/template_file.h"
#include "support/test_state.h"
#include "util/alphabet_order.h"
#include "util/text_util.h"
#include "wizards/wizard_form.h"

namespace lf {
namespace {

// The script is read from the data folder, not from a copy among the fixtures, so a change to the
// shipped script is tested at once.
const std::string kScript = std::string(LEXIFORGE_FIXTURES) + "/../../data/NEWLANG.WZD";

// One set of answers and what the template must hold afterwards. The custom texts matter only with
// the last choice of their list: 5 for shapes, 4 for consonants, 4 for vowels. Spelling 1 asks for
// a Spelling column, 2 leaves it out.
struct Path {
  const char* name;
  int shapes, consonants, vowels, spelling;  // choice numbers from 1
  std::string customPatterns, customConsonants, customVowels;
  std::string expectedPatterns;              // GENPATTERNS as read back, lines joined by "|"
  std::string expectedAlphabet;
};

class NewLanguageScriptTest : public ::testing::TestWithParam<Path> {};

// Answers the current question from the path and presses Next, until the last question.
void Walk(WizardForm& w, const Path& p) {
  // The form decides which question comes next, so the answer is picked by question number and not
  // by counting presses; a question the path skips is never answered. List choices count from 1
  // but ListIndex from 0, hence the - 1.
  for (;;) {
    switch (w.CurrentQuestion()) {
      case 1: w.txtOneAnswer.Text = "Elvish"; break;
      case 2: w.lstAnswer.ListIndex = p.shapes - 1; break;
      case 3: w.txtOneAnswer.Text = p.customPatterns; break;
      case 4: w.lstAnswer.ListIndex = p.consonants - 1; break;
      case 5: w.txtOneAnswer.Text = p.customConsonants; break;
      case 6: w.lstAnswer.ListIndex = p.vowels - 1; break;
      case 7: w.txtOneAnswer.Text = p.customVowels; break;
      case 8: w.lstAnswer.ListIndex = p.spelling - 1; break;
    }
    // Tested after the answer is given, so that the last question is answered too before the
    // caller presses Finish.
    if (!w.cmdNextEnabled) return;
    w.cmdNext_Click();
  }
}

// Gives the first record with the heading, or null if there is none. The pointer leads into
// state.columns, so use it before columns are added or removed.
const ColumnPropertyRecord* Column(const ProgramState& state, const std::string& heading) {
  for (const ColumnPropertyRecord& record : state.columns)
    if (record.HEADING == heading) return &record;
  return nullptr;
}

// Walks the script on the path and opens the template it writes as the active lexicon.
void OpenWizardLexicon(ProgramState& state, const std::string& output, const Path& p) {
  WizardForm w(state, kScript, output);
  // A failed ASSERT leaves only this function, so each caller has to look at HasFatalFailure
  // before it uses the lexicon.
  ASSERT_TRUE(w.Load());
  EXPECT_EQ(w.Caption, "New Language Wizard");
  Walk(w, p);
  w.cmdFinish_Click();
  ASSERT_TRUE(w.Written);
  ASSERT_TRUE(CreateDocument(state));
  // Documents are numbered from 1 and the new one is the last, so the count is its number.
  state.activeDocument = state.DocumentCount();
  ASSERT_TRUE(ReadLmt(state, output));  // the test's Ui fails on any message
}

TEST_P(NewLanguageScriptTest, WritesATemplateThatOpensAndFillsCleanly) {
  const Path& p = GetParam();
  TestState t;
  ProgramState& state = t.state;
  const std::string output = t.root / "NEWLANG.LMT";
  OpenWizardLexicon(state, output, p);
  if (HasFatalFailure()) return;
  Sheet& sheet = ActiveSheetHandle(state);

  const bool spelling = p.spelling == 1;
  std::vector<std::string> headings;
  for (const ColumnPropertyRecord& record : state.columns) headings.push_back(record.HEADING);
  // The Spelling column, when asked for, stands third and pushes Recipe and Compound one place to
  // the right. The column numbers further down depend on this order.
  const std::vector<std::string> expected =
      spelling ? std::vector<std::string>{"Gloss", "Root", "Spelling", "Recipe", "Compound"}
               : std::vector<std::string>{"Gloss", "Root", "Recipe", "Compound"};
  EXPECT_EQ(headings, expected);
  const ColumnPropertyRecord* root = Column(state, "Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(ReplaceAll(root->GENPATTERNS, "\r\n", "|"), p.expectedPatterns);
  EXPECT_EQ(state.Document(state.activeDocument).record.Alphabet, p.expectedAlphabet);
  // Rows 1 to 100 hold the plain words, "mountain" being the last; the compounds start at row 101.
  EXPECT_EQ(sheet.Text(100, 1), "mountain");
  EXPECT_EQ(sheet.Text(101, 1), "tear");

  // Every column's operation, left to right, as the user would run them.
  for (std::size_t i = 0; i < state.columns.size(); ++i) {
    const ColumnPropertyRecord& record = state.columns[i];
    sheet.SetCurrentCell(1, record.LOCATION);
    // Columns are passed by their place in state.columns counted from 1, while LOCATION above is
    // the column of the sheet. Left to right matters, since Compound is built from the words the
    // earlier columns have filled.
    EXPECT_EQ(RunColumnOperation(state, ColumnDialogResult::Operation(record.ACTIVETAB), static_cast<int>(i) + 1),
              ColumnOperationResult::Done)
        << record.HEADING;
    const std::string description = ExpandAnnotation(state, static_cast<int>(i) + 1);
    EXPECT_FALSE(description.empty()) << record.HEADING;
    // An "&" still in the text would be a placeholder that was not replaced.
    EXPECT_EQ(description.find('&'), std::string::npos) << record.HEADING << ": " << description;
  }
  // Compounds join the spelled words if there is a Spelling column (3), otherwise the roots (2).
  const int words = spelling ? 3 : 2;
  for (int row = 1; row <= 100; ++row) {
    EXPECT_FALSE(sheet.Text(row, 2).empty()) << "root of row " << row;
    if (spelling) {
      EXPECT_FALSE(sheet.Text(row, 3).empty()) << "spelling of row " << row;
    }
  }
  // "tear" is eye+water (rows 36 and 52), "forest" tree+many (rows 65 and 11).
  const int compound = root->LOCATION + (spelling ? 3 : 2);
  EXPECT_TRUE(sheet.IsFormula(101, compound));
  EXPECT_EQ(sheet.Text(1, compound), sheet.Text(1, words));  // "?": the row's own word
  EXPECT_EQ(sheet.Text(101, compound), sheet.Text(36, words) + sheet.Text(52, words));
  EXPECT_EQ(sheet.Text(104, compound), sheet.Text(65, words) + sheet.Text(11, words));
}

TEST_P(NewLanguageScriptTest, TheOfferToFillMakesEveryColumnAndNoWordBeginsWithTwoSonorants) {
  const Path& p = GetParam();
  TestState t;
  ProgramState& state = t.state;
  OpenWizardLexicon(state, t.root / "NEWLANG.LMT", p);
  if (HasFatalFailure()) return;
  Sheet& sheet = ActiveSheetHandle(state);
  const bool spelling = p.spelling == 1;
  const int words = spelling ? 3 : 2;
  const int compound = spelling ? 5 : 4;

  // Declined, the lexicon stays as it opened; a compound of an empty word then shows nothing, not 0.
  t.ui.ExpectMessage(kFillLexiconQuestion, kFillLexiconTitle, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No);
  EXPECT_FALSE(OfferToFillLexicon(state));
  EXPECT_EQ(sheet.Text(1, 2), "");
  EXPECT_TRUE(UpdateAllColumns(state).completed);
  EXPECT_EQ(sheet.DisplayText(1, compound), "");
  EXPECT_EQ(sheet.DisplayText(101, compound), "");

  // Filling visits every column, yet the user's current column must be the same afterwards; the
  // last check compares it.
  const int current = sheet.CurrentCol();
  t.ui.ExpectMessage(kFillLexiconQuestion, kFillLexiconTitle, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes);
  EXPECT_TRUE(OfferToFillLexicon(state));
  // Held as code points, because a search through UTF-8 bytes could match half of ɲ or ŋ.
  const std::u32string sonorants = U"lrmnɲŋwj";
  // The chosen sounds are the alphabet's letters: a root spells in them without a letter left over.
  const AlphabetOrder alphabet(state.Document(state.activeDocument).record.Alphabet);
  // Choice 4 means sounds typed by the user. These do not appear in the expected alphabets, so
  // such roots cannot be spelled out with the alphabet's letters.
  const bool chosenSounds = p.consonants < 4 && p.vowels < 4;
  for (int row = 1; row <= 100; ++row) {
    if (chosenSounds) {
      const std::string word = sheet.Text(row, 2);
      // Letters of the alphabet are taken off the front one by one. A letter such as tʃ or aː is
      // several bytes long, so FirstLetter reports how many to drop; whatever remains starts with
      // no known letter.
      std::string_view rest = word;
      std::size_t length = 0;
      while (!rest.empty() && alphabet.FirstLetter(rest, &length) >= 0) rest.remove_prefix(length);
      EXPECT_EQ(rest, "") << "row " << row << ": " << word;
    }
    const std::u32string root = ToCodePoints(sheet.Text(row, 2));
    // Fatal, because the next check reads root[0].
    ASSERT_FALSE(root.empty()) << "root of row " << row;
    // Only l or r in second place counts: a root beginning "ml" fails, while "ma" passes, as does
    // a root of one code point.
    EXPECT_FALSE(root.size() > 1 && sonorants.find(root[0]) != std::u32string::npos && (root[1] == U'l' || root[1] == U'r'))
        << "row " << row << ": " << sheet.Text(row, 2);
    if (spelling) {
      EXPECT_FALSE(sheet.Text(row, 3).empty()) << "spelling of row " << row;
    }
    // A plain row's compound is the row's own word, so both columns must show the same text.
    EXPECT_EQ(sheet.DisplayText(row, compound), sheet.Text(row, words)) << "compound of row " << row;
  }
  EXPECT_EQ(sheet.DisplayText(101, compound), sheet.Text(36, words) + sheet.Text(52, words));
  EXPECT_EQ(sheet.CurrentCol(), current);
}

// Between them the paths take every numbered choice at least once, and both spelling answers. The
// expected alphabet lists the chosen consonants, then the vowels; a custom choice adds nothing to
// it, so ComplexCustomSounds expects an empty one. The names become part of the test names, where
// only letters, digits and underscores are allowed, and must differ.
INSTANTIATE_TEST_SUITE_P(
    Paths, NewLanguageScriptTest,
    ::testing::Values(
        Path{"SimpleFewThreeSpelt", 1, 1, 1, 1, "", "", "", "CV 20%|CVCV|CVCVCV 20%", "p t k m n s l r w j a i u"},
        Path{"SoftSomeFive", 2, 2, 2, 2, "", "", "", "V 10%|CV 20%|CVCV|CVN 15%|CVCVN 15%",
             "p t k b d g m n ŋ s ʃ h l r w j a e i o u"},
        Path{"ClosedManyElevenSpelt", 3, 3, 3, 1, "", "", "", "CV 15%|CVC 30%|CVCV 15%|CVCVC",
             "p t k q b d g f s ʃ x h v z ʒ m n ɲ ŋ l r w j tʃ ts a e i o u ə ɛ ɔ aː iː uː"},
        Path{"ComplexCustomSounds", 4, 4, 4, 2, "", "p|t|k 20%|s|ʃ", "a 30%|e|i", "CVC 25%|OLVC 20%|CVCC 15%|OLVCV 10%|CVOLV", ""},
        Path{"ComplexFewElevenSpelt", 4, 1, 3, 1, "", "", "", "CVC 25%|OLVC 20%|CVCC 15%|OLVCV 10%|CVOLV",
             "p t k m n s l r w j a e i o u ə ɛ ɔ aː iː uː"},
        Path{"ComplexManyFiveSpelt", 4, 3, 2, 1, "", "", "", "CVC 25%|OLVC 20%|CVCC 15%|OLVCV 10%|CVOLV",
             "p t k q b d g f s ʃ x h v z ʒ m n ɲ ŋ l r w j tʃ ts a e i o u"},
        Path{"CustomPatternsSpelt", 5, 1, 2, 1, "CV|CVC 30%|CVNCV 10%", "", "", "CV|CVC 30%|CVNCV 10%",
             "p t k m n s l r w j a e i o u"},
        Path{"CustomVowels", 1, 2, 4, 2, "", "", "a|e|o", "CV 20%|CVCV|CVCVCV 20%", "p t k b d g m n ŋ s ʃ h l r w j"}),
    [](const ::testing::TestParamInfo<Path>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace lf
