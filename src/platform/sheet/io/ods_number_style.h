#pragma once
// A cell's number format ("0.00", "0%", "$#,##0.00;($#,##0.00)", "yyyy-mm-dd", "@") as an OpenDocument
// data style: a number, percentage, currency, date, time or text style, with the format's literal texts,
// its colours, and one sub-style per section chosen by a condition on the value.

#include <string>
#include <string_view>

namespace lf {

// The data style elements for format, the style that cells refer to named name and the sections before the
// last named name + "P0", "P1", ...; empty when the format is the general one or one a data style cannot
// express, so that such cells show the number in the general format.
std::string OdsDataStyle(std::string_view format, std::string_view name);

// The locale tag of a format ("[$-407]") for a data style's language and country; empty for a locale the
// formats are not tagged with here.
std::string OdsLocaleTag(std::string_view language, std::string_view country);

}  // namespace lf
