#pragma once
// Making a column heading unique among the lexicon's columns.

#include <string>

namespace lf {

class ProgramState;

// While another column of the document holds the heading, counts up the number behind its first ":"
// ("Noun" becomes "Noun:2", "Noun:2" becomes "Noun:3", "n:-3" becomes "n:-2"; a number that is not one,
// or is too large to count on, counts as 0). The heading is first cut to the 50 letters of the sheet's
// heading label, and the part before the number shortened where the number would not fit, so that the
// record and the sheet hold the same heading.
void MakeUniqueHeading(const ProgramState& state, int document, int column, std::string& heading);

}  // namespace lf
