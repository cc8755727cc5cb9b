// lexiforge-cli: the program's engine and files from the command line, for people who script their
// languages. Every command runs the desktop program's own code on a lexicon that no window shows.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "util/version.h"
#include "commands.h"
#include "console_ui.h"
#include "document/program_state.h"
#include "platform/sheet/ss_api.h"

namespace {

// The program's own code expects full paths, as its file dialogs give them; a bare name would make it ask
// for the folder.
std::string FullPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const auto full = std::filesystem::absolute(path, error);
  return error ? path : full.string();
}

std::string ExecutablePath(const char* argv0) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(argv0) : self.string();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lf;

  CLI::App app{"Lexiforge from the command line: dump, run, generate, transform, describe and convert lexicons.",
               "lexiforge-cli"};
  app.set_version_flag("--version", kVersionLabel, "Print the version label and exit");
  app.require_subcommand(1);

  std::string file, output, input;
  int column = 0;
  std::optional<std::uint64_t> seed;
  GenerateOptions generate;
  TransformOptions transform;
  const auto columnRange = CLI::Range(1, SSMaxCol());

  auto* dump = app.add_subcommand("dump", "Print FILE as JSON: document record, column records and sheet");
  dump->add_option("FILE", file, "The file to read (LEX, LX1-LX9, LMT, VTS, XLS, TXT, CSV)")->required();

  auto* run = app.add_subcommand("run", "Run the operation of one column of FILE and save the result");
  run->add_option("FILE", file, "The lexicon to open")->required();
  run->add_option("--column", column, "The column whose properties say what to do (its LOCATION)")
      ->required()
      ->check(columnRange);
  run->add_option("--seed", seed, "Seed of the random source: the same seed gives the same words");
  run->add_option("-o,--output", output, "Save to OUT instead of FILE, in the format OUT's extension names");

  auto* gen = app.add_subcommand("generate", "Print words generated from patterns and variables");
  gen->add_option("--patterns", generate.patterns, "The word patterns, lines separated by \"|\"")->required();
  gen->add_option("--var", generate.variables, "A variable: its capital letter, \":\", its members (\"|\" between)")
      ->take_all();
  gen->add_option("--count", generate.count, "How many words")->check(CLI::Range(1, 32767))->capture_default_str();
  gen->add_flag("--exclude-duplicates", generate.excludeDuplicates, "Make every word differ from the others");
  gen->add_option("--seed", seed, "Seed of the random source");

  auto* xfm = app.add_subcommand("transform", "Apply sound-change rules to words, or to the lines of standard input");
  xfm->add_option("--rules", transform.rules, "The rules, lines separated by \"|\"")->required();
  xfm->add_option("--symbols", transform.symbols,
                  "Word boundary, null, operator and phase marker, in this order (default #0>/)");
  xfm->add_option("--seed", seed, "Seed of the random source");
  xfm->add_option("WORD", transform.words, "Words to transform");

  auto* describe = app.add_subcommand("describe", "Print the expanded annotation of one column");
  describe->add_option("FILE", file, "The lexicon to read")->required();
  describe->add_option("--column", column, "The column (its LOCATION)")->required()->check(columnRange);

  auto* convert = app.add_subcommand("convert", "Open IN and save it as OUT, by OUT's extension");
  convert->add_option("IN", input, "The file to open")->required();
  convert->add_option("OUT", output, "The file to write")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Without this, a misspelt command would only hear that a command is required.
    if (app.get_subcommands().empty() && !app.remaining().empty()) {
      const std::string word = app.remaining().front();
      if (word.starts_with("-"))
        std::cerr << word << ": not an option here; a command's options follow the command\n";
      else
        std::cerr << word << ": not a command (dump, run, generate, transform, describe, convert)\n";
      std::cerr << "Run with --help for more information.\n";
      return kExitUsage;
    }
    const int status = app.exit(e);
    return status == 0 ? kExitDone : kExitUsage;
  }

  file = FullPath(file);
  input = FullPath(input);
  output = FullPath(output);

  ConsoleUi ui(std::cerr);
  HeadlessWindows windows;
  ProgramState state(ui, windows, ProgramFolders::FromEnvironment(ExecutablePath(argv[0])));
  state.VersionLabel = kVersionLabel;
  if (seed) state.random.Seed(*seed);
  CommandStreams io{std::cin, std::cout, std::cerr};

  try {
    if (*dump) return DumpCommand(state, io, file);
    if (*run) return RunCommand(state, io, file, column, output);
    if (*gen) return GenerateCommand(state, io, generate);
    if (*xfm) return TransformCommand(state, io, transform);
    if (*describe) return DescribeCommand(state, io, file, column);
    if (*convert) return ConvertCommand(state, io, input, output);
  } catch (const std::exception& failure) {
    // The program's own code reports its failures; this is for what slipped past it (memory, the system).
    std::cerr << "lexiforge-cli: " << failure.what() << '\n';
    return kExitFailed;
  }
  return kExitUsage;
}
