#pragma once
// The scripted windows wired to GoogleTest: a wizard the script did not provide fails the test, and so does
// a scripted wizard no call used by the time the windows are destroyed.

#include <gtest/gtest.h>

#include <string>

#include "document/scripted_windows.h"

namespace lf {

class TestWindows : public ScriptedWindows {
 public:
  TestWindows() : ScriptedWindows([](const std::string& description) { ADD_FAILURE() << description; }) {}
  ~TestWindows() override {
    for (const auto& step : Unmet()) ADD_FAILURE() << "Expected but never run: " << step;
  }
};

}  // namespace lf
