// The live preview of the column properties dialog over a lexicon of 16,384 rows: what one preview costs
// once the user pauses typing, per tab.

#include <benchmark/benchmark.h>

#include <string>

#include "columns/column_preview.h"
#include "columns/column_properties_form.h"
#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "platform/ui/scripted_ui.h"

namespace lf {
namespace {

// Times one preview of the column properties dialog on a full-height sheet, once for each of four
// tabs. FullLexicon builds the document, the sheet's three columns and their records, then loads
// the form and fills in every tab's fields, so the chosen tab is the only difference between runs.
// Members are built in declaration order, so ui and windows exist before state is made from them.
struct FullLexicon {
  ScriptedUi ui{[](const std::string&) {}};
  HeadlessWindows windows;
  ProgramState state{ui, windows, ProgramFolders{"/tmp", "/tmp", "/tmp", "/tmp"}};
  frmColumnProperties form;

  explicit FullLexicon(int tab) {
    CreateDocument(state);
    state.activeDocument = 1;
    Sheet& sheet = ActiveSheetHandle(state);
    for (int row = 1; row <= Sheet::kMaxRows; ++row) {
      // Row 1 holds w1+w8. The modulo keeps the second label within 1 to kMaxRows, so both parts
      // of a recipe are found in column 2.
      sheet.SetText(row, 1, "w" + std::to_string(row) + "+w" + std::to_string((row * 7) % Sheet::kMaxRows + 1));
      sheet.SetText(row, 2, "w" + std::to_string(row));
      sheet.SetText(row, 3, "kato" + std::to_string(row % 97));
    }
    const char* headings[] = {"Recipe", "Label", "Root"};
    for (int col = 1; col <= 3; ++col) {
      ColumnPropertyRecord& record = NewColumnRecord(state);
      record.OwnerDocument = 1;
      record.LOCATION = static_cast<int16>(col);
      record.HEADING = headings[col - 1];
    }
    sheet.SetCurrentCell(1, 4);
    form.Form_Load(state);
    form.SSIndexTab1_Click(tab);
    form.txtPatterns = "CVC 40%\r\nCV";
    // Indexes 2 and 21 are C and V counted from A as 0, the letters the patterns use.
    form.cboSymbol[0].ListIndex = 2;
    form.cboSymbol[1].ListIndex = 21;
    form.txtSymbol[0] = "p\r\nt\r\nk\r\nm\r\nn";
    form.txtSymbol[1] = "a\r\ni\r\nu";
    form.cboXfmSource.ListIndex = 2;
    form.txtXfmItem = "k>g/V_V\r\nt>d/V_V\r\no#>u#";
    form.cboFmlFormulas.ListIndex = 0;
    form.cboFmlLabels.ListIndex = 1;
    form.cboFmlWords.ListIndex = 2;
  }
};

void BM_PreviewOfAFullLexicon(benchmark::State& run) {
  FullLexicon lexicon(static_cast<int>(run.range(0)));
  // One random source serves all iterations, so successive previews draw on from it.
  RandomSource random(1);
  for (auto _ : run) benchmark::DoNotOptimize(PreviewColumn(lexicon.state, lexicon.form, random));
}
BENCHMARK(BM_PreviewOfAFullLexicon)->Arg(kGenerate)->Arg(kTransform)->Arg(kFormulate)->Arg(kAnnotate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lf
