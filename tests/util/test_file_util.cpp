/*
 * Exercises the file helpers on real files: splitting paths, rotating numbered backups, converting
 * CSV, replacing files atomically and waiting. Most tests work in a fresh folder made by the
 * FileTest fixture, and many count its entries at the end to catch scratch files left behind.
 * Failures are produced with permissions, folders standing in the way, a file-size limit or
 * replaced backup operations. In each such case the old content must survive, and where an error
 * number is asked for, it must name the first cause.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "util/file_util.h"
#include "util/text_util.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

TEST(FileNames, SlashSeparatorAndLastPointOfTheFileName) {
  struct Case {
    std::string path, name, directory, stripped, extension;
  } cases[] = {
      {"/home/ana/lang/elvish.lex", "elvish.lex", "/home/ana/lang", "/home/ana/lang/elvish", "LEX"},
      {"LEXICON.LX1", "LEXICON.LX1", "", "LEXICON", "LX1"},
      {"MY.OLD.LEX", "MY.OLD.LEX", "", "MY.OLD", "LEX"},
      {"/home/ana/v1.2/words", "words", "/home/ana/v1.2", "/home/ana/v1.2/words", ""},
      {"/home/ana/v1.2/Words.Lex", "Words.Lex", "/home/ana/v1.2", "/home/ana/v1.2/Words", "LEX"},
      {"/home/ana/.profile", ".profile", "/home/ana", "/home/ana/.profile", ""},
      {"/words.lex", "words.lex", "/", "/words", "LEX"},
      {"/home/ana/lang/", "", "/home/ana/lang", "/home/ana/lang/", ""},
      {"/lang/ʃa.lëx", "ʃa.lëx", "/lang", "/lang/ʃa", "LËX"},
      {"", "", "", "", ""},
  };
  // Only a point in the last path component starts an extension, and not one at its very
  // beginning: ".profile" has none, and neither has "words" below "v1.2". The extension is
  // returned in upper case, beyond ASCII too (lëx gives LËX), while the other parts keep their
  // letters.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileNamePart(c.path), c.name);
    EXPECT_EQ(DirectoryPart(c.path), c.directory);
    EXPECT_EQ(StripExtension(c.path), c.stripped);
    EXPECT_EQ(FileExtension(c.path), c.extension);
  }
}

// Gives each test a folder of its own, which is removed with its contents when the fixture is
// destroyed. Names passed to the helpers are relative to that folder.
class FileTest : public ::testing::Test {
 protected:
  FileTest() {
    // The process number keeps test programs running at once apart, the counter the tests within
    // one program.
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("lexiforge-files-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root_);
  }
  ~FileTest() override {
    std::error_code ignored;
    // A test may have made the folder read-only, also when it stopped early; without write
    // permission its entries could not be removed.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }
  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  void Write(const std::string& name, const std::string& content) const {
    // The temporary stream closes at the end of the statement, so the content is in the file
    // before the next call looks at it.
    std::ofstream(Path(name), std::ios::binary) << content;
  }
  // A missing file also reads as empty, so where the difference matters a test has to ask
  // FileExists as well.
  std::string Read(const std::string& name) const { return ReadWholeFile(Path(name)); }

  fs::path root_;
};

TEST_F(FileTest, ExistsAndReadWholeFile) {
  Write("a.lex", std::string("one\r\ntwo\0three", 13));
  fs::create_directory(root_ / "folder.lex");
  EXPECT_TRUE(FileExists(Path("a.lex")));
  EXPECT_FALSE(FileExists(Path("A.LEX")));  // names tell letter case apart
  EXPECT_FALSE(FileExists(Path("folder.lex")));
  EXPECT_FALSE(FileExists(Path("missing.lex")));
  // Path("") is the test folder itself with a slash at its end, so this is a folder again and not
  // an empty name.
  EXPECT_FALSE(FileExists(Path("")));
  EXPECT_FALSE(FileExists(""));
  EXPECT_EQ(Read("a.lex"), std::string("one\r\ntwo\0three", 13));
  EXPECT_EQ(Read("missing.lex"), "");
  EXPECT_EQ(Read("folder.lex"), "");
}

TEST_F(FileTest, CanWriteDirectoryLeavesNothingBehind) {
  Write("zzzzzzzz.zzz", "the user's own file");
  EXPECT_TRUE(CanWriteDirectory(root_.string()));
  EXPECT_EQ(Read("zzzzzzzz.zzz"), "the user's own file");
  // One entry is the user's file alone; a probe file left behind would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
  EXPECT_FALSE(CanWriteDirectory(Path("missing")));
}

// The system's superuser writes into a read-only folder all the same, so there the refusal cannot be seen.
constexpr const char* kRootWritesAnywhere = "run as root, who may write into a read-only folder";

TEST_F(FileTest, CanWriteDirectoryRefusesAReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << kRootWritesAnywhere;
  fs::create_directory(root_ / "locked");
  // Reading and entering stay allowed, so the refusal can come only from the missing right to
  // create files.
  fs::permissions(root_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(CanWriteDirectory(Path("locked")));
  fs::permissions(root_ / "locked", fs::perms::owner_all);
}

// The chain lx1 to lx3 moves up one place and ends at the gap, lx4. The backup lx6 lies beyond the
// gap and stays, and the current file is copied, not moved, so it remains under its own name.
TEST_F(FileTest, RotateBackupsShiftsUpToTheFirstGap) {
  Write("elvish.lex", "current");
  Write("elvish.lx1", "b1");
  Write("elvish.lx2", "b2");
  Write("elvish.lx3", "b3");
  Write("elvish.lx6", "b6");
  EXPECT_TRUE(RotateBackups(Path("elvish.lex"), "LX"));
  EXPECT_EQ(Read("elvish.lx1"), "current");
  EXPECT_EQ(Read("elvish.lx2"), "b1");
  EXPECT_EQ(Read("elvish.lx3"), "b2");
  EXPECT_EQ(Read("elvish.lx4"), "b3");
  EXPECT_FALSE(FileExists(Path("elvish.lx5")));
  EXPECT_EQ(Read("elvish.lx6"), "b6");
  EXPECT_EQ(Read("elvish.lex"), "current");
  EXPECT_FALSE(FileExists(Path("elvish.LX1")));
}

// The copy is the system's (a shared copy or one made in the kernel), in pieces for a large file: every
// byte of it arrives, and the file's permissions with it.
TEST_F(FileTest, TheNewestBackupIsAWholeCopyWithThePermissions) {
  std::string content;
  // Each KiB differs from the one before it in every byte: byte 0 is 0, while byte 1024 is (7168 +
  // 1) & 0xFF = 1. A piece that is dropped, repeated or swapped with its neighbour therefore shows
  // in the comparison.
  for (int i = 0; i < 300 * 1024; ++i) content.push_back(static_cast<char>((i * 7 + i / 1024) & 0xFF));
  Write("elvish.lex", content);
  fs::permissions(Path("elvish.lex"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(RotateBackups(Path("elvish.lex"), "LX"));
  EXPECT_EQ(Read("elvish.lx1"), content);
  EXPECT_EQ(fs::status(Path("elvish.lx1")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
}

// A copy that cannot be put in place tells why: here the name is taken by a folder, which the rename refuses.
TEST_F(FileTest, ACopyThatCannotBePutInPlaceGivesTheRenamesReason) {
  Write("elvish.lex", "words");
  // The folder inside makes elvish.lx1 a folder that is not empty, so it cannot be cleared away as
  // an empty one could.
  fs::create_directories(root_ / "elvish.lx1" / "inside");
  // Cleared first, so that a number left by an earlier call cannot pass for the reason.
  errno = 0;
  EXPECT_FALSE(BackupFileOps::System().copy(Path("elvish.lex"), Path("elvish.lx1")));
  EXPECT_EQ(errno, EISDIR) << std::strerror(errno);
  // The two entries are the source file and the folder in the way; the iterator does not descend
  // into it.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2) << "the new copy was left";
}

// With no gap, every backup moves up: LX2 receives b1, LX9 receives b8, and b9, having no place
// left, is gone.
TEST_F(FileTest, RotateBackupsWithNineDropsTheOldest) {
  Write("ELVISH.LEX", "current");
  for (int k = 1; k <= 9; ++k) Write("ELVISH.LX" + std::to_string(k), "b" + std::to_string(k));
  EXPECT_TRUE(RotateBackups(Path("ELVISH.LEX"), "LX"));
  EXPECT_EQ(Read("ELVISH.LX1"), "current");
  for (int k = 2; k <= 9; ++k) EXPECT_EQ(Read("ELVISH.LX" + std::to_string(k)), "b" + std::to_string(k - 1));
}

TEST_F(FileTest, RotateBackupsTakesTheLetterCaseOfTheExtension) {
  struct Case {
    std::string file, firstBackup;
  } cases[] = {
      {"elvish.lex", "elvish.lx1"},
      {"ELVISH.LEX", "ELVISH.LX1"},
      {"Mixed.Lex", "Mixed.LX1"},
      {"noextension", "noextension.LX1"},
  };
  // The point in the folder's name must not be taken for an extension: "v1.0/noextension" gets
  // ".LX1" appended and is not cut at "v1".
  fs::create_directory(root_ / "v1.0");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Write("v1.0/" + c.file, "x");
    EXPECT_TRUE(RotateBackups(Path("v1.0/" + c.file), "LX"));
    EXPECT_EQ(Read("v1.0/" + c.firstBackup), "x");
    EXPECT_EQ(BackupPath(Path("v1.0/" + c.file), "LX", 1), Path("v1.0/" + c.firstBackup));
  }
  // A missing file has nothing to back up.
  EXPECT_TRUE(RotateBackups(Path("missing.lex"), "LX"));
  // Success for a missing file must not mean that an empty backup was made in its place.
  EXPECT_FALSE(FileExists(Path("missing.lx1")));
}

TEST_F(FileTest, RotateBackupsReportsABackupThatCannotBeRemoved) {
  Write("a.lex", "current");
  for (int k = 1; k <= 8; ++k) Write("a.lx" + std::to_string(k), "b" + std::to_string(k));
  // A folder in the oldest backup's place, with something in it: it cannot be deleted.
  fs::create_directories(root_ / "a.lx9" / "inside");
  EXPECT_FALSE(RotateBackups(Path("a.lex"), "LX"));
  // Nothing has moved: lx1 does not hold the current file, and lx8 was not lost to the place it
  // could not take.
  EXPECT_EQ(Read("a.lx1"), "b1");
  EXPECT_EQ(Read("a.lx8"), "b8");
}

// Each file-system call of a rotation is made to fail in turn. A failure at any step leaves every backup
// as it was and nothing beside them; once no step fails, the rotation is complete.
TEST_F(FileTest, RotateBackupsCompletesOrLeavesEveryBackupAsItWas) {
  struct Case {
    const char* name;
    std::vector<int> backups;
  } cases[] = {
      {"none yet", {}},
      {"a gap after the third", {1, 2, 3, 6}},
      {"all nine", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  auto contents = [](const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
      files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    return files;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder expected after a full rotation, worked out here independently of the function
    // under test.
    std::map<std::string, std::string> rotated{{"elvish.lex", "current"}, {"elvish.lx1", "current"}};
    for (int k : c.backups) {
      // A backup moves only if all lower numbers exist, that is, if backup k stands at index k - 1
      // of the ascending list. In {1, 2, 3, 6}, 3 is at index 2 and moves to lx4, while 6 is at
      // index 3, not 5, and stays.
      bool shifts = std::find(c.backups.begin(), c.backups.end(), k) - c.backups.begin() == k - 1;
      if (!shifts) rotated["elvish.lx" + std::to_string(k)] = "b" + std::to_string(k);
      // The ninth has no next place, so it is left out of the expected files.
      if (shifts && k < 9) rotated["elvish.lx" + std::to_string(k + 1)] = "b" + std::to_string(k);
    }
    bool completed = false;
    // Each round makes a later call fail, in a new folder, until the rotation needs fewer calls
    // than failAt. The bound of 40 ends the loop even if that does not happen.
    for (int failAt = 1; failAt < 40 && !completed; ++failAt) {
      SCOPED_TRACE("step " + std::to_string(failAt) + " fails");
      const fs::path folder = root_ / (std::string(c.name) + std::to_string(failAt));
      fs::create_directory(folder);
      const std::string file = (folder / "elvish.lex").string();
      std::ofstream(file) << "current";
      ::chmod(file.c_str(), 0600);
      for (int k : c.backups) std::ofstream(folder / ("elvish.lx" + std::to_string(k))) << "b" << k;
      const auto before = contents(folder);

      int calls = 0;
      // One counter is shared by all four operations, so failAt counts calls of any kind. The
      // comparison holds for a single call, so the steps that undo the rotation afterwards really
      // run.
      auto fails = [&calls, failAt] { return ++calls == failAt; };
      const BackupFileOps system = BackupFileOps::System();
      BackupFileOps ops;
      ops.reserveNameBeside = [&](const std::string& path) {
        // An empty name is how this operation reports failure; the other three return false.
        return fails() ? std::string() : system.reserveNameBeside(path);
      };
      ops.rename = [&](const std::string& from, const std::string& to) {
        // The counter is asked first, so a call chosen to fail does not touch the disk at all.
        return !fails() && system.rename(from, to);
      };
      ops.copy = [&](const std::string& from, const std::string& to) { return !fails() && system.copy(from, to); };
      ops.remove = [&](const std::string& path) { return !fails() && system.remove(path); };

      const bool result = RotateBackups(file, "LX", ops);
      // Fewer calls than failAt means that no failure was injected, so this round saw an
      // undisturbed rotation.
      completed = calls < failAt;
      if (completed) {
        EXPECT_TRUE(result);
        EXPECT_EQ(contents(folder), rotated);
        struct stat info {};
        ASSERT_EQ(::stat((folder / "elvish.lx1").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "the backup is as private as the file";
      } else {
        EXPECT_FALSE(result);
        // Names and contents are both compared, so a leftover scratch file fails here just as a
        // lost or renamed backup does.
        EXPECT_EQ(contents(folder), before);
      }
    }
    // Without this check, running into the bound would pass although a full rotation had not been
    // seen.
    EXPECT_TRUE(completed);
  }
}

TEST_F(FileTest, RotateBackupsOnAFullDiskLeavesTheBackups) {
  Write("elvish.lex", std::string(64 * 1024, 'w'));
  for (int k = 1; k <= 3; ++k) Write("elvish.lx" + std::to_string(k), "b" + std::to_string(k));
  int errorNumber = 0;
  {
    // The copy of 64 KiB breaks off at 1024 bytes. The limit holds for the whole process, so the
    // block ends it before the results are checked.
    FileSizeLimit limit(1024);
    EXPECT_FALSE(RotateBackups(Path("elvish.lex"), "LX", BackupFileOps::System(), &errorNumber));
  }
  EXPECT_EQ(errorNumber, EFBIG) << "the reason of the copy that failed, not of the steps undone after it";
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Read("elvish.lx" + std::to_string(k)), "b" + std::to_string(k));
  // The four entries are the file and its three backups.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 4)
      << "a cut-off copy was left beside the backups";
}

TEST_F(FileTest, CsvToTabText) {
  struct Case {
    const char* name;
    std::string input, expected;
  } cases[] = {
      {"quoted comma", "a,\"b,c\",d\n", "a\tb,c\td\r\n"},
      {"two quotes give nothing", "a\"\"b,c\r\n", "ab\tc\r\n"},
      {"quote state ends with the line", "\"open,x\nnext,y", "open,x\r\nnext\ty\r\n"},
      {"empty fields", ",,\n", "\t\t\r\n"},
      {"empty file", "", ""},
      {"lone CR ends a line", "a,b\rc,d\r\n\ne", "a\tb\r\nc\td\r\n\r\ne\r\n"},
      {"code points", "ʃa,θe\n", "ʃa\tθe\r\n"},
  };
  // In the lone CR case, CR ends the first line, CR LF counts as one end, the LF after it gives an
  // empty line, and the last line gets the end it lacked. Every line comes out with CR LF,
  // whatever it had before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("in.csv", c.input);
    // Longer than most of the results, so output written over it without truncation would leave a
    // tail.
    Write("out.txt", "old content that must go");
    EXPECT_TRUE(CsvToTabText(Path("in.csv"), Path("out.txt")));
    EXPECT_EQ(Read("out.txt"), c.expected);
  }
  int errorNumber = 0;
  EXPECT_FALSE(CsvToTabText(Path("missing.csv"), Path("out2.txt"), &errorNumber));
  EXPECT_EQ(errorNumber, ENOENT);
  // A source that cannot be read must not leave an empty output file behind.
  EXPECT_FALSE(FileExists(Path("out2.txt")));
  errorNumber = 0;
  // The loop has left in.csv in place, so this error can come only from the missing output folder.
  EXPECT_FALSE(CsvToTabText(Path("in.csv"), Path("missing/out.txt"), &errorNumber));
  EXPECT_EQ(errorNumber, ENOENT);
}

TEST_F(FileTest, WriteFileAtomicallyReplacesOrKeepsTheOldFile) {
  Write("a.lex", "old");
  ::chmod(Path("a.lex").c_str(), 0640);
  std::string error;
  EXPECT_TRUE(WriteFileAtomically(Path("a.lex"), "new", &error));
  EXPECT_EQ(Read("a.lex"), "new");
  struct stat info {};
  ASSERT_EQ(::stat(Path("a.lex").c_str(), &info), 0);
  // The new content arrives with the mode of the file it replaces, 0640 here, and not with that of
  // a newly made file.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // The explicit length keeps the NUL inside the content. Both error arguments are left out, as
  // they are optional.
  EXPECT_TRUE(WriteFileAtomically(Path("fresh.lex"), std::string("a\0b", 3)));
  EXPECT_EQ(Read("fresh.lex"), std::string("a\0b", 3));
  // No temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);

  int errorNumber = 0;
  EXPECT_FALSE(WriteFileAtomically(Path("missing/a.lex"), "x", &error, &errorNumber));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_EQ(errorNumber, ENOENT);
  // The slash at the end names the folder itself. The number is reported even when no text is
  // asked for.
  EXPECT_FALSE(WriteFileAtomically(root_.string() + "/", "x", nullptr, &errorNumber));
  EXPECT_EQ(errorNumber, EISDIR);
}

TEST_F(FileTest, WriteFileAtomicallyIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << kRootWritesAnywhere;
  Write("a.lex", "new");
  // The file itself stays writable; what is refused is making a new name beside it. The write has
  // to fail then, and must not fall back on overwriting the old file in place.
  fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  int errorNumber = 0;
  EXPECT_FALSE(WriteFileAtomically(Path("a.lex"), "lost?", &error, &errorNumber));
  EXPECT_EQ(error, "Permission denied");
  EXPECT_EQ(errorNumber, EACCES);
  fs::permissions(root_, fs::perms::owner_all);
  EXPECT_EQ(Read("a.lex"), "new");
}

// Renaming a new file onto link.lex would put a plain file where the link was. The write has to
// follow the link and replace its target instead.
TEST_F(FileTest, WriteFileAtomicallyThroughALinkKeepsTheLink) {
  Write("target.lex", "old");
  fs::create_symlink(root_ / "target.lex", root_ / "link.lex");
  EXPECT_TRUE(WriteFileAtomically(Path("link.lex"), "new"));
  EXPECT_TRUE(fs::is_symlink(root_ / "link.lex"));
  EXPECT_EQ(Read("target.lex"), "new");
}

// A file name as long as the file system allows (255 bytes, the letters of two bytes each) is written,
// copied and backed up beside itself like any other: the scratch name beside it borrows only as much of
// the name as leaves it room, and never half a letter.
TEST_F(FileTest, TheLongestFileNameIsWrittenAndBackedUpBesideItself) {
  std::string stem;
  // 125 letters of two bytes make 250, and ".lex" brings the name to 254; the "x" added below
  // reaches the limit of 255.
  for (int k = 0; k < 125; ++k) stem += "\xC5\x8B";  // ŋ
  const std::string name = stem + ".lex";
  ASSERT_EQ(name.size(), 254u);
  // The prefix leaves room for mkstemp's seven bytes; a letter that does not fit whole is left out.
  const struct {
    std::string tag;
    // 255 less seven leaves 248 bytes. Without a tag, the leading point and 123 letters take 247,
    // and another letter would need 249. The tag of 15 bytes leaves 233, which the point and 116
    // letters fill exactly, giving 248.
    std::size_t size;
  } tags[] = {{"", 247}, {".lexiforge-xlsx", 248}};
  for (const auto& [tag, size] : tags) {
    SCOPED_TRACE(tag);
    const std::string prefix = ScratchPrefixBeside(root_.string(), name + "x", tag);
    EXPECT_EQ(prefix.size(), size);
    EXPECT_TRUE(prefix.starts_with(".\xC5\x8B") && prefix.ends_with(tag));
    EXPECT_TRUE(IsValidUtf8(prefix));
  }
  // A short name goes in whole, between the leading point and the tag.
  EXPECT_EQ(ScratchPrefixBeside(root_.string(), "words.lex", ".lexiforge-xlsx"), ".words.lex.lexiforge-xlsx");

  std::string error;
  ASSERT_TRUE(WriteFileAtomically(Path(name + "x"), "one", &error)) << error;
  ASSERT_TRUE(WriteFileAtomically(Path(name), "two", &error)) << error;
  EXPECT_EQ(Read(name), "two");
  {
    // Content is staged first and put in place by Commit. The block destroys the object before the
    // folder's entries are counted.
    StagedFiles pages;
    ASSERT_TRUE(pages.Stage(Path(name), "three", &error)) << error;
    ASSERT_TRUE(pages.Commit(&error)) << error;
  }
  EXPECT_EQ(Read(name), "three");
  for (int k = 1; k <= 9; ++k) Write(stem + ".lx" + std::to_string(k), "b" + std::to_string(k));
  int errorNumber = 0;
  ASSERT_TRUE(RotateBackups(Path(name), "LX", BackupFileOps::System(), &errorNumber)) << std::strerror(errorNumber);
  EXPECT_EQ(Read(stem + ".lx1"), "three");
  EXPECT_EQ(Read(stem + ".lx9"), "b8");
  // Eleven entries are the names of 254 and 255 bytes and the nine backups.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 11) << "nothing else left";
  // One byte more is no name at all: refused before anything is written.
  EXPECT_FALSE(WriteFileAtomically(Path(name + "xx"), "four", &error, &errorNumber));
  EXPECT_EQ(errorNumber, ENAMETOOLONG);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 11);
}

// Compares elapsed time with processor time, so a loop that merely spins until the time is up
// fails.
TEST(WaitSeconds, WaitsWithoutWorking) {
  auto wallStart = std::chrono::steady_clock::now();
  // Counts the processor time of the process: a sleeping second adds next to nothing, a spinning
  // one about a second, far above the 0.2 allowed.
  std::clock_t cpuStart = std::clock();
  WaitSeconds(1);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  EXPECT_GE(wall, 0.99);
  EXPECT_LT(cpu, 0.2);
  wallStart = std::chrono::steady_clock::now();
  WaitSeconds(0);
  // Zero and negative waits return at once; together they must stay under half a second.
  WaitSeconds(-3);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(), 0.5);
}

}  // namespace
}  // namespace lf
