#include "columns/column_update.h"

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <set>

#include "columns/column_operation.h"
#include "document/errors.h"
#include "document/program_state.h"
#include "platform/ui/ui.h"

namespace lf {

namespace {

bool IsDerived(const ColumnPropertyRecord& record) {
  return record.ACTIVETAB == kTransform || record.ACTIVETAB == kFormulate;
}

// One circle among the columns that could not be ordered: walk from any of them along what it reads,
// which always leads into a circle, since each of them reads another of them.
std::vector<int> FindCycle(const std::set<int>& left, const std::map<int, std::vector<int>>& reads) {
  std::vector<int> path;
  std::map<int, std::size_t> placeOnPath;
  int col = *left.begin();
  while (!placeOnPath.contains(col)) {
    placeOnPath[col] = path.size();
    path.push_back(col);
    for (int input : reads.at(col)) {
      if (left.contains(input)) {
        col = input;
        break;
      }
    }
  }
  std::vector<int> cycle(path.begin() + static_cast<std::ptrdiff_t>(placeOnPath[col]), path.end());
  // Listed so that each column is derived from the one before it, starting with the leftmost.
  std::reverse(cycle.begin(), cycle.end());
  std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
  return cycle;
}

}  // namespace

std::vector<int> DerivedInputColumns(const ColumnPropertyRecord& record) {
  std::vector<int> inputs;
  if (record.ACTIVETAB == kTransform) inputs = {record.XFMSOURCE};
  if (record.ACTIVETAB == kFormulate) inputs = {record.FMLFORMULAS, record.FMLLABELS, record.FMLWORDS};
  std::erase_if(inputs, [&](int col) { return col <= 0 || col == record.LOCATION; });
  return inputs;
}

UpdateOrder DerivedColumnOrder(const ProgramState& state, int document) {
  // A column's properties are its first record, as everywhere else.
  std::map<int, DerivedColumn> derived;
  std::map<int, std::vector<int>> reads;
  for (int index = 1; index <= state.ColumnRecordCount(); ++index) {
    const ColumnPropertyRecord& record = state.columns[static_cast<std::size_t>(index - 1)];
    if (record.OwnerDocument != document || record.LOCATION < 1) continue;
    if (FindColumnRecord(state, document, record.LOCATION) != index || !IsDerived(record)) continue;
    derived[record.LOCATION] = DerivedColumn{record.LOCATION, index, record.HEADING};
    reads[record.LOCATION] = DerivedInputColumns(record);
  }

  // Kahn's order over the derived columns only; reading a typed or generated column orders nothing.
  std::map<int, int> waitingFor;
  std::map<int, std::vector<int>> readBy;
  for (const auto& [col, inputs] : reads) {
    waitingFor[col] = 0;
    for (int input : std::set<int>(inputs.begin(), inputs.end())) {
      if (!derived.contains(input)) continue;
      ++waitingFor[col];
      readBy[input].push_back(col);
    }
  }
  std::priority_queue<int, std::vector<int>, std::greater<>> ready;
  for (const auto& [col, count] : waitingFor)
    if (count == 0) ready.push(col);
  UpdateOrder order;
  while (!ready.empty()) {
    const int col = ready.top();
    ready.pop();
    order.columns.push_back(derived[col]);
    for (int next : readBy[col])
      if (--waitingFor[next] == 0) ready.push(next);
  }
  if (order.columns.size() == derived.size()) return order;

  std::set<int> left;
  for (const auto& [col, count] : waitingFor)
    if (count > 0) left.insert(col);
  order.columns.clear();
  for (int col : FindCycle(left, reads)) order.cycle.push_back(derived[col]);
  return order;
}

std::string DerivedColumnName(const DerivedColumn& column) {
  const std::string number = "column " + std::to_string(column.column);
  return column.heading.empty() ? number : column.heading + " (" + number + ")";
}

std::string CycleMessage(const std::vector<DerivedColumn>& cycle) {
  std::string names;
  for (const DerivedColumn& column : cycle) names += (names.empty() ? "" : ", ") + DerivedColumnName(column);
  return "These columns are derived from each other in a circle, so none of them can go first: " + names +
         ".  Nothing has been updated.";
}

std::string UpdatedStatusText(int count) {
  return "Updated " + std::to_string(count) + (count == 1 ? " column." : " columns.");
}

UpdateResult UpdateAllColumns(ProgramState& state) {
  UpdateResult result;
  if (!HasActiveLexicon(state)) return result;
  const int document = ActiveDocumentNumber(state);
  const UpdateOrder order = DerivedColumnOrder(state, document);
  if (!order.cycle.empty()) {
    state.ui.MessageBox(CycleMessage(order.cycle), kUpdateAllTitle, MsgIcon::Exclamation, MsgButtons::Ok);
    return result;
  }

  BusyPointer busy(state.ui);
  Sheet& sheet = ActiveSheetHandle(state);
  const int row = sheet.CurrentRow();
  const int col = sheet.CurrentCol();
  const DerivedColumn* failed = nullptr;
  // One recalculation for the whole chain instead of one per column: each Formulate column computes its
  // own values, and a column that reads formulas of another kind gets them computed first.
  sheet.BulkWrite([&] {
    for (const DerivedColumn& column : order.columns) {
      const ColumnPropertyRecord& record = state.columns[static_cast<std::size_t>(column.recordIndex - 1)];
      for (int input : DerivedInputColumns(record)) {
        if (sheet.ColumnHasFormulas(input)) {
          sheet.Recalculate();
          break;
        }
      }
      // The operations write into the current column.
      sheet.SetCurrentCell(1, column.column);
      if (RunColumnOperation(state, ColumnDialogResult::Operation(record.ACTIVETAB), column.recordIndex) !=
          ColumnOperationResult::Done) {
        failed = &column;
        return;
      }
      ++result.updated;
    }
  });
  if (failed) {
    busy.Off();
    state.ui.MessageBox("Updating stopped at " + DerivedColumnName(*failed) +
                            ".  The columns before it have been updated.",
                        kUpdateAllTitle, MsgIcon::Exclamation, MsgButtons::Ok);
    ShowStatus(state, UpdatedStatusText(result.updated));
    return result;
  }
  sheet.SetCurrentCell(row, col);
  SetDocumentState(state, document, kStateDirty);
  result.completed = true;
  ShowStatus(state, UpdatedStatusText(result.updated));
  return result;
}

bool OfferToFillLexicon(ProgramState& state) {
  if (!HasActiveLexicon(state)) return false;
  const int document = ActiveDocumentNumber(state);
  Sheet& sheet = ActiveSheetHandle(state);
  auto holdsWords = [&](int column) {
    for (int r = 1; r <= sheet.LastRow(); ++r)
      if (!sheet.IsEmpty(r, column)) return true;
    return false;
  };
  std::vector<int> empty;  // the records of the Generate columns still without words
  for (int index = 1; index <= state.ColumnRecordCount(); ++index) {
    const ColumnPropertyRecord& record = state.columns[static_cast<std::size_t>(index - 1)];
    // A column's properties are its first record: a later one for the same column is never run.
    if (record.OwnerDocument == document && record.ACTIVETAB == kGenerate && record.LOCATION >= 1 &&
        FindColumnRecord(state, document, record.LOCATION) == index && !holdsWords(record.LOCATION))
      empty.push_back(index);
  }
  // A template with nothing to generate or derive is ready as it is.
  const UpdateOrder order = DerivedColumnOrder(state, document);
  if (empty.empty() && order.columns.empty() && order.cycle.empty()) return false;
  if (state.ui.MessageBox(kFillLexiconQuestion, kFillLexiconTitle, MsgIcon::Question, MsgButtons::YesNo) !=
      MsgAnswer::Yes)
    return false;

  const int row = sheet.CurrentRow();
  const int col = sheet.CurrentCol();
  for (const int index : empty) {
    // The operation writes into the current column.
    sheet.SetCurrentCell(1, state.columns[static_cast<std::size_t>(index - 1)].LOCATION);
    if (RunColumnOperation(state, ColumnDialogResult::Operation(kGenerate), index) != ColumnOperationResult::Done) {
      sheet.SetCurrentCell(row, col);
      return false;
    }
  }
  sheet.SetCurrentCell(row, col);
  return UpdateAllColumns(state).completed;
}

}  // namespace lf
