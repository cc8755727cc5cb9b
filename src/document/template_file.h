#pragma once
// Template (LMT) files: a lexicon's column definitions, and optionally cell values, as lines of text.
//
// Each line ends in CR LF and is empty, a key alone, or key "=" value. Per column, in this order:
//   NEWCOL, LOCATION, HEADING, ANNOTATION, ACTIVETAB, then by ACTIVETAB
//   1: GENPATTERNS, GENWORDCNT and 18 GENSYM lines (the second index fastest: (0,1) (0,2) (0,3) (1,1) ...)
//   2: XFMSOURCE, XFMITEMS      3: FMLFORMULAS, FMLLABELS, FMLWORDS, FMLPASTERESULTS
// and one empty line. After the last column, ALPHABET (the lexicon's letters in order, between blanks) when
// the lexicon has one; it is read wherever it stands after a NEWCOL, and several ALPHABET lines add their
// letters in order. Numbers are written with a blank before a number that is not negative and one blank
// after it ("LOCATION= 3 "); a line break inside a text is written as "|". ROWS ("ROWS=a|b|c", the cells of
// rows 1, 2, ... of the column) is only ever read. The texts are UTF-8; a line that is not is read as
// Windows-1252.

#include <iosfwd>
#include <string>
#include <vector>

#include "document/records.h"

namespace lf {

class ProgramState;

// Writes the column records the active lexicon owns (also those with LOCATION 0), in list order. The file
// is written beside path and renamed over it. Every failure is reported to the user here.
bool SaveLmt(ProgramState& state, const std::string& path);

// Reads path into the lexicon window created last (slot DocumentCount): a column record for each NEWCOL,
// headings into the sheet's column labels, ROWS into cells. True when the file was read to its end; a
// failure is reported to the user here, and the window keeps what was read before it.
bool ReadLmt(ProgramState& state, const std::string& path);

// The lines of a template for these records, and the lexicon's alphabet as its last line (when it has one and
// there is a column for it to follow).
std::string TemplateText(const std::vector<const ColumnPropertyRecord*>& columns, const std::string& alphabet = {});

struct TemplateFailure {
  int errorNumber = 0;
  std::string errorText;
};

// Reads template lines from in into document slot d, as ReadLmt does with a file. False at the first
// line that cannot be read; failure then says why.
bool ReadTemplateLines(ProgramState& state, int d, std::istream& in, TemplateFailure& failure);

}  // namespace lf
