/*
 * Fills a run of rows in the current column with newly generated words. The record's symbols are
 * turned into tables and the row range is checked first, then the whole list is made in memory,
 * and only after that is the sheet written. A failure or cancellation before that point leaves the
 * cells as they were.
 */
#include "columns/generate_column.h"

#include "document/error_codes.h"
#include "document/program_state.h"
#include "util/text_util.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"

namespace lf {

void ReportGenerateCanceled(ProgramState& state, const std::string& errorText) {
  state.ui.MessageBox(errorText + kCrLf + kGenerateCanceled, kGenerateTitle, MsgIcon::Exclamation, MsgButtons::Ok);
}

OperationStatus GenerateColumn(ProgramState& state, const ColumnPropertyRecord& record, int firstRow,
                               int lastRow, int duplicateLimit) {
  MemberTexts memberTexts;
  for (std::size_t k = 0; k < kVariableCount; ++k) memberTexts[k] = TrimText(record.GENSYM[k][kGensymMembers - 1]);
  LetterTable letterTable;
  if (!BuildLetterTable(record, letterTable)) return OperationStatus::Failure(kErrInvalidArgument);

  if (lastRow > SSMaxRow()) lastRow = SSMaxRow();
  // Both ends count: rows 1 to 100 give 100 - 1 + 1 = 100 words. A firstRow below the sheet's end
  // gives a count under 1, refused next.
  const int count = lastRow - firstRow + 1;
  if (firstRow < 1 || count < 1) return OperationStatus::Failure(kErrSubscript);
  if (!HasActiveLexicon(state)) return {};
  Sheet& sheet = ActiveSheetHandle(state);
  const int col = sheet.CurrentCol();
  if (col < 1) return {};

  std::vector<std::string> words(static_cast<std::size_t>(count));
  std::string errorText;
  std::optional<int> limit;
  if (record.ExcludeDuplicates == 1) limit = duplicateLimit;
  GenerateWords(state.random, words, record.GENPATTERNS, letterTable, memberTexts, limit, errorText);
  if (!errorText.empty()) {
    ReportGenerateCanceled(state, errorText);
    OperationStatus canceled;
    canceled.canceled = true;
    return canceled;
  }

  // Formulas elsewhere may look these words up: compute them once, after the last word is in.
  sheet.BulkWrite([&] {
    for (int i = 0; i < count; ++i) sheet.SetText(firstRow + i, col, words[static_cast<std::size_t>(i)]);
  });
  // The cursor ends on the last row filled.
  sheet.SetCurrentCell(lastRow, col);
  return {};
}

}  // namespace lf
