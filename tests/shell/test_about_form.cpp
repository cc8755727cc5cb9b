/*
 * Tests the texts the About box shows: the version line, free memory, free resources and a slogan
 * drawn at random. The version and memory functions are checked on their own first, then through
 * Form_Load, which fills a form's fields from the program state and the memory figures passed in.
 * Fixed figures make the expected texts exact; the last test reads the real system instead.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/about_form.h"
#include "support/test_state.h"

namespace lf {
namespace {

TEST(AboutBox, VersionTextSaysVersionOnceWithACapitalLetter) {
  const std::pair<std::string, std::string> cases[] = {
      {"version 1.2", "Version 1.2"},     {"VERSION 1.2 BETA", "Version 1.2 beta"},
      {"1.10 (test)", "Version 1.10 (test)"}, {"", "Version "},
      {"versio", "Version versio"},
  };
  for (const auto& [label, shown] : cases) EXPECT_EQ(AboutVersionText(label), shown) << label;
}

// Bytes are divided by 1024 and the rest is dropped, so 1023 gives 0 and 5242880 gives 5120. The
// 123456 case has a full leading group, which must not get a separator in front.
TEST(AboutBox, FreeMemoryInKilobytesWithThousandsSeparators) {
  EXPECT_EQ(FreeMemoryText(5242880), "5,120 KB Free");
  EXPECT_EQ(FreeMemoryText(1023), "0 KB Free");
  EXPECT_EQ(FreeMemoryText(1024ull * 1234567), "1,234,567 KB Free");
  EXPECT_EQ(FreeMemoryText(1024ull * 123456), "123,456 KB Free");
}

TEST(AboutBox, EachLoadFillsTheLabelsAndDrawsOneOfTheSlogans) {
  TestState t;
  t.state.VersionLabel = "1.0";
  // The fixed seed makes the 200 draws repeatable. The generator lives in the state, so it runs on
  // from one new form to the next.
  t.state.random.Seed(7);
  std::set<std::string> slogans;
  for (int i = 0; i < 200; ++i) {
    AboutBoxForm about;
    // The available memory comes first, then the total: 4 GiB is 4,194,304 KB, and 4 of 16 GiB is
    // 25%.
    about.Form_Load(t.state, MemoryFigures{4ull << 30, 16ull << 30});
    EXPECT_EQ(about.caption, "About Lexiforge");
    EXPECT_EQ(about.version, "Version 1.0");
    EXPECT_EQ(about.memory, "4,194,304 KB Free");
    EXPECT_EQ(about.resources, "25% Free");
    slogans.insert(about.slogan);
  }
  const char* const designed[] = {"With a name like Corvane it has to be good.",
                                  "This is not your father's Oldsmobile.",
                                  "Where do you want to go tomorrow?",
                                  "Software for the rest of us.",
                                  "It's Greek to us, too.",
                                  "No, not the flying horse.",
                                  "Soft ware for hard problems.",
                                  "A hero for your time.",
                                  "At Corvane, quality is one job.",
                                  "Complex solutions to simple problems.",
                                  "Not just another dead white male.",
                                  "This time, why not the best?",
                                  "Hard on crime, soft on the budget.",
                                  "The software is the computer."};
  // Slogan counts from 1, the array from 0.
  for (int k = 1; k <= 14; ++k) EXPECT_EQ(Slogan(k), designed[k - 1]) << k;
  EXPECT_EQ(slogans, std::set<std::string>(std::begin(designed), std::end(designed)))
      << "200 draws reach every slogan and no other text";
}

TEST(AboutBox, TheSystemsMemoryFiguresAreReadWhereThereAreAny) {
  const auto figures = ReadMemoryFigures();
  // No figures is an accepted answer, and the checks below may not dereference an empty result.
  if (!figures) GTEST_SKIP() << "this system does not tell its memory";
  EXPECT_GT(figures->total, 0u);
  EXPECT_LE(figures->available, figures->total);
}

}  // namespace
}  // namespace lf
