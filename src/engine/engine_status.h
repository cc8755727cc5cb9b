#pragma once
// How a column operation tells its caller that it failed: an error number of the program's list and its
// text, which the column operation driver reports with its own activity text.

#include <optional>
#include <string>

#include "document/records.h"

namespace lf {

struct OperationStatus {
  int number = 0;  // 0: the operation ran (or had nothing to do)
  std::string text;
  // The operation refused its input and has told the user so (Generate with invalid weights); not a failure.
  bool canceled = false;

  bool ok() const { return number == 0; }
  // A failure carrying the program's text for that error number.
  static OperationStatus Failure(int number);
};

// The character a stored mark or letter code stands for, as a code point: value + offset. Only the
// characters of codes 0 to 255 exist for it, as in the program's 8-bit days; anything else is a damaged
// record and gives nothing.
std::optional<char32_t> MarkCodePoint(int value, int offset = kFirstMarkCode);

}  // namespace lf
