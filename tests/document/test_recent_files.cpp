/*
 * Exercises the recent-file list against real files and a real LEXIFORG.INI in a temporary folder.
 * Entries travel from the settings file into state.recentFiles, and from there into two menus: the
 * File menu, newest first, and the quick-open menu, sorted by name. AddRecentFile goes the other
 * way, changing the list, saving it and refreshing the File menu captions. The tests therefore
 * compare three places: the list in memory, the text on disk and the menu items. Answers to input
 * boxes must be queued on ui before the call that asks for them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "util/file_util.h"
#include "document/recent_files.h"
#include "util/settings.h"
#include "support/test_state.h"

namespace lf {
namespace {

// Runs the test with the temporary folder as the working folder, for relative and bare paths.
class WorkingFolder {
 public:
  // old_ is filled before the body changes the folder, so it holds the folder in force until then.
  // Objects may be nested: each one returns to the folder of the one around it.
  explicit WorkingFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  // Runs on an early return from a failed ASSERT too, so the next test does not start in this
  // test's folder.
  ~WorkingFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

class RecentFilesTest : public ::testing::Test, protected TestState {
 protected:
  // Makes the file for real, because AddRecentFile leaves out paths that do not exist.
  std::string File(const std::string& name) { return root.Write("files/" + name, "lexicon"); }
  // Reads from disk, not from state, to prove that a change was saved. The "(none)" default tells
  // a missing key from an empty value.
  std::string Ini(const std::string& key) { return GetIni(state.folders.config, "LEXIFORG.INI", "Recent Files", key, "(none)"); }
  const RecentFileMenus& menus() const { return state.recentFiles.menus; }
  std::vector<std::string> QuickCaptions() const {
    std::vector<std::string> captions;
    for (const auto& item : menus().mnuFilenameFile) captions.push_back(item.caption);
    return captions;
  }
  // Loading comes first, since both menus are filled from the list it reads.
  void Start() {
    LoadRecentFiles(state);
    ShowRecentFiles(state);
    BuildQuickOpenMenu(state);
  }
};

TEST_F(RecentFilesTest, AFreshSettingsFileGivesEmptyMenus) {
  Start();
  EXPECT_EQ(state.recentFiles.RecentCount(), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(menus().mnuFRecent[i].caption, "&" + std::to_string(i + 1) + " Recent File");
    EXPECT_FALSE(menus().mnuFRecent[i].enabled);
  }
  ASSERT_EQ(menus().mnuFilenameFile.size(), 1u);
  EXPECT_EQ(menus().mnuFilenameFile[0].caption, "Filename");
  EXPECT_FALSE(menus().mnuFilenameFile[0].enabled);
  EXPECT_EQ(menus().mnuFilenameCaption, "¤");
  // Item numbers count from 1 here, and an item without an entry gives an empty path.
  EXPECT_EQ(RecentEntryOfItem(state, RecentMenu::FileMenu, 1), "");
}

TEST_F(RecentFilesTest, AddingKeepsLetterCaseMovesToTheTopAndSaves) {
  // Counts afresh at each call how often the windows were told of a change to the recent files.
  const auto changes = [&] { return std::count(windows.calls.begin(), windows.calls.end(), "recent files"); };
  // The dot in the folder name checks that the caption is cut at the last slash:
  // "lang.v2/Elvish.lex" must give "Elvish.lex".
  std::string elvish = File("lang.v2/Elvish.lex");
  std::string dwarf = File("dwarf.lex");
  Start();

  AddRecentFile(state, elvish);
  EXPECT_EQ(state.recentFiles.RecentFiles, std::vector<std::string>{elvish});
  EXPECT_EQ(menus().mnuFRecent[0].caption, "&1 Elvish.lex");
  EXPECT_TRUE(menus().mnuFRecent[0].enabled);
  EXPECT_FALSE(menus().mnuFRecent[1].enabled);
  EXPECT_EQ(Ini("Number Of Recent Files"), "1");
  // Looks at the raw text because Ini() returns "1" with or without the blank that is written
  // before the count.
  EXPECT_EQ(ReadWholeFile(state.SettingsPath()).find("Number Of Recent Files= 1\r\n") != std::string::npos, true);
  EXPECT_EQ(Ini("File(1)"), elvish);

  // The same file again changes and writes nothing (a rewrite would put the blank back before the count).
  const std::string asStored = "[Recent Files]\r\nNumber Of Recent Files=1\r\nFile(1)=" + elvish + "\r\n";
  WriteFileAtomically(state.SettingsPath(), asStored);
  auto before = changes();
  AddRecentFile(state, elvish);
  EXPECT_EQ(ReadWholeFile(state.SettingsPath()), asStored);
  EXPECT_EQ(changes(), before);

  AddRecentFile(state, dwarf);
  EXPECT_EQ(state.recentFiles.RecentFiles, (std::vector<std::string>{dwarf, elvish}));
  EXPECT_EQ(menus().mnuFRecent[1].caption, "&2 Elvish.lex");
  EXPECT_EQ(RecentEntryOfItem(state, RecentMenu::FileMenu, 2), elvish);
  EXPECT_EQ(Ini("File(2)"), elvish);
  // Asks only for more notices than before, so the number sent for one addition stays free.
  EXPECT_GT(changes(), before);

  // Missing files, empty paths and other letter case of an existing name are not added.
  AddRecentFile(state, root / "files/missing.lex");
  AddRecentFile(state, "");
  AddRecentFile(state, root / "files/DWARF.LEX");
  EXPECT_EQ(state.recentFiles.RecentCount(), 2);

  // The next start reads the list back.
  state.recentFiles = RecentFileList{};
  // The list in memory was just emptied, so what follows can come only from the settings file.
  Start();
  EXPECT_EQ(state.recentFiles.RecentFiles, (std::vector<std::string>{dwarf, elvish}));
  EXPECT_EQ(menus().mnuFRecent[0].caption, "&1 dwarf.lex");
}

// The list holds 30 entries, so 31 files are needed to push one out.
TEST_F(RecentFilesTest, AFullListDropsTheOldestAndReopeningMovesUp) {
  std::vector<std::string> paths;
  for (int i = 1; i <= 31; ++i) paths.push_back(File("f" + std::to_string(i) + ".lex"));
  Start();
  for (int i = 0; i < 30; ++i) AddRecentFile(state, paths[i]);
  ASSERT_EQ(state.recentFiles.RecentCount(), 30);
  EXPECT_EQ(state.recentFiles.RecentFiles.back(), paths[0]);

  AddRecentFile(state, paths[30]);
  EXPECT_EQ(state.recentFiles.RecentCount(), 30);
  EXPECT_EQ(state.recentFiles.RecentFiles.front(), paths[30]);
  EXPECT_EQ(state.recentFiles.RecentFiles.back(), paths[1]);  // paths[0] dropped off

  // A copy, because the next call reorders the list that the expected order is worked out from.
  std::vector<std::string> before = state.recentFiles.RecentFiles;
  AddRecentFile(state, before[16]);  // entry 17
  // Entry 17 goes to the front, entries 1 to 16 move down one place and 18 to 30 stay put: 1 + 16
  // + 13 = 30, with nothing dropped.
  std::vector<std::string> expected = {before[16]};
  expected.insert(expected.end(), before.begin(), before.begin() + 16);
  expected.insert(expected.end(), before.begin() + 17, before.end());
  EXPECT_EQ(state.recentFiles.RecentFiles, expected);
  EXPECT_EQ(Ini("Number Of Recent Files"), "30");
  EXPECT_EQ(Ini("File(30)"), expected[29]);

  // Quick-open: 24 items, sorted by name, two blanks before the access keys, none from item 10 on.
  ASSERT_EQ(menus().mnuFilenameFile.size(), 24u);
  // Names sort as text, so f10 comes before f2. The name f1.lex would sort ahead of both, but it
  // was paths[0] and has dropped off the list.
  EXPECT_EQ(menus().mnuFilenameFile[0].caption, "  &1 f10.lex");
  EXPECT_EQ(menus().mnuFilenameFile[9].caption.substr(0, 3), "10 ");
}

TEST_F(RecentFilesTest, RepeatedNamesGetTheirFolder) {
  std::string first = File("a/words.lex");
  std::string second = File("VERYLONGDIRECTORY/SUB/words.lex");
  std::string third = File("abcdefghijklmnop/words.lex");
  std::string other = File("b/Alpha.lex");
  // Written by hand to fix the order of the entries: of equal names, the one listed first keeps
  // its bare name.
  root.Write("config/LEXIFORG.INI", "[Recent Files]\r\nNumber Of Recent Files= 4\r\nFile(1)=" + first +
                                        "\r\nFile(2)=" + second + "\r\nFile(3)=" + third + "\r\nFile(4)=" + other +
                                        "\r\n");
  Start();
  // A folder is shortened to its tail. "VERYLONGDIRECTORY/SUB" is cut at the slash to ".../SUB";
  // "abcdefghijklmnop" has no slash near its end, so its last 12 letters stay. With four items the
  // captions carry no leading blanks, unlike the menu of 24.
  EXPECT_EQ(QuickCaptions(), (std::vector<std::string>{"&1 Alpha.lex", "&2 words.lex", "&3 words.lex (.../SUB)",
                                                       "&4 words.lex (...efghijklmnop)"}));
  // Items follow the sorted order, not the list: item 1 opens File(4).
  EXPECT_EQ(RecentEntryOfItem(state, RecentMenu::QuickOpen, 1), other);
  EXPECT_EQ(RecentEntryOfItem(state, RecentMenu::QuickOpen, 2), first);
  EXPECT_EQ(RecentEntryOfItem(state, RecentMenu::QuickOpen, 3), second);
  EXPECT_EQ(RecentEntryOfItem(state, RecentMenu::QuickOpen, 4), third);
  EXPECT_EQ(RecentEntryOfItem(state, RecentMenu::QuickOpen, 5), "");

  // Fewer names next time: the items beyond them stay as they were, and still open their own file.
  std::filesystem::remove(second);
  std::filesystem::remove(third);
  BuildQuickOpenMenu(state);
  EXPECT_EQ(QuickCaptions(), (std::vector<std::string>{"&1 Alpha.lex", "&2 words.lex", "&3 words.lex (.../SUB)",
                                                       "&4 words.lex (...efghijklmnop)"}));
  EXPECT_EQ(RecentEntryOfItem(state, RecentMenu::QuickOpen, 3), second);
  EXPECT_TRUE(menus().mnuFilenameFile[3].enabled);

  // With no entry that qualifies, the menu keeps its items.
  std::filesystem::remove(first);
  std::filesystem::remove(other);
  BuildQuickOpenMenu(state);
  EXPECT_EQ(QuickCaptions().size(), 4u);
  EXPECT_EQ(RecentEntryOfItem(state, RecentMenu::QuickOpen, 1), other);
}

TEST_F(RecentFilesTest, FloppyDrivesAreShownOnlyInTheFileMenu) {
  // Here "A:/old.lex" is a relative path, so the working folder makes it lead to the file written
  // below it.
  WorkingFolder here(root.path());
  root.Write("A:/old.lex", "lexicon");
  root.Write("C:/new.lex", "lexicon");
  root.Write("config/LEXIFORG.INI",
             "[Recent Files]\r\nNumber Of Recent Files= 2\r\nFile(1)=A:/old.lex\r\nFile(2)=C:/new.lex\r\n");
  Start();
  EXPECT_EQ(menus().mnuFRecent[0].caption, "&1 old.lex");
  // Both files exist, so old.lex is left out for its drive letter and not as a missing file. The
  // second entry thus becomes item 1.
  EXPECT_EQ(QuickCaptions(), std::vector<std::string>{"&1 new.lex"});
}

TEST_F(RecentFilesTest, ABareFileNameAsksForTheFullPath) {
  WorkingFolder here(root.path());
  root.Write("bare.lex", "lexicon");
  std::string full = root / "bare.lex";
  Start();
  // The last argument is the answer the box gives back, and that answer, not the bare name, enters
  // the list.
  ui.ExpectLineInput("Please specify the path for bare.lex:", "Recent File", "bare.lex", full);
  AddRecentFile(state, "bare.lex");
  EXPECT_EQ(state.recentFiles.RecentFiles, std::vector<std::string>{full});

  // Cancelling the box adds nothing.
  root.Write("other/bare.lex", "lexicon");
  // A bare.lex exists in this folder as well, so only the cancelled box can keep it out. This
  // object is destroyed before "here", which brings the folders back in the right order.
  WorkingFolder other(root.path() / "other");
  // An empty answer stands for Cancel.
  ui.ExpectLineInput("");
  AddRecentFile(state, "bare.lex");
  EXPECT_EQ(state.recentFiles.RecentFiles, std::vector<std::string>{full});
}

// The command-line program (or any other) may add to the list while the desktop program runs; the next
// addition here keeps those entries and the menus show them.
TEST_F(RecentFilesTest, EntriesAddedMeanwhileByAnotherProgramAreKept) {
  const std::string mine = File("mine.lex");
  const std::string theirs = File("theirs.lex");
  const std::string again = File("again.lex");
  Start();
  AddRecentFile(state, mine);
  // Another program puts its file first.
  WriteIni(state.folders.config, state.SettingsFile, "Recent Files", "Number Of Recent Files", " 2");
  // Changes the file behind the program's back: the list in memory still holds only mine.lex.
  WriteIni(state.folders.config, state.SettingsFile, "Recent Files", "File(1)", theirs);
  WriteIni(state.folders.config, state.SettingsFile, "Recent Files", "File(2)", mine);
  // The addition must read the stored list again before it inserts and saves. Working from memory
  // alone, it would write again and mine, and theirs would be lost.
  AddRecentFile(state, again);
  EXPECT_EQ(state.recentFiles.RecentFiles, (std::vector<std::string>{again, theirs, mine}));
  EXPECT_EQ(Ini("File(2)"), theirs);
  EXPECT_EQ(menus().mnuFRecent[1].caption, "&2 theirs.lex");
  // A file that is first already still brings the menus in line with the list.
  WriteIni(state.folders.config, state.SettingsFile, "Recent Files", "Number Of Recent Files", " 1");
  // The stored count is now 1 and File(1) is this same file. Nothing is inserted, yet the list
  // shrinks from three entries to one and the second menu item is disabled.
  AddRecentFile(state, again);
  EXPECT_EQ(state.recentFiles.RecentFiles, std::vector<std::string>{again});
  EXPECT_FALSE(menus().mnuFRecent[1].enabled);
}

// Text that is no number and negative counts give 0, and counts above the limit give 30. Only
// File(1) is stored, so a count of 2 yields a second entry that is empty, not a shorter list.
TEST_F(RecentFilesTest, DamagedCountsAreReadAsNumbers) {
  struct Case {
    const char* stored;
    int count;
  } cases[] = {{"abc", 0}, {" 2", 2}, {"99", 30}, {"-4", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    root.Write("config/LEXIFORG.INI",
               std::string("[Recent Files]\r\nNumber Of Recent Files=") + c.stored + "\r\nFile(1)=/x/one.lex\r\n");
    // Loading does not look for the files on disk: /x/one.lex is never created here and is still
    // listed.
    LoadRecentFiles(state);
    EXPECT_EQ(state.recentFiles.RecentCount(), c.count);
    // The cases with a count of 0 leave an empty list, which must not be indexed.
    if (c.count > 0) {
      EXPECT_EQ(state.recentFiles.RecentFiles[0], "/x/one.lex");
    }
    if (c.count > 1) {
      EXPECT_EQ(state.recentFiles.RecentFiles[1], "");
    }
  }
}

}  // namespace
}  // namespace lf
