// The column properties form and the column command, through the scripted Ui: what the dialog shows for a
// column, what a confirmed close writes into the record and the heading, and what runs afterwards.

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "columns/column_command.h"
#include "columns/column_properties_form.h"
#include "engine/engine_test_support.h"
#include "platform/sheet/ss_api.h"

namespace lf {
namespace {

using Form = frmColumnProperties;

// Runs the column command against a scripted dialog. User() must be called before
// RunColumnCommand, because it queues the action that plays the user when the form opens. The
// action fills the fields and presses a button, and the test then reads the records, the sheet and
// the document state.
class ColumnCommandTest : public testing::EngineTest {
 protected:
  // The user's part of the next dialog.
  void User(std::function<void(Form&)> action) { ui.ExpectForm<Form>(kColumnPropertiesFormName, std::move(action)); }
  // Record numbers count from 1 while the vector counts from 0. Number 0, used elsewhere for "no
  // record", makes at() throw instead of reading a wrong record.
  ColumnPropertyRecord& Record(int index) { return state.columns.at(static_cast<std::size_t>(index - 1)); }
  const std::string& DocumentState() { return state.Document(ActiveDocumentNumber(state)).record.State; }
  // A record for column col of the active lexicon with that heading, as an earlier Save leaves it.
  void Named(int col, const std::string& heading) {
    ColumnPropertyRecord& record = NewColumnRecord(state);
    record.OwnerDocument = ActiveDocumentNumber(state);
    record.LOCATION = static_cast<int16>(col);
    record.HEADING = heading;
  }
};

TEST(ColumnPropertiesForm, OperationCaptionFollowsTheTab) {
  Form form;
  EXPECT_EQ(form.cmdOK.Caption, "Annotat&e");
  const char* expected[] = {"Annotat&e", "Generat&e", "Transfor&m", "Formulat&e"};
  // Tab 0 comes last because its caption is also the starting one: only a change back to it shows
  // that the click sets it.
  for (int tab : {2, 1, 3, 0}) {
    form.SSIndexTab1_Click(tab);
    EXPECT_EQ(form.SSIndexTab1, tab);
    EXPECT_EQ(form.cmdOK.Caption, expected[tab]);
  }
}

TEST_F(ColumnCommandTest, LoadingFillsEveryListWithItsDefaults) {
  OpenLexicon(3);
  Named(2, "Root");
  Form form;
  form.Form_Load(state);
  for (const auto& list : form.cboSymbol) {
    // Positions 0 to 25 are the letters A to Z and 26 is a blank entry. No selection is -1, which
    // is not the same as choosing the blank.
    ASSERT_EQ(list.ListCount(), 27);
    EXPECT_EQ(list.items.front(), "A");
    EXPECT_EQ(list.items[25], "Z");
    EXPECT_EQ(list.items[26], " ");
    EXPECT_EQ(list.ListIndex, -1);
  }
  // The symbol lists run through the characters from "!" to "@" in code order, 33 to 64, which
  // makes 32 entries. A stored symbol is therefore its distance from "!", such as 31 for "@".
  EXPECT_EQ(form.cboXfmChaWord.ListCount(), 32);
  EXPECT_EQ(form.cboXfmChaWord.items.back(), "@");
  const std::string defaults = form.cboXfmChaWord.Text() + form.cboXfmChaNull.Text() + form.cboXfmChaPhase.Text() +
                               form.cboXfmChaOp.Text() + form.cboFmlChaConcat.Text() + form.cboFmlChaOrig.Text();
  // Joined in this order, the defaults are word boundary #, null 0, phase marker /, operator >,
  // concatenation + and origin ?.
  EXPECT_EQ(defaults, "#0/>+?");
  EXPECT_EQ(form.cboFmlPasteWhat.Text(), "Results");

  // Every column of the sheet and one empty entry; the formula lists stop at Z.
  ASSERT_EQ(form.cboXfmSource.ListCount(), SSMaxCol() + 1);
  ASSERT_EQ(form.cboFmlFormulas.ListCount(), SSMaxCol() + 1);
  ASSERT_EQ(form.cboFmlLabels.ListCount(), 27);
  ASSERT_EQ(form.cboFmlWords.ListCount(), 27);
  EXPECT_EQ(form.cboXfmSource.items[0], "column 1");
  EXPECT_EQ(form.cboXfmSource.items[1], "Root");
  // OpenLexicon(3) makes column 3 the current one, so position 2 gets this text in place of a
  // name.
  EXPECT_EQ(form.cboXfmSource.items[2], "(this column)");
  EXPECT_EQ(form.cboXfmSource.items[255], "column 256");
  EXPECT_EQ(form.cboXfmSource.items[256], "");
  EXPECT_EQ(form.cboFmlLabels.items[2], "(this column)");
  EXPECT_EQ(form.cboFmlLabels.items[26], "");
}

TEST_F(ColumnCommandTest, SourceRefusesThisColumnWhileFormulaListsKeepIt) {
  OpenLexicon(2);
  Form form;
  form.Form_Load(state);
  // Position 1 is column 2, the current column. A column cannot be its own source, so the click
  // handler takes the selection back to -1.
  form.cboXfmSource.ListIndex = 1;
  form.cboXfmSource_Click();
  EXPECT_EQ(form.cboXfmSource.ListIndex, -1);
  form.cboXfmSource.ListIndex = 0;
  form.cboXfmSource_Click();
  EXPECT_EQ(form.cboXfmSource.ListIndex, 0);
}

TEST_F(ColumnCommandTest, TheContextBoxPutsInAndTakesOutTheFirstLine) {
  OpenLexicon(2);
  Form form;
  form.Form_Load(state);
  form.txtXfmItem = "k>g\r\na>e";
  // Setting the text from a test raises no event, so the change handler has to be called by hand
  // to bring the check box in line with the rules.
  form.txtXfmItem_Change();
  EXPECT_FALSE(form.chkXfmContext);
  form.chkXfmContext_Click(ui, true);
  EXPECT_EQ(form.txtXfmItem, "@context\r\nk>g\r\na>e");
  EXPECT_TRUE(form.chkXfmContext);
  form.chkXfmContext_Click(ui, false);
  EXPECT_EQ(form.txtXfmItem, "k>g\r\na>e");
  EXPECT_FALSE(form.chkXfmContext);
  // Typed by hand, after empty lines, the switch ticks the box.
  form.txtXfmItem = "\r\n@context\r\nV=a";
  form.txtXfmItem_Change();
  EXPECT_TRUE(form.chkXfmContext);

  // While the operator is "/", the notation is refused and the rules stay as they are.
  form.txtXfmItem = "k>g";
  form.txtXfmItem_Change();
  // The list begins at "!", so the difference of the two character codes, 14, is the position of
  // "/".
  form.cboXfmChaOp.ListIndex = '/' - '!';
  ui.ExpectMessage("The context notation takes / for its environments.  Choose another Operator first.",
                   "Column Properties", MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
  form.chkXfmContext_Click(ui, true);
  EXPECT_EQ(form.txtXfmItem, "k>g");
  // The user's tick must be undone as well, or the box would claim a switch line that the rules do
  // not have.
  EXPECT_FALSE(form.chkXfmContext);
}

TEST_F(ColumnCommandTest, FormulateOrderIsCheckedOnlyByTheOperationButton) {
  OpenLexicon(4);
  const std::string kWrongOrder =
      "The column referencing labels (column 3) must be somewhere to the left of the column used to originate "
      "words for the formulas (column 2).";
  const std::string kBothEmpty =
      "The column referencing labels () must be somewhere to the left of the column used to originate words for "
      "the formulas ().";
  // The expected results fit a comparison of list positions in which labels must be less than
  // words. Positions 2 and 1 are refused and named as columns 3 and 2. With both empty, -1 is not
  // less than -1, so that is refused too, while empty labels with words at 2 pass.
  struct Case {
    const char* name;
    int labels, words;
    const char* message;  // nullptr: the dialog closes with "3"
  } cases[] = {
      {"labels right of words", 2, 1, kWrongOrder.c_str()},
      {"labels left of words", 0, 2, nullptr},
      {"both empty", -1, -1, kBothEmpty.c_str()},
      {"labels empty alone", -1, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form form;
    form.Form_Load(state);
    form.SSIndexTab1_Click(3);
    // The form is never really shown here, so it is marked visible by hand to let the test see
    // whether the button hides it.
    form.Visible = true;
    form.cboFmlLabels.ListIndex = c.labels;
    form.cboFmlWords.ListIndex = c.words;
    if (c.message) ui.ExpectMessage(c.message, "Formulate", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
    form.cmdOK_Click(ui);
    // Tag tells the caller how the dialog was closed: the tab number for the operation button,
    // "Save" for Save. A refused press leaves it empty and the form open.
    EXPECT_EQ(form.Tag, c.message ? "" : "3");
    EXPECT_EQ(form.Visible, c.message != nullptr);
    // Save must go through even with the order just refused, so that unfinished settings can be
    // kept.
    form.cmdSave_Click();
    EXPECT_EQ(form.Tag, "Save");
  }
  // The check is only for Formulate.
  Form form;
  form.Form_Load(state);
  form.SSIndexTab1_Click(2);
  form.cmdOK_Click(ui);
  EXPECT_EQ(form.Tag, "2");
}

TEST_F(ColumnCommandTest, NewColumnOpensUnnamedAndCancelLeavesNoTrace) {
  OpenLexicon(3);
  // Column 3 has no record yet. The form then offers "Unnamed", already selected so that typing
  // replaces it, and opens on Generate because the Properties command asks for no particular tab.
  User([](Form& form) {
    EXPECT_EQ(form.txtColName, "Unnamed");
    EXPECT_TRUE(form.txtColNameSelected);
    EXPECT_EQ(form.SSIndexTab1, 1);
    EXPECT_EQ(form.cmdOK.Caption, "Generat&e");
    EXPECT_EQ(form.txtWordCount, "100");
    // A changed name gives Cancel something to throw away. Without it, the checks below would pass
    // even if the field were written to the heading.
    form.txtColName = "Root";
    form.cmdCancel_Click();
  });
  RunColumnCommand(state, kColumnProperties);
  EXPECT_TRUE(state.columns.empty());
  EXPECT_EQ(DocumentState(), "");
  EXPECT_EQ(ActiveSheetHandle(state).ColumnLabel(3), "");
  EXPECT_FALSE(ui.busy);
}

TEST_F(ColumnCommandTest, SaveStoresEveryFieldAndTheTabComesBack) {
  Sheet& sheet = OpenLexicon(3);
  // The other column gets its record first, so the column being edited becomes record 2 although
  // it is column 3. The two numbers differ, which shows below which of them is stored.
  Named(1, "Gloss");
  User([](Form& form) {
    EXPECT_EQ(form.SSIndexTab1, 3);
    form.txtColName = "  Compound  ";
    form.txtAnnotate = "&Column words\r\n";
    // Patterns, like the symbol members below, lose blanks and line breaks at both ends, while the
    // break between two patterns stays. The annotation and the sound changes keep their final line
    // break, as the checks on the record show.
    form.txtPatterns = "  CV\r\nCVC \r\n";
    form.cboSymbol[0].ListIndex = 2;
    form.cboSymbol[5].ListIndex = 26;
    form.txtSymbolName[0] = " consonants ";
    form.txtSymbol[0] = " p t k \r\n";
    form.txtWordCount = "250";
    form.chkGenExclDup = true;
    form.cboXfmSource.ListIndex = 0;  // "Gloss"
    form.txtXfmItem = "a>e\r\n";
    form.cboXfmChaWord.ListIndex = 0;
    form.cboFmlFormulas.ListIndex = 0;  // "Gloss"
    form.cboFmlLabels.ListIndex = 1;    // "column 2": no record
    form.cboFmlWords.ListIndex = 2;     // "(this column)"
    form.cboFmlChaOrig.ListIndex = 31;
    form.cboFmlPasteWhat.ListIndex = 1;
    form.cmdSave_Click();
  });
  RunColumnCommand(state, kColumnFormulate);

  ASSERT_EQ(state.ColumnRecordCount(), 2);
  const ColumnPropertyRecord& record = Record(2);
  EXPECT_EQ(record.OwnerDocument, ActiveDocumentNumber(state));
  EXPECT_EQ(record.LOCATION, 3);
  EXPECT_EQ(record.HEADING, "Compound");
  EXPECT_EQ(sheet.ColumnLabel(3), "Compound");
  EXPECT_EQ(record.ACTIVETAB, kFormulate);
  EXPECT_EQ(record.ANNOTATION, "&Column words\r\n");
  EXPECT_EQ(record.GENPATTERNS, "CV\r\nCVC");
  EXPECT_EQ(record.GENSYM[0], (std::array<std::string, 3>{"2", "consonants", "p t k"}));
  // A list the user left alone is stored as "-1", while the blank entry chosen in the last one is
  // stored as "26".
  EXPECT_EQ(record.GENSYM[1][0], "-1");
  EXPECT_EQ(record.GENSYM[5][0], "26");
  EXPECT_EQ(record.GENWORDCNT, 250);
  EXPECT_EQ(record.ExcludeDuplicates, 1);
  // Column references are stored as sheet column numbers, not record numbers: "(this column)"
  // gives 3 below, although its record is number 2. 0 means no column, which is what "column 2"
  // becomes because it has no record.
  EXPECT_EQ(record.XFMSOURCE, 1);
  EXPECT_EQ(record.XFMITEMS, "a>e\r\n");
  // 0 is a real choice here, the character "!", and must not be taken for an unset symbol.
  EXPECT_EQ(record.WordBoundarySymbol, 0);
  EXPECT_EQ(record.NullSymbol, kDefaultNull);
  EXPECT_EQ(record.OperatorSymbol, kDefaultOperator);
  EXPECT_EQ(record.PhaseMarkerSymbol, kDefaultPhaseMarker);
  EXPECT_EQ(record.ConcatSymbol, kDefaultConcat);
  EXPECT_EQ(record.OriginSymbol, 31);
  EXPECT_EQ(record.FMLFORMULAS, 1);
  EXPECT_EQ(record.FMLLABELS, 0);
  EXPECT_EQ(record.FMLWORDS, 3);
  EXPECT_EQ(record.FMLPASTERESULTS, 1);
  EXPECT_EQ(DocumentState(), kStateDirty);
  EXPECT_EQ(sheet.LastRow(), 0);  // Save runs nothing

  // Properties opens the tab the record keeps, with the stored values; a source list entry without a
  // record shows no selection.
  Record(2).XFMSOURCE = 2;
  User([](Form& form) {
    EXPECT_EQ(form.SSIndexTab1, 3);
    EXPECT_EQ(form.txtColName, "Compound");
    EXPECT_FALSE(form.txtColNameSelected);
    EXPECT_EQ(form.cboSymbol[0].Text(), "C");
    EXPECT_EQ(form.txtSymbol[0], "p t k");
    EXPECT_EQ(form.txtWordCount, "250");
    EXPECT_TRUE(form.chkGenExclDup);
    EXPECT_EQ(form.cboXfmSource.ListIndex, -1);
    EXPECT_EQ(form.cboFmlFormulas.Text(), "Gloss");
    EXPECT_EQ(form.cboFmlWords.Text(), "(this column)");
    EXPECT_EQ(form.cboFmlChaOrig.Text(), "@");
    EXPECT_EQ(form.cboFmlPasteWhat.Text(), "Etymologies");
    form.cmdCancel_Click();
  });
  RunColumnCommand(state, kColumnProperties);
}

TEST_F(ColumnCommandTest, OperationButtonRunsTheTabsOperation) {
  Sheet& sheet = OpenLexicon(2);
  sheet.SetText(1, 1, "pata");
  sheet.SetText(2, 1, "taka");
  Named(1, "Root");
  User([this](Form& form) {
    form.txtColName = "Derived";
    form.cboXfmSource.ListIndex = 0;
    // The rules are applied from top to bottom. The first changes only an "a" at the end of the
    // word: "pata" becomes "pate", and the second makes it "pade". Likewise "taka" becomes "take"
    // and then "dake", with its first "a" untouched.
    form.txtXfmItem = "a#>e#\r\nt>d";
    form.cmdOK_Click(ui);
  });
  RunColumnCommand(state, kColumnTransform);
  EXPECT_EQ(sheet.Text(1, 2), "pade");
  EXPECT_EQ(sheet.Text(2, 2), "dake");
  EXPECT_EQ(DocumentState(), kStateDirty);
  EXPECT_FALSE(ui.busy);

  // Annotate's operation button stores the record and runs nothing.
  sheet.SetCurrentCell(1, 3);
  User([this](Form& form) {
    EXPECT_EQ(form.cmdOK.Caption, "Annotat&e");
    form.txtAnnotate = "notes";
    form.cmdOK_Click(ui);
  });
  RunColumnCommand(state, kColumnAnnotate);
  // The first 3 is the column and the second is the record number. They agree because columns 1
  // and 2 already have records 1 and 2.
  ASSERT_EQ(FindColumnRecord(state, ActiveDocumentNumber(state), 3), 3);
  EXPECT_EQ(Record(3).ANNOTATION, "notes");
  EXPECT_EQ(Record(3).ACTIVETAB, kAnnotate);
  EXPECT_EQ(sheet.LastRow(), 2);
}

// A column without a heading cannot be found again from its list entry ("column 4"), so it is stored as no
// column; the operation says so instead of doing nothing.
TEST_F(ColumnCommandTest, AChosenColumnWithoutHeadingIsNamedAndTheOperationDoesNotRun) {
  // Column 5 is the one being edited. Column 4 holds a word but has no record and so no heading,
  // which makes it the column that each case chooses.
  Sheet& sheet = OpenLexicon(5);
  sheet.SetText(1, 4, "pata");
  sheet.SetText(1, 5, "old");
  Named(1, "Label");
  const std::string message = "Column 4 has no heading. Give it one with Format > Heading first.";
  const struct {
    const char* name;
    int command;
    std::function<void(Form&)> choose;
  } cases[] = {
      {"transform source", kColumnTransform, [](Form& form) { form.cboXfmSource.ListIndex = 3; }},
      {"recipes", kColumnFormulate,
       [](Form& form) {
         form.cboFmlFormulas.ListIndex = 3;
         form.cboFmlLabels.ListIndex = 0;
         form.cboFmlWords.ListIndex = 4;  // (this column)
       }},
      {"words", kColumnFormulate,
       [](Form& form) {
         form.cboFmlFormulas.ListIndex = 0;
         form.cboFmlLabels.ListIndex = 0;
         form.cboFmlWords.ListIndex = 3;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from column 5. The record saved by the first case stays, so the later
    // ones edit it, and "Derived" gets no number because a column does not collide with itself.
    sheet.SetCurrentCell(1, 5);
    User([&](Form& form) {
      form.txtColName = "Derived";
      c.choose(form);
      form.cmdOK_Click(ui);
    });
    ui.ExpectMessage(message, "Lexiforge", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
    RunColumnCommand(state, c.command);
    EXPECT_EQ(sheet.Text(1, 5), "old");  // nothing ran
    const int index = FindColumnRecord(state, ActiveDocumentNumber(state), 5);
    ASSERT_NE(index, 0);  // what was entered is kept
    EXPECT_EQ(Record(index).HEADING, "Derived");
    EXPECT_EQ(DocumentState(), kStateDirty);
  }
}

TEST_F(ColumnCommandTest, HeadingsAreMadeUnique) {
  // These headings are the ones already taken. Each case below asks for a name on behalf of a
  // column, and column 9, which has no record, stands for a new one.
  OpenLexicon(1);
  Named(1, "Verb");
  Named(2, "Verb:2");
  Named(3, "a:b");
  Named(4, "");
  Named(5, "x:7");
  Named(6, "n:-3");
  Named(7, "f:2.5");
  Named(8, "g:1e400");
  const int document = ActiveDocumentNumber(state);
  struct Case {
    const char* heading;
    int column;
    const char* unique;
  } cases[] = {
      {"Verb", 1, "Verb"},      // its own column keeps it
      {"Verb", 9, "Verb:3"},    // Verb:2 is taken too
      {"a:b", 9, "a:1"},        // a number part that is not numeric counts as 0
      {"", 9, ":2"},
      {"x:7", 9, "x:8"},
      {"n:-3", 9, "n:-2"},      // negative and fractional numbers count on by one
      {"f:2.5", 9, "f:3.5"},
      {"g:1e400", 9, "g:1"},    // too large to count on: as 0
      {"Noun", 9, "Noun"},
  };
  for (const Case& c : cases) {
    std::string heading = c.heading;
    MakeUniqueHeading(state, document, c.column, heading);
    EXPECT_EQ(heading, c.unique) << c.heading;
  }
  // Another lexicon's headings do not collide.
  std::string other = "Verb";
  MakeUniqueHeading(state, document + 1, 9, other);
  EXPECT_EQ(other, "Verb");
}

TEST_F(ColumnCommandTest, SecondVerbBecomesVerb2InRecordAndLabel) {
  Sheet& sheet = OpenLexicon(1);
  // Both columns are given the same name. The second must get its number in the record and in the
  // sheet label alike, since the record is looked up by its heading.
  for (int col : {1, 2}) {
    sheet.SetCurrentCell(1, col);
    User([](Form& form) {
      form.txtColName = "Verb";
      form.cmdSave_Click();
    });
    RunColumnCommand(state, kColumnProperties);
  }
  ASSERT_EQ(state.ColumnRecordCount(), 2);
  EXPECT_EQ(Record(1).HEADING, "Verb");
  EXPECT_EQ(Record(2).HEADING, "Verb:2");
  EXPECT_EQ(sheet.ColumnLabel(2), "Verb:2");
}

// The sheet's heading label holds 50 letters; a longer heading is the same 50 in the record, and a
// second one of them gives way to its number rather than losing it.
TEST_F(ColumnCommandTest, ALongHeadingIsTheSameInTheRecordAndTheLabel) {
  Sheet& sheet = OpenLexicon(1);
  // The four bytes are two code points, a letter and a combining tilde, that count as one letter.
  // With 49 more this makes 50 letters in 53 bytes, so a limit that counted bytes or code points
  // would cut too early.
  const std::string fifty = "\xC9\x9B\xCC\x83" + std::string(49, 'w');  // the first letter is two characters
  for (int col : {1, 2}) {
    sheet.SetCurrentCell(1, col);
    User([&](Form& form) {
      form.txtColName = fifty + "beyond the label";
      form.cmdSave_Click();
    });
    RunColumnCommand(state, kColumnProperties);
  }
  ASSERT_EQ(state.ColumnRecordCount(), 2);
  EXPECT_EQ(Record(1).HEADING, fifty);
  EXPECT_EQ(sheet.ColumnLabel(1), fifty);
  // Two letters are dropped from the end to make room for ":2", so the numbered heading is 48
  // letters and two characters, again exactly 50. Adding the number after the cut would push it
  // past the label's limit.
  EXPECT_EQ(Record(2).HEADING, fifty.substr(0, fifty.size() - 2) + ":2");
  EXPECT_EQ(sheet.ColumnLabel(2), Record(2).HEADING);
}

TEST_F(ColumnCommandTest, WordCountIsTakenOnlyWhenWhole) {
  // Only plain digits from 1 to 32767, the top of int16, are taken, with blanks around them
  // allowed. A sign, a fraction, trailing letters, zero or a larger number leaves the old count of
  // 77 in the record.
  struct Case {
    const char* text;
    int16 stored;
  } cases[] = {
      {"250", 250}, {" 40 ", 40}, {"32767", 32767}, {"", 77},      {"abc", 77},  {"0", 77},
      {"-5", 77},   {"12abc", 77}, {"40000", 77},   {"2.5", 77},  {"+3", 77},
  };
  OpenLexicon(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Every case needs a fresh record holding 77, or a count stored by the case before could hide
    // a wrong result.
    state.columns.clear();
    Named(1, "Root");
    Record(1).GENWORDCNT = 77;
    User([&](Form& form) {
      form.txtWordCount = c.text;
      form.cmdSave_Click();
    });
    RunColumnCommand(state, kColumnGenerate);
    EXPECT_EQ(Record(1).GENWORDCNT, c.stored);
  }
}

TEST_F(ColumnCommandTest, ColumnListHelpers) {
  OpenLexicon(1);
  Named(2, "Root");
  Named(4, "");
  const int document = ActiveDocumentNumber(state);
  // The list position is the column number less one, but only for a column with a record. Column 4
  // counts although its heading is empty, while column 3 has no record and gives -1.
  EXPECT_EQ(ColumnListIndex(state, document, 2), 1);
  EXPECT_EQ(ColumnListIndex(state, document, 4), 3);
  EXPECT_EQ(ColumnListIndex(state, document, 3), -1);
  EXPECT_EQ(ColumnListIndex(state, document, 0), -1);
  EXPECT_EQ(ColumnListIndex(state, document + 1, 2), -1);

  // This lookup returns a column number, 2, while FindColumnRecordByHeading returns the record
  // number, 1, for the same heading. Case matters. An empty choice means no column here, although
  // the record lookup does find the record with the empty heading.
  EXPECT_EQ(ResolveColumnChoice(state, document, "Root"), 2);
  for (const char* text : {"", "root", "column 3", "column 4"})
    EXPECT_EQ(ResolveColumnChoice(state, document, text), 0) << text;
  EXPECT_EQ(FindColumnRecordByHeading(state, document, "Root"), 1);
  EXPECT_EQ(FindColumnRecordByHeading(state, document, ""), 2);
  EXPECT_EQ(FindColumnRecordByHeading(state, document + 1, "Root"), 0);
}

TEST_F(ColumnCommandTest, AFailedDialogIsReportedAndWritesNothing) {
  OpenLexicon(2);
  // The action throws while the dialog is open. The command must catch it, report it and still
  // clear the busy state, with no record added for the column.
  User([](Form&) { throw std::runtime_error("the dialog broke"); });
  ui.ExpectMessageText(::testing::AllOf(::testing::HasSubstr("An error occurred while editing column properties"),
                                        ::testing::HasSubstr("the dialog broke")));
  RunColumnCommand(state, kColumnGenerate);
  EXPECT_TRUE(state.columns.empty());
  EXPECT_EQ(DocumentState(), "");
  EXPECT_FALSE(ui.busy);
}

TEST_F(ColumnCommandTest, AnnotateMenuTextReplacesTheSelection) {
  Form form;
  form.InsertIntoAnnotation("&Column");
  EXPECT_EQ(form.txtAnnotate, "&Column");
  form.txtAnnotate = "from &Source words";
  // Start 5 and length 7 cover "&Source" exactly. After the insertion the caret stands behind the
  // new text, at 5 + 7 = 12.
  form.txtAnnotateSelStart = 5;
  form.txtAnnotateSelLength = 7;
  form.InsertIntoAnnotation("&Legend");
  EXPECT_EQ(form.txtAnnotate, "from &Legend words");
  EXPECT_EQ(form.txtAnnotateSelStart, 12u);
  // This second insertion shows that the selection length went back to 0. If it had stayed at 7,
  // the "!" would have replaced " words".
  form.InsertIntoAnnotation("!");
  EXPECT_EQ(form.txtAnnotate, "from &Legend! words");
}

}  // namespace
}  // namespace lf
