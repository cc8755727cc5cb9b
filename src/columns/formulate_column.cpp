#include "columns/formulate_column.h"

#include "columns/column_scan.h"
#include "document/error_codes.h"
#include "document/errors.h"
#include "document/program_state.h"
#include "document/sheet_events_pause.h"
#include "platform/sheet/ss_api.h"

namespace lf {

bool FormulateColumn(ProgramState& state, const ColumnPropertyRecord& record) {
  FormulaSettings settings;
  if (!FormulaSettingsOf(record, settings)) {
    ReportError(state, kErrInvalidArgument, ErrorText(kErrInvalidArgument), kFormulateAction);
    return false;
  }
  if (record.FMLFORMULAS == 0 || !HasActiveLexicon(state)) return true;
  Sheet& sheet = ActiveSheetHandle(state);
  const int col = sheet.CurrentCol();
  if (col == 0) return true;
  const int recipes = record.FMLFORMULAS;
  if (recipes < 1 || recipes > SSMaxCol()) {
    ReportError(state, kErrSubscript, ErrorText(kErrSubscript), kFormulateAction);
    return false;
  }

  SSStatus failure = kSSOk;
  {
    SheetEventsPause pause(state);
    // One recalculation after the last formula instead of one per formula, also when no formula changed.
    const FormulaBuilder builder(settings);
    std::string formula;
    sheet.BulkWrite([&] {
      ScanSourceColumn(sheet, recipes, col, [&](int row, const std::string& recipe) {
        // A cell that already holds this very formula is left as it is: formulating anew after a change
        // elsewhere then costs only the recalculation.
        formula.assign(1, '=');
        builder.AppendTo(formula, recipe, row);
        if (sheet.Formula(row, col) == formula) return true;
        failure = static_cast<SSStatus>(sheet.SetFormula(row, col, formula));
        return failure == kSSOk;
      });
      sheet.Recalculate();
    });
  }
  if (failure != kSSOk) {
    ReportError(state, failure, SSErrorNumberToText(failure), kFormulateAction);
    return false;
  }
  return true;
}

}  // namespace lf
