#pragma once
// Turns automatic recalculation off for a bulk change of a sheet and back on at every way out, with one
// recalculation after the last change instead of one per cell.

#include <exception>

#include "platform/sheet/sheet.h"

namespace lf {

class RecalculationPause {
 public:
  enum class Then { RecalculateIfAutomatic, RecalculateAlways };

  explicit RecalculationPause(Sheet& sheet, Then then = Then::RecalculateIfAutomatic)
      : sheet_(sheet), wasAutomatic_(sheet.AutoRecalc()), then_(then), exceptions_(std::uncaught_exceptions()) {
    sheet_.SetAutoRecalc(false);
  }
  // While an exception passes, a failed recalculation must not end the program: the sheet, left marked
  // for a full recalculation, catches up at its next change.
  ~RecalculationPause() noexcept(false) {
    sheet_.SetAutoRecalc(wasAutomatic_);
    if (!wasAutomatic_ && then_ == Then::RecalculateIfAutomatic) return;
    if (std::uncaught_exceptions() == exceptions_) {
      sheet_.Recalculate();
      return;
    }
    try {
      sheet_.Recalculate();
    } catch (...) {
    }
  }
  RecalculationPause(const RecalculationPause&) = delete;
  RecalculationPause& operator=(const RecalculationPause&) = delete;

 private:
  Sheet& sheet_;
  const bool wasAutomatic_;
  const Then then_;
  const int exceptions_;
};

}  // namespace lf
