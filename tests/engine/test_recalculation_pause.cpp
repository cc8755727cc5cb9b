#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/recalculation_pause.h"

namespace lf {
namespace {

using Then = RecalculationPause::Then;

// A1 holds 1 and B1 doubles it; each case changes A1 to 5 inside a pause.
struct PauseCase {
  const char* name;
  bool automatic;
  Then then;
  bool throws;
  double resultAfter;  // B1 once the pause is over
};

TEST(RecalculationPause, RestoresTheModeAndRecalculatesOnEveryWayOut) {
  const PauseCase cases[] = {
      {"automatic", true, Then::RecalculateIfAutomatic, false, 10},
      {"automatic, the change fails", true, Then::RecalculateIfAutomatic, true, 10},
      {"manual stays stale", false, Then::RecalculateIfAutomatic, false, 2},
      {"manual, recalculated anyway", false, Then::RecalculateAlways, false, 10},
      {"manual, recalculated anyway after a failure", false, Then::RecalculateAlways, true, 10},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet sheet;
    sheet.SetNumber(1, 1, 1);
    ASSERT_EQ(sheet.SetFormula(1, 2, "=A1*2"), 0);
    sheet.SetAutoRecalc(c.automatic);
    try {
      RecalculationPause pause(sheet, c.then);
      sheet.SetNumber(1, 1, 5);
      EXPECT_FALSE(sheet.AutoRecalc());
      EXPECT_EQ(sheet.Number(1, 2), 2);  // not yet: one recalculation at the end
      if (c.throws) throw std::runtime_error("failed half-way");
    } catch (const std::runtime_error&) {
      EXPECT_TRUE(c.throws);
    }
    EXPECT_EQ(sheet.AutoRecalc(), c.automatic);
    EXPECT_EQ(sheet.Number(1, 2), c.resultAfter);
  }
}

}  // namespace
}  // namespace lf
