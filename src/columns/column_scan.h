#pragma once
// The walk down a column that Transform and Formulate share: each row whose source cell holds text gets
// its result in the target column, a target cell whose source is empty is emptied, and the walk stops once
// more than 20 rows in a row are empty in both, so a column need not be walked to the sheet's last row.

#include <string>

#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_api.h"

namespace lf {

inline constexpr int kBlankRowsBeforeStop = 20;

// writeRow(row, sourceText) writes the row's result into the target column; false stops the walk there.
template <typename WriteRow>
void ScanSourceColumn(Sheet& sheet, int source, int target, WriteRow&& writeRow) {
  int blankRows = 0;
  const int lastRow = SSMaxRow() - 1;
  for (int row = 1; row <= lastRow; ++row) {
    const std::string text = sheet.Text(row, source);
    if (!text.empty()) {
      if (!writeRow(row, text)) return;
      blankRows = 0;
    } else if (!sheet.EntryText(row, target).empty()) {
      sheet.ClearCell(row, target);
    } else if (++blankRows > kBlankRowsBeforeStop) {
      return;
    }
  }
}

}  // namespace lf
