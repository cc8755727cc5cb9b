#pragma once
// Update All Columns: reruns every Transform and Formulate column of the active lexicon once, each after
// the columns it is derived from, so a change to a root or to one sound-change rule reaches the whole
// chain of stages in one command. Generate columns are where words come from and are never rerun (that
// would replace the words a user chose to keep); Annotate columns run nothing.

#include <string>
#include <vector>

namespace lf {

class ProgramState;
struct ColumnPropertyRecord;

inline constexpr const char* kUpdateAllTitle = "Update All Columns";
inline constexpr const char* kFillLexiconTitle = "New Language";
inline constexpr const char* kFillLexiconQuestion =
    "Do you want to fill the new lexicon now?  Its Generate columns get new words, and Update All Columns "
    "then makes the columns derived from them.";

struct DerivedColumn {
  int column = 0;       // its sheet column (LOCATION)
  int recordIndex = 0;  // 1-based, in the column property list
  std::string heading;
};

struct UpdateOrder {
  // Every derived column of the lexicon, each after the derived columns it reads.
  std::vector<DerivedColumn> columns;
  // When the columns are derived from each other in a circle: the columns of one such circle, in the
  // order in which each reads the one before it. Then columns is empty and nothing may run.
  std::vector<DerivedColumn> cycle;
};

// The columns a Transform or Formulate column reads (its own column is none of them); none for the others.
std::vector<int> DerivedInputColumns(const ColumnPropertyRecord& record);

// The order for the lexicon of that document number, from its column records: a Transform column reads
// its source column, a Formulate column its recipes, labels and words columns. Among columns free to go,
// the one further left goes first.
UpdateOrder DerivedColumnOrder(const ProgramState& state, int document);

// "Old (column 3)"; a column without a heading: "column 3".
std::string DerivedColumnName(const DerivedColumn& column);
std::string CycleMessage(const std::vector<DerivedColumn>& cycle);
std::string UpdatedStatusText(int count);

struct UpdateResult {
  int updated = 0;         // columns whose operation ran
  bool completed = false;  // false: a circle refused the run, or a column's operation failed
};

// Runs the active lexicon's derived columns in order, with the wait cursor. A circle is told to the user
// and nothing runs; a column whose operation fails or is cancelled (its own message comes first) stops the
// run with a message naming it, and the columns before it stay done. The status bar names the count.
UpdateResult UpdateAllColumns(ProgramState& state);

// Offers, in one question with Yes as the default, to fill the active lexicon (the New Language Wizard's,
// just opened): on Yes each Generate column that holds no word yet is generated, then UpdateAllColumns
// runs. A lexicon with no such column and no derived one is not asked about. True when the lexicon was
// filled whole; a failure has been told to the user.
bool OfferToFillLexicon(ProgramState& state);

}  // namespace lf
