/*
 * Runs dump, run, describe and convert on real files in the test's folder and checks what they
 * leave there. Most tests make a small lexicon with TinyLex, let a command work on it, and read
 * the result back through dump, whose JSON Parsed and CellAt take apart. The tests therefore lean
 * on dump being right, which the first group checks against known contents, against the JSON
 * library's own layout and, where LibreOffice is installed, against another program's results.
 * Others compare files byte by byte, look for backups and leftovers, or read the settings file.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "cli_runner.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/ss_api.h"
#include "support/libreoffice.h"

namespace lf::cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Json = nlohmann::json;

Json Parsed(const CliResult& result) {
  // With exceptions switched off, bad JSON gives a discarded value, and the failure then shows the
  // output that could not be read.
  Json parsed = Json::parse(result.out, nullptr, false);
  EXPECT_FALSE(parsed.is_discarded()) << result.out;
  return parsed;
}

// The cell of a dump at row and column; null when the dump has none there.
Json CellAt(const Json& dump, int row, int col) {
  // Rows and columns count from 1, as in the dump. The dump is const, and operator[] on a const
  // object cannot add a missing key, so "sheet" and "cells" must be there.
  for (const auto& cell : dump["sheet"]["cells"])
    if (cell["row"] == row && cell["col"] == col) return cell;
  // Asking the returned null for ["text"] gives null again, so a missing cell makes the caller's
  // comparison fail and not throw.
  return nullptr;
}

// The headings of tiny.lmt in column order: entry i belongs to column i + 1. The size also serves
// as the expected number of columns.
const std::vector<std::string> kTinyHeadings = {"Gloss", "Root", "Old", "New", "Recipe", "Compound"};

class CliDump : public CliTest {};

TEST_F(CliDump, TemplatePrintsItsColumnsAndCells) {
  const CliResult result = Run({"dump", Fixture("tiny.lmt")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const Json dump = Parsed(result);
  EXPECT_EQ(dump["kind"], "LMT");
  EXPECT_FALSE(dump.contains("version"));

  // An ASSERT, because the loop and the lines after it index the columns and must not run past a
  // shorter list.
  ASSERT_EQ(dump["columns"].size(), kTinyHeadings.size());
  for (std::size_t i = 0; i < kTinyHeadings.size(); ++i) {
    SCOPED_TRACE(kTinyHeadings[i]);
    const Json& column = dump["columns"][i];
    EXPECT_EQ(column["LOCATION"], i + 1);
    EXPECT_EQ(column["OwnerDocument"], 1);
    EXPECT_EQ(column["HEADING"], kTinyHeadings[i]);
    EXPECT_EQ(dump["sheet"]["labels"][std::to_string(i + 1)], kTinyHeadings[i]);
    // A template carries no marks: every record has the defaults "#", "0", ">", "/", "+", "?".
    EXPECT_EQ(column["WordBoundarySymbol"], 2);
    EXPECT_EQ(column["NullSymbol"], 15);
    EXPECT_EQ(column["OperatorSymbol"], 29);
    EXPECT_EQ(column["PhaseMarkerSymbol"], 14);
    EXPECT_EQ(column["ConcatSymbol"], 10);
    EXPECT_EQ(column["OriginSymbol"], 30);
    EXPECT_FALSE(column.contains("GenReservedInt"));
  }
  const Json& root = dump["columns"][1];
  EXPECT_EQ(root["ACTIVETAB"], 1);
  // A list inside one property is kept with CR LF between its items, in the form a template or the
  // command line writes with "|".
  EXPECT_EQ(root["GENPATTERNS"], "CV\r\nCVC 30%");
  EXPECT_EQ(root["GENWORDCNT"], 3);
  // There are six places for variables. The two in use come first, and an unused one holds "-1"
  // and empty texts; the first part is text even where it looks like a number.
  ASSERT_EQ(root["GENSYM"].size(), 6u);
  EXPECT_EQ(root["GENSYM"][0], Json({"2", "consonants", "p\r\nt\r\nk 50%"}));
  EXPECT_EQ(root["GENSYM"][1], Json({"21", "vowels", "a\r\ni"}));
  EXPECT_EQ(root["GENSYM"][5], Json({"-1", "", ""}));
  // The numbers name other columns: the recipes are in 5, the labels in 1 and the words in 4.
  // Running this column turns them into lookups over columns A to D that return the fourth.
  const Json& compound = dump["columns"][5];
  EXPECT_EQ(compound["FMLFORMULAS"], 5);
  EXPECT_EQ(compound["FMLLABELS"], 1);
  EXPECT_EQ(compound["FMLWORDS"], 4);
  EXPECT_EQ(dump["columns"][3]["XFMITEMS"], "p>b\r\nt>d");

  // Compares the whole cell, so an additional key in a plain text cell would fail here.
  EXPECT_EQ(CellAt(dump, 1, 1), Json({{"row", 1}, {"col", 1}, {"text", "big"}}));
  EXPECT_EQ(CellAt(dump, 2, 3)["text"], "kipi");
  EXPECT_EQ(CellAt(dump, 3, 5)["text"], "big+ness");
  // Row then column order.
  std::vector<std::pair<int, int>> order;
  // Pairs compare by their first part and then by their second, which is row order and then column
  // order: (1, 6) comes before (2, 1).
  for (const auto& cell : dump["sheet"]["cells"]) order.emplace_back(cell["row"], cell["col"]);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(CliDump, LexFileShowsItsVersionAndDocumentAndKeepsItsBackupsAsTheyAre) {
  const std::string lex = TinyLex();
  const CliResult result = Run({"dump", lex});
  ASSERT_EQ(result.status, 0) << result.err;
  const Json dump = Parsed(result);
  EXPECT_EQ(dump["kind"], "LEX");
  EXPECT_EQ(dump["version"], 2);
  const Json& document = dump["document"];
  EXPECT_EQ(document["State"], "");
  EXPECT_EQ(document["ShowFirst"], 0);
  ASSERT_EQ(document["WebSettings"]["Pages"].size(), 6u);
  EXPECT_EQ(document["WebSettings"]["Pages"][0]["New"], 1);
  EXPECT_EQ(document["WebSettings"]["Pages"][0]["Contents"], Json({0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(document["WebSettings"]["MaxRows"], 0);
  EXPECT_EQ(dump["columns"].size(), kTinyHeadings.size());
  EXPECT_EQ(dump["columns"][1]["GENPATTERNS"], "CV\r\nCVC 30%");
  EXPECT_EQ(CellAt(dump, 3, 1)["text"], "bigness");
  // Reading a file for a dump must not rotate its backups, as opening it with run does.
  EXPECT_FALSE(std::filesystem::exists(Path("tiny.lx1")));
}

TEST_F(CliDump, ANewerLexFormatShowsItsVersionAndTheSheetOnly) {
  const std::string lex = TinyLex();
  std::string bytes = ReadBytes(lex);
  {
    // The sheet is the first part of a LEX file and the version follows it directly, so the place
    // where the sheet reader stops is the version's offset. The inner block closes the stream
    // before the file is written again.
    std::ifstream in(lex, std::ios::binary);
    Sheet scratch;
    ASSERT_EQ(SSReadFromStream(scratch, in), kSSOk);
    const auto versionAt = static_cast<std::size_t>(in.tellg());
    // The low byte comes first, so the bytes 3 and 0 make version 3, one above the version 2 that
    // the program writes.
    bytes[versionAt] = 3;
    bytes[versionAt + 1] = 0;
  }
  WriteBytes(lex, bytes);
  const CliResult result = Run({"dump", lex});
  ASSERT_EQ(result.status, 0) << result.err;
  // The notice goes to standard error while the status stays 0, so the JSON on standard output can
  // still be parsed.
  EXPECT_THAT(result.err, StartsWith("New File Format: This LEX file was created in the LEX 3 format"));
  const Json dump = Parsed(result);
  EXPECT_EQ(dump["version"], 3);
  // The column properties lie behind the version in a layout this program does not know, so none
  // are shown; the sheet before it is read as usual.
  EXPECT_EQ(dump["columns"].size(), 0u);
  EXPECT_EQ(CellAt(dump, 3, 1)["text"], "bigness");
}

TEST_F(CliDump, FilesThatCannotBeOpened) {
  // The first text is no LEX file at all, while the second is a template line that comes before
  // any NEWCOL.
  WriteBytes(Path("damaged.lex"), "this is not a lexicon");
  WriteBytes(Path("damaged.lmt"), "HEADING=Noun\r\n");
  struct Case {
    const char* name;
    std::string file;
    int status;
    std::string message;
  };
  // Status 2 means that there is no such file to open, which a folder counts as too; status 1
  // means that the file was found but could not be read.
  const std::vector<Case> cases = {
      {"missing", Path("missing.lex").string(), 2,
       "File Open: Could not find the file " + Path("missing.lex").string() + " to open."},
      {"damaged", Path("damaged.lex").string(), 1, "Lexiforge: "},
      {"a template with a key before its first column", Path("damaged.lmt").string(), 1,
       "Lexiforge: An error occurred while trying to open " + Path("damaged.lmt").string() + "."},
      {"a folder", Path("home").string(), 2, "File Open: Could not find the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult result = Run({"dump", c.file});
    EXPECT_EQ(result.status, c.status);
    EXPECT_THAT(result.err, StartsWith(c.message));
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(CliDump, IsLaidOutAsTheJsonLibraryWouldLayItOut) {
  // Formulas with their values, numbers, texts with line breaks, labels, and a worksheet's empty lists.
  const std::string lex = TinyLex();
  // Running the Compound column first puts a formula with its value into the lexicon, so that this
  // kind of cell is laid out too.
  ASSERT_EQ(Run({"run", lex, "--column", "6"}).status, 0);
  // Covers a fraction, a negative number, a large exponent, a letter outside ASCII, an empty cell
  // and doubled quotes, which stand for one quote each.
  WriteBytes(Path("numbers.csv"), "1.5,-2,1e300,w\xC3\xA6rd\r\n0.1,,\"a \"\"q\"\"\"\r\n");
  ASSERT_EQ(Run({"convert", lex, Path("tiny.xls").string()}).status, 0);
  for (const std::string& file : {lex, Path("numbers.csv").string(), Path("tiny.xls").string()}) {
    SCOPED_TRACE(file);
    const CliResult result = Run({"dump", file});
    ASSERT_EQ(result.status, 0) << result.err;
    // The ordered type keeps the keys as they were printed. The plain one would sort them, and the
    // text written again could then differ although the layout was right.
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(result.out);
    EXPECT_EQ(result.out, parsed.dump(2) + "\n");
  }
  const Json numbers = Parsed(Run({"dump", Path("numbers.csv").string()}));
  EXPECT_EQ(CellAt(numbers, 1, 1)["number"], 1.5);
  // An empty list and an empty object must be printed as such; a missing key would read as null
  // and not be equal.
  EXPECT_EQ(numbers["columns"], Json::array());
  EXPECT_EQ(numbers["sheet"]["labels"], Json::object());
}

// An IPA lexicon through each workbook format and back: every cell, text and formula, arrives as it left.
TEST_F(CliDump, IpaLexiconSurvivesTheWorkbookFormats) {
  const std::string lex = TinyLex();
  ASSERT_EQ(Run({"run", lex, "--column", "6"}).status, 0);
  // The literal is split before the "a" because a hex escape takes in as many hex digits as
  // follow, and "a" is one. The two blanks inside the second text must survive as well, and 1.25
  // arrives as a number.
  WriteBytes(Path("ipa.csv"), "\xCA\x83\xC9\x99\xC5\x8B,t\xCA\xB0" "a\xCB\xA5\xCB\xA9  \xC5\x8B\xCD\xA1" "m,1.25\r\n");
  ASSERT_EQ(Run({"convert", Path("ipa.csv").string(), Path("ipa.lex").string()}).status, 0);
  for (const std::string& source : {lex, Path("ipa.lex").string()}) {
    const Json before = Parsed(Run({"dump", source}));
    // Keeps the comparison below from passing on two empty lists.
    ASSERT_GE(before["sheet"]["cells"].size(), 3u);
    for (const char* extension : {"xlsx", "ods"}) {
      SCOPED_TRACE(source + " via " + extension);
      const std::string workbook = Path(std::string("copy.") + extension).string();
      const std::string back = Path(std::string("back-") + extension + ".lex").string();
      ASSERT_EQ(Run({"convert", source, workbook}).status, 0);
      ASSERT_EQ(Run({"convert", workbook, back}).status, 0);
      // Compares the complete cell lists, so a formula that came back as its bare value, or a
      // number that came back as text, would fail.
      EXPECT_EQ(Parsed(Run({"dump", back}))["sheet"]["cells"], before["sheet"]["cells"]);
    }
  }
}

// A formulated lexicon as a workbook and as an OpenDocument spreadsheet, recalculated by another
// spreadsheet program, shows in every cell what the lexicon shows here: its lookups find the exact label
// (letter case ignored, wildcard characters taken as they are) in an unsorted column, and a missing one
// gives #N/A. An Excel 4 worksheet too, as far as the format can say it.
TEST_F(CliDump, FormulatedLexiconComputesTheSameInAnotherProgram) {
  if (!test::HasLibreOffice())
    GTEST_SKIP() << "soffice is not installed (package libreoffice-calc-nogui); the check is skipped";
  // The labels are unsorted, "ness+ZETA" needs a lookup that ignores letter case, and "nothing" is
  // no label. The row axxb stands above a*b, so a lookup that took "*" as a wildcard would stop
  // there and show "wrong" where "right" is expected.
  WriteBytes(Path("compounds.lmt"),
             "NEWCOL\nLOCATION=1\nHEADING=Label\nROWS=zeta|big|alpha|ness|small|Big one|axxb|a*b|e~f\n\n"
             "NEWCOL\nLOCATION=2\nHEADING=Word\nROWS=zu|mor|al|eth|tin||wrong|right|tilde\n\n"
             "NEWCOL\nLOCATION=3\nHEADING=Recipe\nROWS=big+ness|ness+ZETA|?+ness|small + alpha+big|zeta|nothing+big|"
             "a*b|e~f+a*b\n\n"
             "NEWCOL\nLOCATION=4\nHEADING=Compound\nACTIVETAB=3\nFMLFORMULAS=3\nFMLLABELS=1\nFMLWORDS=2\n"
             "FMLPASTERESULTS=0\n\n"
             "NEWCOL\nLOCATION=5\nHEADING=Etymology\nACTIVETAB=3\nFMLFORMULAS=3\nFMLLABELS=1\nFMLWORDS=2\n"
             "FMLPASTERESULTS=1\n");
  const std::string lex = Path("compounds.lex").string();
  ASSERT_EQ(Run({"run", Path("compounds.lmt").string(), "--all", "-o", lex}).status, 0);
  const Json dump = Parsed(Run({"dump", lex}));
  for (const char* extension : {"xlsx", "ods", "xls"}) {
    SCOPED_TRACE(extension);
    // Each format has a folder of its own, because the converted text has the same name,
    // out/compounds.csv, for all three.
    const std::filesystem::path folder = Path(extension);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(Run({"convert", lex, (folder / (std::string("compounds.") + extension)).string()}).status, 0);
    ASSERT_TRUE(test::ConvertWithLibreOffice(folder, std::string("compounds.") + extension, test::kLibreOfficeTabText));
    const std::vector<std::string> lines = Lines(ReadBytes(folder / "out" / "compounds.csv"));
    // One line for each of the nine labels; the recipes fill just the first eight rows.
    ASSERT_EQ(lines.size(), 9u);
    int formulas = 0;
    for (const auto& cell : dump["sheet"]["cells"]) {
      const int row = cell["row"], col = cell["col"];
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
      // The dump counts rows and columns from 1 and the vectors from 0, hence the - 1 here and
      // below.
      const std::vector<std::string> shown = test::SplitDelimited(lines[static_cast<std::size_t>(row - 1)], '\t');
      ASSERT_GE(shown.size(), static_cast<std::size_t>(col));
      // For a formula the other program's own result is compared with the value stored here, and
      // for other cells the text itself.
      EXPECT_EQ(shown[static_cast<std::size_t>(col - 1)], cell.contains("formula") ? cell["value"] : cell["text"]);
      formulas += cell.contains("formula") ? 1 : 0;
    }
    // Eight recipes in each of the two formula columns make 8 x 2 = 16. Without this count the
    // test would also pass if the cells held plain results.
    EXPECT_EQ(formulas, 16);
  }
}

class CliRun : public CliTest {};

// A template written before the context notation, whose rules hold "/" and "_" in their targets, gives what
// it always gave (the results were taken from a build before the notation).
TEST_F(CliRun, RulesWithSlashesAndUnderscoresWithoutTheSwitchMeanWhatTheyMeant) {
  // The bare name slash.lex lands in the test's folder because Run changes into it first; the dump
  // below finds it the same way.
  const CliResult result = Run({"run", Fixture("slash_rules.lmt"), "--column", "2", "-o", "slash.lex"});
  ASSERT_EQ(result.status, 0) << result.err;
  const Json dump = Parsed(Run({"dump", "slash.lex"}));
  const char* expected[] = {"ag/V-Vag/V-V-a", "p/b/t-a", "g/V-Vuv-v", "apa/t-a", "/p/g/V-V"};
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(CellAt(dump, row, 2)["text"], expected[row - 1]) << row;
}

TEST_F(CliDump, ShowsTheAlphabetATemplateAndItsLexiconCarry) {
  // ALPHABET stands after the blank line that ends the column's block and belongs to the document,
  // which is where the dump shows it.
  WriteBytes(Path("a.lmt"), "NEWCOL\r\nLOCATION=1\r\nHEADING=Root\r\n\r\nALPHABET=a ch ŋ\r\n");
  EXPECT_EQ(Parsed(Run({"dump", "a.lmt"}))["document"]["Alphabet"], "a ch ŋ");
  ASSERT_EQ(Run({"convert", "a.lmt", "a.lex"}).status, 0);
  EXPECT_EQ(Parsed(Run({"dump", "a.lex"}))["document"]["Alphabet"], "a ch ŋ");
}

TEST_F(CliRun, EachOperationFillsItsColumnAndSavesTheFile) {
  const std::string lex = TinyLex();
  // The order matters: column 6 looks up the words in column 4, so column 4 has to be filled
  // before it. Every run saves into the same file, and the next one goes on from there.
  for (const char* column : {"2", "4", "6"}) {
    const CliResult result = Run({"run", lex, "--column", column, "--seed", "11"});
    ASSERT_EQ(result.status, 0) << column << ": " << result.err;
    EXPECT_EQ(result.err, "");
  }
  const Json dump = Parsed(Run({"dump", lex}));
  const std::regex root("[ptk][ai][ptk]?");
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    // get throws when the cell is missing, which the test framework reports as a failure of this
    // test.
    EXPECT_TRUE(std::regex_match(CellAt(dump, row, 2)["text"].get<std::string>(), root));
  }
  EXPECT_TRUE(CellAt(dump, 4, 2).is_null()) << "GENWORDCNT words, no more";
  EXPECT_EQ(CellAt(dump, 1, 4)["text"], "bada");
  // Old holds "kipi" in this row, and p>b makes it "kibi"; t>d finds nothing to change.
  EXPECT_EQ(CellAt(dump, 2, 4)["text"], "kibi");
  EXPECT_EQ(CellAt(dump, 3, 6),
            Json({{"row", 3},
                  {"col", 6},
                  {"formula", "=VLOOKUP(\"big\",$A$1:$D$16384,4) & VLOOKUP(\"ness\",$A$1:$D$16384,4)"},
                  {"value", "badakibi"}}));
  // Each run opened the LEX file, so its backups were rotated three times.
  EXPECT_TRUE(std::filesystem::exists(Path("tiny.lx3")));
  // A fourth backup would mean that convert or dump had rotated them too.
  EXPECT_FALSE(std::filesystem::exists(Path("tiny.lx4")));
}

TEST_F(CliRun, AllUpdatesTheDerivedColumnsInOrderAndDescribeOrderShowsIt) {
  const std::string lex = TinyLex();
  const CliResult order = Run({"describe", lex, "--order"});
  ASSERT_EQ(order.status, 0) << order.err;
  // Compound takes its words from New, so New has to come first. Each line is the heading, a tab
  // and the column's number.
  EXPECT_EQ(order.out, "New\t4\nCompound\t6\n");

  const CliResult result = Run({"run", lex, "--all"});
  ASSERT_EQ(result.status, 0) << result.err;
  const Json dump = Parsed(Run({"dump", lex}));
  EXPECT_EQ(CellAt(dump, 1, 4)["text"], "bada");
  EXPECT_EQ(CellAt(dump, 3, 6)["value"], "badakibi");
  EXPECT_TRUE(CellAt(dump, 1, 2).is_null()) << "a Generate column keeps what it holds";

  // run needs either --all or --column, and describe either --order or --column. Giving neither or
  // both is a wrong command line and ends with 2.
  for (const auto& args : {std::vector<std::string>{"run", lex}, {"run", lex, "--all", "--column", "4"},
                           {"describe", lex}, {"describe", lex, "--order", "--column", "4"}}) {
    SCOPED_TRACE(args.size());
    EXPECT_EQ(Run(args).status, 2);
  }
}

TEST_F(CliRun, TheSameSeedGivesTheSameWords) {
  const std::string lex = TinyLex();
  std::vector<std::string> roots;
  // The runs write to files of their own with -o, so all three start from the same unchanged
  // lexicon. a.lex and b.lex share seed 5, and c.lex gets 99.
  for (const char* out : {"a.lex", "b.lex", "c.lex"}) {
    const std::string seed = std::string(out) == "c.lex" ? "99" : "5";
    ASSERT_EQ(Run({"run", lex, "--column", "2", "--seed", seed, "-o", Path(out).string()}).status, 0);
    const Json dump = Parsed(Run({"dump", Path(out).string()}));
    // The three generated cells joined into one text, so that a difference in any of them counts.
    roots.push_back(CellAt(dump, 1, 2).dump() + CellAt(dump, 2, 2).dump() + CellAt(dump, 3, 2).dump());
  }
  EXPECT_EQ(roots[0], roots[1]);
  EXPECT_NE(roots[0], roots[2]);
}

TEST_F(CliRun, OutputGoesToAnotherFileByItsExtension) {
  const std::string lex = TinyLex();
  const std::string before = ReadBytes(lex);
  const CliResult result = Run({"run", lex, "--column", "4", "-o", Path("out.lmt").string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadBytes(lex), before);
  const std::string lmt = ReadBytes(Path("out.lmt"));
  EXPECT_THAT(lmt, HasSubstr("HEADING=New\r\n"));
  // In a template the rules stand on one line with "|" between them, where the dump of the same
  // property shows CR LF.
  EXPECT_THAT(lmt, HasSubstr("XFMITEMS=p>b|t>d\r\n"));
}

TEST_F(CliRun, FailuresLeaveTheFileAsItWas) {
  const std::string bad = Path("bad.lex").string();
  ASSERT_EQ(Run({"convert", Fixture("bad_weights.lmt"), bad}).status, 0);
  const std::string lex = TinyLex();
  WriteBytes(Path("words.txt"), "pata\r\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string file;
    int status;
    std::string message;
  };
  // The third field is the file that must not change: for the template it is the copy that Fixture
  // puts into the test's folder. Wrong arguments end with 2, and an operation or a save that fails
  // ends with 1.
  const std::vector<Case> cases = {
      {"invalid weights", {"run", bad, "--column", "2"}, bad, 1, "Generate: For "},
      {"a column without properties", {"run", lex, "--column", "9"}, lex, 2, "--column"},
      {"text files are not saved", {"run", lex, "--column", "4", "-o", Path("x.txt").string()}, lex, 1,
       "Save As: You cannot save files in TXT format."},
      {"a template is untitled, and Save asks for a name", {"run", Fixture("tiny.lmt"), "--column", "4"},
       Path("tiny.lmt").string(), 1, "Save As: "},
      {"an unknown extension", {"run", lex, "--column", "4", "-o", Path("x.doc").string()}, lex, 1,
       "Save As: That extension is for an unrecognized file format."},
      {"an empty output name is not the file itself", {"run", lex, "--column", "4", "-o", ""}, lex, 2,
       "--output: the file name is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Read again for each case, just before the run, so the comparison covers that one command.
    const std::string before = ReadBytes(c.file);
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_THAT(result.err, StartsWith(c.message));
    EXPECT_EQ(ReadBytes(c.file), before);
  }
  // A refused format must not leave an empty output file behind either.
  EXPECT_FALSE(std::filesystem::exists(Path("x.txt")));
  EXPECT_FALSE(std::filesystem::exists(Path("x.doc")));
}

class CliDescribe : public CliTest {};

TEST_F(CliDescribe, PrintsTheExpandedAnnotation) {
  const std::string lex = TinyLex();
  struct Case {
    const char* column;
    std::string expected;
  };
  // The annotations take in the column's own properties, such as the patterns of column 2 and the
  // rules of column 4, with their CR LF printed as a plain line break. Column 3 has no annotation
  // and gives an empty line, not an error.
  const std::vector<Case> cases = {
      {"1", "Gloss: what each word means.\n"},
      {"2", "Root words: CV\nCVC 30%\n"},
      {"4", "New comes from Old by p>b\nt>d\n"},
      {"3", "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const CliResult result = Run({"describe", lex, "--column", c.column});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.expected);
  }
  // The lexicon has six columns, so 7 is within the sheet but has no properties to describe.
  EXPECT_EQ(Run({"describe", lex, "--column", "7"}).status, 2);
}

// The recent-file list the desktop program keeps: [Recent Files] of the settings file, entry 1 first.
std::vector<std::string> RecentFiles(const std::filesystem::path& settings) {
  std::vector<std::string> entries;
  std::string count;
  for (std::string line : Lines(ReadBytes(settings))) {
    // Lines splits at LF and leaves the CR of the settings file at the end of the line.
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with("Number Of Recent Files=")) count = line.substr(line.find('=') + 1);
    if (line.starts_with("File(")) entries.push_back(line.substr(line.find('=') + 1));
  }
  // The file has a blank after the "=", so three entries are expected as " 3". A settings file
  // that is missing gives an empty count and fails here instead of passing as an empty list.
  EXPECT_EQ(count, " " + std::to_string(entries.size()));
  return entries;
}

TEST_F(CliRun, TheDesktopProgramsRecentFilesAreKept) {
  // This also makes the program create its settings folder, which the test needs: WriteBytes
  // creates files but no folders.
  const std::string lex = TinyLex();
  const std::filesystem::path settings = Path("home/config/lexiforge/LEXIFORG.INI");
  const std::string three = "[Recent Files]\r\nNumber Of Recent Files= 3\r\nFile(1)=/lang/one.lex\r\n"
                            "File(2)=/lang/two.lex\r\nFile(3)=/lang/three.lex\r\n";
  // The file used last comes first. run adds the lexicon it opened and saved, while convert adds
  // the lexicon and then its output, so the output stands on top and the older entries move down
  // by two.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> recent;
  } cases[] = {
      {"run saves in place", {"run", lex, "--column", "4"}, {lex, "/lang/one.lex", "/lang/two.lex", "/lang/three.lex"}},
      {"convert",
       {"convert", lex, Path("tiny.xls").string()},
       {Path("tiny.xls").string(), lex, "/lang/one.lex", "/lang/two.lex", "/lang/three.lex"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the list back to its three entries, as TinyLex and the case before have added their
    // own.
    WriteBytes(settings, three);
    const CliResult result = Run(c.args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(RecentFiles(settings), c.recent);
  }
}

class CliConvert : public CliTest {};

TEST_F(CliConvert, EveryWrittenKindReadsBackWithItsCells) {
  const std::string lex = TinyLex();
  // The extension alone chooses the format that is written.
  for (const char* name : {"tiny.xls", "tiny.vts", "copy.lex"}) {
    SCOPED_TRACE(name);
    const CliResult result = Run({"convert", lex, Path(name).string()});
    ASSERT_EQ(result.status, 0) << result.err;
    const Json dump = Parsed(Run({"dump", Path(name).string()}));
    EXPECT_EQ(CellAt(dump, 3, 1)["text"], "bigness");
    EXPECT_EQ(CellAt(dump, 2, 3)["text"], "kipi");
  }
  // Only the LEX format keeps the column properties.
  EXPECT_EQ(Parsed(Run({"dump", Path("copy.lex").string()}))["columns"].size(), kTinyHeadings.size());
  // A worksheet has no place for the column properties, so its dump lists no columns although the
  // cells are there.
  EXPECT_EQ(Parsed(Run({"dump", Path("tiny.xls").string()}))["columns"].size(), 0u);
}

TEST_F(CliConvert, AFailedWriteTellsTheSystemsReasonForEveryKind) {
  const std::string lex = TinyLex();
  for (const char* name : {"x.xls", "x.vts", "x.lex"}) {
    SCOPED_TRACE(name);
    // The folder "missing" is not created, so opening the output fails in the same way for each
    // format.
    const std::string out = Path("missing").string() + "/" + name;
    const CliResult result = Run({"convert", lex, out});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Lexiforge: An error occurred while trying to save " + out +
                              ".  This action could not be completed.\n\nERROR 53: No such file or directory.\n");
  }
}

TEST_F(CliConvert, ABareFileNameIsTakenInTheCurrentFolder) {
  // Called for the copy it makes; the path it returns is not needed, since the command below uses
  // the bare name.
  Fixture("tiny.lmt");
  const CliResult result = Run({"convert", "tiny.lmt", "bare.lex"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "") << "the recent-file list asks for the folder of a bare name";
  EXPECT_TRUE(std::filesystem::exists(Path("bare.lex")));
  // A relative path is the file's own path, as the desktop program will name it in its recent files.
  std::filesystem::create_directories(Path("sub"));
  // The folder sub has to exist for the system to follow sub/.. to the test's folder. The list
  // then names the file by its plain full path, without the detour.
  ASSERT_EQ(Run({"convert", "./tiny.lmt", "sub/../plain.lex"}).status, 0);
  // The newest output comes first. The template that both commands read is not listed.
  EXPECT_EQ(RecentFiles(Path("home/config/lexiforge/LEXIFORG.INI")),
            (std::vector<std::string>{Path("plain.lex").string(), Path("bare.lex").string()}));
}

TEST_F(CliConvert, AFileSizeLimitFailsTheSaveAndLeavesNothingBehind) {
  std::string words;
  // The repeated "word" alone comes to 4000 x 4 = 16000 bytes, well above the limit of 16 x 512 =
  // 8192. The test writes this file itself, outside the shell that has the limit.
  for (int row = 1; row <= 4000; ++row) words += "word\t" + std::to_string(row) + "\r\n";
  WriteBytes(Path("words.txt"), words);
  const std::string lex = Path("words.lex").string();
  // 16 blocks of 512 bytes: room for the settings file, not for the lexicon.
  const CliResult result = Run({"convert", Path("words.txt").string(), lex}, "", "ulimit -f 16");
  // By default a process that writes past the limit is ended by the signal SIGXFSZ. Status 1 and a
  // message show that the program lived on and reported the failed write itself.
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_THAT(result.err, HasSubstr("An error occurred while trying to save " + lex + ".  "));
  EXPECT_THAT(result.err, HasSubstr("ERROR 61: "));
  // Path("") is the test's folder itself. The check looks for a hidden file named after the
  // target, which a save that was broken off must not leave there.
  for (const auto& entry : std::filesystem::directory_iterator(Path("")))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".words.lex")) << entry.path() << " was left behind";
  EXPECT_FALSE(std::filesystem::exists(lex));
}

TEST_F(CliConvert, CommaSeparatedFilesAreImported) {
  WriteBytes(Path("words.csv"), "gloss,word\r\n\"water, fresh\",aqua\r\n");
  ASSERT_EQ(Run({"convert", Path("words.csv").string(), Path("words.lex").string()}).status, 0);
  const Json dump = Parsed(Run({"dump", Path("words.lex").string()}));
  // The comma inside the quotes belongs to the text, so the row has two cells and "aqua" stays in
  // column 2.
  EXPECT_EQ(CellAt(dump, 2, 1)["text"], "water, fresh");
  EXPECT_EQ(CellAt(dump, 2, 2)["text"], "aqua");
}

}  // namespace
}  // namespace lf::cli_test
