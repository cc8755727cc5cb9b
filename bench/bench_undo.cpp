// Undo and Redo on full columns: a Generate of 16,384 rows, a sort of 16,384 rows by 8 columns, a Clear of a
// full column and a Formulate column, each undone and redone; what recording costs a typing step, a Generate
// and a Formulate.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_lexicon.h"
#include "columns/formulate_column.h"
#include "columns/generate_column.h"
#include "document/lexicon_history.h"
#include "document/program_state.h"
#include "platform/sheet/sheet.h"

namespace lf {
namespace {

constexpr int kRows = Sheet::kMaxRows;

ColumnPropertyRecord GenerateRecord() {
  ColumnPropertyRecord record;
  record.GENPATTERNS = "CVCVC 20%\r\nCVCCV 15%\r\nCVNCV\r\nCVCVCV";
  record.GENSYM[0] = {"2", "", "p 15%\r\nt 15%\r\nk 10%\r\nb\r\nd\r\ng\r\nm\r\nn\r\nf\r\ns\r\nh\r\nr"};
  record.GENSYM[1] = {"21", "", "a 20%\r\ne 15%\r\ni 15%\r\no\r\nu\r\nai\r\nau\r\nei"};
  record.GENSYM[2] = {"13", "", "m\r\nn\r\nŋ\r\nl\r\nr"};
  record.GENWORDCNT = static_cast<int16>(kRows);
  return record;
}

std::string Word(int n) {
  const char* syllables[] = {"ka", "lo", "mi", "ne", "tu", "ra", "si", "vo", "pe", "da"};
  return std::string(syllables[n % 10]) + syllables[(n / 10) % 10] + syllables[(n / 100) % 10] + "n";
}

void Generate(Bench& bench, const ColumnPropertyRecord& record) {
  GenerateColumn(bench.state(), record, 1, kRows, kDefaultDuplicateLimit);
}

// Times undo (or redo) of the one step change made; the other direction runs outside the timing.
void UndoRedo(benchmark::State& run, Bench& bench, bool timeUndo) {
  LexiconHistory& history = *ActiveHistory(bench.state());
  if (history.StepCount() != 1) run.SkipWithError("the change was not one step");
  for (auto _ : run) {
    if (timeUndo) {
      history.Undo();
      run.PauseTiming();
      history.Redo();
      run.ResumeTiming();
    } else {
      run.PauseTiming();
      history.Undo();
      run.ResumeTiming();
      history.Redo();
    }
  }
  run.counters["step_MB"] = static_cast<double>(history.Bytes()) / (1 << 20);
}

void GenerateStep(benchmark::State& run, bool timeUndo) {
  Bench bench;
  bench.sheet().SetCurrentCell(1, 3);
  const ColumnPropertyRecord record = GenerateRecord();
  RecordStep(bench.state(), "Generate", ColumnScope(3, 3), [&] { Generate(bench, record); });
  UndoRedo(run, bench, timeUndo);
}
void BM_UndoGenerate(benchmark::State& run) { GenerateStep(run, true); }
void BM_RedoGenerate(benchmark::State& run) { GenerateStep(run, false); }

void SortStep(benchmark::State& run, bool timeUndo) {
  Bench bench;
  Sheet& sheet = bench.sheet();
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= 8; ++col) sheet.SetText(row, col, Word((row * 7919 + col * 104729) % 100000));
  const CellRange all{1, 1, kRows, 8};
  RecordStep(bench.state(), "Sort", CellsScope(all), [&] { sheet.Sort(all, true, 1, 2, 3); });
  UndoRedo(run, bench, timeUndo);
}
void BM_UndoSort16384x8(benchmark::State& run) { SortStep(run, true); }
void BM_RedoSort16384x8(benchmark::State& run) { SortStep(run, false); }

void ClearStep(benchmark::State& run, bool timeUndo) {
  Bench bench;
  Sheet& sheet = bench.sheet();
  for (int row = 1; row <= kRows; ++row) sheet.SetText(row, 2, Word(row));
  const CellRange column{1, 2, kRows, 2};
  RecordStep(bench.state(), "Clear", CellsScope(column), [&] { sheet.ClearRange(column, true, false); });
  UndoRedo(run, bench, timeUndo);
}
void BM_UndoClearColumn(benchmark::State& run) { ClearStep(run, true); }
void BM_RedoClearColumn(benchmark::State& run) { ClearStep(run, false); }

// A Formulate column of 16,384 lookups of two labels each: undoing it empties the column and every
// formula is evaluated again (none is left), redoing it puts the formulas back and evaluates them all.
ColumnPropertyRecord FormulateSetUp(Bench& bench) {
  Sheet& sheet = bench.sheet();
  for (int row = 1; row <= kRows; ++row) {
    sheet.SetText(row, 2, "l" + std::to_string(row));
    sheet.SetText(row, 4, Word(row));
    sheet.SetText(row, 1, "l" + std::to_string(row) + "+l" + std::to_string((row * 7) % kRows + 1));
  }
  sheet.SetCurrentCell(1, 5);
  ColumnPropertyRecord record = FormulateRecord();
  return record;
}

void FormulateStep(benchmark::State& run, bool timeUndo) {
  Bench bench;
  const ColumnPropertyRecord record = FormulateSetUp(bench);
  RecordStep(bench.state(), "Formulate", ColumnScope(5, 5), [&] { FormulateColumn(bench.state(), record); });
  UndoRedo(run, bench, timeUndo);
}
void BM_UndoFormulate(benchmark::State& run) { FormulateStep(run, true); }
void BM_RedoFormulate(benchmark::State& run) { FormulateStep(run, false); }

// Formulate again over its own formulas, with and without keeping its step.
void FormulateRecorded(benchmark::State& run, bool recorded) {
  Bench bench;
  const ColumnPropertyRecord record = FormulateSetUp(bench);
  FormulateColumn(bench.state(), record);
  for (auto _ : run) {
    if (recorded) {
      RecordStep(bench.state(), "Formulate", ColumnScope(5, 5), [&] { FormulateColumn(bench.state(), record); });
    } else {
      FormulateColumn(bench.state(), record);
    }
  }
}
void BM_FormulateWithoutHistory(benchmark::State& run) { FormulateRecorded(run, false); }
void BM_FormulateRecorded(benchmark::State& run) { FormulateRecorded(run, true); }

// A typed word as the lexicon window stores it, with and without its step. Each entry differs from what
// the cell held, so every step keeps a cell before and after.
void Typing(benchmark::State& run, bool recorded) {
  Bench bench;
  Sheet& sheet = bench.sheet();
  const std::string words[] = {"kelo", "mira"};
  for (int row = 1; row <= 200; ++row) sheet.SetText(row, 2, words[1]);
  LexiconHistory& history = *ActiveHistory(bench.state());
  const std::string name = "Typing in B3";
  int n = 0;
  for (auto _ : run) {
    const int row = n % 200 + 1;
    const std::string& word = words[(n / 200) % 2];
    ++n;
    if (recorded) history.Begin(name, CellsScope(CellRange{row, 2, row, 2}));
    sheet.SetEntry(row, 2, word);
    if (recorded) history.Commit();
  }
  if (recorded) run.counters["bytes_per_step"] = static_cast<double>(history.Bytes()) / static_cast<double>(history.StepCount());
}
void BM_TypingWithoutHistory(benchmark::State& run) { Typing(run, false); }
void BM_TypingRecorded(benchmark::State& run) { Typing(run, true); }

// A Generate of 16,384 words into a column, with and without keeping its step.
void GenerateRecorded(benchmark::State& run, bool recorded) {
  Bench bench;
  bench.sheet().SetCurrentCell(1, 3);
  const ColumnPropertyRecord record = GenerateRecord();
  for (auto _ : run) {
    if (recorded) {
      RecordStep(bench.state(), "Generate", ColumnScope(3, 3), [&] { Generate(bench, record); });
    } else {
      Generate(bench, record);
    }
  }
}
void BM_GenerateWithoutHistory(benchmark::State& run) { GenerateRecorded(run, false); }
void BM_GenerateRecorded(benchmark::State& run) { GenerateRecorded(run, true); }

BENCHMARK(BM_UndoGenerate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoGenerate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSort16384x8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoSort16384x8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoClearColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoClearColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoFormulate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoFormulate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulateWithoutHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulateRecorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingWithoutHistory);
BENCHMARK(BM_TypingRecorded);
BENCHMARK(BM_GenerateWithoutHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateRecorded)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lf
