// Update All Columns over a derivation chain of 16,384 rows: a typed root column, five sound-change stages
// each derived from the one before, and a Formulate column building compounds from the last stage.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "columns/column_update.h"
#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "platform/ui/scripted_ui.h"

namespace lf {
namespace {

// Each record belongs to document 1, which the benchmark makes active. The caller fills the
// returned record before it adds the next one.
ColumnPropertyRecord& AddRecord(ProgramState& state, int col, int16 tab) {
  ColumnPropertyRecord& record = NewColumnRecord(state);
  record.LOCATION = static_cast<int16>(col);
  record.OwnerDocument = 1;
  record.ACTIVETAB = tab;
  record.HEADING = "Stage " + std::to_string(col);
  return record;
}

void BM_UpdateAllChainOfSixColumns(benchmark::State& run) {
  ScriptedUi ui([](const std::string&) {});
  HeadlessWindows windows;
  ProgramState state(ui, windows, ProgramFolders{"/tmp", "/tmp", "/tmp", "/tmp"});
  CreateDocument(state);
  state.activeDocument = 1;
  Sheet& sheet = ActiveSheetHandle(state);
  const char* syllables[] = {"ka", "lo", "mi", "ne", "tu", "ra", "si", "vo"};
  for (int row = 1; row <= Sheet::kMaxRows; ++row) {
    sheet.SetText(row, 1, "w" + std::to_string(row));  // labels
    // Both syllables depend on row % 8, so eight words repeat down the column: row 1 takes
    // syllables 1 and 5 and gives "loran". Each ends in n, which the third stage's n#>ŋ# looks
    // for.
    sheet.SetText(row, 2, std::string(syllables[row % 8]) + syllables[(row * 5) % 8] + "n");
    // The remainder plus 1 stays within 1 to kMaxRows, so each formula names labels that exist:
    // row 1 gives w1+w8, the last row its own label and w1.
    sheet.SetText(row, 9, "w" + std::to_string(row) + "+w" + std::to_string((row * 7) % Sheet::kMaxRows + 1));
  }
  const char* rules[] = {"k>g/V_V\r\nt>d/V_V", "o>u\r\ne>i", "n#>ŋ#", "g>ɣ\r\nd>ð", "ai>e\r\nau>o"};
  for (int stage = 0; stage < 5; ++stage) {
    ColumnPropertyRecord& record = AddRecord(state, 3 + stage, kTransform);
    // Stage 0 fills column 3 from column 2, and stage 4 fills column 7 from column 6.
    record.XFMSOURCE = static_cast<int16>(2 + stage);
    record.XFMITEMS = rules[stage];
    record.WordBoundarySymbol = kDefaultWordBoundary;
    record.NullSymbol = kDefaultNull;
    record.OperatorSymbol = kDefaultOperator;
    record.PhaseMarkerSymbol = kDefaultPhaseMarker;
  }
  ColumnPropertyRecord& compound = AddRecord(state, 8, kFormulate);
  compound.FMLFORMULAS = 9;
  compound.FMLLABELS = 1;
  compound.FMLWORDS = 7;
  compound.ConcatSymbol = kDefaultConcat;
  compound.OriginSymbol = kDefaultOrigin;
  for (auto _ : run) {
    const UpdateResult result = UpdateAllColumns(state);
    // Six is the five Transform columns and the Formulate column; columns 1, 2 and 9 are typed and
    // have no record.
    if (!result.completed || result.updated != 6) run.SkipWithError("the chain did not update");
  }
}

BENCHMARK(BM_UpdateAllChainOfSixColumns)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lf
