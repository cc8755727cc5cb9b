/*
 * Records changes to one lexicon as a list of steps and moves the lexicon back and forth along it.
 * A command's change is bracketed by Begin and Commit; Commit hands the open step to Keep, which
 * drops it if nothing changed and otherwise passes it to Push. A size changed outside any step
 * comes in through Resized and builds its own step. The list is split at applied_: steps below it
 * are in effect, steps from it on are undone, and saved_ marks the position that matches the disk.
 * Undo and Redo move applied_ first and then let Put write the stored side back.
 */
#include "document/lexicon_history.h"

#include <algorithm>
#include <new>

#include "document/program_state.h"

namespace lf {

namespace {

// What a step keeps beside its sheet parts, in bytes, roughly.
std::size_t RecordsBytes(const std::unique_ptr<std::vector<std::pair<std::size_t, ColumnPropertyRecord>>>& records) {
  if (!records) return 0;
  std::size_t bytes = records->capacity() * sizeof(records->front());
  for (const auto& [index, record] : *records) {
    bytes += record.HEADING.capacity() + record.ANNOTATION.capacity() + record.GENPATTERNS.capacity() +
             record.XFMITEMS.capacity();
    for (const auto& symbol : record.GENSYM)
      for (const auto& text : symbol) bytes += text.capacity();
  }
  return bytes;
}

std::size_t DocumentBytes(const std::unique_ptr<DocumentRecord>& record) {
  return record ? sizeof(DocumentRecord) + record->Notes.capacity() + 512 : 0;
}

// The document record's contents, its State aside: the history keeps State itself.
bool SameContents(DocumentRecord a, const DocumentRecord& b) {
  // a is a copy, so evening out State here leaves the caller's record alone.
  a.State = b.State;
  return a == b;
}

}  // namespace

LexiconHistory::LexiconHistory(ProgramState& state, int document, Sheet& sheet)
    : state_(state), document_(document), sheet_(sheet) {
  // Size notices arrive after the change, so the present sizes are read in now; without them a
  // first drag would have no earlier size to go back to.
  sheet_.AddListener(this);
  Remember(true, 1, Sheet::kMaxCols);
  Remember(false, 1, Sheet::kMaxRows);
}

LexiconHistory::~LexiconHistory() { sheet_.RemoveListener(this); }

DocumentRecord& LexiconHistory::TheRecord() const { return state_.Document(document_).record; }

LexiconHistory::Where LexiconHistory::Here() const {
  const Sheet& sheet = sheet_;
  return Where{sheet.Selection(), sheet.CurrentRow(), sheet.CurrentCol(), sheet.TopRow(), sheet.LeftCol()};
}

LexiconHistory::Records LexiconHistory::RecordsNow() const {
  Records records;
  // The list index identifies a record in later comparisons, which works because undo never
  // removes entries from the list.
  for (std::size_t i = 0; i < state_.columns.size(); ++i)
    if (state_.columns[i].OwnerDocument == document_) records.emplace_back(i, state_.columns[i]);
  return records;
}

void LexiconHistory::Begin(const std::string& name, const StepScope& scope) {
  // Only the outermost Begin opens a step. The name and scope of a nested one are ignored, so the
  // outer scope must cover whatever nested commands change.
  if (depth_++ > 0) return;
  open_ = Step{};
  open_.name = name;
  open_.scope = scope;
  heard_ = 0;
  open_.before = sheet_.CapturePart(scope.sheet);
  if (scope.records) open_.recordsBefore = std::make_unique<Records>(RecordsNow());
  if (scope.document) open_.documentBefore = std::make_unique<DocumentRecord>(TheRecord());
  if (scope.sheet.namesAndPrintArea)
    open_.namesBefore = std::make_unique<decltype(open_.namesBefore)::element_type>(sheet_.Names(), sheet_.PrintArea());
  open_.stateBefore = TheRecord().State;
  open_.whereBefore = Here();
}

void LexiconHistory::Rename(const std::string& name) {
  if (depth_ > 0) open_.name = name;
}

void LexiconHistory::Commit() {
  // With Begin, Begin, Commit, Commit the depth runs 1, 2, 1, 0 and only the last call keeps the
  // step. At depth 0 the call does nothing, which also covers a step that Clear discarded while it
  // was open.
  if (depth_ == 0 || --depth_ > 0) return;
  try {
    Keep(std::move(open_));
  } catch (const std::bad_alloc&) {
    // A change that could not be kept cannot be undone, and the steps before it no longer fit the sheet.
    Forget();
  }
  open_ = Step{};
}

void LexiconHistory::Keep(Step step) {
  // Comes before the early return below, so the remembered sizes stay current even when the step
  // is not kept.
  RememberHeard();
  if (step.recordsBefore) {
    step.recordsAfter = std::make_unique<Records>(RecordsNow());
    // Equal lists are dropped on both sides; Put restores records only when it finds both.
    if (*step.recordsAfter == *step.recordsBefore) {
      step.recordsBefore.reset();
      step.recordsAfter.reset();
    }
  }
  if (step.documentBefore) {
    step.documentAfter = std::make_unique<DocumentRecord>(TheRecord());
    if (SameContents(*step.documentAfter, *step.documentBefore)) {
      step.documentBefore.reset();
      step.documentAfter.reset();
    }
  }
  const bool namesChanged =
      step.namesBefore && (step.namesBefore->first != sheet_.Names() || step.namesBefore->second != sheet_.PrintArea());
  step.namesBefore.reset();
  // heard_ counts notices and does not compare cells, so a reported write keeps the step even if
  // it left the same value.
  if (heard_ == 0 && !namesChanged && !step.recordsBefore && !step.documentBefore) return;  // nothing changed
  // The cells after the step are what the sheet holds until it is undone: they are taken then.
  step.stateAfter = TheRecord().State;
  step.whereAfter = Here();
  // The after part is still empty here; Undo measures the step again once it has filled it.
  step.bytes = StepBytes(step);
  Push(std::move(step));
}

void LexiconHistory::Push(Step step) {
  // A new change: the steps undone cannot come back, and the state saved among them neither.
  for (std::size_t i = applied_; i < steps_.size(); ++i) bytes_ -= steps_[i].bytes;
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(applied_), steps_.end());
  // With five steps, three applied, steps 3 and 4 are dropped: a save at position 4 can no longer
  // be reached, while one at 3 still can.
  if (saved_ && *saved_ > applied_) saved_.reset();
  bytes_ += step.bytes;
  steps_.push_back(std::move(step));
  applied_ = steps_.size();
  Trim();
  Tell();
}

std::size_t LexiconHistory::StepBytes(const Step& step) {
  return sizeof(Step) + step.name.capacity() + step.before.Bytes() + step.after.Bytes() +
         RecordsBytes(step.recordsBefore) + RecordsBytes(step.recordsAfter) + DocumentBytes(step.documentBefore) +
         DocumentBytes(step.documentAfter);
}

void LexiconHistory::Remember(bool columns, int first, int last) {
  std::unordered_map<int, int>& sizes = columns ? widths_ : heights_;
  for (int line = first; line <= last; ++line) {
    // A line without an entry has the default size, so a line that lost its custom size must be
    // erased rather than left with an old number.
    const bool custom = columns ? sheet_.HasCustomColumnWidth(line) : sheet_.HasCustomRowHeight(line);
    if (custom) sizes[line] = columns ? sheet_.ColumnWidth(line) : sheet_.RowHeight(line);
    else sizes.erase(line);
  }
}

void LexiconHistory::RememberHeard() {
  if (heardColumns_) Remember(true, heardColumns_->first, heardColumns_->second);
  if (heardRows_) Remember(false, heardRows_->first, heardRows_->second);
  heardColumns_.reset();
  heardRows_.reset();
}

void LexiconHistory::Resized(bool columns, int first, int last) {
  // During a step or a restore the size belongs to that work, so only the span is noted and
  // RememberHeard reads the sizes afterwards. Columns 3 to 4 followed by column 7 give 3 to 7; the
  // lines between are merely read again.
  if (depth_ > 0 || restoring_) {
    Heard();
    auto& heard = columns ? heardColumns_ : heardRows_;
    heard = heard ? std::pair{std::min(heard->first, first), std::max(heard->second, last)} : std::pair{first, last};
    return;
  }
  const std::string name = columns ? "Column Width" : "Row Height";
  const CellRange reach = columns ? CellRange{1, first, 1, last} : CellRange{first, 1, last, 1};
  // Another move of the same edge, with nothing done in between, belongs to the step the drag began.
  if (applied_ == steps_.size() && applied_ > 0 && (!saved_ || *saved_ != applied_)) {
    // Joining keeps the step's first before part: a drag from 80 to 90 to 100 is one step that
    // goes back to 80. It is refused at the saved position, which would otherwise stand for a
    // different size, and once the after part is taken, which would then be out of date.
    const Step& newest = steps_.back();
    if (newest.dragged && newest.name == name && newest.scope.sheet.cells == reach && !newest.afterTaken) {
      Remember(columns, first, last);
      return;
    }
  }
  Step step;
  step.name = name;
  step.dragged = true;
  step.scope.sheet.cells = reach;
  (columns ? step.scope.sheet.columnLines : step.scope.sheet.rowLines) = true;
  // The sheet already has the new size, so the captured part is corrected below with the sizes
  // remembered from before.
  step.before = sheet_.CapturePart(step.scope.sheet);
  const std::unordered_map<int, int>& known = columns ? widths_ : heights_;
  for (int line = first; line <= last; ++line) {
    const auto it = known.find(line);
    // No value means the line had no custom size, so undo returns it to the default.
    const std::optional<int> size = it == known.end() ? std::nullopt : std::optional<int>(it->second);
    if (columns) step.before.SetColumnWidth(line, size);
    else step.before.SetRowHeight(line, size);
  }
  step.stateBefore = step.stateAfter = TheRecord().State;
  step.whereBefore = step.whereAfter = Here();
  step.bytes = StepBytes(step);
  Remember(columns, first, last);
  try {
    Push(std::move(step));
  } catch (const std::bad_alloc&) {
    Forget();
  }
}

void LexiconHistory::Trim() {
  std::size_t drop = 0;
  // With steps of 30, 50 and 20 and a budget of 64, the total falls from 100 to 70 to 20, leaving
  // one step. A single step stays even when it is over budget.
  std::size_t bytes = bytes_;
  while (steps_.size() - drop > 1 && bytes > budget_) bytes -= steps_[drop++].bytes;
  if (drop == 0) return;
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(drop));
  bytes_ = bytes;
  applied_ -= std::min(applied_, drop);
  if (saved_) {
    // Positions shift down by the number dropped: a save at 2 with two steps gone becomes 0, the
    // state before the oldest step left.
    if (*saved_ < drop) saved_.reset();
    else *saved_ -= drop;
  }
}

void LexiconHistory::SetBudget(std::size_t bytes) {
  budget_ = bytes;
  Trim();
}

std::string LexiconHistory::UndoName() const { return CanUndo() ? steps_[applied_ - 1].name : std::string(); }
std::string LexiconHistory::RedoName() const { return CanRedo() ? steps_[applied_].name : std::string(); }

// The caller must have moved applied_ already, since the comparison with saved_ at the end uses
// the new position.
void LexiconHistory::Put(Step& step, bool undo) {
  Sheet& sheet = sheet_;
  // Keeps the notices caused by the restore from becoming steps, and SheetReset from clearing the
  // list. The guard lowers the flag even when something below throws.
  restoring_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{restoring_};
  sheet.BulkWrite([&] {
    sheet.RestorePart(undo ? step.before : step.after, undo ? step.after : step.before);
    const Where& where = undo ? step.whereBefore : step.whereAfter;
    sheet.SetSelection(where.selection, where.row, where.col);
    sheet.SetTopLeft(where.top, where.left);
  });
  const auto& records = undo ? step.recordsBefore : step.recordsAfter;
  const auto& other = undo ? step.recordsAfter : step.recordsBefore;
  if (records && other) {
    auto find = [](const Records& list, std::size_t index) -> const ColumnPropertyRecord* {
      for (const auto& [at, record] : list)
        if (at == index) return &record;
      return nullptr;
    };
    // A record the step made goes out of the lexicon without leaving the list, where records stay for good.
    for (const auto& [index, record] : *other)
      if (index < state_.columns.size() && !find(*records, index)) state_.columns[index].OwnerDocument = 0;
    // Only the records the step changed, so that nothing else is taken back with them.
    for (const auto& [index, record] : *records) {
      // Null when only the target side has the record. Redo relies on this to put back, owner
      // included, a record that undo had disowned.
      const ColumnPropertyRecord* was = find(*other, index);
      if (index < state_.columns.size() && (!was || !(*was == record))) state_.columns[index] = record;
    }
  }
  const auto& document = undo ? step.documentBefore : step.documentAfter;
  const auto& otherDocument = undo ? step.documentAfter : step.documentBefore;
  if (document && otherDocument) {
    // Only the fields the step changed: the web settings a later export kept stay when notes or a column
    // shift are undone.
    DocumentRecord& now = TheRecord();
    // Compares the step's two sides and not the present value: a field the step left alone keeps
    // whatever it holds now.
    auto put = [](auto& field, const auto& target, const auto& was) {
      if (!(target == was)) field = target;
    };
    put(now.Notes, document->Notes, otherDocument->Notes);
    put(now.ShowFirst, document->ShowFirst, otherDocument->ShowFirst);
    put(now.WebSettings.Path, document->WebSettings.Path, otherDocument->WebSettings.Path);
    for (std::size_t page = 0; page < now.WebSettings.Pages.size(); ++page)
      put(now.WebSettings.Pages[page], document->WebSettings.Pages[page], otherDocument->WebSettings.Pages[page]);
    put(now.WebSettings.MaxRows, document->WebSettings.MaxRows, otherDocument->WebSettings.MaxRows);
    put(now.Alphabet, document->Alphabet, otherDocument->Alphabet);
    put(now.ReservedInt, document->ReservedInt, otherDocument->ReservedInt);
    put(now.ReservedText, document->ReservedText, otherDocument->ReservedText);
  }
  if (saved_ && *saved_ == applied_) {
    sheet.SetChanged(false);
    SetDocumentState(state_, document_, savedState_.c_str());
  } else {
    sheet.SetChanged(true);
    // Away from the saved state the lexicon is changed, whatever state the step found.
    const std::string& recorded = undo ? step.stateBefore : step.stateAfter;
    // A step begun on a saved lexicon recorded the clean state; if the save has since moved
    // elsewhere, going back there must still show as changed.
    SetDocumentState(state_, document_, recorded == kStateNotDirty ? kStateDirty : recorded.c_str());
  }
}

void LexiconHistory::Undo() {
  if (!CanUndo() || depth_ > 0) return;
  Step& step = steps_[applied_ - 1];
  if (!step.afterTaken) {
    // What the step left is what the sheet holds now; what it left unchanged goes from both parts.
    const Sheet& sheet = sheet_;
    // Steps are undone newest first, so the sheet now holds exactly what this step left. Later
    // undos reuse the part.
    step.after = sheet.CapturePart(step.scope.sheet);
    sheet.FinishParts(step.before, step.after);
    step.afterTaken = true;
    bytes_ -= step.bytes;
    step.bytes = StepBytes(step);
    bytes_ += step.bytes;
  }
  --applied_;
  Put(step, true);
  RememberHeard();
  Tell();
}

void LexiconHistory::Redo() {
  if (!CanRedo() || depth_ > 0) return;
  // A step at or above applied_ has been undone at least once, so its after part is present.
  ++applied_;
  Put(steps_[applied_ - 1], false);
  RememberHeard();
  Tell();
}

void LexiconHistory::MarkSaved() {
  saved_ = applied_;
  savedState_ = TheRecord().State;
}

void LexiconHistory::Clear() {
  steps_.clear();
  applied_ = 0;
  bytes_ = 0;
  // Also abandons an open step, whose captured parts no longer describe the sheet.
  depth_ = 0;
  open_ = Step{};
  heardColumns_.reset();
  heardRows_.reset();
  Remember(true, 1, Sheet::kMaxCols);
  Remember(false, 1, Sheet::kMaxRows);
  // Position 0 counts as saved, with the State the record has now.
  MarkSaved();
  Tell();
}

void LexiconHistory::Forget() {
  Clear();
  // Must follow Clear, which sets saved_ through MarkSaved.
  saved_.reset();  // what is on disk is no state the history can come back to
}

void LexiconHistory::SheetReset() {
  if (!restoring_) Clear();
}

LexiconHistory* ActiveHistory(ProgramState& state) {
  if (!HasActiveLexicon(state)) return nullptr;
  LexiconWindow* window = state.Document(ActiveDocumentNumber(state)).window.get();
  return window ? window->history.get() : nullptr;
}

void RecordStep(ProgramState& state, const std::string& name, const StepScope& scope,
                const std::function<void()>& change) {
  RecordStep(ActiveHistory(state), name, scope, change);
}

void RecordStep(LexiconHistory* history, const std::string& name, const StepScope& scope,
                const std::function<void()>& change) {
  if (!history) {
    change();
    return;
  }
  history->Begin(name, scope);
  // What a failing command changed before it failed is kept as its step, so it can be undone too.
  struct Commit {
    LexiconHistory& history;
    ~Commit() { history.Commit(); }
  } commit{*history};
  change();
}

StepScope DocumentScope() {
  StepScope scope;
  scope.document = true;
  return scope;
}

StepScope CellsScope(const CellRange& range) {
  StepScope scope;
  scope.sheet.cells = range;
  return scope;
}

StepScope FormatScope(const CellRange& range) {
  StepScope scope = CellsScope(range);
  scope.sheet.columnLines = true;
  scope.sheet.rowLines = true;
  return scope;
}

StepScope ColumnScope(int firstCol, int lastCol) {
  StepScope scope = CellsScope(CellRange{1, firstCol, Sheet::kMaxRows, lastCol});
  scope.sheet.columnLines = true;
  // Takes in every record the lexicon owns, not just those of the columns named, so a command may
  // also alter the records of columns it shifts.
  scope.records = true;
  return scope;
}

}  // namespace lf
