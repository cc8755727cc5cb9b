// The web pages of a small lexicon, compared byte for byte with the expected files in fixtures/web, and the
// Web Wizard form that stores the choices and writes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/document_window_form.h"
#include "document/program_state.h"
#include "support/test_state.h"
#include "util/file_util.h"
#include "wizards/web_pages.h"
#include "wizards/web_wizard_form.h"

namespace lf {
namespace {

// The stream is a temporary, so the file is closed, with its bytes written, when the statement
// ends. Binary mode keeps line ends as given.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Expected(const std::string& name) {
  return ReadWholeFile(std::string(LEXIFORGE_FIXTURES) + "/web/" + name);
}

// Every test starts with a fresh state, one document and an empty site folder. The members are
// initialized in the order they are declared, and state and folder are both taken from t, so t
// must stay first.
class WebPagesTest : public ::testing::Test {
 protected:
  TestState t;
  ProgramState& state = t.state;
  std::string folder = t.root / "site";
  int d = 0;

  // Columns 1 and 2 get records; the others have none and are chosen by a name such as "column 4".
  // The "&" in the second heading and the tags in the notes and the annotation are there to show
  // how each text reaches the page.
  void SetUp() override {
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(CreateDocument(state));
    d = state.activeDocument = state.DocumentCount();
    state.Document(d).record.Notes = "Elvish is a language.\r\nIt has <B>bold</B> notes.";
    AddRecord(1, "Word", "&Column holds the roots.\r\nSee <I>below</I>.");
    AddRecord(2, "Gloss & sense", "");
  }
  void AddRecord(int column, const std::string& heading, const std::string& annotation) {
    ColumnPropertyRecord& record = NewColumnRecord(state);
    record.OwnerDocument = static_cast<int16>(d);
    record.LOCATION = static_cast<int16>(column);
    record.HEADING = heading;
    record.ANNOTATION = annotation;
  }
  Sheet& sheet() { return ActiveSheetHandle(state); }
  // The starting point of most tests: a main page and no tables. rows[0] is the main page, and
  // columns[k] holds the columns of the table that belongs to rows[k + 1]. While that row is not
  // marked as new, its table goes on the main page.
  WebExport Pages() {
    WebExport pages;
    pages.path = folder;
    pages.rows[0] = {true, "elvish.htm", "Elvish"};
    pages.rows[1].Title = "Words";
    pages.rows[2].Title = "More";
    pages.rows[3].Title = "Rest";
    return pages;
  }
  // The check does not stop the test, so a failed export still returns its list and the
  // comparisons in the caller report what is missing.
  std::vector<std::string> Write(const WebExport& pages) {
    std::vector<std::string> written;
    EXPECT_TRUE(WriteWebPages(state, d, pages, written));
    return written;
  }
  std::string Page(const std::string& name) { return ReadWholeFile(folder + "/" + name); }
};

TEST_F(WebPagesTest, OnlyTheMainPage) {
  state.Document(d).record.Notes.clear();
  EXPECT_EQ(Write(Pages()), (std::vector<std::string>{folder + "/elvish.htm"}));
  EXPECT_EQ(Page("elvish.htm"), Expected("only_main.htm"));
}

// A table counts only if its first column is chosen. Here both tables name just a second column,
// so neither is shown, and t1.htm is not written although it is marked as new.
TEST_F(WebPagesTest, ATableWithoutFirstColumnIsSkippedAndItsNewPageNotWritten) {
  WebExport pages = Pages();
  pages.rows[1] = {true, "t1.htm", "Table one"};
  pages.columns[0] = {"", "Word", "", ""};
  pages.columns[1] = {"", "column 4", "", ""};
  sheet().SetText(1, 1, "apple");
  EXPECT_EQ(Write(pages), (std::vector<std::string>{folder + "/elvish.htm"}));
  EXPECT_EQ(Page("elvish.htm"), Expected("skipped.htm"));
  EXPECT_FALSE(FileExists(folder + "/t1.htm"));
}

TEST_F(WebPagesTest, IndexAnchorsAnnotationsAndCellsAsTyped) {
  // Each inner list is a row of the sheet. The third column stays empty and is not chosen, so the
  // page takes sheet columns 1, 2 and 4. "7seas" starts with no letter, and "a<b" and "y&z" hold
  // characters that mean something in HTML.
  const std::vector<std::vector<std::string>> cells{{"7seas", "seven seas", "", "a<b"},
                                                    {"apple", "fruit", "", "x"},
                                                    {"banana", "fruit", "", ""},
                                                    {"dog", "animal > plant", "", "y&z"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!cells[r][c].empty()) sheet().SetText(r + 1, c + 1, cells[r][c]);
  // The export must leave the user's current cell where it was; the last two checks look for row
  // 3, column 2.
  sheet().SetCurrentCell(3, 2);
  WebExport pages = Pages();
  pages.columns[0] = {"Word", "Gloss & sense", "column 4", ""};
  Write(pages);
  EXPECT_EQ(Page("elvish.htm"), Expected("anchors.htm"));
  EXPECT_EQ(sheet().CurrentRow(), 3);
  EXPECT_EQ(sheet().CurrentCol(), 2);
}

TEST_F(WebPagesTest, TheIndexGoesByLettersAsTheUserSeesThem) {
  // a with a tilde below has no precomposed form: its first letter is not A, whereas á, composed, is
  // another letter too.
  sheet().SetText(1, 1, "a\u0330ta");
  sheet().SetText(2, 1, "\u00e1ka");
  sheet().SetText(3, 1, "bat");
  WebExport pages = Pages();
  pages.columns[0] = {"Word", "", "", ""};
  Write(pages);
  const std::string page = Page("elvish.htm");
  EXPECT_NE(page.find("<TR><TD>a\u0330ta</TD></TR>"), std::string::npos) << page;
  EXPECT_NE(page.find("<TR><TD>\u00e1ka</TD></TR>"), std::string::npos) << page;
  // No row counts as beginning with A, so bat, the first to reach B, carries the anchor of A as
  // well and the link to A still leads somewhere.
  EXPECT_NE(page.find("<TR><TD><A NAME=\"T2A\"></A><A NAME=\"T2B\"></A>bat</TD></TR>"), std::string::npos) << page;
}

TEST_F(WebPagesTest, WithAnAlphabetTheIndexGoesByItsLettersInItsOrder) {
  // ã typed as a with a combining tilde, "ch" one letter after c, ŋ and ʃ beyond A to Z; Ŋ is ŋ's capital.
  state.Document(d).record.Alphabet = "a a\u0303 c ch e n \u014b \u0283";
  // In order, the words begin with letters 2, 3, 4, 7 and 8 of the alphabet. A letter without a
  // word shares the next word's row: ãka also takes the anchor of a, and Ŋoma those of e and n.
  // "xylo" and "9" begin with no letter of the alphabet and get no anchor.
  const std::vector<std::string> words{"\u00e3ka", "cat", "chu\u014b", "\u014aoma", "\u0283i", "xylo", "9"};
  for (std::size_t r = 0; r < words.size(); ++r) sheet().SetText(static_cast<int>(r) + 1, 1, words[r]);
  WebExport pages = Pages();
  pages.columns[0] = {"Word", "", "", ""};
  pages.columns[1] = {"Word", "", "", ""};  // on the same page: its anchors must not take the first table's names
  Write(pages);
  const std::string page = Page("elvish.htm");
  // The links are numbered by a letter's place in the alphabet, and show the letter composed: ã
  // was typed as two code points.
  EXPECT_NE(page.find("<A HREF=\"#T2L1\">a</A> <A HREF=\"#T2L2\">\u00e3</A> <A HREF=\"#T2L3\">c</A> "
                      "<A HREF=\"#T2L4\">ch</A> <A HREF=\"#T2L5\">e</A> <A HREF=\"#T2L6\">n</A> "
                      "<A HREF=\"#T2L7\">\u014b</A> <A HREF=\"#T2L8\">\u0283</A> <P>"),
            std::string::npos)
      << page;
  // With an alphabet of its own the lexicon gets no A to Z index.
  EXPECT_EQ(page.find("#T2A"), std::string::npos) << page;
  for (const char* row : {"<TR><TD><A NAME=\"T2L1\"></A><A NAME=\"T2L2\"></A>\u00e3ka</TD></TR>",
                          "<TR><TD><A NAME=\"T2L3\"></A>cat</TD></TR>", "<TR><TD><A NAME=\"T2L4\"></A>chu\u014b</TD></TR>",
                          "<TR><TD><A NAME=\"T2L5\"></A><A NAME=\"T2L6\"></A><A NAME=\"T2L7\"></A>\u014aoma</TD></TR>",
                          "<TR><TD><A NAME=\"T2L8\"></A>\u0283i</TD></TR>", "<TR><TD>xylo</TD></TR>", "<TR><TD>9</TD></TR>\r\n</TABLE>",
                          "<TR><TD><A NAME=\"T3L1\"></A><A NAME=\"T3L2\"></A>\u00e3ka</TD></TR>"})
    EXPECT_NE(page.find(row), std::string::npos) << row << " not in\n" << page;
  // Every link has its one target on the page.
  std::vector<std::string> names;
  // The 6 is the length of NAME=" and takes the name from just behind the opening quote up to the
  // closing one.
  for (std::size_t at = page.find("NAME=\""); at != std::string::npos; at = page.find("NAME=\"", at + 1))
    names.push_back(page.substr(at + 6, page.find('"', at + 6) - at - 6));
  std::sort(names.begin(), names.end());
  // Equal names are neighbours once sorted, so a pair found here is an anchor written twice. The
  // binary search below needs the same sorting.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << page;
  for (std::size_t at = page.find("HREF=\"#"); at != std::string::npos; at = page.find("HREF=\"#", at + 1)) {
    // Here 7 characters are skipped, because the # belongs to the link and not to the name.
    const std::string name = page.substr(at + 7, page.find('"', at + 7) - at - 7);
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
  }
  // Eight letters for each of the two tables.
  EXPECT_EQ(names.size(), 16u);
}

TEST_F(WebPagesTest, UnlimitedShowsEveryRowUpToTheFirstEmptyOne) {
  // The numbers are padded to two digits, w01 to w30, so that the words are in alphabetical order
  // as well as in row order.
  for (int r = 1; r <= 30; ++r) sheet().SetText(r, 1, (r < 10 ? "w0" : "w") + std::to_string(r));
  // Row 31 is empty and ends the table, so this text must not appear on the page.
  sheet().SetText(32, 1, "after the gap");
  WebExport pages = Pages();
  pages.rows[1] = {true, "all.htm", "All words"};
  pages.columns[0] = {"column 1", "", "", ""};
  // The written files are listed with the main page first.
  EXPECT_EQ(Write(pages), (std::vector<std::string>{folder + "/elvish.htm", folder + "/all.htm"}));
  EXPECT_EQ(Page("elvish.htm"), Expected("unlimited_main.htm"));
  EXPECT_EQ(Page("all.htm"), Expected("unlimited_all.htm"));
}

TEST_F(WebPagesTest, TwentyFiveRowsSampleEvery111thRow) {
  // With a step of 111, 300 rows give rows 1, 112 and 223; the next would be 334.
  for (int r = 1; r <= 300; ++r) sheet().SetText(r, 1, "row " + std::to_string(r));
  WebExport pages = Pages();
  pages.maxRows = 1;
  pages.rows[2] = {true, "sample.htm", "Sample"};
  pages.columns[1] = {"column 1", "", "", ""};
  Write(pages);
  EXPECT_EQ(Page("elvish.htm"), Expected("rows25_main.htm"));
  EXPECT_EQ(Page("sample.htm"), Expected("rows25_sample.htm"));
}

TEST_F(WebPagesTest, RowStepsOfEveryMaximumRowsChoice) {
  for (int r = 1; r <= 2000; ++r) sheet().SetText(r, 1, "w");
  // The step between shown rows, indexed by the choice in the list. Step 1 shows all 2000 rows,
  // 111 shows 1999 / 111 + 1 = 19, and 14 shows 1999 / 14 + 1 = 143, each division rounded down.
  const std::vector<int> steps{1, 111, 56, 37, 28, 22, 19, 16, 14};
  for (int choice = 0; choice <= 8; ++choice) {
    WebExport pages = Pages();
    pages.maxRows = choice;
    pages.columns[0] = {"column 1", "", "", ""};
    Write(pages);
    const std::string page = Page("elvish.htm");
    std::size_t rows = 0;
    // Only table rows with data open with this pair of tags; the headings are in TH cells and are
    // not counted.
    for (std::size_t at = page.find("<TR><TD>"); at != std::string::npos; at = page.find("<TR><TD>", at + 1)) ++rows;
    // Rows 1, 1 + s, ... up to row 2000, the last filled one.
    EXPECT_EQ(rows, static_cast<std::size_t>((2000 - 1) / steps[static_cast<std::size_t>(choice)] + 1))
        << MaxRowsChoices()[static_cast<std::size_t>(choice)];
  }
}

TEST_F(WebPagesTest, AFolderThatCannotBeWrittenIsReportedAsCreatingTheWebPage) {
  t.ui.ExpectMessageText(::testing::HasSubstr("An error occurred while creating the web page"));
  WebExport pages = Pages();
  // The folder is never created, so even the main page cannot be written; the caller must get
  // false and an empty list along with the message.
  pages.path = t.root / "no such folder";
  std::vector<std::string> written;
  EXPECT_FALSE(WriteWebPages(state, d, pages, written));
  EXPECT_TRUE(written.empty());
}

TEST_F(WebPagesTest, EachAnchorIsWrittenOnceAndEveryHeadingAsTyped) {
  // Unsorted: the index comes back to letters it has passed, and each still gets one target.
  const std::vector<std::string> words{"dog", "apple", "banana", "cat", "eel", "bee"};
  for (std::size_t r = 0; r < words.size(); ++r) sheet().SetText(static_cast<int>(r) + 1, 1, words[r]);
  // The table finds its column by heading, so the name chosen below has to change together with
  // this one.
  state.columns[0].HEADING = "Nouns & <verbs>";
  WebExport pages = Pages();
  pages.columns[0] = {"Nouns & <verbs>", "", "", ""};
  Write(pages);
  const std::string page = Page("elvish.htm");
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string anchor = std::string("<A NAME=\"T2") + letter + "\">";
    const std::size_t first = page.find(anchor);
    EXPECT_NE(first, std::string::npos) << letter;
    // If the anchor is missing altogether, first + 1 wraps round to 0 and the second search finds
    // nothing either, so only the check before it fails.
    EXPECT_EQ(page.find(anchor, first + 1), std::string::npos) << letter << " twice in\n" << page;
  }
  EXPECT_NE(page.find("<TR><TD>apple</TD></TR>"), std::string::npos) << page;
  EXPECT_NE(page.find("<TD><A NAME=\"T2E\"></A>eel</TD>"), std::string::npos) << page;
  EXPECT_NE(page.find("<H2>Nouns &amp; &lt;verbs&gt;</H2>"), std::string::npos) << page;
  EXPECT_NE(page.find("<TH>Nouns &amp; &lt;verbs&gt;</TH>"), std::string::npos) << page;
}

TEST_F(WebPagesTest, PageNamesThatLeaveTheFolderOrRepeatAreRefusedNamingThePage) {
  sheet().SetText(1, 1, "apple");
  // Stands outside the site folder under the very name that the first case asks for; its content
  // must be untouched at the end.
  WriteBytes(folder + "/../escape.htm", "theirs");
  struct Case {
    // Counts from 0, whereas the messages count pages from 1: row 1 is "page 2".
    std::size_t row;
    std::string name, message;
  };
  const std::string rule = ".  A page's file name is a name in the folder of Path, without \"/\" or \"\\\".";
  const std::vector<Case> cases{
      {1, "../escape.htm", "The file name of page 2 is not valid: ../escape.htm" + rule},
      {1, "sub/words.htm", "The file name of page 2 is not valid: sub/words.htm" + rule},
      {1, "..\\escape.htm", "The file name of page 2 is not valid: ..\\escape.htm" + rule},
      {1, "..", "The file name of page 2 is not valid: .." + rule},
      {1, ".", "The file name of page 2 is not valid: ." + rule},
      {1, "", "The file name of page 2 is not valid: " + rule},
      {0, "", "The file name of page 1 is not valid: " + rule},
      {1, "elvish.htm", "Pages 1 and 2 have the same file name: elvish.htm.  Give each page a file name of its own."},
  };
  for (const Case& c : cases) {
    WebExport pages = Pages();
    pages.rows[1] = {true, "words.htm", "Words"};
    // Without this table page 2 would be skipped, and its name would not be looked at.
    pages.columns[0] = {"Word", "", "", ""};
    pages.rows[c.row].Filename = c.name;
    t.ui.ExpectMessage(c.message, "Web Wizard", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
    std::vector<std::string> written;
    EXPECT_FALSE(WriteWebPages(state, d, pages, written)) << c.name;
    EXPECT_TRUE(written.empty());
    // Not even the main page is there, although its own name is good in most cases: the names are
    // checked before the first file is written.
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << c.name;
  }
  EXPECT_EQ(ReadWholeFile(folder + "/../escape.htm"), "theirs");

  // A page that is not written (New unchecked, or its table skipped) needs no name of its own.
  WebExport pages = Pages();
  pages.rows[2] = {false, "../escape.htm", "Off"};
  pages.rows[3] = {true, "elvish.htm", "Skipped"};
  EXPECT_EQ(Write(pages), (std::vector<std::string>{folder + "/elvish.htm"}));
}

TEST_F(WebPagesTest, AFailedExportLeavesTheEarlierPagesWhole) {
  // Both files stand for an earlier export, and the failed one must change neither of them.
  for (const char* name : {"elvish.htm", "words.htm"}) WriteBytes(folder + "/" + name, "earlier");
  sheet().SetText(1, 1, "apple");
  WebExport pages = Pages();
  pages.columns[0] = {"Word", "", "", ""};
  // The table's page can be named but not written: its name is longer than a file name may be.
  pages.rows[1] = {true, std::string(256, 'w') + ".htm", "Words"};
  t.ui.ExpectMessageText(::testing::HasSubstr("An error occurred while creating the web page"));
  std::vector<std::string> written;
  EXPECT_FALSE(WriteWebPages(state, d, pages, written));
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(Page("elvish.htm"), "earlier");
  // No temporary is left behind.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"elvish.htm", "words.htm"}));
}

// The file name keeps its letter case while the title is capitalized, so ElvISH gives "ElvISH.htm"
// and "Elvish". A lexicon still called by a name like Lexicon3 gets no defaults, but "lexicons" in
// the folder part does not count.
TEST(WebDefaults, ComeFromTheFileNameOfALexiconThatHasOne) {
  struct Case {
    std::string caption, path, filename, title;
  };
  const std::vector<Case> cases{
      {"/home/ann/Langs/ElvISH.lex", "/home/ann/Langs", "ElvISH.htm", "Elvish"},
      {"Lexicon3", "", "", ""},
      {"LEXICON.LEX", "", "", ""},  // the caption test ignores letter case
      {"/tmp/lexicons/dwarf.lex", "/tmp/lexicons", "dwarf.htm", "Dwarf"},
  };
  for (const Case& c : cases) {
    WebExport pages;
    DeriveWebDefaults(c.caption, pages);
    EXPECT_EQ(pages.path, c.path) << c.caption;
    EXPECT_EQ(pages.rows[0].Filename, c.filename) << c.caption;
    EXPECT_EQ(pages.rows[0].Title, c.title) << c.caption;
  }
  // Values already present are not overwritten; the three are joined so that one comparison covers
  // them all.
  WebExport kept;
  kept.path = "/kept";
  kept.rows[0] = {true, "index.htm", "Mine"};
  DeriveWebDefaults("/home/ann/elvish.lex", kept);
  EXPECT_EQ(kept.path + kept.rows[0].Filename + kept.rows[0].Title, "/keptindex.htmMine");
}

TEST_F(WebPagesTest, TheWizardLoadsTheStoredSettingsAndDefaults) {
  // The stored settings hold no path, so the path and the main page's names have to come from this
  // caption.
  state.Document(d).window->caption = folder + "/Elvish.lex";
  WebSettingsBlock& settings = state.Document(d).record.WebSettings;
  settings.MaxRows = 3;
  // Contents holds sheet column numbers: 2 is "Gloss & sense", 1 is "Word", 4 has no record, and 0
  // stands for no choice.
  settings.Pages[1] = WebPage{.New = 1, .Filename = "words.htm", .Title = "Words", .Contents = {2, 1, 4, 0}};
  WebWizardForm form(state);
  form.Form_Load();
  EXPECT_EQ(form.txtPath, folder);
  EXPECT_EQ(form.txtFilename[0], "Elvish.htm");
  EXPECT_EQ(form.txtTitle[0], "Elvish");
  EXPECT_EQ(form.cboMaxRows.Text(), "75");
  EXPECT_EQ(form.cboColumn[0].items.size(), 257u);  // every column and one empty entry
  // The entries count from 0, so entry 3 is column 4.
  EXPECT_EQ(form.cboColumn[0].items[3], "column 4");
  // Column 4 has no record, so its stored choice shows no selection.
  EXPECT_EQ((std::vector<std::string>{form.cboColumn[0].Text(), form.cboColumn[1].Text(), form.cboColumn[2].Text()}),
            (std::vector<std::string>{"Gloss & sense", "Word", ""}));
  EXPECT_EQ(form.cboColumn[2].ListIndex, -1);
  // A file name can be typed only for a page marked as new. That is so for the main page, whose
  // box is fixed, and for page 2 through its stored setting.
  EXPECT_EQ(form.txtFilenameEnabled, (std::array<bool, 4>{true, true, false, false}));
  EXPECT_FALSE(form.chkNewEnabled[0]);
  form.chkNew[2] = true;
  // Setting the value does not run the handler, so the test calls it as a click would.
  form.chkNew_Click(2);
  EXPECT_TRUE(form.txtFilenameEnabled[2]);
}

TEST_F(WebPagesTest, OkStoresTheChoicesAndWritesThePages) {
  sheet().SetText(1, 1, "apple");
  WebWizardForm form(state);
  form.Form_Load();
  // The same form goes through three refused attempts before the good one. Each must leave it open
  // with the focus on the field to correct, and store nothing.
  form.txtPath = t.root / "missing";
  t.ui.ExpectMessage("The path is not valid: " + (t.root / "missing") + ".", "Web Wizard", MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok);
  form.cmdOK_Click();
  EXPECT_FALSE(form.Closed);
  EXPECT_EQ(form.Focus, "txtPath");
  EXPECT_EQ(state.Document(d).record.WebSettings.Path, "");  // nothing stored yet

  // An empty path is no folder: the pages would go into the root folder.
  form.txtPath = "";
  t.ui.ExpectMessage("The path is not valid: .", "Web Wizard", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  form.cmdOK_Click();
  EXPECT_FALSE(form.Closed);
  EXPECT_EQ(form.Focus, "txtPath");

  // A page name that leaves the folder keeps the dialog open on that page's file name.
  form.txtPath = folder;
  form.txtFilename[0] = "index.htm";
  form.chkNew[2] = true;
  form.txtFilename[2] = "../up.htm";
  // The column boxes form one row of four for each table, so box 4 is the first column of the
  // second table, the one on page 3. Without a choice there the page would be skipped and its name
  // not checked.
  form.cboColumn[4].ListIndex = 0;
  t.ui.ExpectMessageText(::testing::StartsWith("The file name of page 3 is not valid: ../up.htm."));
  form.cmdOK_Click();
  EXPECT_FALSE(form.Closed);
  // The field's name counts from 1, the array from 0.
  EXPECT_EQ(form.Focus, "txtFilename3");
  EXPECT_EQ(state.Document(d).record.WebSettings.Path, "");
  // Both changes are taken back; otherwise the last OK would be refused for the same page name.
  form.chkNew[2] = false;
  form.cboColumn[4].ListIndex = -1;

  form.txtFilename[0] = "index.htm";
  form.txtTitle[0] = "Elvish";
  form.cboColumn[0].ListIndex = 0;  // Word
  form.cboColumn[1].ListIndex = 3;  // column 4: no record, stored as 0
  form.cboMaxRows.ListIndex = 2;
  form.cmdOK_Click();
  EXPECT_TRUE(form.Closed);
  EXPECT_EQ(form.PagesWritten, (std::vector<std::string>{folder + "/index.htm"}));
  const WebSettingsBlock& stored = state.Document(d).record.WebSettings;
  EXPECT_EQ(stored.Path, folder);
  EXPECT_EQ(stored.MaxRows, 2);
  EXPECT_EQ(stored.Pages[0].Filename, "index.htm");
  // Word is stored as column 1, and the places without a usable column as 0.
  EXPECT_EQ(stored.Pages[1].Contents, (std::array<int16, 6>{1, 0, 0, 0, 0, 0}));
  EXPECT_NE(Page("index.htm").find("<A NAME=\"T2A\"></A>apple"), std::string::npos);
}

TEST_F(WebPagesTest, CancelStoresNothingAndDocumentShowsTheNotes) {
  WebWizardForm form(state);
  form.Form_Load();
  // The expected form has to be announced before the click that opens it. The cast to a reference
  // throws if some other form appears, and the number shows that the notes are those of this
  // document.
  t.ui.ExpectForm("frmDocument", [this](Form& notes) {
    EXPECT_EQ(dynamic_cast<DocumentWindowForm&>(notes).document, d);
  });
  form.cmdDocument_Click();
  // Typed so that there is something to throw away: after Cancel the stored path must still be
  // empty.
  form.txtPath = folder;
  form.cmdCancel_Click();
  EXPECT_TRUE(form.Closed);
  EXPECT_EQ(form.Result, "Cancel");
  EXPECT_EQ(state.Document(d).record.WebSettings.Path, "");
}

}  // namespace
}  // namespace lf
