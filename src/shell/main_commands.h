#pragma once
// The main window's commands that carry logic of their own: insert and delete with the shift of the column
// references, the automatic sum and the quick sorts. They work on the active lexicon and report through the
// program's Ui, so the desktop program and the tests run the same code.

#include <functional>
#include <optional>
#include <string>

#include "document/program_state.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"

namespace lf {

// Keeps every stored column number of a document naming the same column after columns first..first+count-1
// were inserted (moved right by count) or deleted (a deleted column becomes 0, "no column").
void ShiftColumnReferences(ProgramState& state, int document, int first, int count, bool inserting);

// Edit > Insert and Edit > Delete on the active lexicon's selection: whole columns, whole rows or cells.
void EditInsertCommand(ProgramState& state);
void EditDeleteCommand(ProgramState& state);

// File > Print: the active lexicon through the print dialog, its name in the page header. File > Page
// Setup: a change is kept with the lexicon, so it marks the lexicon changed.
void PrintCommand(ProgramState& state);
void PageSetupCommand(ProgramState& state);

// Format > Heading: asks for the current column's heading, makes it unique among the lexicon's columns and
// keeps it in the sheet and in the column's record.
void FormatHeadingCommand(ProgramState& state);

// Help > Read Me: README.TXT of the data folder in the text viewer.
void ReadMeCommand(ProgramState& state);

// The AutoSum button: a Sum over the numbers above the active cell, copied across the selection's first row.
void AutoSumCommand(ProgramState& state);

// The quick sort buttons: the selection's rows on its first (up to three) columns.
// The quick sorts and the Sort dialog sort texts in the lexicon's alphabet when it has one.
void QuickSortCommand(ProgramState& state, bool descending);
void SortCommand(ProgramState& state);

// The commands that change the lexicon through the sheet, each one step of its history named as Edit >
// Undo shows it: Paste Values at the selection; an operation on the selection's cells (Clear, Copy Down...);
// a format dialog on the selection, its rows and columns.
void PasteValuesCommand(ProgramState& state);
// What a paste of cells read from the clipboard writes at the sheet's selection: the cells their text
// covers. A paste reads the clipboard once, for its step and its cells alike.
StepScope PasteScope(const Sheet& sheet, const std::optional<ClipboardCells>& cells);
void SelectionCommand(ProgramState& state, const std::string& step, const std::function<SSStatus(Sheet&)>& operation);
void FormatCommand(ProgramState& state, const std::string& step, const std::function<SSStatus(Sheet&, Ui&)>& dialog);
// A command on the sheet's names or print area (Name Cells, Print Area).
void NamesCommand(ProgramState& state, const std::string& step, const std::function<SSStatus(Sheet&, Ui&)>& dialog);
// Lexicon > Update All Columns, one step.
void UpdateAllColumnsCommand(ProgramState& state);
// Lexicon > Document: the notes window, its changes one step.
void DocumentCommand(ProgramState& state);

// Edit > Undo and Edit > Redo on the active lexicon.
void UndoCommand(ProgramState& state);
void RedoCommand(ProgramState& state);

}  // namespace lf
