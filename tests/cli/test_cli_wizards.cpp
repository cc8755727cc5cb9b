// lexiforge-cli wizard and export-web, run as a user runs them.

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "document/lex_file.h"
#include "document/program_state.h"
#include "support/test_state.h"

namespace lf::cli_test {
namespace {

using CliWizard = CliTest;
using CliExportWeb = CliTest;

// Questions take the letters A to D in order. Question B's jump line J:CD holds one target per
// choice: choice 1 goes on to C, choice 2 goes straight to D. W1 and W2 are written only for the
// choice with their number.
const char* const kScript =
    "T:Tiny\r\nQ:Name?\r\nA:TEXT\r\nW:NAME=$A\r\nQ:Shape?\r\nA:LIST\r\nC:CV\r\nC:CVC\r\nJ:CD\r\nW1:one\r\nW2:two\r\n"
    "Q:Skipped on choice 2\r\nW:three\r\nQ:Notes\r\nA:BOX\r\nW:$D\r\n";

TEST_F(CliWizard, WalksWithTheGivenAnswersAndPrintsTheOutput) {
  WriteBytes(Path("tiny.wzd"), kScript);
  // The bar in D=x|y stands for a line break in the box answer, so "W:$D" comes out as the two
  // lines x and y. B=2 picks "two" and jumps over question C.
  const CliResult walked = Run({"wizard", "tiny.wzd", "--answer", "A=Elvish", "--answer", "B=2", "--answer", "D=x|y"});
  EXPECT_EQ(walked.status, 0) << walked.err;
  // "W:" lines are written whatever the path; the skipped question only has no answer.
  EXPECT_EQ(walked.out, "NAME=Elvish\r\ntwo\r\nthree\r\nx\r\ny\r\n");
  EXPECT_EQ(walked.err, "");

  // Unanswered: an empty text and the first choice.
  const CliResult defaults = Run({"wizard", "tiny.wzd", "-o", "out.lmt"});
  EXPECT_EQ(defaults.status, 0) << defaults.err;
  EXPECT_EQ(defaults.out, "");
  // The last bare line break is "W:$D" with an empty box answer. The line is still written, just
  // as "NAME=" is with no name.
  EXPECT_EQ(ReadBytes(Path("out.lmt")), "NAME=\r\none\r\nthree\r\n\r\n");
}

TEST_F(CliWizard, AMalformedScriptOrAnswerWritesNothing) {
  WriteBytes(Path("bad.wzd"), "C:orphan\r\nQ:q\r\nW:x\r\n");
  const CliResult bad = Run({"wizard", "bad.wzd", "-o", "out.lmt"});
  // Status 1 stands for a script, file or walk that fails. Status 2, further down, is for an
  // argument whose value cannot be used.
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("line 1: \"C:orphan\" belongs to a question"), std::string::npos) << bad.err;
  EXPECT_FALSE(std::filesystem::exists(Path("out.lmt")));

  WriteBytes(Path("tiny.wzd"), kScript);
  // The script itself is good here, so only the answer can fail: question 2 has two choices and B
  // asks for a third. The message names the question by number, though the argument uses its
  // letter.
  const CliResult choice = Run({"wizard", "tiny.wzd", "--answer", "B=3", "-o", "out.lmt"});
  EXPECT_EQ(choice.status, 2);
  EXPECT_EQ(choice.err, "--answer: B=3: question 2 takes a choice from 1 to 2\n");
  // The script has four questions, so Z names none of them and is refused instead of being
  // ignored.
  const CliResult letter = Run({"wizard", "tiny.wzd", "--answer", "Z=1"});
  EXPECT_EQ(letter.status, 2);
  EXPECT_FALSE(std::filesystem::exists(Path("out.lmt")));

  const CliResult missing = Run({"wizard", "none.wzd"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Wizard: Wizard requires file "), std::string::npos) << missing.err;
}

TEST_F(CliWizard, AJumpBackIsWalkedAndOnlyAWalkThatGoesRoundStops) {
  // Question 3's first choice goes back to question 1.
  WriteBytes(Path("again.wzd"),
             "Q:Name?\r\nA:TEXT\r\nW:NAME=$A\r\nQ:Shape?\r\nA:LIST\r\nC:CV\r\nC:CVC\r\nQ:Happy?\r\nA:LIST\r\n"
             "C:again\r\nC:yes\r\nJ:AD\r\nW2:DONE\r\nQ:End\r\n");
  // J:AD sends choice 1 back to question A and choice 2 on to D, so C=2 ends the walk and also
  // selects the W2 line. Question B has no answer and takes its first choice, which writes nothing
  // because it has no "W" lines.
  const CliResult onward = Run({"wizard", "again.wzd", "--answer", "A=Elvish", "--answer", "C=2"});
  EXPECT_EQ(onward.status, 0) << onward.err;
  EXPECT_EQ(onward.out, "NAME=Elvish\r\nDONE\r\n");

  // The fixed answers send question 3 back to question 1 every time.
  const CliResult round = Run({"wizard", "again.wzd", "--answer", "A=Elvish", "--answer", "C=1", "-o", "out.lmt"});
  // Question 1's output line was already passed when the loop is noticed, yet the output file must
  // not exist: a walk that does not end leaves no partial output.
  EXPECT_EQ(round.status, 1);
  EXPECT_EQ(round.err,
            "wizard: with these answers the walk goes round in a loop: question 1 (A, \"Name?\") comes again; give "
            "another --answer to a question on the way\n");
  EXPECT_FALSE(std::filesystem::exists(Path("out.lmt")));
}

TEST_F(CliExportWeb, WritesThePagesWithDefaultsFromTheFileName) {
  const std::string lex = TinyLex();
  // The first page leaves its file name and title empty, so they must come from tiny.lex as
  // tiny.htm and "Tiny". The second page gives both, which shows that given values are kept.
  const std::string settings =
      R"({"Path": "", "MaxRows": 0, "Pages": [{"New": 1, "Filename": "", "Title": "", "Contents": []},)"
      R"({"New": 1, "Filename": "words.htm", "Title": "Words", "Contents": [1, 2, 0, 0]}]})";
  const CliResult result = Run({"export-web", lex, "--settings", settings});
  ASSERT_EQ(result.status, 0) << result.err;
  // The paths of the pages are printed one to a line, in the order of the settings.
  EXPECT_EQ(result.out, Path("tiny.htm").string() + "\n" + Path("words.htm").string() + "\n");
  const std::string main = ReadBytes(Path("tiny.htm"));
  EXPECT_NE(main.find("<TITLE>Tiny</TITLE>"), std::string::npos);
  EXPECT_NE(main.find("<H1><A HREF=\"words.htm\">Words</A></H1>"), std::string::npos);
  const std::string words = ReadBytes(Path("words.htm"));
  EXPECT_NE(words.find("<TR><TH>Gloss</TH><TH>Root</TH></TR>"), std::string::npos);
  // The word "big" has no root, but its empty cell must still be written so that the row keeps as
  // many cells as the header.
  EXPECT_NE(words.find("<TR><TD><A NAME=\"T2A\"></A><A NAME=\"T2B\"></A>big</TD><TD></TD></TR>"), std::string::npos)
      << words;
}

TEST_F(CliExportWeb, ABadFolderOrSettingsFail) {
  const std::string lex = TinyLex();
  // The relative folder is reported as a full path under the test's folder, so the message shows
  // where it was looked for.
  const CliResult folder = Run({"export-web", lex, "--path", "no/such/folder"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "Web Wizard: The path is not valid: " + Path("no/such/folder").string() + ".\n");
  EXPECT_EQ(folder.out, "");
  // MaxRows is a position in a list of row limits, not a number of rows: 0 is Unlimited, 1 is 25
  // and 8 is 200. So 12 is out of range, even though it would be a sensible row count.
  const CliResult json = Run({"export-web", lex, "--settings", "{\"MaxRows\": 12}"});
  EXPECT_EQ(json.status, 2);
  EXPECT_EQ(json.err, "--settings: MaxRows must be 0 to 8 (Unlimited, 25, ... 200)\n");
}

TEST_F(CliExportWeb, StoredPageNamesThatLeaveTheFolderWriteNothing) {
  // A received lexicon whose stored web settings name a page outside the folder.
  std::filesystem::create_directories(Path("site"));
  const std::string lex = Path("received.lex").string();
  {
    // The block ends this state before the command runs, so the command sees only what SaveLex put
    // in the file.
    TestState t;
    ASSERT_TRUE(CreateDocument(t.state));
    // Document numbers count from 1, so the count is also the number of the document just created.
    t.state.activeDocument = t.state.DocumentCount();
    WebSettingsBlock& settings = t.state.Document(t.state.activeDocument).record.WebSettings;
    // The folder exists and is valid, which leaves the page name as the only thing that can be
    // refused.
    settings.Path = Path("site").string();
    settings.Pages[0] = WebPage{.New = 1, .Filename = "../escape.htm", .Title = "Escape"};
    ASSERT_TRUE(SaveLex(t.state, lex));
  }
  const CliResult result = Run({"export-web", lex});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Web Wizard: The file name of page 1 is not valid: ../escape.htm.  A page's file name is a name in the "
            "folder of Path, without \"/\" or \"\\\".\n");
  EXPECT_EQ(result.out, "");
  // From the site folder, "../escape.htm" would land here, one level up. Both this place and the
  // folder itself are checked.
  EXPECT_FALSE(std::filesystem::exists(Path("escape.htm")));
  EXPECT_TRUE(std::filesystem::is_empty(Path("site")));
}

}  // namespace
}  // namespace lf::cli_test
