// Saving and opening a LEX file of a full-height lexicon: 16,384 rows of 8 columns of short words, with a
// column record for each column. The target is under 100 ms for one save and one open together.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "document/lex_file.h"
#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "platform/ui/scripted_ui.h"

namespace {

// Times saving a lexicon, opening it, and both in turn. Lexicon fills one document with words and
// column records and owns a file path in the temporary folder, which its destructor removes. The
// process number in the name keeps parallel runs apart. An open needs a file saved earlier to that
// path, and Open undoes what it added so that rounds do not pile up.
constexpr int kRows = 16384;
constexpr int kCols = 8;

struct Lexicon {
  lf::ScriptedUi ui;
  lf::HeadlessWindows windows;
  lf::ProgramState state{ui, windows, lf::ProgramFolders{"/tmp", "/tmp", "/tmp", "/tmp"}};
  std::string path;

  Lexicon() {
    path = (std::filesystem::temp_directory_path() / ("bench-lex-" + std::to_string(::getpid()) + ".lex")).string();
    lf::CreateDocument(state);
    state.activeDocument = 1;
    lf::Sheet& sheet = *state.Document(1).window->sheet;
    static const char* const kSyllables[] = {"ka", "lo", "mi", "su", "te", "ra", "\xCA\x83" "o", "ni"};
    for (int col = 1; col <= kCols; ++col) {
      sheet.SetColumnLabel(col, "Column " + std::to_string(col));
      for (int row = 1; row <= kRows; ++row) {
        // Row 1, column 1 joins syllables 2, 0 and 1 into mikalo. The third syllable changes every
        // 8 rows, so a column has 64 different words and then repeats them.
        sheet.SetText(row, col, std::string(kSyllables[(row + col) % 8]) + kSyllables[(row * 7 + col) % 8] +
                                    kSyllables[(row / 8 + col) % 8]);
      }
      lf::ColumnPropertyRecord& record = lf::NewColumnRecord(state);
      record.OwnerDocument = 1;
      record.LOCATION = static_cast<lf::int16>(col);
      record.HEADING = "Column " + std::to_string(col);
      record.ACTIVETAB = lf::kGenerate;
      record.GENPATTERNS = "CV\r\nCVC\r\nCVCV";
      record.GENSYM[0] = {"2", "C", "p\r\nt\r\nk\r\nm\r\nn"};
      record.GENSYM[1] = {"21", "V", "a\r\ne\r\ni\r\no\r\nu"};
      record.GENWORDCNT = 500;
    }
  }
  ~Lexicon() { std::filesystem::remove(path); }

  // Opens the saved file in a new window; the window and its records go again outside the timing.
  void Open(benchmark::State& bench) {
    lf::CreateDocument(state);
    if (!lf::ReadLex(state, path)) bench.SkipWithError("open failed");
    bench.PauseTiming();
    state.documents.pop_back();
    // The constructor made kCols records, one for each column. Cutting the list back to that
    // length drops those the read added behind them, so the next save writes the same 8 again.
    state.columns.resize(kCols);
    bench.ResumeTiming();
  }
};

void BM_SaveAndOpenLex(benchmark::State& bench) {
  Lexicon lexicon;
  lf::ProgramState& state = lexicon.state;
  for (auto _ : bench) {
    // Open has created and dropped another document in the round before, so document 1 is made the
    // active one again before it is saved.
    state.activeDocument = 1;
    if (!lf::SaveLex(state, lexicon.path)) bench.SkipWithError("save failed");
    lexicon.Open(bench);
  }
  bench.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(lexicon.path));
}
BENCHMARK(BM_SaveAndOpenLex)->Unit(benchmark::kMillisecond);

void BM_SaveLex(benchmark::State& bench) {
  Lexicon lexicon;
  for (auto _ : bench) {
    if (!lf::SaveLex(lexicon.state, lexicon.path)) bench.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveLex)->Unit(benchmark::kMillisecond);

void BM_OpenLex(benchmark::State& bench) {
  Lexicon lexicon;
  lf::ProgramState& state = lexicon.state;
  // One save before the loop gives Open its file; it is not part of the timing.
  lf::SaveLex(state, lexicon.path);
  for (auto _ : bench) {
    lexicon.Open(bench);
  }
}
BENCHMARK(BM_OpenLex)->Unit(benchmark::kMillisecond);

}  // namespace
