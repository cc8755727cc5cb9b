#pragma once
// Runs a test under a German C locale (decimal comma), as the desktop program gets it from the environment
// when QApplication starts. The locale comes from the system, or else is made with localedef into a
// folder of this test program's own; where neither works, the test is skipped with a message.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

namespace lf {

class UnderGermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, kLocale) && !MadeLocale())
      GTEST_SKIP() << "the locale " << kLocale << " is not installed and localedef could not make it "
                   << "(./scripts/setup.sh --tests installs and generates it)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  static constexpr const char* kLocale = "de_DE.UTF-8";

  // Compiles the locale once per test program into a private folder and points glibc at it.
  static bool MadeLocale() {
    static TempFolder folder("lexiforge-locale");
    static const bool pointed = [] {
      // localedef also fails on mere warnings, after writing the locale; setlocale tells whether it is usable.
      const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / kLocale) + "' >/dev/null 2>&1";
      [[maybe_unused]] const int status = std::system(command.c_str());
      return ::setenv("LOCPATH", folder.path().c_str(), 1) == 0;
    }();
    return pointed && std::setlocale(LC_ALL, kLocale) != nullptr;
  }

  std::string saved_;
};

}  // namespace lf
