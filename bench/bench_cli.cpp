// lexiforge-cli as a user runs it, one process per iteration: the dump of a full 16,384 x 256 sheet (its
// peak memory against the file's size: it should stay near the lexicon's own size, not build the whole
// JSON first), and a transform of 16,384 words given as arguments or as lines of standard input (the
// second should be no slower than the first).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_lexicon.h"
#include "columns/formulate_column.h"
#include "document/lex_file.h"
#include "document/program_state.h"
#include "platform/sheet/sheet.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 16384;
constexpr int kCols = 256;
constexpr int kWords = 16384;
constexpr const char* kRules = "k>g|a>e|#p>#b|t>d|i#>e#|sk>sh|o>u|0>";

fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() / ("bench-cli-" + std::to_string(::getpid()) + "-" + name);
}

struct ChildRun {
  int status = -1;
  long peakKilobytes = 0;
};

// Runs the program with standard input from inputPath and its output thrown away.
ChildRun RunCli(const std::vector<std::string>& args, const std::string& inputPath) {
  std::vector<char*> argv;
  std::string program = LEXIFORGE_CLI;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
      run.status = WEXITSTATUS(status);
      run.peakKilobytes = usage.ru_maxrss;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// A LEX file whose every cell holds a short word: 4,194,304 cells, and column 1 with an annotation.
std::string FullSheetLex() {
  const std::string path = Scratch("full.lex").string();
  lf::Bench lexicon;
  lf::ProgramState& state = lexicon.state();
  lf::Sheet& sheet = *state.Document(1).window->sheet;
  static const char* const kSyllables[] = {"ka", "lo", "mi", "su", "te", "ra", "\xCA\x83" "o", "ni"};
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col)
      sheet.SetText(row, col, std::string(kSyllables[(row + col) % 8]) + kSyllables[(row * 7 + col) % 8] +
                                  kSyllables[(row / 8 + col) % 8]);
  lf::ColumnPropertyRecord& record = lf::NewColumnRecord(state);
  record.OwnerDocument = 1;
  record.LOCATION = 1;
  record.ANNOTATION = "&Column";
  if (!lf::SaveLex(state, path)) return {};
  return path;
}

void BM_CliDumpFullSheet(benchmark::State& bench) {
  const std::string lex = FullSheetLex();
  if (lex.empty()) {
    bench.SkipWithError("the lexicon could not be saved");
    return;
  }
  long peak = 0;
  for (auto _ : bench) {
    const ChildRun run = RunCli({"dump", lex}, "/dev/null");
    if (run.status != 0) bench.SkipWithError("dump failed");
    peak = run.peakKilobytes;
  }
  // What opening the lexicon alone takes: describe reads it and prints one line.
  const ChildRun open = RunCli({"describe", lex, "--column", "1"}, "/dev/null");
  if (open.status != 0) bench.SkipWithError("describe failed");
  bench.counters["file_MB"] = static_cast<double>(fs::file_size(lex)) / (1024.0 * 1024.0);
  bench.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
  bench.counters["open_peak_MB"] = static_cast<double>(open.peakKilobytes) / 1024.0;
  fs::remove(lex);
}
BENCHMARK(BM_CliDumpFullSheet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A lexicon of 16,384 recipes of two labels (column 1), their labels (2) and words (4), and column 5
// formulated from them once already: the file holds 16,384 formulas.
std::string FormulatedLex() {
  const std::string path = Scratch("formulated.lex").string();
  lf::Bench lexicon;
  lf::ProgramState& state = lexicon.state();
  lf::Sheet& sheet = *state.Document(1).window->sheet;
  for (int row = 1; row <= kRows; ++row) {
    sheet.SetText(row, 1, "l" + std::to_string(row) + "+l" + std::to_string((row * 7) % kRows + 1));
    sheet.SetText(row, 2, "l" + std::to_string(row));
    sheet.SetText(row, 4, "w" + std::to_string(row));
  }
  sheet.SetCurrentCell(1, 5);
  lf::ColumnPropertyRecord& record = lf::NewColumnRecord(state);
  record.OwnerDocument = 1;
  record.LOCATION = 5;
  record.ACTIVETAB = 3;
  record.FMLFORMULAS = 1;
  record.FMLLABELS = 2;
  record.FMLWORDS = 4;
  if (!lf::FormulateColumn(state, record) || !lf::SaveLex(state, path)) return {};
  return path;
}

// `run` of the Formulate column against `convert` of the same file: the run should cost the convert and
// the formulating (BM_FormulateColumnAgain in bench_engine), not more.
void CliOnFormulatedLex(benchmark::State& bench, bool formulate) {
  const std::string lex = FormulatedLex();
  if (lex.empty()) {
    bench.SkipWithError("the lexicon could not be made");
    return;
  }
  const std::string out = Scratch("out.lex").string();
  for (auto _ : bench) {
    const ChildRun run = formulate ? RunCli({"run", lex, "--column", "5", "-o", out}, "/dev/null")
                                   : RunCli({"convert", lex, out}, "/dev/null");
    if (run.status != 0) bench.SkipWithError("the command failed");
  }
  for (int k = 1; k <= 9; ++k) fs::remove(Scratch("formulated.lx" + std::to_string(k)));
  fs::remove(lex);
  fs::remove(out);
}
void BM_CliRunFormulate(benchmark::State& bench) { CliOnFormulatedLex(bench, true); }
void BM_CliConvertFormulated(benchmark::State& bench) { CliOnFormulatedLex(bench, false); }
BENCHMARK(BM_CliRunFormulate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliConvertFormulated)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<std::string> Words() {
  static const char* const kSyllables[] = {"ka", "pi", "to", "sku", "ne", "la", "ti", "po"};
  std::vector<std::string> words;
  for (int i = 0; i < kWords; ++i)
    words.push_back(std::string(kSyllables[i % 8]) + kSyllables[(i / 8) % 8] + kSyllables[(i / 64) % 8]);
  return words;
}

void BM_CliTransformArguments(benchmark::State& bench) {
  std::vector<std::string> args = {"transform", "--rules", kRules};
  for (const std::string& word : Words()) args.push_back(word);
  for (auto _ : bench)
    if (RunCli(args, "/dev/null").status != 0) bench.SkipWithError("transform failed");
}
BENCHMARK(BM_CliTransformArguments)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliTransformStandardInput(benchmark::State& bench) {
  const std::string input = Scratch("words.txt").string();
  {
    std::ofstream out(input, std::ios::binary);
    for (const std::string& word : Words()) out << word << '\n';
  }
  for (auto _ : bench)
    if (RunCli({"transform", "--rules", kRules}, input).status != 0) bench.SkipWithError("transform failed");
  fs::remove(input);
}
BENCHMARK(BM_CliTransformStandardInput)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
