#include "engine/engine_status.h"

#include "document/error_codes.h"
#include "engine/util/text_util.h"

namespace lf {

OperationStatus OperationStatus::Failure(int number) { return OperationStatus{number, ErrorText(number)}; }

std::optional<char32_t> MarkCodePoint(int value, int offset) {
  const long code = static_cast<long>(value) + offset;
  if (code < 0 || code > 255) return std::nullopt;
  return static_cast<char32_t>(code);
}

std::string CodePointText(char32_t c) { return FromCodePoints(std::u32string_view(&c, 1)); }

}  // namespace lf
