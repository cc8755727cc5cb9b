/*
 * Checks how the column definitions of a lexicon are saved to a text template with SaveLmt and
 * read back with ReadLmt. A read appends its columns to state.columns, the one list that the
 * columns of every open lexicon share, and gives them to the window opened last, so a test calls
 * NewWindow first and then counts or clears the list. Scratch files go under t.root. A message the
 * user should see is announced to t.ui before the call that shows it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/document_test_support.h"
#include "document/program_state.h"
#include "document/template_file.h"
#include "document/test_lex_support.h"
#include "util/file_util.h"
#include "platform/sheet/ss_api.h"
#include "support/test_state.h"

namespace lf {
namespace {

class TemplateFile : public DocumentTest {
 protected:
  // Set the other fields through the returned reference before calling Add again: the record lives
  // in state.columns, which may move its records when it grows.
  ColumnPropertyRecord& Add(int owner, int location, const std::string& heading, int activeTab) {
    ColumnPropertyRecord& r = NewColumnRecord(state);
    r.OwnerDocument = static_cast<int16>(owner);
    r.LOCATION = static_cast<int16>(location);
    r.HEADING = heading;
    r.ACTIVETAB = static_cast<int16>(activeTab);
    return r;
  }
  // The frame around the errors of reading. In the cases below number 6 goes with a number out of
  // range, and 9 with a line that is out of place or one too many.
  std::string ErrorMessage(const std::string& path, int number, const std::string& text) {
    return "An error occurred while trying to open " + path + ".  This action could not be completed.\r\rERROR " +
           std::to_string(number) + ": " + text;
  }
};

// The first window is there so that one record can belong to a lexicon other than the one being
// saved.
TEST_F(TemplateFile, WritesEveryLineOfEachOperation) {
  NewWindow();
  int d = NewWindow();
  Add(d, 1, "Gloss", kAnnotate).ANNOTATION = "The meaning\r\nin English";
  Add(1, 9, "Another lexicon's", kAnnotate);
  ColumnPropertyRecord& root = Add(d, 2, "Root", kGenerate);
  root.GENPATTERNS = "CV\r\nCVC";
  root.GENWORDCNT = 250;
  // Each row of GENSYM stands in the file as three GENSYM lines, one for each of its strings.
  root.GENSYM[0] = {"2", "C", "p\r\nt\r\nk"};
  root.GENSYM[1] = {"21", "V", "a\r\ni"};
  root.GENSYM[2] = {"-1", "", ""};
  root.ExcludeDuplicates = 1;  // not part of a template
  ColumnPropertyRecord& old = Add(d, 3, "Old", kTransform);
  old.XFMSOURCE = 2;
  old.XFMITEMS = "p > f\r\nt > \xCE\xB8";
  ColumnPropertyRecord& word = Add(d, 4, "Word", kFormulate);
  word.FMLFORMULAS = 5;
  word.FMLLABELS = 6;
  word.FMLWORDS = -1;
  word.FMLPASTERESULTS = 1;
  // A column with no place on the sheet and an empty heading, carrying a bare tab number instead
  // of a named one.
  Add(d, 0, "", 7);

  const std::string path = t.root / "written.lmt";
  ASSERT_TRUE(SaveLmt(state, path));
  // The comparison takes in the whole file, so key order, blanks and line ends count too: a change
  // to the writer's layout needs the same change in the fixture.
  EXPECT_EQ(ReadWholeFile(path), FixtureText("templates/written.lmt"));
}

TEST_F(TemplateFile, ReadsEveryKey) {
  int d = NewWindow();
  ASSERT_TRUE(ReadLmt(state, FixturePath("templates/read_all.lmt")));
  ASSERT_EQ(state.columns.size(), 3u);
  const ColumnPropertyRecord& root = state.columns[0];
  // The owner is the lexicon that was active during the read.
  EXPECT_EQ(root.OwnerDocument, d);
  EXPECT_EQ(root.LOCATION, 2);
  EXPECT_EQ(root.HEADING, "Root|Stem");  // a heading is one line: its bars stay
  // Unlike a heading, an annotation can have several lines: they stand on one line of the file
  // with "|" between them, and each bar comes back as CR LF.
  EXPECT_EQ(root.ANNOTATION, "First line\r\nsecond line");
  EXPECT_EQ(root.ACTIVETAB, 1);
  EXPECT_EQ(root.GENPATTERNS, "CV\r\nCVC");
  EXPECT_EQ(root.GENWORDCNT, 12);  // 12.5: halves go to the even number
  EXPECT_EQ(root.GENSYM[0], (std::array<std::string, 3>{"2", "C", "p\r\nt"}));
  EXPECT_EQ(root.GENSYM[1], (std::array<std::string, 3>{"21", "V", "a"}));  // the fourth line is GENSYM(1,1)
  EXPECT_EQ(root.GENSYM[2][0], "");
  EXPECT_EQ(root.OperatorSymbol, kDefaultOperator);
  EXPECT_EQ(root.OriginSymbol, kDefaultOrigin);
  EXPECT_EQ(SheetOf(d).ColumnLabel(2), "Root|Stem");
  // The cells of a ROWS line go down the column that LOCATION names, starting at row 1.
  EXPECT_EQ(SheetOf(d).Text(1, 2), "ka");
  EXPECT_EQ(SheetOf(d).Text(2, 2), "ta");
  EXPECT_EQ(SheetOf(d).Text(3, 2), "pa");
  EXPECT_EQ(SheetOf(d).Text(4, 2), "");

  const ColumnPropertyRecord& gloss = state.columns[1];
  EXPECT_EQ(gloss.LOCATION, 3);
  EXPECT_EQ(gloss.HEADING, "Gloss");
  EXPECT_EQ(gloss.ACTIVETAB, 2);
  EXPECT_EQ(gloss.XFMSOURCE, 2);
  EXPECT_EQ(gloss.XFMITEMS, "p > f\r\nk > x");
  EXPECT_EQ(SheetOf(d).ColumnLabel(3), "Gloss");
  // The empty ROWS line made row 1 of column 3 current.
  EXPECT_EQ(SheetOf(d).CurrentRow(), 1);
  EXPECT_EQ(SheetOf(d).CurrentCol(), 3);

  const ColumnPropertyRecord& word = state.columns[2];
  EXPECT_EQ(word.ACTIVETAB, 3);
  EXPECT_EQ(word.FMLFORMULAS, 1);
  EXPECT_EQ(word.FMLLABELS, 2);
  EXPECT_EQ(word.FMLWORDS, 4);
  EXPECT_EQ(word.FMLPASTERESULTS, 1);
  EXPECT_EQ(word.HEADING, "a=b");  // the value is all that follows the first "="
}

// The sheet's heading label holds 50 letters; the record keeps the same 50, not the longer text.
TEST_F(TemplateFile, ALongHeadingIsTheSameInTheRecordAndTheLabel) {
  int d = NewWindow();
  const std::string fifty(50, 'h');
  const std::string path = t.root.Write("long.lmt", "NEWCOL\r\nLOCATION=1\r\nHEADING=" + fifty + "and more\r\n");
  ASSERT_TRUE(ReadLmt(state, path));
  ASSERT_EQ(state.columns.size(), 1u);
  EXPECT_EQ(state.columns[0].HEADING, fifty);
  EXPECT_EQ(SheetOf(d).ColumnLabel(1), fifty);
}

// Each content is the same column in other bytes, and the heading must come out as the one
// composed letter C3 A9. The decomposed case has a plain e followed by the combining accent CC 81.
// The CR case also ends without a line end, so the last line must count without one.
TEST_F(TemplateFile, LineEndsAndEncodingsOfOtherEditors) {
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"CR LF", "NEWCOL\r\nLOCATION=2\r\nHEADING=Caf\xC3\xA9\r\n"},
      {"LF", "NEWCOL\nLOCATION=2\nHEADING=Caf\xC3\xA9\n"},
      {"CR", "NEWCOL\rLOCATION=2\rHEADING=Caf\xC3\xA9"},
      {"byte order mark", "\xEF\xBB\xBFNEWCOL\r\nLOCATION=2\r\nHEADING=Caf\xC3\xA9\r\n"},
      {"Windows-1252", "NEWCOL\r\nLOCATION=2\r\nHEADING=Caf\xE9\r\n"},
      {"decomposed letter", "NEWCOL\r\nLOCATION=2\r\nHEADING=Cafe\xCC\x81\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the columns of earlier cases would stay in the list, and columns[0] would
    // belong to the first case.
    state.columns.clear();
    int d = NewWindow();
    const std::string path = t.root.Write("editor.lmt", c.content);
    ASSERT_TRUE(ReadLmt(state, path));
    ASSERT_EQ(state.columns.size(), 1u);
    EXPECT_EQ(state.columns[0].LOCATION, 2);
    EXPECT_EQ(state.columns[0].HEADING, "Caf\xC3\xA9");
    EXPECT_EQ(SheetOf(d).ColumnLabel(2), "Caf\xC3\xA9");
  }
}

// The columns field is the number of records left after the failure. Where a NEWCOL follows the
// bad line, reading on would make the count one higher.
TEST_F(TemplateFile, FailuresStopReadingAndKeepWhatWasRead) {
  const std::string nineteen = [] {
    std::string lines = "NEWCOL\r\nLOCATION=1\r\n";
    for (int i = 1; i <= 19; ++i) lines += "GENSYM=g" + std::to_string(i) + "\r\n";
    return lines + "NEWCOL\r\n";
  }();
  struct Case {
    const char* name;
    std::string content;
    int number;
    std::string text;
    std::size_t columns;
  };
  const Case cases[] = {
      {"key before NEWCOL", "\r\nHEADING=Early\r\nNEWCOL\r\n", 9,
       "Line 2 of the template: HEADING comes before the first NEWCOL line.", 0},
      {"19th GENSYM line", nineteen, 9, "Line 21 of the template: a column has only 18 GENSYM lines.", 1},
      {"number too large", "NEWCOL\r\nLOCATION=40000\r\nNEWCOL\r\n", 6,
       "Line 2 of the template: the number 40000 of LOCATION lies outside -32768 to 32767.", 1},
      {"number too small", "NEWCOL\r\nGENWORDCNT=-32768.6\r\n", 6,
       "Line 2 of the template: the number -32768.6 of GENWORDCNT lies outside -32768 to 32767.", 1},
      {"number beyond a double", "NEWCOL\r\nGENWORDCNT=1e400\r\n", 6,
       "Line 2 of the template: the number 1e400 of GENWORDCNT lies outside -32768 to 32767.", 1},
      {"ROWS without a column", "NEWCOL\r\nROWS=a|b\r\n", 9,
       "Line 2 of the template: ROWS is given for column 0, which the sheet does not have.", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state.columns.clear();
    NewWindow();
    const std::string path = t.root.Write("bad.lmt", c.content);
    t.ui.ExpectMessage(ErrorMessage(path, c.number, c.text), "Lexiforge", MsgIcon::Stop, MsgButtons::Ok,
                       MsgAnswer::Ok);
    EXPECT_FALSE(ReadLmt(state, path));
    EXPECT_EQ(state.columns.size(), c.columns);
  }
  // The 18 GENSYM lines of the 19th case's column were all kept before the failure.
  state.columns.clear();
  NewWindow();
  t.ui.ExpectMessageText(::testing::HasSubstr("only 18 GENSYM"));
  EXPECT_FALSE(ReadLmt(state, t.root.Write("bad.lmt", nineteen)));
  // GENSYM line n fills GENSYM[(n - 1) / 3][(n - 1) % 3]; for n = 18 that is [5][2], the last
  // place.
  EXPECT_EQ(state.columns[0].GENSYM[5][2], "g18");
}

// Both limits themselves are accepted, with blanks around the number. 3.5 goes to the even 4. Text
// that is no number and a key without "=" both give 0 without a message, and " 2 x" gives the
// number it starts with.
TEST_F(TemplateFile, NumbersAtTheEdgesOfTheirRange) {
  NewWindow();
  const std::string path =
      t.root.Write("edge.lmt", "NEWCOL\r\nLOCATION= 32767 \r\nXFMSOURCE=-32768\r\nGENWORDCNT=3.5\r\nFMLLABELS=abc\r\n"
                               "FMLWORDS\r\nACTIVETAB= 2 x\r\n");
  ASSERT_TRUE(ReadLmt(state, path));
  const ColumnPropertyRecord& r = state.columns.at(0);
  EXPECT_EQ(r.LOCATION, 32767);
  EXPECT_EQ(r.XFMSOURCE, -32768);
  EXPECT_EQ(r.GENWORDCNT, 4);
  EXPECT_EQ(r.FMLLABELS, 0);
  EXPECT_EQ(r.FMLWORDS, 0);
  EXPECT_EQ(r.ACTIVETAB, 2);
}

// Fields that the template does not carry get values other than their defaults here, so that the
// comparison shows them coming back as the defaults.
TEST_F(TemplateFile, LexiconWrittenAndReadBackKeepsItsDefinitions) {
  int d = NewWindow();
  SheetOf(d).SetText(1, 1, "not part of a template");
  ColumnPropertyRecord& gloss = Add(d, 1, "Gloss", kAnnotate);
  gloss.ANNOTATION = "Line one\r\nLine two";
  gloss.ExcludeDuplicates = 1;
  gloss.WordBoundarySymbol = 5;
  ColumnPropertyRecord& root = Add(d, 2, "Root", kGenerate);
  root.GENPATTERNS = "CV\r\nCVC\r\nV";
  root.GENWORDCNT = 40;
  root.GENSYM[0] = {"2", "C", "p\r\nt"};
  // Rows 1 to 4 stay empty on purpose. The reader places GENSYM lines by counting them, so the
  // empty rows must be written as well, or this one would come back as row 1.
  root.GENSYM[5] = {"26", "Z", "z"};
  root.ConcatSymbol = 3;
  ColumnPropertyRecord& old = Add(d, 3, "Old", kTransform);
  old.XFMSOURCE = 2;
  old.XFMITEMS = "p > f / _#\r\nt > d";
  // Place 0 means no column of the sheet, yet the definition must survive the trip.
  ColumnPropertyRecord& unplaced = Add(d, 0, "Unplaced", kFormulate);
  unplaced.FMLFORMULAS = 1;
  unplaced.FMLLABELS = 2;
  unplaced.FMLWORDS = 3;
  unplaced.FMLPASTERESULTS = 1;
  // A copy, because the read below appends to the same list.
  const std::vector<ColumnPropertyRecord> written = state.columns;
  ASSERT_TRUE(SaveLmt(state, t.root / "round.lmt"));

  int e = NewWindow();
  ASSERT_TRUE(ReadLmt(state, t.root / "round.lmt"));
  ASSERT_EQ(state.columns.size(), 2 * written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(written[i].HEADING);
    // Record i of the file is read into place written.size() + i, equal to the written one but for
    // its owner and the fields reset here.
    ColumnPropertyRecord expected = written[i];
    expected.OwnerDocument = static_cast<int16>(e);
    expected.ExcludeDuplicates = 0;
    expected.WordBoundarySymbol = kDefaultWordBoundary;
    expected.ConcatSymbol = kDefaultConcat;
    EXPECT_EQ(state.columns[written.size() + i], expected);
  }
  EXPECT_EQ(SheetOf(e).Text(1, 1), "");
  EXPECT_EQ(SheetOf(e).ColumnLabel(3), "Old");
}

TEST_F(TemplateFile, TextTheFormatCannotKeepIsWrittenAndTheUserTold) {
  int d = NewWindow();
  Add(d, 1, "Gloss|Meaning", kAnnotate).ANNOTATION = "one line\r\nand another";  // both come back as they are
  // The bar would be read as a line break and the last blank would be dropped, so this column
  // alone is named in the message.
  Add(d, 2, "Root", kAnnotate).ANNOTATION = "word | root ";
  const std::string path = t.root / "lossy.lmt";
  t.ui.ExpectMessage("The template " + path +
                         " was saved, but the annotation of column 2 (Root) cannot be kept exactly: a template file "
                         "turns \"|\" into a line break, keeps a heading to one line and drops blanks at either end.  "
                         "Read back, that text will differ; the lexicon itself is unchanged.",
                     "Lexiforge", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  ASSERT_TRUE(SaveLmt(state, path));
  // The text goes into the file unaltered; the loss happens only on reading.
  EXPECT_THAT(ReadWholeFile(path), ::testing::HasSubstr("\r\nANNOTATION=word | root \r\n"));
}

// The alphabet is the template's last line, after the last column, where a reader that does not know it
// passes over it; ours reads it wherever it stands after a NEWCOL, adds up several, and refuses it before a
// NEWCOL as any key.
TEST_F(TemplateFile, TheAlphabetIsTheLastLine) {
  int d = NewWindow();
  Add(d, 1, "Gloss", kAnnotate);
  state.Document(d).record.Alphabet = "a ã b ŋ";
  const std::string path = t.root / "alphabet.lmt";
  ASSERT_TRUE(SaveLmt(state, path));
  const std::string text = ReadWholeFile(path);
  EXPECT_THAT(text, ::testing::EndsWith("ACTIVETAB= 0 \r\n\r\nALPHABET=a ã b ŋ\r\n"));
  int e = NewWindow();
  ASSERT_TRUE(ReadLmt(state, path));
  EXPECT_EQ(state.Document(e).record.Alphabet, "a ã b ŋ");

  // Runs of blanks shrink to one, so "  t  a k " gives "t a k". An empty ALPHABET line between two
  // others adds nothing and does not clear what was read before it.
  const struct {
    const char* lines;
    bool read;
    const char* alphabet;
  } cases[] = {
      {"NEWCOL\r\nALPHABET=  t  a k \r\nLOCATION=1\r\n", true, "t a k"},
      {"ALPHABET=t a k\r\nNEWCOL\r\n", false, ""},
      {"NEWCOL\r\nALPHABET=p t\r\nLOCATION=1\r\nALPHABET=\r\nALPHABET= a i\r\n", true, "p t a i"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // A new lexicon for each case, since ALPHABET lines add to what is there.
    int f = NewWindow();
    if (!c.read) t.ui.ExpectMessageText(::testing::HasSubstr("ALPHABET comes before the first NEWCOL line"));
    EXPECT_EQ(ReadLmt(state, t.root.Write("a.lmt", c.lines)), c.read);
    EXPECT_EQ(state.Document(f).record.Alphabet, c.alphabet);
  }
}

// Sound changes in the context notation hold "=" in their categories: a template keeps them whole, with no
// word to the user, and reads them back as they were.
TEST_F(TemplateFile, ValuesHoldingEqualSignsComeBackWhole) {
  // The value begins after the first "=" of its line, so the later one in "V=a e i" stays part of
  // it.
  int d = NewWindow();
  ColumnPropertyRecord& spelling = Add(d, 2, "Spelling", kTransform);
  spelling.XFMSOURCE = 1;
  spelling.XFMITEMS = "@context\r\nV=a e i\r\nk>g/V_V";
  const std::string path = t.root / "context.lmt";
  ASSERT_TRUE(SaveLmt(state, path));
  EXPECT_THAT(ReadWholeFile(path), ::testing::HasSubstr("\r\nXFMITEMS=@context|V=a e i|k>g/V_V\r\n"));
  // The saved column is still in the list, so the read must add exactly one more.
  const std::size_t before = state.columns.size();
  NewWindow();
  ASSERT_TRUE(ReadLmt(state, path));
  ASSERT_EQ(state.columns.size(), before + 1);
  EXPECT_EQ(state.columns.back().XFMITEMS, "@context\r\nV=a e i\r\nk>g/V_V");
}

// A lone LF or CR is written as a bar, just as CR LF is. Kept as it was, the CR would put NEWCOL
// on a line of its own, and the reader would start another column there.
TEST_F(TemplateFile, LoneLineBreakCannotStartALineOfItsOwn) {
  int d = NewWindow();
  Add(d, 1, "Gloss", kAnnotate).ANNOTATION = "one\ntwo\rNEWCOL";
  ASSERT_TRUE(SaveLmt(state, t.root / "breaks.lmt"));
  EXPECT_THAT(ReadWholeFile(t.root / "breaks.lmt"), ::testing::HasSubstr("\r\nANNOTATION=one|two|NEWCOL\r\n"));
}

// The missing folder is not created: the save gives one message and returns false.
TEST_F(TemplateFile, WriteFailureIsReported) {
  NewWindow();
  const std::string path = t.root / "no such folder/x.lmt";
  t.ui.ExpectMessageText(::testing::StartsWith("An error occurred while trying to save " + path + ".  "));
  EXPECT_FALSE(SaveLmt(state, path));
}

}  // namespace
}  // namespace lf
