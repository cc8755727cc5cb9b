#include "columns/column_command.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <new>
#include <vector>

#include "columns/column_operation.h"
#include "columns/column_properties_form.h"
#include "document/column_lists.h"
#include "document/error_codes.h"
#include "document/errors.h"
#include "document/program_state.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"
#include "util/text_util.h"

namespace lf {

namespace {

// A selection read from a record: positions the list does not hold (a damaged record, a column beyond the
// 26 of a formula list) show no selection instead of one that reads back as something else.
int Selection(const ListControl& list, int position) {
  return position >= 0 && position < list.ListCount() ? position : -1;
}

// With nothing selected this stores -1, which Selection turns back into no selection on the next
// load.
int16 Position(const ListControl& list) { return static_cast<int16>(list.ListIndex); }

int16 ChosenColumn(const ProgramState& state, int document, int column, const ListControl& list) {
  // "(this column)" stands for the column itself; a formula list may name it.
  if (list.Text() == kThisColumnEntry) return static_cast<int16>(column);
  return static_cast<int16>(ResolveColumnChoice(state, document, list.Text()));
}

// Call this only from inside a catch block: the bare throw raises the current exception again to
// sort it by type, and without one the program would terminate. bad_alloc is caught first because
// it also derives from std::exception.
void ReportFailure(ProgramState& state, const std::string& action) {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    ReportError(state, kErrOutOfMemory, ErrorText(kErrOutOfMemory), action);
  } catch (const std::exception& failure) {
    ReportError(state, kErrInvalidArgument, failure.what(), action);
  }
}

}  // namespace

int WordCountOf(const std::string& text) {
  const std::string_view digits = TrimBlanks(text);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Requiring the parse to reach the end of the text is what refuses "12abc" and "2.5", where
  // from_chars stops early without an error. Digits too large for an int come back as an error.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || digits.front() == '-')
    return 0;
  // The upper bound is the largest int16, the type the record's count is cast to, so "32767"
  // passes and "32768" gives 0.
  return value >= 1 && value <= 32767 ? value : 0;
}

std::string MissingHeadingMessage(const ProgramState& state, int document, int column, const frmColumnProperties& form) {
  std::vector<const ListControl*> lists;
  if (form.SSIndexTab1 == kTransform) lists = {&form.cboXfmSource};
  if (form.SSIndexTab1 == kFormulate) lists = {&form.cboFmlFormulas, &form.cboFmlLabels, &form.cboFmlWords};
  for (const ListControl* list : lists) {
    // Position k of a column list stands for column k + 1; the closing empty entry chooses none.
    if (!list->HasSelection() || list->Text().empty() || ChosenColumn(state, document, column, *list) != 0) continue;
    return "Column " + std::to_string(list->ListIndex + 1) + " has no heading. Give it one with Format > Heading first.";
  }
  return {};
}

// The form's lists must already be filled by Form_Load, because each stored position is checked
// against the list's current length and would otherwise become no selection.
void LoadFormFromRecord(const ProgramState& state, int document, const ColumnPropertyRecord& record,
                        frmColumnProperties& form) {
  for (std::size_t i = 0; i < kVariableColumns; ++i) {
    const std::string& letter = record.GENSYM[i][kGensymLetter - 1];
    // The letter is stored as its list position in text form: "3" selects the fourth entry, D, and
    // "26" the blank entry behind Z.
    form.cboSymbol[i].ListIndex = Selection(form.cboSymbol[i], static_cast<int>(std::trunc(LeadingNumber(letter))));
    form.txtSymbolName[i] = record.GENSYM[i][kGensymName - 1];
    form.txtSymbol[i] = record.GENSYM[i][kGensymMembers - 1];
  }
  form.txtAnnotate = record.ANNOTATION;
  form.txtPatterns = record.GENPATTERNS;
  form.txtWordCount = std::to_string(record.GENWORDCNT);
  form.chkGenExclDup = record.ExcludeDuplicates == 1;
  form.cboXfmSource.ListIndex = Selection(form.cboXfmSource, ColumnListIndex(state, document, record.XFMSOURCE));
  form.txtXfmItem = record.XFMITEMS;
  form.cboXfmChaWord.ListIndex = Selection(form.cboXfmChaWord, record.WordBoundarySymbol);
  form.cboXfmChaNull.ListIndex = Selection(form.cboXfmChaNull, record.NullSymbol);
  form.cboXfmChaOp.ListIndex = Selection(form.cboXfmChaOp, record.OperatorSymbol);
  form.cboXfmChaPhase.ListIndex = Selection(form.cboXfmChaPhase, record.PhaseMarkerSymbol);
  form.cboFmlFormulas.ListIndex = Selection(form.cboFmlFormulas, ColumnListIndex(state, document, record.FMLFORMULAS));
  form.cboFmlLabels.ListIndex = Selection(form.cboFmlLabels, ColumnListIndex(state, document, record.FMLLABELS));
  form.cboFmlWords.ListIndex = Selection(form.cboFmlWords, ColumnListIndex(state, document, record.FMLWORDS));
  form.cboFmlChaConcat.ListIndex = Selection(form.cboFmlChaConcat, record.ConcatSymbol);
  form.cboFmlChaOrig.ListIndex = Selection(form.cboFmlChaOrig, record.OriginSymbol);
  form.cboFmlPasteWhat.ListIndex = Selection(form.cboFmlPasteWhat, record.FMLPASTERESULTS);
}

// Overwrites the dialog's fields in a record the caller has prepared. What the record held before
// matters for the word count, which survives when the typed one is unusable.
void ReadRecordFromForm(const ProgramState& state, int document, int column, const frmColumnProperties& form,
                        ColumnPropertyRecord& record) {
  record.ACTIVETAB = static_cast<int16>(form.SSIndexTab1);
  record.ANNOTATION = form.txtAnnotate;
  record.GENPATTERNS = TrimText(form.txtPatterns);
  for (std::size_t i = 0; i < kVariableColumns; ++i) {
    record.GENSYM[i][kGensymLetter - 1] = std::to_string(form.cboSymbol[i].ListIndex);
    record.GENSYM[i][kGensymName - 1] = std::string(TrimBlanks(form.txtSymbolName[i]));
    record.GENSYM[i][kGensymMembers - 1] = TrimText(form.txtSymbol[i]);
  }
  // A count that is not a whole number from 1 to 32767 ("12abc", "40000", "2.5") keeps the stored one.
  if (const int count = WordCountOf(form.txtWordCount); count > 0) record.GENWORDCNT = static_cast<int16>(count);
  record.ExcludeDuplicates = form.chkGenExclDup ? 1 : 0;
  // Column choices are stored as column numbers, not as list positions, so they are resolved
  // through the entry's text; the symbol lists below store plain positions.
  record.XFMSOURCE = ChosenColumn(state, document, column, form.cboXfmSource);
  record.XFMITEMS = form.txtXfmItem;
  record.WordBoundarySymbol = Position(form.cboXfmChaWord);
  record.NullSymbol = Position(form.cboXfmChaNull);
  record.OperatorSymbol = Position(form.cboXfmChaOp);
  record.PhaseMarkerSymbol = Position(form.cboXfmChaPhase);
  record.FMLFORMULAS = ChosenColumn(state, document, column, form.cboFmlFormulas);
  record.FMLLABELS = ChosenColumn(state, document, column, form.cboFmlLabels);
  record.FMLWORDS = ChosenColumn(state, document, column, form.cboFmlWords);
  record.ConcatSymbol = Position(form.cboFmlChaConcat);
  record.OriginSymbol = Position(form.cboFmlChaOrig);
  record.FMLPASTERESULTS = Position(form.cboFmlPasteWhat);
}

void EditColumnProperties(ProgramState& state, int requestedTab, std::optional<ColumnDialogResult>& result,
                          int& recordIndex) {
  result.reset();
  try {
    frmColumnProperties form;
    form.Form_Load(state);
    Sheet& sheet = ActiveSheetHandle(state);
    const int column = sheet.CurrentCol();

    std::string label;
    if (SSGetColText(sheet, column, label, Sheet::kMaxLabel) == kSSOk && !label.empty()) {
      form.txtColName = label;
      form.txtColNameSelected = false;
    } else {
      form.txtColName = kUnnamedHeading;
      form.txtColNameSelected = true;
    }

    const int document = ActiveDocumentNumber(state);
    recordIndex = FindColumnRecord(state, document, column);
    int tab = requestedTab != 0 ? requestedTab - 1 : 1;
    if (recordIndex != 0) {
      const ColumnPropertyRecord& record = state.columns[static_cast<std::size_t>(recordIndex - 1)];
      if (requestedTab == 0) tab = record.ACTIVETAB;
      LoadFormFromRecord(state, document, record, form);
    }
    form.SSIndexTab1_Click(tab >= 0 && tab <= 3 ? tab : 1);

    form.Visible = true;
    state.ui.ShowModal(form);
    const ColumnDialogResult closed = form.Result();
    if (closed.button == ColumnDialogButton::Cancel) {
      result = closed;
      return;
    }

    std::string heading(TrimBlanks(form.txtColName));
    MakeUniqueHeading(state, document, column, heading);

    // The record is made complete aside and stored in one step, so a failure leaves it as it was.
    ColumnPropertyRecord record;
    if (recordIndex != 0) record = state.columns[static_cast<std::size_t>(recordIndex - 1)];
    else {
      record.OwnerDocument = static_cast<int16>(document);
      record.LOCATION = static_cast<int16>(column);
    }
    record.HEADING = heading;
    ReadRecordFromForm(state, document, column, form, record);

    if (const SSStatus status = SSSetColText(sheet, column, heading); status != kSSOk) {
      ReportSheetError(state, status);
      return;
    }
    if (recordIndex == 0) {
      state.columns.push_back(std::move(record));
      recordIndex = state.ColumnRecordCount();
    } else {
      state.columns[static_cast<std::size_t>(recordIndex - 1)] = std::move(record);
    }
    result = closed;
    // What was entered is kept; the operation, which could not find its column, does not run.
    if (closed.button == ColumnDialogButton::Operation) {
      if (const std::string missing = MissingHeadingMessage(state, document, column, form); !missing.empty()) {
        state.ui.MessageBox(missing, state.AppTitle, MsgIcon::Information, MsgButtons::Ok);
        result = ColumnDialogResult{ColumnDialogButton::Save};
      }
    }
  } catch (...) {
    result.reset();
    ReportFailure(state, kEditColumnPropertiesAction);
  }
}

void RunColumnCommand(ProgramState& state, int command) {
  // The saved properties and what the operation wrote into the column are one step.
  const int column = HasActiveLexicon(state) ? ActiveSheetHandle(state).CurrentCol() : 1;
  RecordStep(state, kColumnPropertiesCaption, ColumnScope(column, column), [&] {
    std::optional<ColumnDialogResult> result;
    int recordIndex = 0;
    EditColumnProperties(state, command, result, recordIndex);
    // Nothing was entered after a failure, so nothing runs and the lexicon is not marked changed.
    if (!result) return;
    // The step is named after the tab whose operation ran, as its caption reads without the access key.
    if (result->button == ColumnDialogButton::Operation && result->tab >= 0 && result->tab <= 3)
      if (LexiconHistory* history = ActiveHistory(state))
        history->Rename(RemoveAll(ColumnTabCaptions()[static_cast<std::size_t>(result->tab)], "&"));
    try {
      // The operation holds the busy pointer itself, on every way out, and marks the lexicon changed.
      RunColumnOperation(state, *result, recordIndex);
    } catch (...) {
      ReportFailure(state, kColumnOperationAction);
    }
  });
}

}  // namespace lf
