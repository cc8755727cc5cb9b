#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "document/startup.h"
#include "util/settings.h"
#include "support/test_state.h"

namespace lf {
namespace {

constexpr const char* kOffer = "Do you want to create a language using the New Language Wizard?";

class StartupTest : public ::testing::Test, protected TestState {
 protected:
  StartupTest() {
    state.hooks.showMainWindow = [this] { calls.push_back("main window"); };
    state.hooks.showSplash = [this] { calls.push_back("splash"); };
    state.hooks.runWizard = [this] {
      calls.push_back("wizard");
      return wizardFinishes;
    };
    state.hooks.openFile = [this](const std::string& path) {
      calls.push_back("open " + path);
      return true;
    };
    state.hooks.showLexiconWindow = [this](int number) { calls.push_back("show " + std::to_string(number)); };
  }
  void WithScript() { root.Write("data/NEWLANG.WZD", "T:New Language\r\n"); }
  void StoreCount(const std::string& value) {
    WriteIni(state.folders.config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", value);
  }
  std::string StoredCount() { return GetIni(state.folders.config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", "(none)"); }
  void ExpectOffer(MsgAnswer answer) {
    ui.ExpectMessage(kOffer, "New Language", MsgIcon::Question, MsgButtons::YesNo, answer);
  }

  std::vector<std::string> calls;
  bool wizardFinishes = true;
};

TEST_F(StartupTest, StartsInOrderAndMakesAnEmptyLexiconWithoutAScript) {
  RunStartup(state, "1.10 (Quill) - Standard Edition", "");
  EXPECT_EQ(state.VersionLabel, "1.10 (Quill) - Standard Edition");
  EXPECT_TRUE(state.SheetEventsEnabled);
  EXPECT_EQ(calls, (std::vector<std::string>{"main window", "splash", "show 1"}));
  EXPECT_EQ(state.DocumentCount(), 1);
  EXPECT_EQ(state.WizardScriptPath, state.folders.data + "/NEWLANG.WZD");
  EXPECT_EQ(StoredCount(), "(none)");  // nothing asked, nothing counted
  EXPECT_EQ(state.recentFiles.menus.mnuFRecent[0].caption, "&1 Recent File");
}

TEST_F(StartupTest, ACommandLineOpensOnlyThatFile) {
  WithScript();
  RunStartup(state, "1.10", "/home/ana/my words.lex");
  EXPECT_EQ(calls, (std::vector<std::string>{"main window", "splash", "open /home/ana/my words.lex"}));
  EXPECT_EQ(state.DocumentCount(), 0);
}

TEST_F(StartupTest, TheDeclinedCounter) {
  WithScript();
  struct Case {
    const char* name;
    std::string stored;  // empty: no settings file
    bool asked;
    MsgAnswer answer;
    std::string storedAfter;
  } cases[] = {
      {"no settings file", "", true, MsgAnswer::No, "1"},
      {"two declines so far", "2", true, MsgAnswer::No, "3"},
      {"three declines", "3", false, MsgAnswer::No, "3"},
      {"more than three", "7", false, MsgAnswer::No, "7"},
      {"not a number", "abc", true, MsgAnswer::No, "1"},
      {"a number then text", "1 time", true, MsgAnswer::No, "2"},
      {"yes resets", "2", true, MsgAnswer::Yes, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(state.SettingsPath());
    if (!c.stored.empty()) StoreCount(c.stored);
    if (c.asked) ExpectOffer(c.answer);
    calls.clear();
    int before = state.DocumentCount();
    RunStartup(state, "1.10", "");
    EXPECT_EQ(StoredCount(), c.storedAfter.empty() ? "(none)" : c.storedAfter);
    if (c.answer == MsgAnswer::Yes) {
      EXPECT_EQ(calls.back(), "open " + state.folders.userData + "/NEWLANG.LMT");
      EXPECT_EQ(state.DocumentCount(), before);
    } else {
      EXPECT_EQ(calls.back(), "show " + std::to_string(before + 1));
    }
  }
}

TEST_F(StartupTest, NewLanguagePromptFromTheMenuAndTheToolbar) {
  WithScript();
  StoreCount("5");
  // File > New offers whatever the count and leaves the count alone.
  ExpectOffer(MsgAnswer::No);
  NewLanguagePrompt(state, true, false);
  EXPECT_EQ(StoredCount(), "5");
  EXPECT_EQ(calls, std::vector<std::string>{"show 1"});

  ExpectOffer(MsgAnswer::Yes);
  calls.clear();
  NewLanguagePrompt(state, true, false);
  EXPECT_EQ(StoredCount(), "5");
  EXPECT_EQ(calls, (std::vector<std::string>{"wizard", "open " + state.WizardTemplatePath}));
  EXPECT_EQ(state.WizardTemplatePath, state.folders.userData + "/NEWLANG.LMT");

  // The toolbar's New never asks.
  calls.clear();
  NewLanguagePrompt(state, false, false);
  EXPECT_EQ(calls, std::vector<std::string>{"show 2"});
}

TEST_F(StartupTest, ACancelledWizardOpensNothing) {
  WithScript();
  root.Write("userdata/NEWLANG.LMT", "an old template");
  wizardFinishes = false;
  ExpectOffer(MsgAnswer::Yes);
  NewLanguagePrompt(state, true, true);
  EXPECT_EQ(calls, std::vector<std::string>{"wizard"});
  EXPECT_EQ(state.DocumentCount(), 0);
  EXPECT_EQ(StoredCount(), "0");
}

TEST_F(StartupTest, AFailureInsideTheOfferIsReportedAsUnexpected) {
  WithScript();
  state.VersionLabel = "1.10";
  state.hooks.runWizard = []() -> bool { throw std::runtime_error("the wizard window could not be made"); };
  ExpectOffer(MsgAnswer::Yes);
  ui.ExpectMessage(
      "An unexpected error, Error 5 the wizard window could not be made, interrupted C_New (version 1.10).  Please "
      "send an e-mail message to " + state.SupportAddress +
          " reporting this problem.  (The error has been saved to the Clipboard, so that you can simply Paste the "
          "message into your e-mail window.)",
      "Unexpected Error", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
  NewLanguagePrompt(state, true, false);
  EXPECT_EQ(state.DocumentCount(), 0);
}

}  // namespace
}  // namespace lf
