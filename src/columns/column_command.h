#pragma once
// The column command: every column command of the program (Lexicon > Annotate, Generate, Transform,
// Formulate, Properties, the popup and a double click on the heading row) opens the column properties
// dialog on the active column of the active lexicon, writes what the user entered into the column's record
// and heading, and runs the operation the user asked for. The column lists it fills and reads back are
// those of document/column_lists.h, which the web export shares.

#include <optional>
#include <string>

#include "columns/column_dialog_result.h"
#include "columns/column_headings.h"
#include "document/column_lists.h"

#include "platform/ui/form_controls.h"

namespace lf {

class ProgramState;
struct ColumnPropertyRecord;
class frmColumnProperties;

inline constexpr const char* kEditColumnPropertiesAction = "editing column properties";
inline constexpr const char* kThisColumnEntry = "(this column)";
inline constexpr const char* kUnnamedHeading = "Unnamed";

// The command codes of RunColumnCommand.
enum ColumnCommand : int {
  kColumnProperties = 0,  // the tab the record keeps; Generate for a column without a record
  kColumnAnnotate = 1,
  kColumnGenerate = 2,
  kColumnTransform = 3,
  kColumnFormulate = 4,
};

// Runs one column command on the active column of the active lexicon (the caller checks HasActiveLexicon).
// Failures are reported here, once, with "editing column properties" or "performing a column operation".
void RunColumnCommand(ProgramState& state, int command);

// Opens the dialog on the tab of requestedTab (a command code), filled from the column's record; on Save
// or the operation button writes the heading and the whole record (creating it for a new column).
// result gets how the dialog was closed (nothing after a failure); recordIndex the column's record, 0 when
// a column without one was cancelled.
void EditColumnProperties(ProgramState& state, int requestedTab, std::optional<ColumnDialogResult>& result,
                          int& recordIndex);

// The word count a text gives: a whole number 1 to 32767, blanks around it allowed; 0 for anything else.
int WordCountOf(const std::string& text);

// When the operation of the form's current tab (Transform or Formulate) is to read a column chosen by an
// entry that names no heading: "Column 4 has no heading. Give it one with Format > Heading first." Such a
// choice is stored as no column, so the operation would do nothing; empty when every choice is found.
std::string MissingHeadingMessage(const ProgramState& state, int document, int column, const frmColumnProperties& form);

// The dialog's controls from a record, as the command fills them before showing the dialog.
void LoadFormFromRecord(const ProgramState& state, int document, const ColumnPropertyRecord& record,
                        frmColumnProperties& form);
// Every field of record from the dialog's controls, except LOCATION, OwnerDocument and HEADING. The live
// preview reads the form the same way, so it shows what the operation would do.
void ReadRecordFromForm(const ProgramState& state, int document, int column, const frmColumnProperties& form,
                        ColumnPropertyRecord& record);

}  // namespace lf
