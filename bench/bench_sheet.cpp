// The spreadsheet model on full lexicons: recalculating lookup formulas, a one-word change, a three-key
// sort, and the memory a sheet of short texts takes.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

#include "platform/sheet/sheet.h"
#include "util/alphabet_order.h"

namespace lf {
namespace {

constexpr int kRows = Sheet::kMaxRows;

std::string Label(int i) { return "w" + std::to_string(i); }

// Labels in B, words in D, and in E the formulate command's formula for a two-part recipe in every row.
std::unique_ptr<Sheet> FormulatedLexicon() {
  auto sheet = std::make_unique<Sheet>();
  sheet->SetAutoRecalc(false);
  for (int row = 1; row <= kRows; ++row) {
    sheet->SetText(row, 2, Label(row));
    sheet->SetText(row, 4, "word" + std::to_string(row));
  }
  for (int row = 1; row <= kRows; ++row) {
    const int other = (row * 7919) % kRows + 1;
    sheet->SetFormula(row, 5,
                      "VLOOKUP(\"" + Label(row) + "\",$B$1:$D$16384,3) & VLOOKUP(\"" + Label(other) +
                          "\",$B$1:$D$16384,3)");
  }
  return sheet;
}

void BM_RecalculateLookupFormulas(benchmark::State& state) {
  auto sheet = FormulatedLexicon();
  for (auto _ : state) {
    sheet->Recalculate();
    benchmark::DoNotOptimize(sheet->Text(kRows, 5));
  }
  if (sheet->Text(1, 5) != "word1word7920") state.SkipWithError("wrong lookup result");
  state.counters["formulas"] = kRows;
}
BENCHMARK(BM_RecalculateLookupFormulas)->Unit(benchmark::kMillisecond);

// What every file read pays on top of the cells: a recalculation of a sheet with no formulas (0: empty;
// else a column of that many texts).
void BM_RecalculateWithoutFormulas(benchmark::State& state) {
  Sheet sheet;
  for (int row = 1; row <= state.range(0); ++row) sheet.SetText(row, 1, Label(row));
  for (auto _ : state) {
    sheet.Recalculate();
    benchmark::DoNotOptimize(sheet.EvaluationCount());
  }
}
BENCHMARK(BM_RecalculateWithoutFormulas)->Arg(0)->Arg(kRows)->Unit(benchmark::kMicrosecond);

void BM_ChangeOneWord(benchmark::State& state) {
  auto sheet = FormulatedLexicon();
  sheet->Recalculate();
  sheet->SetAutoRecalc(true);
  int i = 0;
  const auto before = sheet->EvaluationCount();
  for (auto _ : state) {
    const int row = (i * 131) % kRows + 1;
    sheet->SetText(row, 4, "changed" + std::to_string(i++));
    benchmark::DoNotOptimize(sheet->Text(row, 5));
  }
  state.counters["evaluations_per_change"] =
      static_cast<double>(sheet->EvaluationCount() - before) / static_cast<double>(std::max(1, i));
}
BENCHMARK(BM_ChangeOneWord)->Unit(benchmark::kMicrosecond);

// Inserting a row near the top of a formulated lexicon moves every cell below and rewrites every formula.
void BM_InsertAndDeleteRow(benchmark::State& state) {
  auto sheet = FormulatedLexicon();
  sheet->Recalculate();
  sheet->SetAutoRecalc(true);
  for (auto _ : state) {
    sheet->InsertCells(CellRange{2, 1, 2, Sheet::kMaxCols}, ShiftKind::WholeRows);
    sheet->DeleteCells(CellRange{2, 1, 2, Sheet::kMaxCols}, ShiftKind::WholeRows);
  }
  if (sheet->Text(1, 5) != "word1word7920") state.SkipWithError("wrong lookup result");
}
BENCHMARK(BM_InsertAndDeleteRow)->Unit(benchmark::kMillisecond);

// Each on its own, as the user feels it on Insert and on Delete (target: under 16 ms each); the opposite
// operation that restores the lexicon is not timed.
void InsertOrDeleteRow(benchmark::State& state, bool insert) {
  auto sheet = FormulatedLexicon();
  sheet->Recalculate();
  sheet->SetAutoRecalc(true);
  const CellRange row2{2, 1, 2, Sheet::kMaxCols};
  for (auto _ : state) {
    if (insert) sheet->InsertCells(row2, ShiftKind::WholeRows);
    else sheet->DeleteCells(row2, ShiftKind::WholeRows);
    state.PauseTiming();
    if (insert) sheet->DeleteCells(row2, ShiftKind::WholeRows);
    else sheet->InsertCells(row2, ShiftKind::WholeRows);
    state.ResumeTiming();
  }
  if (sheet->Text(1, 5) != "word1word7920") state.SkipWithError("wrong lookup result");
}
void BM_InsertRow(benchmark::State& state) { InsertOrDeleteRow(state, true); }
void BM_DeleteRow(benchmark::State& state) { InsertOrDeleteRow(state, false); }
BENCHMARK(BM_InsertRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRow)->Unit(benchmark::kMillisecond);

void BM_SortThreeKeys(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Sheet sheet;
    for (int row = 1; row <= kRows; ++row) {
      const int r = (row * 40503) % 65521;
      sheet.SetText(row, 1, std::string(1, static_cast<char>('a' + r % 26)) + "x");
      sheet.SetNumber(row, 2, r % 97);
      sheet.SetText(row, 3, Label(r));
      sheet.SetText(row, 4, "gloss" + std::to_string(row));
    }
    state.ResumeTiming();
    sheet.Sort(CellRange{1, 1, kRows, 4}, true, 1, -2, 3);
    benchmark::DoNotOptimize(sheet.Text(1, 1));
  }
}
BENCHMARK(BM_SortThreeKeys)->Unit(benchmark::kMillisecond);

// 16,384 words of a language with its own alphabet of 40 letters (IPA and letters of two among them), sorted
// on one column in that order or, for comparison, in the plain order.
void SortWords(benchmark::State& state, bool byAlphabet) {
  const std::string letters =
      "a ä b c ch d dz e ɛ ɛ̃ f g h i ĩ j k kʰ l m n ŋ o ɔ ɔ̃ p pʰ r s ʃ t tʰ ts u ũ v w x z ʒ";
  const AlphabetOrder alphabet(letters);
  const auto& each = alphabet.Letters();
  for (auto _ : state) {
    state.PauseTiming();
    Sheet sheet;
    for (int row = 1; row <= kRows; ++row) {
      std::string word;
      for (int k = 0, r = row * 40503; k < 6; ++k, r /= 7) word += each[static_cast<std::size_t>(r % 40)];
      sheet.SetText(row, 1, word);
      sheet.SetText(row, 2, "gloss" + std::to_string(row));
    }
    state.ResumeTiming();
    sheet.Sort(CellRange{1, 1, kRows, 2}, true, 1, 0, 0, byAlphabet ? &alphabet : nullptr);
    benchmark::DoNotOptimize(sheet.Text(1, 1));
  }
}
void BM_SortWordsPlain(benchmark::State& state) { SortWords(state, false); }
void BM_SortWordsByAlphabet(benchmark::State& state) { SortWords(state, true); }
BENCHMARK(BM_SortWordsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortWordsByAlphabet)->Unit(benchmark::kMillisecond);

void BM_MemoryOfShortTexts(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    auto sheet = std::make_unique<Sheet>();
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= 8; ++col) sheet->SetText(row, col, "w" + std::to_string(row * 8 + col));
    bytes = static_cast<double>(mallinfo2().uordblks - before);
    benchmark::DoNotOptimize(sheet->Text(kRows, 8));
  }
  state.counters["MB"] = bytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_MemoryOfShortTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lf
