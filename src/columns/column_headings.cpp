#include "columns/column_headings.h"

#include <cmath>

#include "document/column_lists.h"
#include "document/program_state.h"
#include "util/text_util.h"

namespace lf {

void MakeUniqueHeading(const ProgramState& state, int document, int column, std::string& heading) {
  for (;;) {
    const int index = FindColumnRecordByHeading(state, document, heading);
    if (index == 0 || state.columns[static_cast<std::size_t>(index - 1)].LOCATION == column) return;
    std::string base, number;
    SplitAt(heading, ":", base, number);
    // A number part that is not numeric counts as 0; a huge one too, so the count always moves on.
    double value = number.empty() ? 1 : std::trunc(LeadingNumber(number));
    if (!(value >= 0 && value < 1e15)) value = 0;
    heading = base + ":" + std::to_string(static_cast<long long>(value) + 1);
  }
}

}  // namespace lf
