#pragma once
// The sheet's three-argument VLOOKUP and HLOOKUP find the first exact match, as lexicons are not sorted;
// in the workbook formats three arguments mean the sorted, approximate lookup. These rewrite a formula's
// text for the files and back, so that what we write computes elsewhere what it computes here.

#include <string>
#include <string_view>

namespace lf {

// Each lookup of three arguments given a fourth, exact (FALSE or 0), that says the exact match to other
// programs; separator is the file's argument separator ("," or ";"). A key written as a text constant has
// its wildcard characters (* ? ~) escaped with "~" when escapeWildcards is set, as workbook programs read
// them as wildcards in an exact lookup. Other formulas come back as they were.
std::string WithExactLookupArgument(std::string_view formula, char separator, std::string_view exact,
                                    bool escapeWildcards);

// The reverse for a formula of the sheet's grammar read from a file: a lookup whose fourth argument is
// FALSE or 0 becomes the sheet's three-argument lookup (a text key's "~" escapes undone), so that the
// formula reads back as the one written.
std::string WithoutExactLookupArgument(std::string_view formula);

// A lookup key's text with "~" before each wildcard character (* ? ~), and the reverse (a "~" before any
// other character stays), for the writers that encode formulas themselves.
std::string EscapedLookupKey(std::string_view key);
std::string UnescapedLookupKey(std::string_view key);

}  // namespace lf
