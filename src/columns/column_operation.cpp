#include "columns/column_operation.h"

#include <cmath>

#include "columns/formulate_column.h"
#include "columns/generate_column.h"
#include "columns/transform_column.h"
#include "document/error_codes.h"
#include "document/errors.h"
#include "document/program_state.h"
#include "platform/ui/ui.h"
#include "util/settings.h"
#include "util/text_util.h"

namespace lf {

namespace {

// Clears the busy pointer on every way out.
ColumnOperationResult Report(ProgramState& state, const OperationStatus& status) {
  ReportError(state, status.number, status.text, kColumnOperationAction);
  return ColumnOperationResult::Failed;
}

}  // namespace

int ReadDuplicateLimit(ProgramState& state) {
  const std::string stored = GetIni(state.folders.config, state.SettingsFile, kDuplicateLimitSection, kDuplicateLimitKey,
                                    std::to_string(kDefaultDuplicateLimit));
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  const double rounded = std::nearbyint(LeadingNumber(stored));
  // A number outside the int16 range keeps the default, and so does NaN, which fails both
  // comparisons.
  int limit = kDefaultDuplicateLimit;
  if (rounded >= -32768 && rounded <= 32767) limit = static_cast<int>(rounded);
  // Non-negative numbers are written with a leading blank in the sign's place: 50 becomes " 50"
  // and -1 stays "-1".
  const std::string written = limit >= 0 ? " " + std::to_string(limit) : std::to_string(limit);
  WriteIni(state.folders.config, state.SettingsFile, kDuplicateLimitSection, kDuplicateLimitKey, written);
  return limit;
}

ColumnOperationResult RunColumnOperation(ProgramState& state, const ColumnDialogResult& dialogResult, int recordIndex) {
  if (dialogResult.button == ColumnDialogButton::Cancel) return ColumnOperationResult::Done;
  if (!HasActiveLexicon(state) || recordIndex < 1 || recordIndex > state.ColumnRecordCount())
    return Report(state, OperationStatus::Failure(kErrSubscript));

  BusyPointer busy(state.ui);
  SetDocumentState(state, ActiveDocumentNumber(state), kStateDirty);

  // A copy, so that nothing an operation does to the list can move the record under it.
  const ColumnPropertyRecord record = state.columns[static_cast<std::size_t>(recordIndex - 1)];
  const int tab = dialogResult.button == ColumnDialogButton::Operation ? dialogResult.tab : -1;
  if (tab == 1) {
    const OperationStatus status = GenerateColumn(state, record, 1, record.GENWORDCNT,
                                                  record.ExcludeDuplicates == 1 ? ReadDuplicateLimit(state)
                                                                                : kDefaultDuplicateLimit);
    if (!status.ok()) return Report(state, status);
    return status.canceled ? ColumnOperationResult::Cancelled : ColumnOperationResult::Done;
  }
  if (tab == 2) {
    const OperationStatus status = TransformColumn(state, record);
    if (!status.ok()) return Report(state, status);
    // Rules with a mistake were told and wrote nothing: what is made from this column must not go on.
    return status.canceled ? ColumnOperationResult::Cancelled : ColumnOperationResult::Done;
  }
  if (tab == 3) {
    // Formulate reports its own failures.
    return FormulateColumn(state, record) ? ColumnOperationResult::Done : ColumnOperationResult::Failed;
  }
  return ColumnOperationResult::Done;  // Annotate's button and Save run nothing
}

}  // namespace lf
