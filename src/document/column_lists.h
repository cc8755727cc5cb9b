#pragma once
// Column lists: the entries that stand for the active lexicon's columns in a drop-down list, and the way
// back from a chosen entry to a column. The column properties dialog and the web export share them.

#include <optional>
#include <string>
#include <vector>

namespace lf {

class ProgramState;
struct ColumnPropertyRecord;

// "(this column)" for the active column when markThisColumn; else the heading of the column's record when
// it has one that is not empty; else "column " + n.
std::string ColumnListEntry(const ProgramState& state, int column, bool markThisColumn);
// Appends one entry per column of the sheet, from column 1 (only A to Z when formulaColumnsOnly), then one
// empty entry. Position k of what was appended stands for column k + 1.
void FillColumnList(const ProgramState& state, std::vector<std::string>& list, bool markThisColumn,
                    bool formulaColumnsOnly);
// column - 1 when the document has a record for that column, else -1 (no selection).
int ColumnListIndex(const ProgramState& state, int document, int column);
// The LOCATION of the document's first record whose HEADING is choiceText; 0 for an empty text or none.
int ResolveColumnChoice(const ProgramState& state, int document, const std::string& choiceText);
// The index (1-based) of the document's first record whose HEADING equals heading exactly; 0 when none.
int FindColumnRecordByHeading(const ProgramState& state, int document, const std::string& heading);
// The HEADING of the active lexicon's record for the record's source column XFMSOURCE; nothing when that
// column has no record.
std::optional<std::string> SourceHeading(const ProgramState& state, const ColumnPropertyRecord& record);

}  // namespace lf
