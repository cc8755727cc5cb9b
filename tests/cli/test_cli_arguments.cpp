/*
 * Runs the program with arguments it must refuse and with those that just print something, and
 * checks the exit status and both output streams. Each refused command line stands in a table with
 * the text its message must hold, and the loop below the table gives it to Run of the fixture.
 * Most of these lines name files that do not exist, so status 2 together with a message about the
 * argument also shows that the arguments are judged before a file is opened.
 */
#include <gmock/gmock.h>

#include "cli_runner.h"
#include "util/version.h"

namespace lf::cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class CliArguments : public CliTest {};

TEST_F(CliArguments, WrongArgumentsNameThemselvesAndExitWithTwo) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* named;
  };
  // The third field is a part of the message and not its whole, so the wording may change as long
  // as the wrong option or the missing argument is still named. The column cases sit just outside
  // the range 1 to 256, at 0 and 257.
  const std::vector<Case> cases = {
      {"no command", {}, "subcommand"},
      {"unknown command", {"frobnicate"}, "frobnicate"},
      {"dump without a file", {"dump"}, "FILE"},
      {"run without a column", {"run", "x.lex"}, "--column"},
      {"column below 1", {"run", "x.lex", "--column", "0"}, "--column"},
      {"column beyond the sheet", {"describe", "x.lex", "--column", "257"}, "--column"},
      {"column not a number", {"run", "x.lex", "--column", "two"}, "--column"},
      {"seed not a number", {"run", "x.lex", "--column", "1", "--seed", "soon"}, "--seed"},
      {"generate without patterns", {"generate"}, "--patterns"},
      {"count of zero", {"generate", "--patterns", "CV", "--count", "0"}, "--count"},
      {"count not a number", {"generate", "--patterns", "CV", "--count", "many"}, "--count"},
      {"variable in small letters", {"generate", "--patterns", "CV", "--var", "c:p|t"}, "--var"},
      {"variable without a colon", {"generate", "--patterns", "CV", "--var", "Cp|t"}, "--var"},
      {"seven variables",
       {"generate", "--patterns", "A", "--var", "A:a", "--var", "B:b", "--var", "C:c", "--var", "D:d", "--var",
        "E:e", "--var", "F:f", "--var", "G:g"},
       "--var"},
      {"transform without rules", {"transform", "pata"}, "--rules"},
      {"three marks", {"transform", "--rules", "p>b", "--symbols", "#0>", "pata"}, "--symbols"},
      {"a letter as a mark", {"transform", "--rules", "p>b", "--symbols", "#0>a", "pata"}, "--symbols"},
      {"convert without its output", {"convert", "in.lmt"}, "OUT"},
      {"an option of another command", {"dump", "x.lex", "--count", "3"}, "--count"},
  };
  // SCOPED_TRACE adds the case's name to a failure, which would otherwise point at the same line
  // for every row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr(c.named));
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(CliArguments, WrongArgumentsAreToldInWordsOnTheirOwnLines) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  // The seed limits are those of an unsigned 64-bit number: 18446744073709551615 is 2^64 - 1, so
  // the case ending in 616 is the first value that no longer fits, and -1 must not turn into the
  // greatest one.
  const std::vector<Case> cases = {
      {"a word for a number", {"run", "x.lex", "--column", "two"}, "--column: \"two\" is not a number"},
      {"a fraction", {"generate", "--patterns", "CV", "--count", "1.5"}, "--count: \"1.5\" is not a whole number"},
      {"a number beyond the sheet", {"describe", "x.lex", "--column", "300"}, "--column: 300 is outside 1 to 256"},
      {"a negative seed is not wrapped round",
       {"generate", "--patterns", "CV", "--seed", "-1"},
       "--seed: -1 is outside 0 to 18446744073709551615"},
      {"a seed too large", {"transform", "--rules", "p>b", "--seed", "18446744073709551616", "pa"},
       "--seed: 18446744073709551616 is outside 0 to 18446744073709551615"},
      {"an option after the file name", {"dump", "x.lex", "--count", "3"}, "--count: not an option of dump"},
      {"an option between the file names", {"convert", "in.lmt", "--seed", "3", "out.lex"},
       "--seed: not an option of convert"},
      {"a file name too many", {"dump", "x.lex", "y.lex"}, "y.lex: one argument too many for dump"},
      {"an empty file name", {"dump", ""}, "FILE: the file name is empty"},
      {"an empty output name", {"convert", "in.lmt", ""}, "OUT: the file name is empty"},
      {"a line break in a quoted argument", {"run", "x.lex", "--column", "2\r"}, "--column: \"2\n\" is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.status, 2);
    // The line break added to the message makes the match cover the whole first line, while
    // StartsWith leaves room for further lines after it.
    EXPECT_THAT(result.err, StartsWith(c.message + "\n"));
    // Matters for the "2\r" case: the carriage return the user typed is shown as a line break and
    // must not reach the terminal as it is.
    EXPECT_EQ(result.err.find('\r'), std::string::npos);
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(CliArguments, VersionPrintsTheVersionLabel) {
  const CliResult result = Run({"--version"});
  EXPECT_EQ(result.status, 0);
  // The label is written out here in full, so a new version or edition name has to be entered here
  // too.
  EXPECT_EQ(result.out, "1.10 (Lantern) - Standard Edition\n");
}

TEST_F(CliArguments, HelpListsEveryCommand) {
  const CliResult result = Run({"--help"});
  EXPECT_EQ(result.status, 0);
  for (const char* command : {"dump", "run", "generate", "transform", "describe", "convert"})
    EXPECT_THAT(result.out, HasSubstr(command)) << command;

  const CliResult run = Run({"run", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, HasSubstr("--column"));
  EXPECT_THAT(run.out, HasSubstr("--output"));
}

}  // namespace
}  // namespace lf::cli_test
