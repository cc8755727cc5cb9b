/*
 * Rewrites the active sheet's current column from a source column by running each source word
 * through the record's sound-change rules. Everything that can refuse the run, from the symbols to
 * the rule text, is checked before the first cell is written. The scan then hands over one row at
 * a time, and a word the rules cannot finish ends the run with an error status.
 */
#include "columns/transform_column.h"

#include "columns/column_scan.h"
#include "document/error_codes.h"
#include "document/program_state.h"
#include "document/sheet_events_pause.h"
#include "util/text_util.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"

namespace lf {

OperationStatus TransformColumn(ProgramState& state, const ColumnPropertyRecord& record) {
  const auto symbols = TransformSymbolsOf(record);
  if (!symbols) return OperationStatus::Failure(kErrInvalidArgument);
  if (record.XFMSOURCE == 0 || !HasActiveLexicon(state)) return {};
  Sheet& sheet = ActiveSheetHandle(state);
  const int target = sheet.CurrentCol();
  if (target == 0) return {};
  const int source = record.XFMSOURCE;
  if (source < 1 || source > SSMaxCol()) return OperationStatus::Failure(kErrSubscript);

  // The rules are split from the trimmed text, while the empty lines are counted in the untrimmed
  // XFMITEMS.
  const SoundChangeRules rules(SplitList(TrimText(record.XFMITEMS), kCrLf), *symbols,
                               EmptyLinesBeforeRules(record.XFMITEMS));
  if (!rules.Error().empty()) {
    state.ui.MessageBox(rules.Error() + kCrLf + kCrLf + kTransformCanceled, kTransformTitle, MsgIcon::Exclamation,
                        MsgButtons::Ok);
    // The user has already seen the message, so the status says canceled and carries no error
    // number.
    OperationStatus canceled;
    canceled.canceled = true;
    return canceled;
  }
  SheetEventsPause pause(state);
  OperationStatus status;
  sheet.BulkWrite([&] {
    ScanSourceColumn(sheet, source, target, [&](int row, const std::string& word) {
      std::size_t lostAt = std::string::npos;
      const auto result = rules.Apply(word, state.random, nullptr, &lostAt);
      if (!result) {
        // lostAt, filled in by Apply, lets the message point to the place in the rules; false
        // tells the scan to stop.
        status = OperationStatus{kErrSubscript, LostBoundaryMessage(row, word, record.XFMITEMS, lostAt)};
        return false;
      }
      sheet.SetText(row, target, *result);
      return true;
    });
  });
  return status;
}

}  // namespace lf
