#pragma once
// Making a column heading unique among the lexicon's columns.

#include <string>

namespace lf {

class ProgramState;

// While another column of the document holds the heading, counts up the number behind its first ":"
// ("Noun" becomes "Noun:2", "Noun:2" becomes "Noun:3"; a number that is not one, or is negative or huge,
// counts as 0).
void MakeUniqueHeading(const ProgramState& state, int document, int column, std::string& heading);

}  // namespace lf
