#include <gmock/gmock.h>

#include "cli_runner.h"
#include "util/version.h"

namespace lf::cli_test {
namespace {

using ::testing::HasSubstr;

class CliArguments : public CliTest {};

TEST_F(CliArguments, WrongArgumentsNameThemselvesAndExitWithTwo) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* named;
  };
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr(c.named));
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(CliArguments, VersionPrintsTheVersionLabel) {
  const CliResult result = Run({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, std::string(kVersionLabel) + "\n");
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
