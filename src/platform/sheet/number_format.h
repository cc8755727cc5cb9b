#pragma once
// Number formats as worksheets write them ("0.00", "#,##0", "0%", "0.00E+00", "$#,##0.00;($#,##0.00)",
// "@"): how a number looks in a cell that carries one. Date and time codes are not interpreted; such a
// format shows the number in the general format.

#include <string>
#include <string_view>
#include <vector>

namespace lf {

std::string FormatNumber(double value, std::string_view format);

// The sections of a format, split at the ";" that stand outside quotes, escapes and brackets.
std::vector<std::string> NumberFormatSections(std::string_view format);
// Whether s is the word "General", in any case.
bool IsGeneralWord(std::string_view s);

}  // namespace lf
