/*
 * Drives RunStartup and NewLanguagePrompt with scripted windows and message boxes, then checks the
 * order of the recorded window calls, the documents opened and the stored count of declined
 * offers. A file on the command line is opened directly. Otherwise, if a wizard script exists, the
 * user may be offered the wizard: Yes runs it and opens the template it wrote, while No opens an
 * empty lexicon. Each box and wizard step must be queued before the call that uses it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/scripted_windows.h"
#include "document/startup.h"
#include "util/settings.h"
#include "support/test_state.h"

namespace lf {
namespace {

constexpr const char* kOffer = "Do you want to create a language using the New Language Wizard?";

class StartupTest : public ::testing::Test, protected TestState {
 protected:
  // The offer depends on this file: without it, startup goes straight to an empty lexicon.
  void WithScript() { root.Write("data/NEWLANG.WZD", "T:New Language\r\n"); }
  // The user goes through the wizard to its end: it writes a template of one column.
  void ExpectWizardFinishes() {
    // The step runs only when the code under test opens the wizard, so the template does not exist
    // before then. Returning true means finished, false cancelled.
    windows.ExpectWizard([this] {
      root.Write("userdata/NEWLANG.LMT", "NEWCOL\r\nLOCATION=1\r\nHEADING=Gloss\r\nROWS=wizard word\r\n");
      return true;
    });
  }
  // What the windows were asked to do, but the rebinding of the recent-file menus.
  std::vector<std::string> Calls() const {
    // Those notices are left out so that the expected lists show only the steps of opening windows
    // and documents.
    std::vector<std::string> calls;
    for (const auto& call : windows.calls)
      if (call != "recent files") calls.push_back(call);
    return calls;
  }
  void StoreCount(const std::string& value) {
    WriteIni(state.folders.config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", value);
  }
  std::string StoredCount() { return GetIni(state.folders.config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", "(none)"); }
  // Text, title, icon and buttons are what the box must show; the answer is what it returns.
  void ExpectOffer(MsgAnswer answer) {
    ui.ExpectMessage(kOffer, "New Language", MsgIcon::Question, MsgButtons::YesNo, answer);
  }
};

TEST_F(StartupTest, StartsInOrderAndMakesAnEmptyLexiconWithoutAScript) {
  RunStartup(state, "1.10 (Quill) - Standard Edition", "");
  EXPECT_EQ(state.VersionLabel, "1.10 (Quill) - Standard Edition");
  EXPECT_TRUE(state.SheetEventsEnabled);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"main window", "splash", "show 1"}));
  EXPECT_EQ(state.DocumentCount(), 1);
  // The path is set even though no script exists there.
  EXPECT_EQ(state.WizardScriptPath, state.folders.data + "/NEWLANG.WZD");
  EXPECT_EQ(StoredCount(), "(none)");  // nothing asked, nothing counted
  // Shows that startup also prepared the recent-file menu, here with an empty list.
  EXPECT_EQ(state.recentFiles.menus.mnuFRecent[0].caption, "&1 Recent File");
}

TEST_F(StartupTest, ACommandLineOpensOnlyThatFile) {
  // The script is present, so it is the command line that keeps the offer away; no answer is
  // queued for one.
  WithScript();
  const std::string path = root.Write("my words.txt", "kala\tword\r\n");
  RunStartup(state, "1.10", path);
  // The caption follows "show 1" because the window is titled with the path after it appears.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"main window", "splash", "show 1", "caption 1"}));
  ASSERT_EQ(state.DocumentCount(), 1);
  EXPECT_EQ(state.Document(1).window->caption, path);
  EXPECT_EQ(state.Document(1).window->sheet->Text(1, 1), "kala");
}

// A name given from the lexicon's own folder is that file: titled with its full path, not asked about.
TEST_F(StartupTest, ARelativePathOnTheCommandLineIsTheFileInTheCurrentFolder) {
  const std::string path = root.Write("lang/Lexicon words.txt", "kala\tword\r\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(root.path() / "lang");
  // No folder "sub" is made, so "sub/.." has to be cancelled out in the text of the path; caption
  // and recent entry then equal the plain full path.
  RunStartup(state, "1.10", "./sub/../Lexicon words.txt");
  // Goes back before the checks, as a failed ASSERT would leave the test at once.
  std::filesystem::current_path(before);
  ASSERT_EQ(state.DocumentCount(), 1);
  EXPECT_EQ(state.Document(1).window->caption, path);
  EXPECT_FALSE(state.Document(1).window->Untitled());
  EXPECT_EQ(state.recentFiles.RecentFiles, std::vector<std::string>{path});
}

// The offer is made while the count is below 3. No adds one, so 2 becomes 3 and the next start is
// silent; Yes sets 0. A stored text counts by its leading number: "1 time" is 1 and becomes 2,
// "abc" is 0 and becomes 1. When nothing is asked, the stored text stays as it was, even "1e400".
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
      {"beyond a double is more than three", "1e400", false, MsgAnswer::No, "1e400"},
      {"not a number", "abc", true, MsgAnswer::No, "1"},
      {"a number then text", "1 time", true, MsgAnswer::No, "2"},
      {"yes resets", "2", true, MsgAnswer::Yes, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the count left by the case before, so that an empty "stored" really means no
    // settings file.
    std::filesystem::remove(state.SettingsPath());
    if (!c.stored.empty()) StoreCount(c.stored);
    if (c.asked) ExpectOffer(c.answer);
    if (c.answer == MsgAnswer::Yes) ExpectWizardFinishes();
    windows.calls.clear();
    // All cases share one state and its documents add up, so the expected numbers are relative to
    // this count.
    int before = state.DocumentCount();
    RunStartup(state, "1.10", "");
    EXPECT_EQ(StoredCount(), c.storedAfter.empty() ? "(none)" : c.storedAfter);
    if (c.answer == MsgAnswer::Yes) {
      // The wizard's template, offered to be filled, and no empty lexicon beside it.
      EXPECT_EQ(Calls(), (std::vector<std::string>{"main window", "splash", "wizard", "show " + std::to_string(before + 1),
                                                   "offer to fill " + std::to_string(before + 1)}));
      ASSERT_EQ(state.DocumentCount(), before + 1);
      EXPECT_EQ(state.Document(before + 1).window->sheet->Text(1, 1), "wizard word");
    } else {
      EXPECT_EQ(Calls().back(), "show " + std::to_string(before + 1));
    }
  }
}

// The second argument allows the offer, and the third ties it to the stored count. With the third
// false, neither No nor Yes touches the 5, a count at which startup would not ask.
TEST_F(StartupTest, NewLanguagePromptFromTheMenuAndTheToolbar) {
  WithScript();
  StoreCount("5");
  // File > New offers whatever the count and leaves the count alone.
  ExpectOffer(MsgAnswer::No);
  NewLanguagePrompt(state, true, false);
  EXPECT_EQ(StoredCount(), "5");
  EXPECT_EQ(Calls(), std::vector<std::string>{"show 1"});

  ExpectOffer(MsgAnswer::Yes);
  ExpectWizardFinishes();
  windows.calls.clear();
  NewLanguagePrompt(state, true, false);
  EXPECT_EQ(StoredCount(), "5");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"wizard", "show 2", "offer to fill 2"}));
  EXPECT_EQ(state.WizardTemplatePath, state.folders.userData + "/NEWLANG.LMT");
  EXPECT_EQ(state.Document(2).window->sheet->Text(1, 1), "wizard word");

  // The toolbar's New never asks.
  windows.calls.clear();
  NewLanguagePrompt(state, false, false);
  EXPECT_EQ(Calls(), std::vector<std::string>{"show 3"});
}

// Cancelling differs from declining: no empty lexicon is opened, and the template left from an
// earlier run is not opened either.
TEST_F(StartupTest, ACancelledWizardOpensNothing) {
  WithScript();
  root.Write("userdata/NEWLANG.LMT", "an old template");
  windows.ExpectWizard([] { return false; });
  ExpectOffer(MsgAnswer::Yes);
  NewLanguagePrompt(state, true, true);
  EXPECT_EQ(Calls(), std::vector<std::string>{"wizard"});
  EXPECT_EQ(state.DocumentCount(), 0);
  // The answer Yes resets the count, even though the wizard was then cancelled.
  EXPECT_EQ(StoredCount(), "0");
}

TEST_F(StartupTest, AFailureInsideTheOfferIsReportedAsUnexpected) {
  WithScript();
  // Set by hand because RunStartup, which fills it, is not called here and the message quotes it.
  state.VersionLabel = "1.10";
  // The return type is spelled out because a body that only throws would make the lambda return
  // void.
  windows.ExpectWizard([]() -> bool { throw std::runtime_error("the wizard window could not be made"); });
  ExpectOffer(MsgAnswer::Yes);
  // The exception is caught inside NewLanguagePrompt and its text appears after "Error 5". No
  // lexicon is opened afterwards.
  ui.ExpectMessage(
      "An unexpected error, Error 5 the wizard window could not be made, interrupted C_New (version 1.10).  Please "
      "send an e-mail message to " + state.SupportAddress +
          " reporting this problem.  (The error has been saved to the Clipboard, so that you can simply Paste the "
          "message into your e-mail window.)",
      "Unexpected Error", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
  NewLanguagePrompt(state, true, false);
  EXPECT_EQ(state.DocumentCount(), 0);
}

// A test whose logic reaches for a window it did not provide fails, rather than passing by doing nothing.
TEST_F(StartupTest, AWizardNobodyScriptedFailsTheTest) {
  WithScript();
  std::vector<std::string> failures;
  // Collects the complaints in a list, so that the expected failure can be checked without failing
  // this test.
  ScriptedWindows strict([&](const std::string& description) { failures.push_back(description); });
  // A second state with the same ui and folders: it finds the same script and takes the offer
  // queued on ui.
  ProgramState other(ui, strict, state.folders);
  ExpectOffer(MsgAnswer::Yes);
  NewLanguagePrompt(other, true, false);
  EXPECT_EQ(failures, std::vector<std::string>{"The New Language Wizard was run, but the script has no wizard step"});
  EXPECT_EQ(strict.calls, std::vector<std::string>{"wizard"});
  EXPECT_EQ(other.DocumentCount(), 0);  // as after a cancelled wizard

  // The opposite case: a step that is queued but not run is listed by Unmet().
  strict.ExpectWizard([] { return true; });
  EXPECT_EQ(strict.Unmet(), std::vector<std::string>{"the New Language Wizard"});
}

}  // namespace
}  // namespace lf
