// Find Next over a whole lexicon of 16,384 rows and 8 columns of short texts that holds no match: the
// longest walk one press of the button can make.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "platform/ui/scripted_ui.h"
#include "shell/find_form.h"

namespace lf {
namespace {

// Times a Find Next that finds nothing, by rows, by columns and with case matching. FindNothing
// fills eight columns, sets up the dialog once and then repeats the search. NoWindows stands
// between the dialog and a real window: it gives one fixed visibility answer and ignores focus
// requests, so no window work enters the timing.
class NoWindows : public FindWindows {
 public:
  int CellVisibility(int, int) override { return 1; }
  void FocusSheet() override {}
  void FocusDialog() override {}
};

void FindNothing(benchmark::State& run, int search, bool matchCase) {
  ScriptedUi ui([](const std::string&) {});
  HeadlessWindows programWindows;
  ProgramState state(ui, programWindows, ProgramFolders{"/tmp", "/tmp", "/tmp", "/tmp"});
  CreateDocument(state);
  state.activeDocument = 1;
  Sheet& sheet = ActiveSheetHandle(state);
  const char* syllables[] = {"ka", "lo", "mi", "ne", "tu", "ra", "si", "vo"};
  for (int row = 1; row <= Sheet::kMaxRows; ++row)
    for (int col = 1; col <= 8; ++col)
      sheet.SetText(row, col, std::string(syllables[(row + col) % 8]) + syllables[(row * 7 + col) % 8] + "n");
  FindDlg dialog;
  dialog.Form_Load();
  dialog.SearchCombo.ListIndex = search;
  dialog.MatchCase = matchCase;
  // The words are built from syllables without a z, such as mikan in row 1, column 1, so no cell
  // can match.
  dialog.FindText = "zzz";
  NoWindows windows;
  for (auto _ : run) {
    // Puts the cursor back to the first cell so that each search starts from the same place.
    sheet.SetCurrentCell(1, 1);
    dialog.FindNext(state, windows);
  }
  // A fixed figure, 16,384 x 8 = 131,072 filled cells, not a count of cells visited.
  run.counters["cells"] = Sheet::kMaxRows * 8.0;
}

void BM_FindNextByRowsNoMatch(benchmark::State& run) { FindNothing(run, 0, false); }
void BM_FindNextByColumnsNoMatch(benchmark::State& run) { FindNothing(run, 1, false); }
void BM_FindNextMatchCaseNoMatch(benchmark::State& run) { FindNothing(run, 0, true); }

BENCHMARK(BM_FindNextByRowsNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextByColumnsNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMatchCaseNoMatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lf
