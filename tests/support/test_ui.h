#pragma once
// The scripted Ui wired to GoogleTest: a call the script did not expect fails the test, and so does a
// script step that no call used by the time the Ui is destroyed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/ui/scripted_ui.h"

namespace lf {

class TestUi : public ScriptedUi {
 public:
  TestUi() : ScriptedUi([](const std::string& description) { ADD_FAILURE() << description; }) {}
  ~TestUi() override {
    for (const auto& step : Unmet()) ADD_FAILURE() << "Expected but never shown: " << step;
  }

  // A message box whose text satisfies the matcher, with any title, icon and buttons.
  void ExpectMessageText(const ::testing::Matcher<const std::string&>& matcher, MsgAnswer answer = MsgAnswer::Ok) {
    std::ostringstream description;
    matcher.DescribeTo(&description);
    ExpectMessageMatching([matcher](const std::string& text) { return matcher.Matches(text); }, description.str(),
                          answer);
  }
};

}  // namespace lf
