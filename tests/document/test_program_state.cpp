/*
 * Checks how the program state hands out numbered slots and how the program finds its folders.
 * CreateDocument appends a slot whose number becomes the window's tag, and the active-document
 * queries answer for the slot in state.activeDocument until its window is closed and its record
 * unloaded. NewColumnRecord likewise appends to state.columns. The folder test changes the real
 * process environment and therefore puts the variables back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "document/program_state.h"
#include "support/test_state.h"

namespace lf {
namespace {

class ProgramStateTest : public ::testing::Test, protected TestState {};

TEST_F(ProgramStateTest, CreateDocumentNumbersSlotsAndSetsTheFirstWebPage) {
  EXPECT_FALSE(HasActiveLexicon(state));
  EXPECT_EQ(ActiveDocumentNumber(state), 0);

  ASSERT_TRUE(CreateDocument(state));
  ASSERT_TRUE(CreateDocument(state));
  EXPECT_EQ(state.DocumentCount(), 2);
  EXPECT_EQ(state.Document(2).window->tag, "2");
  EXPECT_EQ(state.Document(2).window->caption, "Lexicon");

  // A new record differs from a default-built one only in New of the first page, so comparing
  // whole records catches a stray value in another field.
  DocumentRecord expected;
  expected.WebSettings.Pages[0].New = 1;
  EXPECT_EQ(state.Document(1).record, expected);
  EXPECT_EQ(state.Document(1).record.State, "");

  state.activeDocument = 2;
  EXPECT_TRUE(HasActiveLexicon(state));
  EXPECT_EQ(ActiveDocumentNumber(state), 2);
  // Addresses are compared, so a copy of the sheet or the sheet of document 1 would fail.
  EXPECT_EQ(&ActiveSheetHandle(state), state.Document(2).window->sheet.get());

  // A closed window keeps its slot; the next lexicon gets the next number.
  state.Document(2).window->open = false;
  state.Document(2).record.State = kStateUnloaded;
  // activeDocument still holds 2 here: the 0 below comes from the state of the slot, not from a
  // changed index.
  EXPECT_FALSE(HasActiveLexicon(state));
  EXPECT_EQ(ActiveDocumentNumber(state), 0);
  ASSERT_TRUE(CreateDocument(state));
  EXPECT_EQ(state.Document(3).window->tag, "3");
}

// Document numbers are 16-bit: a full table refuses another window and says so.
TEST_F(ProgramStateTest, CreateDocumentRefusesASlotPastTheLastNumber) {
  // 32767 is the largest signed 16-bit number. The next window would need 32768, so creation has
  // to fail before a slot is appended and the count stays as it is.
  state.documents.resize(32767);
  ui.ExpectMessage(
      "An error occurred while creating a new worksheet.  This action could not be completed.\r\rERROR 6: Overflow.",
      "Lexiforge", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
  EXPECT_FALSE(CreateDocument(state));
  EXPECT_EQ(state.DocumentCount(), 32767);
}

TEST_F(ProgramStateTest, NewColumnRecordHasTheSixDefaultMarks) {
  // The reference points into state.columns. Finish with it before the next NewColumnRecord, since
  // a growing vector may move its records.
  ColumnPropertyRecord& record = NewColumnRecord(state);
  EXPECT_EQ(state.ColumnRecordCount(), 1);
  // Marks are stored as distances from kFirstMarkCode, so the code has to be added back before
  // comparing with a character.
  EXPECT_EQ(record.WordBoundarySymbol + kFirstMarkCode, '#');
  EXPECT_EQ(record.NullSymbol + kFirstMarkCode, '0');
  EXPECT_EQ(record.OperatorSymbol + kFirstMarkCode, '>');
  EXPECT_EQ(record.PhaseMarkerSymbol + kFirstMarkCode, '/');
  EXPECT_EQ(record.ConcatSymbol + kFirstMarkCode, '+');
  EXPECT_EQ(record.OriginSymbol + kFirstMarkCode, '?');

  ColumnPropertyRecord expected;
  expected.WordBoundarySymbol = record.WordBoundarySymbol;
  expected.NullSymbol = record.NullSymbol;
  expected.OperatorSymbol = record.OperatorSymbol;
  expected.PhaseMarkerSymbol = record.PhaseMarkerSymbol;
  expected.ConcatSymbol = record.ConcatSymbol;
  expected.OriginSymbol = record.OriginSymbol;
  EXPECT_EQ(record, expected);  // everything else zero or empty

  record.LOCATION = 3;
  NewColumnRecord(state);
  EXPECT_EQ(state.columns[0].LOCATION, 3);  // appending keeps the earlier records
  EXPECT_EQ(state.SettingsPath(), state.folders.config + "/LEXIFORG.INI");
}

// Restores one environment variable at the end of the scope. The optional tells a variable that
// was unset from one set to empty text, and the value is copied because a later setenv may
// overwrite what getenv returned. The name is kept as a pointer, so it must outlive the guard; the
// literals used here do.
class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(const char* name) : name_(name) {
    if (const char* value = ::getenv(name)) old_ = value;
  }
  ~EnvironmentGuard() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ProgramFolders, FromTheEnvironmentAndTheExecutable) {
  EnvironmentGuard home("HOME"), data("XDG_DATA_HOME"), config("XDG_CONFIG_HOME");
  TempFolder root("lexiforge-folders");

  ::setenv("HOME", "/home/ana", 1);
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  std::string installedExe = root.Write("prefix/bin/lexiforge", "");
  std::filesystem::create_directories(root.path() / "prefix/share/lexiforge");
  ProgramFolders folders = ProgramFolders::FromEnvironment(installedExe);
  EXPECT_EQ(folders.data, (root.path() / "prefix/share/lexiforge").string());
  EXPECT_EQ(folders.userData, "/home/ana/.local/share/lexiforge");
  EXPECT_EQ(folders.config, "/home/ana/.config/lexiforge");
  EXPECT_FALSE(folders.temp.empty());

  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  ::setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
  // A build tree: the cache names the source tree, whose data folder is used.
  root.Write("source/data/NEWLANG.WZD", "");
  // The cache lies in build and the executable in build/app, so the search has to climb from the
  // executable's folder to find it.
  root.Write("build/CMakeCache.txt", "CMAKE_HOME_DIRECTORY:INTERNAL=" + (root / "source") + "\n");
  std::string builtExe = root.Write("build/app/lexiforge", "");
  folders = ProgramFolders::FromEnvironment(builtExe);
  EXPECT_EQ(folders.data, root / "source/data");
  EXPECT_EQ(folders.userData, "/xdg/data/lexiforge");
  EXPECT_EQ(folders.config, "/xdg/config/lexiforge");
}

}  // namespace
}  // namespace lf
