/*
 * Builds failure results from an error number and its text, and range-checks stored mark codes
 * before they become characters.
 */
#include "engine/engine_status.h"

#include "document/error_codes.h"

namespace lf {

OperationStatus OperationStatus::Failure(int number) { return OperationStatus{number, ErrorText(number)}; }

std::optional<char32_t> MarkCodePoint(int value, int offset) {
  const long code = static_cast<long>(value) + offset;
  if (code < 0 || code > 255) return std::nullopt;
  return static_cast<char32_t>(code);
}

}  // namespace lf
