// The language engine on full columns: generating, transforming and formulating 16,384 rows of a sheet.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "columns/formulate_column.h"
#include "columns/generate_column.h"
#include "columns/transform_column.h"
#include "bench_lexicon.h"
#include "document/program_state.h"
#include "engine/formulate.h"
#include "engine/sound_changes.h"
#include "engine/word_generator.h"
#include "platform/sheet/sheet.h"
#include "platform/ui/scripted_ui.h"

namespace lf {
namespace {

constexpr int kRows = Sheet::kMaxRows;

// Ten weighted patterns and six variables of twelve weighted members each. Every pattern has five or six
// variable slots, so the words are spread over millions of forms and few draws collide.
ColumnPropertyRecord GenerateRecord(bool excludeDuplicates) {
  ColumnPropertyRecord record;
  record.GENPATTERNS =
      "CVCVC 20%\r\nCVCCV 15%\r\nSVCVN 10%\r\nCVLVC\r\nHVCVN\r\nCVNCV\r\nSVLVC\r\nCVHVCV\r\nLVCVN 5%\r\nCVCVCV";
  const char* letters[] = {"2", "21", "13", "18", "11", "7"};  // C V N S L H
  const char* members[] = {
      "p 15%\r\nt 15%\r\nk 10%\r\nb\r\nd\r\ng\r\nm\r\nn\r\nf\r\ns\r\nh\r\nr",
      "a 20%\r\ne 15%\r\ni 15%\r\no\r\nu\r\nai\r\nau\r\nei\r\noi\r\nā\r\nē\r\nī",
      "m\r\nn\r\nŋ\r\nl\r\nr\r\ns\r\nt\r\nk\r\nnd\r\nmb\r\nŋg\r\nnt",
      "s\r\nsp\r\nst\r\nsk\r\nʃ\r\nʃt\r\nz\r\nts\r\ntʃ\r\ndz\r\ndʒ\r\nθ",
      "l\r\nr\r\nw\r\nj\r\nlw\r\nrw\r\nlj\r\nrj\r\nɾ\r\nʎ\r\nɫ\r\nʁ",
      "h\r\nx\r\nχ\r\nħ\r\nʕ\r\nʔ\r\nɦ\r\nç\r\nʝ\r\nɣ\r\nβ\r\nɸ",
  };
  for (int k = 0; k < 6; ++k) {
    record.GENSYM[static_cast<std::size_t>(k)] = {letters[k], "", members[k]};
  }
  record.GENWORDCNT = static_cast<int16>(kRows);
  record.ExcludeDuplicates = excludeDuplicates ? 1 : 0;
  return record;
}

void GenerateBench(benchmark::State& run, bool excludeDuplicates) {
  Bench bench;
  bench.sheet().SetCurrentCell(1, 3);
  const auto record = GenerateRecord(excludeDuplicates);
  for (auto _ : run) {
    const auto status = GenerateColumn(bench.state(), record, 1, kRows, kDefaultDuplicateLimit);
    if (!status.ok()) run.SkipWithError(status.text.c_str());
  }
  run.SetItemsProcessed(run.iterations() * kRows);
}

void BM_GenerateColumn(benchmark::State& run) { GenerateBench(run, false); }
void BM_GenerateColumnExcludingDuplicates(benchmark::State& run) { GenerateBench(run, true); }

// Transforms column 1 into the current column with the rules, as often as the benchmark asks.
void RunTransform(benchmark::State& run, Bench& bench, const std::string& rules) {
  ColumnPropertyRecord record;
  record.XFMSOURCE = 1;
  record.XFMITEMS = rules;
  record.WordBoundarySymbol = kDefaultWordBoundary;
  record.NullSymbol = kDefaultNull;
  record.OperatorSymbol = kDefaultOperator;
  record.PhaseMarkerSymbol = kDefaultPhaseMarker;
  for (auto _ : run) {
    const auto status = TransformColumn(bench.state(), record);
    if (!status.ok()) run.SkipWithError(status.text.c_str());
  }
  run.SetItemsProcessed(run.iterations() * kRows);
}

// 100 rules of every form over a column of generated-looking words.
std::string HundredRules() {
  std::string rules;
  const char* forms[] = {"p>b", "#k>#g", "aa>ā", "t>50%>d", "ai>e", "h", "s#>z#", "/", "nk>ŋk", "u>ou"};
  for (int round = 0; round < 10; ++round)
    for (const char* form : forms) rules += std::string(form) + "\r\n";
  return rules;
}

void BM_TransformColumn(benchmark::State& run) {
  Bench bench;
  Sheet& sheet = bench.sheet();
  const char* words[] = {"pakatas", "kaitunh", "saanka", "tupaki", "hasunk", "mihatas", "aataku", "pinkus"};
  for (int row = 1; row <= kRows; ++row) sheet.SetText(row, 1, words[row % 8]);
  sheet.SetCurrentCell(1, 2);
  RunTransform(run, bench, HundredRules());
}

// 100 rules of two or three letters over 16,384 different words of four to six letters from the same 22
// letters: each word meets only a few of the rules, as in a sound-change list of a real language.
void BM_TransformSparseRules(benchmark::State& run) {
  Bench bench;
  Sheet& sheet = bench.sheet();
  const std::string letters = "ptkbdgmnszlrwjhaeiouyf";
  std::uint64_t seed = 12345;
  const auto next = [&](std::size_t n) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>((seed >> 33) % n);
  };
  std::set<std::string> words;
  while (words.size() < static_cast<std::size_t>(kRows)) {
    std::string word;
    const std::size_t length = 4 + next(3);
    for (std::size_t i = 0; i < length; ++i) word += letters[next(letters.size())];
    words.insert(word);
  }
  int row = 1;
  for (const auto& word : words) sheet.SetText(row++, 1, word);
  std::string rules;
  for (int i = 0; i < 100; ++i) {
    std::string source;
    const std::size_t length = 2 + next(2);
    for (std::size_t k = 0; k < length; ++k) source += letters[next(letters.size())];
    rules += source + ">" + letters[next(letters.size())] + "\r\n";
  }
  sheet.SetCurrentCell(1, 2);
  RunTransform(run, bench, rules);
}

// The same 16,384 words through 100 rules in the context notation, with categories and environments
// ("k>g/V_V"), or as literal rules of the same sources and targets without their environments ("k>g").
void ContextBench(benchmark::State& run, bool context) {
  Bench bench;
  Sheet& sheet = bench.sheet();
  const char* words[] = {"pakatas", "kaitunh", "saanka", "tupaki", "hasunk", "mihatas", "aataku", "pinkus"};
  for (int row = 1; row <= kRows; ++row) sheet.SetText(row, 1, words[row % 8] + std::to_string(row % 97));
  sheet.SetCurrentCell(1, 2);
  std::string rules = context ? "@context\r\nV=a e i o u\r\nS=p t k\r\nZ=b d g\r\nN=m n\r\n" : "";
  const char* contextForms[] = {"k>g/V_V", "S>Z/V_V", "s>z/_#", "h>/#_", "u>o/_N",
                                "a>e/_i, _u", "n>m/_(V)p", "t>d//_a", "i>j/V_V", "au>o"};
  const char* literalForms[] = {"k>g", "p>b", "s>z", "h>", "u>o", "a>e", "n>m", "t>d", "i>j", "au>o"};
  for (int round = 0; round < 10; ++round)
    for (int k = 0; k < 10; ++k) rules += std::string(context ? contextForms[k] : literalForms[k]) + "\r\n";
  RunTransform(run, bench, rules);
}
void BM_TransformLiteralRules(benchmark::State& run) { ContextBench(run, false); }
void BM_TransformContextRules(benchmark::State& run) { ContextBench(run, true); }

// Recipes of two or three labels in A, labels in B, words in D, the formulated column E; recalculation
// included.
void FormulateBench(benchmark::State& run, bool overFormulas, int labels = 3) {
  Bench bench;
  Sheet& sheet = bench.sheet();
  for (int row = 1; row <= kRows; ++row) {
    sheet.SetText(row, 2, "l" + std::to_string(row));
    sheet.SetText(row, 4, "w" + std::to_string(row));
    const int a = row, b = (row * 7) % kRows + 1, c = (row * 13) % kRows + 1;
    std::string recipe = "l" + std::to_string(a) + "+l" + std::to_string(b);
    if (labels == 3) recipe += "+l" + std::to_string(c);
    sheet.SetText(row, 1, recipe);
  }
  sheet.SetCurrentCell(1, 5);
  ColumnPropertyRecord record = FormulateRecord();
  if (overFormulas) FormulateColumn(bench.state(), record);
  for (auto _ : run) {
    if (!overFormulas) {
      run.PauseTiming();
      for (int row = 1; row <= kRows; ++row) sheet.ClearCell(row, 5);
      sheet.Recalculate();
      run.ResumeTiming();
    }
    if (!FormulateColumn(bench.state(), record)) run.SkipWithError("formulate failed");
  }
  run.SetItemsProcessed(run.iterations() * kRows);
}

// Into an empty column, and again over the same formulas of an earlier run (the user formulating anew
// after changing words elsewhere).
void BM_FormulateColumn(benchmark::State& run) { FormulateBench(run, false); }
void BM_FormulateColumnAgain(benchmark::State& run) { FormulateBench(run, true); }
// The target a window needs: 16,384 recipes of two labels each into an empty column in under 35 ms.
void BM_FormulateTwoLabelRecipes(benchmark::State& run) { FormulateBench(run, false, 2); }

// The formula texts alone, without the sheet: the engine's share of formulating.
void BM_BuildFormulas(benchmark::State& run) {
  FormulaSettings settings;
  settings.labelsColumn = 2;
  settings.wordsColumn = 4;
  const FormulaBuilder builder(settings);
  std::vector<std::string> recipes;
  for (int row = 1; row <= kRows; ++row)
    recipes.push_back("l" + std::to_string(row) + "+l" + std::to_string((row * 7) % kRows + 1) + "+l" +
                      std::to_string((row * 13) % kRows + 1));
  for (auto _ : run) {
    std::size_t length = 0;
    for (int row = 1; row <= kRows; ++row) length += builder.Build(recipes[static_cast<std::size_t>(row - 1)], row).size();
    benchmark::DoNotOptimize(length);
  }
  run.SetItemsProcessed(run.iterations() * kRows);
}

BENCHMARK(BM_GenerateColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateColumnExcludingDuplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformSparseRules)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformLiteralRules)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformContextRules)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulateColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulateColumnAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulateTwoLabelRecipes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFormulas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lf
