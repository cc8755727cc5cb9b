#pragma once
// The history of one lexicon's changes, for Undo and Redo. Each step keeps only what one command could
// change: the cells, formats and lines of the sheet in the command's reach as they were before it (and, from
// its first undo on, as they were after it, less the cells it left as they were), the lexicon's column
// property records and document record when the command changed them, and where the user was in the sheet.
// Steps are kept within a memory budget, the oldest going first; the newest step is always kept, however
// large.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/records.h"
#include "platform/sheet/sheet.h"

namespace lf {

class ProgramState;

// What a command can change.
struct StepScope {
  SheetPartScope sheet;
  bool records = false;   // the lexicon's column property records
  bool document = false;  // its document record: notes, web settings
};

class LexiconHistory : public SheetListener {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{64} << 20;

  // The history of that document and its sheet, which it listens to: a file read into the sheet empties it.
  LexiconHistory(ProgramState& state, int document, Sheet& sheet);
  ~LexiconHistory() override;
  LexiconHistory(const LexiconHistory&) = delete;
  LexiconHistory& operator=(const LexiconHistory&) = delete;

  // A command's change: Begin before it, Commit after it. What a step begun while one is open changes
  // belongs to the open one. A step that changed nothing is not kept; a new one drops the steps undone.
  void Begin(const std::string& name, const StepScope& scope);
  void Rename(const std::string& name);  // the open step, once the command knows what it did
  void Commit();
  bool Recording() const { return depth_ > 0; }

  bool CanUndo() const { return applied_ > 0; }
  bool CanRedo() const { return applied_ < steps_.size(); }
  // The step the next Undo (Redo) takes back (makes again); empty when there is none.
  std::string UndoName() const;
  std::string RedoName() const;
  // Each gives back the lexicon as it was before (after) the step, with the selection and scroll position
  // it had then; the changed marker is clear exactly at the state last saved or opened.
  void Undo();
  void Redo();

  // What the lexicon holds now is on disk (it was saved).
  void MarkSaved();
  // The lexicon was changed by something no step records: no undo or redo brings it back to what is on disk.
  void ChangedOutsideSteps() {
    if (depth_ == 0 && !restoring_) saved_.reset();
  }
  // Forgets every step: a file was read into the lexicon.
  void Clear();

  void SetBudget(std::size_t bytes);
  std::size_t Budget() const { return budget_; }
  std::size_t Bytes() const { return bytes_; }
  std::size_t StepCount() const { return steps_.size(); }

  // Called after a step was kept, undone or redone, and after Clear: menus show the new names.
  std::function<void()> changed;

  void CellsChanged(const CellRange&) override { Heard(); }
  void FormatsChanged(const CellRange&) override { Heard(); }
  // A width or height the user dragged in the window's headings is a step of its own, one for each column
  // (row) however long the drag.
  void ColumnWidthsChanged(int firstCol, int lastCol) override { Resized(true, firstCol, lastCol); }
  void RowHeightsChanged(int firstRow, int lastRow) override { Resized(false, firstRow, lastRow); }
  void ColumnLabelsChanged(int, int) override { Heard(); }
  void SheetReset() override;

 private:
  struct Where {
    CellRange selection;
    int row = 1, col = 1, top = 1, left = 1;
  };
  using Records = std::vector<std::pair<std::size_t, ColumnPropertyRecord>>;  // by index in the list
  struct Step {
    std::string name;
    StepScope scope;
    SheetPart before, after;
    bool afterTaken = false;  // after is taken when the step is first undone
    bool dragged = false;     // a size the window changed, not a command
    // Held apart: a document record is large, and most steps keep none.
    std::unique_ptr<Records> recordsBefore, recordsAfter;
    std::unique_ptr<DocumentRecord> documentBefore, documentAfter;
    std::string stateBefore, stateAfter;
    Where whereBefore, whereAfter;
    // While the step is open: the names and print area, which no notice reports changed.
    std::unique_ptr<std::pair<std::vector<std::pair<std::string, CellRange>>, std::optional<CellRange>>> namesBefore;
    std::size_t bytes = 0;
  };

  DocumentRecord& TheRecord() const;
  Where Here() const;
  Records RecordsNow() const;
  void Put(Step& step, bool undo);
  void Heard() {
    if (depth_ > 0 && !restoring_) ++heard_;
  }
  void Trim();
  void Forget();  // Clear, after a failure: the sheet is not as last saved
  static std::size_t StepBytes(const Step& step);
  void Keep(Step step);
  void Push(Step step);
  void Resized(bool columns, int first, int last);
  // The sizes as the history last knew them: what a size changed outside a step was before.
  void Remember(bool columns, int first, int last);
  void RememberHeard();
  void Tell() const {
    if (changed) changed();
  }

  ProgramState& state_;
  int document_;
  Sheet& sheet_;
  std::deque<Step> steps_;  // the oldest go from the front
  std::size_t applied_ = 0;             // steps_[0, applied_) are in effect
  std::optional<std::size_t> saved_ = 0;  // applied_ when the lexicon was last saved or opened
  std::string savedState_;
  std::size_t budget_ = kDefaultBudget;
  std::size_t bytes_ = 0;
  int depth_ = 0;
  Step open_;
  std::size_t heard_ = 0;  // change notices during the open step
  std::unordered_map<int, int> widths_, heights_;  // the custom sizes as of the last step
  // The sizes that changed during the open step or a restore, to be remembered afterwards.
  std::optional<std::pair<int, int>> heardColumns_, heardRows_;
  bool restoring_ = false;
};

// The active lexicon's history; null when no lexicon is active (or it has none).
LexiconHistory* ActiveHistory(ProgramState& state);

// Runs change as one step of the active lexicon's history; without one it just runs change.
void RecordStep(ProgramState& state, const std::string& name, const StepScope& scope,
                const std::function<void()>& change);
// The same in the given history (null: none), for a change a command makes in another lexicon than the active.
void RecordStep(LexiconHistory* history, const std::string& name, const StepScope& scope,
                const std::function<void()>& change);

// The usual reaches of a command: the cells of a range; the cells of the selection with its rows' and
// columns' sizes (a format); a whole column with its width, label and the lexicon's records (a column
// command).
StepScope DocumentScope();  // the notes and web settings
StepScope CellsScope(const CellRange& range);
StepScope FormatScope(const CellRange& range);
StepScope ColumnScope(int firstCol, int lastCol);

}  // namespace lf
