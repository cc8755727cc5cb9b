#include "platform/sheet/ss_api.h"

namespace lf {

namespace {
struct StatusText {
  SSStatus status;
  const char* text;
};
// The component's one table of status codes.
constexpr StatusText kStatusTexts[] = {
    {0, "No error"},
    {23, "The dialog was cancelled"},
};
}  // namespace

std::string SSErrorNumberToText(SSStatus status) {
  for (const auto& entry : kStatusTexts)
    if (entry.status == status) return entry.text;
  return "Unknown spreadsheet error " + std::to_string(status);
}

}  // namespace lf
