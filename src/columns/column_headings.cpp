#include "columns/column_headings.h"

#include <cstdlib>

#include "document/column_lists.h"
#include "document/program_state.h"

namespace lf {

void MakeUniqueHeading(const ProgramState& state, int document, int column, std::string& heading) {
  for (;;) {
    const int r = FindColumnRecordByHeading(state, document, heading);
    if (r == 0 || state.columns[static_cast<std::size_t>(r - 1)].LOCATION == column) return;
    const std::size_t colon = heading.find(':');
    const std::string base = heading.substr(0, colon);
    const std::string number = colon == std::string::npos ? "" : heading.substr(colon + 1);
    // The number's leading digits; an empty number stands for 1, anything else that is no number for 0.
    const long value = number.empty() ? 1 : std::strtol(number.c_str(), nullptr, 10);
    heading = base + ":" + std::to_string(value + 1);
  }
}

}  // namespace lf
