#include "columns/column_headings.h"

#include <cmath>

#include "document/column_lists.h"
#include "document/program_state.h"
#include "platform/sheet/sheet.h"
#include "util/letters.h"
#include "util/number_text.h"
#include "util/text_util.h"

namespace lf {

void MakeUniqueHeading(const ProgramState& state, int document, int column, std::string& heading) {
  // The record's heading is the sheet's heading label, which holds no more letters than this.
  constexpr std::size_t kMaxLetters = Sheet::kMaxLabel;
  heading = std::string(FirstLetters(heading, kMaxLetters));
  for (;;) {
    const int index = FindColumnRecordByHeading(state, document, heading);
    if (index == 0 || state.columns[static_cast<std::size_t>(index - 1)].LOCATION == column) return;
    std::string base, number;
    SplitAt(heading, ":", base, number);
    // A number part that is not numeric counts as 0; so does one too large for adding one to change it,
    // so the count always moves on. Negative and fractional numbers count on from where they are.
    double value = number.empty() ? 1 : LeadingNumber(number);
    if (!(std::abs(value) < 1e15)) value = 0;
    const std::string counted = ":" + WriteDecimal(value + 1, std::chars_format::general, 15);
    // The number stays whole; the base gives way where the two would not fit.
    if (SplitLetters(base).size() + counted.size() > kMaxLetters)
      base = std::string(FirstLetters(base, kMaxLetters - counted.size()));
    heading = base + counted;
  }
}

}  // namespace lf
