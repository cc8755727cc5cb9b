// lexiforge-cli: the program's engine and files from the command line, for people who script their
// languages. Every command runs the desktop program's own code on a lexicon that no window shows.

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "util/version.h"
#include "commands.h"
#include "console_ui.h"
#include "document/program_state.h"
#include "platform/sheet/ss_api.h"
#include "util/file_util.h"
#include "wizard_commands.h"

namespace {

// A whole number in decimal from min to max. The text is checked before the parser converts it, so that a
// wrong one is told in the program's words and a negative seed is refused rather than wrapped round; the
// check leaves the number in plain decimal, which the parser would otherwise read as octal after a "0".
CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        const char* const end = text.data() + text.size();
        const bool negative = text.starts_with('-');
        std::uint64_t number = 0;
        const auto [stop, error] = std::from_chars(text.data() + (negative ? 1 : 0), end, number);
        if (stop != end || error == std::errc::invalid_argument) {
          double fraction = 0;
          const auto [fractionStop, fractionError] = std::from_chars(text.data(), end, fraction);
          const bool isNumber = fractionError == std::errc() && fractionStop == end;
          return "\"" + text + "\" is not " + (isNumber ? "a whole number" : "a number");
        }
        if (error == std::errc::result_out_of_range || (negative && number != 0) || number < min || number > max)
          return text + " is outside " + std::to_string(min) + " to " + std::to_string(max);
        text = std::to_string(number);
        return {};
      },
      "", "whole number");
}

// An empty file name would otherwise read as no name at all (run would save to FILE itself).
const CLI::Validator kFileName(
    [](std::string& text) -> std::string { return text.empty() ? "the file name is empty" : std::string(); }, "",
    "file name");

// The message of an argument the command does not take: an option is named as an option of that command.
std::string UnexpectedArguments(const CLI::App& app) {
  const std::vector<CLI::App*> commands = app.get_subcommands();
  const std::vector<std::string> rest = app.remaining(true);
  if (commands.empty() || rest.empty()) return {};
  const std::string command = commands.front()->get_name();
  for (const std::string& word : rest) {
    if (word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1])))
      return word + ": not an option of " + command;
  }
  return rest.front() + ": one argument too many for " + command;
}

std::string ExecutablePath(const char* argv0) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(argv0) : self.string();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lf;
  // Nothing here writes through C's stdio: unsynchronised streams read standard input a buffer at a time, not
  // a character at a time, and untied it no longer flushes standard output before every line it reads.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);

  CLI::App app{"Lexiforge from the command line: dump, run, generate, transform, describe and convert lexicons.",
               "lexiforge-cli"};
  app.set_version_flag("--version", kVersionLabel, "Print the version label and exit");
  app.require_subcommand(1);

  std::string file, output, input;
  int column = 0;
  std::optional<std::uint64_t> seed;
  GenerateOptions generate;
  TransformOptions transform;
  const auto columnRange = WholeNumber(1, static_cast<std::uint64_t>(SSMaxCol()));
  const auto seedRange = WholeNumber(0, UINT64_MAX);

  auto* dump = app.add_subcommand("dump", "Print FILE as JSON: document record, column records and sheet");
  dump->add_option("FILE", file, "The file to read (LEX, LX1-LX9, LMT, VTS, XLS, TXT, CSV)")
      ->required()
      ->check(kFileName);

  bool allColumns = false;
  bool order = false;
  auto* run = app.add_subcommand("run", "Run the operation of one column of FILE, or of all derived columns, and save");
  run->add_option("FILE", file, "The lexicon to open")->required()->check(kFileName);
  auto* runColumn = run->add_option("--column", column, "The column whose properties say what to do (its LOCATION)")
                        ->transform(columnRange);
  run->add_flag("--all", allColumns, "Every Transform and Formulate column, each after the columns it reads")
      ->excludes(runColumn);
  run->add_option("--seed", seed, "Seed of the random source: the same seed gives the same words")
      ->transform(seedRange);
  run->add_option("-o,--output", output, "Save to OUT instead of FILE, in the format OUT's extension names")
      ->check(kFileName);

  auto* gen = app.add_subcommand("generate", "Print words generated from patterns and variables");
  gen->add_option("--patterns", generate.patterns, "The word patterns, lines separated by \"|\"")->required();
  gen->add_option("--var", generate.variables, "A variable: its capital letter, \":\", its members (\"|\" between)")
      ->take_all();
  gen->add_option("--count", generate.count, "How many words")
      ->transform(WholeNumber(1, 32767))
      ->capture_default_str();
  gen->add_flag("--exclude-duplicates", generate.excludeDuplicates, "Make every word differ from the others");
  gen->add_option("--seed", seed, "Seed of the random source")->transform(seedRange);

  auto* xfm = app.add_subcommand("transform", "Apply sound-change rules to words, or to the lines of standard input");
  xfm->add_option("--rules", transform.rules, "The rules, lines separated by \"|\"")->required();
  xfm->add_option("--symbols", transform.symbols,
                  "Word boundary, null, operator and phase marker, in this order (default #0>/)");
  xfm->add_option("--seed", seed, "Seed of the random source")->transform(seedRange);
  xfm->add_flag("--trace", transform.trace,
                "Before each result, one line for every rule that changed the word: the rule's line number, a tab, "
                "the word after it");
  xfm->add_option("WORD", transform.words, "Words to transform");

  auto* describe = app.add_subcommand(
      "describe", "Print the expanded annotation of one column, or the order in which run --all updates columns");
  describe->add_option("FILE", file, "The lexicon to read")->required()->check(kFileName);
  auto* describeColumn =
      describe->add_option("--column", column, "The column (its LOCATION)")->transform(columnRange);
  describe->add_flag("--order", order, "The order in which run --all updates the columns")->excludes(describeColumn);

  auto* convert = app.add_subcommand("convert", "Open IN and save it as OUT, by OUT's extension");
  convert->add_option("IN", input, "The file to open")->required()->check(kFileName);
  convert->add_option("OUT", output, "The file to write")->required()->check(kFileName);

  WebExportOptions webExport;
  WizardOptions wizard;
  AddWizardCommands(app, webExport, wizard);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ExtrasError& e) {
    const std::string message = UnexpectedArguments(app);
    std::cerr << ConsoleLines(message.empty() ? e.what() : message) << "\nRun with --help for more information.\n";
    return kExitUsage;
  } catch (const CLI::ParseError& e) {
    // Without this, a misspelt command would only hear that a command is required.
    if (app.get_subcommands().empty() && !app.remaining().empty()) {
      const std::string word = app.remaining().front();
      if (word.starts_with("-"))
        std::cerr << ConsoleLines(word) << ": not an option here; a command's options follow the command\n";
      else
        std::cerr << ConsoleLines(word) << ": not a command (dump, run, generate, transform, describe, convert, export-web, wizard)\n";
      std::cerr << "Run with --help for more information.\n";
      return kExitUsage;
    }
    if (e.get_exit_code() == 0) return app.exit(e);  // --help and --version
    // The parser's messages quote the arguments, which may hold a line break.
    std::cerr << ConsoleLines(e.what()) << "\nRun with --help for more information.\n";
    return kExitUsage;
  }

  // One of the two ways to name what runs (or is described) is needed; CLI11 checks that not both are given.
  if ((*run && !allColumns && runColumn->count() == 0) || (*describe && !order && describeColumn->count() == 0)) {
    std::cerr << (*run ? "run: give --column N or --all\n" : "describe: give --column N or --order\n");
    return kExitUsage;
  }

  // The program's own code expects full paths, as its file dialogs give them; a bare name would make it ask
  // for the folder.
  for (std::string* path : {&file, &input, &output, &webExport.file, &webExport.path, &wizard.script, &wizard.output})
    *path = AbsolutePath(*path);

  IgnoreFileSizeSignal();
  ConsoleUi ui(std::cerr);
  HeadlessWindows windows;
  ProgramState state(ui, windows, ProgramFolders::FromEnvironment(ExecutablePath(argv[0])));
  state.VersionLabel = kVersionLabel;
  if (seed) state.random.Seed(*seed);
  CommandStreams io{std::cin, std::cout, std::cerr};

  try {
    if (*dump) return DumpCommand(state, io, file);
    if (*run && allColumns) return RunAllCommand(state, io, file, output);
    if (*run) return RunCommand(state, io, file, column, output);
    if (*gen) return GenerateCommand(state, io, generate);
    if (*xfm) return TransformCommand(state, io, transform);
    if (*describe && order) return DescribeOrderCommand(state, io, file);
    if (*describe) return DescribeCommand(state, io, file, column);
    if (*convert) return ConvertCommand(state, io, input, output);
    if (const int status = RunWizardCommands(app, state, io, webExport, wizard); status >= 0) return status;
  } catch (const std::exception& failure) {
    // The program's own code reports its failures; this is for what slipped past it (memory, the system).
    std::cerr << "lexiforge-cli: " << failure.what() << '\n';
    return kExitFailed;
  }
  return kExitUsage;
}
