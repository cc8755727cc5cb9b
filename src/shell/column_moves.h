#pragma once
// Columns that move keep their meaning. Whole columns cut and pasted elsewhere in the same lexicon take
// their headings and column records along, and every column number stored in the lexicon follows them;
// pasted into another lexicon, the records go over to it and the column numbers among the moved columns
// follow them, while those of columns that did not move stay as they were and are named. A
// Formulate column whose lookup no longer matches its columns after an insert, a delete or such a move is
// formulated again; deleting columns that other columns are made from is asked first.

#include <functional>
#include <string>
#include <vector>

#include "document/program_state.h"

namespace lf {

inline constexpr const char* kDeleteTitle = "Delete";

// Gives every stored column number of the document (the column records' LOCATION, XFMSOURCE, FMLFORMULAS,
// FMLLABELS, FMLWORDS and the web pages' columns) as remap says; 0 stays 0.
void RemapColumnReferences(ProgramState& state, int document, const std::function<int16(int16)>& remap);

// The whole columns the last Cut took, while the clipboard still holds that copy.
struct ColumnCut {
  int document = 0;
  int first = 0, count = 0;
  std::vector<std::string> labels;
  std::string own;  // the clipboard's own copy the cut made
};

// Edit > Cut and Edit > Paste on the active lexicon. A cut of whole columns is remembered in cut; pasting it
// into row 1 of the same or another open lexicon moves the columns (headings, records and references)
// instead of copying.
void EditCutCommand(ProgramState& state, ColumnCut& cut);
void EditPasteCommand(ProgramState& state, ColumnCut& cut);

// Before whole columns first..first+count-1 are deleted: when other columns are made from them, asks
// whether to go on, naming those columns. True: delete.
bool ConfirmColumnDelete(ProgramState& state, int document, int first, int count);

// The Formulate columns whose lookup range (labels to words column) has columns inserted or deleted strictly
// inside it, by their record indexes: their formulas' column offset no longer fits. Asked before the change.
std::vector<int> FormulateColumnsSpanning(const ProgramState& state, int document, int first, int count,
                                          bool inserting);
// Runs Formulate again for those records on the active lexicon, then puts the selection back, and names
// them in the status bar.
void FormulateAgain(ProgramState& state, const std::vector<int>& records);

}  // namespace lf
