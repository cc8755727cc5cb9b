/*
 * Tests INI settings at two levels: a text parsed and edited in memory, and calls that read or
 * write one key, or several, of a file in a folder. The in-memory tests share one hand-written
 * sample, and the folder tests work in a temporary directory owned by their fixture. Exact file
 * text is compared in many places, so spacing, key spelling and CR LF endings are part of what is
 * fixed here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "util/file_util.h"
#include "util/ini_file.h"
#include "util/settings.h"
#include "support/temp_folder.h"

namespace lf {
namespace {

// The irregular lines matter: a blank after the equals sign, a quoted value with a blank behind
// it, a line without a key and blank lines between sections. Reading has to see through them and
// writing has to keep them.
const std::string kSample =
    "; written by hand\r\n"
    "[Usage]\r\n"
    "NewLangWizard.No=2\r\n"
    "\r\n"
    "[Recent Files]\r\n"
    "Number Of Recent Files= 2\r\n"
    "File(1)=/home/ana/Elvish.lex\r\n"
    "File(2) = \"/home/ana/dwarf words.lex\" \r\n"
    "stray line without a key\r\n"
    "\r\n"
    "[Generate]\r\n"
    "Exclude Duplicates Limit=500\r\n";

TEST(IniFile, FindsSectionsAndKeysRegardlessOfCase) {
  IniFile ini(kSample);
  struct Case {
    const char *section, *key;
    std::optional<std::string> expected;
  } cases[] = {
      {"Usage", "NewLangWizard.No", "2"},
      {"USAGE", "newlangwizard.no", "2"},
      {"recent files", "Number Of Recent Files", "2"},
      {"Recent Files", "File(1)", "/home/ana/Elvish.lex"},
      {"Recent Files", "file(2)", "/home/ana/dwarf words.lex"},
      {"Recent Files", "File(3)", std::nullopt},
      {"Generate", "Exclude Duplicates Limit", "500"},
      {"Missing", "Key", std::nullopt},
      {"Usage", "Exclude Duplicates Limit", std::nullopt},  // keys belong to their own section
  };
  // Values come back without outer blanks and quotes, so " 2" is read as "2". An absent key or
  // section gives nullopt, which stays distinct from an empty value.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " / " + c.key);
    EXPECT_EQ(ini.Get(c.section, c.key), c.expected);
  }
}

TEST(IniFile, WritingOneKeyKeepsEveryOtherLine) {
  IniFile ini(kSample);
  // The key is matched without regard to case, but its line is rewritten in the caller's spelling,
  // while the header keeps [Usage].
  ini.Set("usage", "NEWLANGWIZARD.NO", "3");
  // A new key goes below the last line of its section that is not blank, here the stray line, so
  // the blank line still parts it from [Generate].
  ini.Set("Recent Files", "File(3)", "/home/ana/new.lex");
  ini.Set("Window", "Left", "10");
  EXPECT_EQ(ini.Text(),
            "; written by hand\r\n"
            "[Usage]\r\n"
            "NEWLANGWIZARD.NO=3\r\n"
            "\r\n"
            "[Recent Files]\r\n"
            "Number Of Recent Files= 2\r\n"
            "File(1)=/home/ana/Elvish.lex\r\n"
            "File(2) = \"/home/ana/dwarf words.lex\" \r\n"
            "stray line without a key\r\n"
            "File(3)=/home/ana/new.lex\r\n"
            "\r\n"
            "[Generate]\r\n"
            "Exclude Duplicates Limit=500\r\n"
            "\r\n"
            "[Window]\r\n"
            "Left=10\r\n");

  IniFile empty("");
  // A line break inside a value would start a new line in the file, so it is stored as one blank.
  empty.Set("Usage", "NewLangWizard.No", "line one\r\nline two");
  EXPECT_EQ(empty.Text(), "[Usage]\r\nNewLangWizard.No=line one line two\r\n");
  EXPECT_EQ(IniFile("[a]\nk=v\n").Text(), "[a]\r\nk=v\r\n");  // LF endings are read, CR LF written
}

class SettingsTest : public ::testing::Test {
 protected:
  std::string IniPath() const { return config + "/LEXIFORG.INI"; }

  // Must stay above config, whose initializer uses it: members are initialized in the order of
  // declaration.
  TempFolder root{"lexiforge-settings"};
  std::string config = root / "config";
};

TEST_F(SettingsTest, ReadAndWriteThroughTheConfigurationFolder) {
  EXPECT_EQ(GetIni(config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", "0"), "0");
  WriteIni(config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", "1");
  // The leading blank is written to the file as given and dropped on reading, as the checks below
  // show. A default is trimmed in the same way.
  WriteIni(config, "LEXIFORG.INI", "Recent Files", "Number Of Recent Files", " 0");
  EXPECT_EQ(ReadWholeFile(IniPath()), "[Usage]\r\nNewLangWizard.No=1\r\n\r\n[Recent Files]\r\nNumber Of Recent Files= 0\r\n");
  EXPECT_EQ(GetIni(config, "LEXIFORG.INI", "usage", "newlangwizard.no", "0"), "1");
  EXPECT_EQ(GetIni(config, "LEXIFORG.INI", "Recent Files", "Number Of Recent Files", "x"), "0");
  EXPECT_EQ(GetIni(config, "LEXIFORG.INI", "Usage", "Missing", "  padded default "), "padded default");
}

TEST_F(SettingsTest, WritingTheValueAKeyHoldsLeavesTheFileAsItWas) {
  WriteIni(config, "LEXIFORG.INI", "Generate", "Exclude Duplicates Limit", " 1000");
  const auto before = std::filesystem::last_write_time(IniPath());
  // Taken before the link is made. The count goes from 1 to 2 with the link, and stays 2 as long
  // as the path names the same file.
  const auto written = std::filesystem::hard_link_count(IniPath());
  std::filesystem::create_hard_link(IniPath(), IniPath() + ".link");
  WriteIni(config, "LEXIFORG.INI", "Generate", "Exclude Duplicates Limit", " 1000");
  // Still the same file: a rewrite would have replaced it by a new one beside the link.
  EXPECT_EQ(std::filesystem::hard_link_count(IniPath()), written + 1);
  // The time alone could miss a rewrite within one tick of the file clock, which is why the links
  // are counted too.
  EXPECT_EQ(std::filesystem::last_write_time(IniPath()), before);
  WriteIni(config, "LEXIFORG.INI", "Generate", "Exclude Duplicates Limit", " 5");
  // A changed value does replace the file: the path now names a new one with a single link, and
  // the old one lives on under the .link name.
  EXPECT_EQ(std::filesystem::hard_link_count(IniPath()), written);
  EXPECT_EQ(GetIni(config, "LEXIFORG.INI", "Generate", "Exclude Duplicates Limit", ""), "5");
}

TEST_F(SettingsTest, SeveralKeysAtOnceGiveTheFileThatOneKeyAtATimeGives) {
  // Mixes keys to overwrite, one of them in another letter case, with File(3), which the sample
  // lacks and which has to be added.
  const std::vector<std::pair<std::string, std::string>> entries{
      {"Number Of Recent Files", " 3"}, {"File(1)", "/home/ana/new.lex"}, {"file(2)", "/b.lex"}, {"File(3)", "/c.lex"}};
  for (const char* file : {"ONE.INI", "MANY.INI"}) root.Write(std::string("config/") + file, kSample);
  for (const auto& [key, value] : entries) WriteIni(config, "ONE.INI", "Recent Files", key, value);
  WriteIniKeys(config, "MANY.INI", "Recent Files", entries);
  EXPECT_EQ(ReadWholeFile(config + "/MANY.INI"), ReadWholeFile(config + "/ONE.INI"));
  EXPECT_EQ(GetIni(config, "MANY.INI", "Recent Files", "File(2)", ""), "/b.lex");
  WriteIniKeys(config, "NEW.INI", "Usage", {{"A", "1"}, {"B", "2"}});
  EXPECT_EQ(ReadWholeFile(config + "/NEW.INI"), "[Usage]\r\nA=1\r\nB=2\r\n");
}

TEST_F(SettingsTest, MissingFolderIsMade) {
  config = root / "config/not/yet";
  WriteIni(config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", "0");
  // The default differs from the value written, so "0" can only have come from the file.
  EXPECT_EQ(GetIni(config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", "9"), "0");
}

TEST_F(SettingsTest, DamagedOrUnreadableFilesNeverStopTheProgram) {
  // Binary junk, an unclosed section and bytes of the old code page.
  static const char junk[] = "\x00\xff[Usa\r\n=\r\n[Usage\r\n[Usage]\r\nNewLangWizard.No=caf\xE9\r\n";
  // The length is passed because the text starts with a NUL, at which a plain C string would end.
  // The 1 taken off is the literal's own terminator.
  root.Write("config/LEXIFORG.INI", std::string(junk, sizeof junk - 1));
  EXPECT_EQ(GetIni(config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", "0"), "café");
  EXPECT_EQ(GetIni(config, "LEXIFORG.INI", "Recent Files", "File(1)", ""), "");
  WriteIni(config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", "1");
  EXPECT_EQ(GetIni(config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", "0"), "1");

  // A folder where the file should be: defaults come back, and nothing is written over it.
  std::filesystem::remove(IniPath());
  std::filesystem::create_directories(IniPath());
  EXPECT_EQ(GetIni(config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", "0"), "0");
  // The call has to return normally although it cannot write; an exception here would fail the
  // test.
  WriteIni(config, "LEXIFORG.INI", "Usage", "NewLangWizard.No", "1");
  EXPECT_TRUE(std::filesystem::is_directory(IniPath()));
}

}  // namespace
}  // namespace lf
