/*
 * Checks the File commands from dialog to disk: choosing a file, opening it by kind (LEX, backup,
 * template, text or spreadsheet) and saving by extension. A successful open reads the file into a
 * new window and, for a LEX file, shifts the numbered backups beside it. The tests look at the
 * shared program state, the files in a temporary root, and the messages, dialogs and forms that
 * t.ui records; what a command will show has to be registered before it runs. A sheet file that
 * cannot be read and an exception must both leave the windows as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "document/document_test_support.h"
#include "document/document_window_form.h"
#include "document/file_commands.h"
#include "document/lex_file.h"
#include "document/program_state.h"
#include "document/test_lex_support.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/io/zip_package.h"
#include "util/file_util.h"
#include "support/file_size_limit.h"
#include "support/test_state.h"

namespace lf {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class FileCommands : public DocumentTest {
 protected:
  LexiconWindow& WindowOf(int d) { return *state.Document(d).window; }
  // A showFirst of 1 makes opening the file show the frmDocument form as well; the default 0 opens
  // the sheet without it.
  std::string Lex(const std::string& name, const std::string& cell = "word", int showFirst = 0) {
    return t.root.Write(name, SmallLexFile(cell, showFirst));
  }
  // A directory is listed in no particular order, hence the sort. Comparing the full list also
  // catches files that should not have been made, such as a leftover temporary copy.
  std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The common start of a failed open's message; rest begins with "ERROR " and the number.
  std::string OpenError(const std::string& path, const std::string& rest) {
    return "An error occurred while trying to open " + path + ".  This action could not be completed.\r\r" + rest;
  }
};

TEST_F(FileCommands, FileDialogsCarryTheirSettings) {
  t.ui.ExpectFileDialog(t.root / "chosen.lex");
  EXPECT_EQ(ShowFileDialog(state, kOpenFileDialog, "start.lex"), t.root / "chosen.lex");
  t.ui.ExpectFileDialogCancel();
  // Cancelling comes back as an empty name, which the open and save commands take as the sign to
  // do nothing.
  EXPECT_EQ(ShowFileDialog(state, kSaveFileDialog, "Lexicon1"), "");

  ASSERT_EQ(t.ui.fileDialogs.size(), 2u);
  const FileDialogRequest& open = t.ui.fileDialogs[0];
  EXPECT_FALSE(open.save);
  EXPECT_EQ(open.fileName, "start.lex");
  EXPECT_EQ(open.defaultExtension, "LEX");
  EXPECT_EQ(open.filterIndex, 1);
  // The flags are separate bits, so adding them is the same as combining them. 4 and 2048 are
  // shared with the save dialog below, 4096 belongs to opening and 2 to saving.
  EXPECT_EQ(open.flags, 4u + 4096u + 2048u);
  EXPECT_EQ(open.filter,
            "Standard Files|*.lex *.xls *.xlsx *.ods *.txt *.csv|Lexiforge (*.lex)|*.lex|Lexiforge Backup (*.lx?)|*.lx?|"
            "Excel 4.0 (*.xls)|*.xls|Excel Workbook (*.xlsx)|*.xlsx|OpenDocument Spreadsheet (*.ods)|*.ods|"
            "Text (*.txt)|*.txt|Comma-Sep. Values (*.csv)|*.csv|All Files (*.*)|*.*");
  const FileDialogRequest& save = t.ui.fileDialogs[1];
  EXPECT_TRUE(save.save);
  EXPECT_EQ(save.fileName, "Lexicon1");
  EXPECT_EQ(save.defaultExtension, "LEX");
  EXPECT_EQ(save.flags, 4u + 2u + 2048u);
  EXPECT_EQ(save.filter,
            "Lexiforge (*.lex)|*.lex|Excel 4.0 (*.xls)|*.xls|Excel Workbook (*.xlsx)|*.xlsx|"
            "OpenDocument Spreadsheet (*.ods)|*.ods");
}

TEST_F(FileCommands, OpenLexShiftsBackupsAndShowsTheFile) {
  const std::string path = Lex("lang/ELVISH.LEX", "kala");
  t.root.Write("lang/ELVISH.LX1", "one");
  t.root.Write("lang/ELVISH.LX2", "two");
  t.root.Write("lang/ELVISH.LX3", "three");
  // With no LX5 there is a gap: LX1 to LX3 move up one place into LX2 to LX4, the file is copied
  // to LX1, and LX6 beyond the gap stays. Shifting further than the gap would push old backups
  // towards the end without need.
  t.root.Write("lang/ELVISH.LX6", "six");

  ASSERT_TRUE(OpenFile(state, path));
  EXPECT_EQ(ReadWholeFile(t.root / "lang/ELVISH.LX4"), "three");
  EXPECT_EQ(ReadWholeFile(t.root / "lang/ELVISH.LX3"), "two");
  EXPECT_EQ(ReadWholeFile(t.root / "lang/ELVISH.LX2"), "one");
  EXPECT_EQ(ReadWholeFile(t.root / "lang/ELVISH.LX1"), ReadWholeFile(path));
  EXPECT_EQ(ReadWholeFile(t.root / "lang/ELVISH.LX6"), "six");
  EXPECT_FALSE(FileExists(t.root / "lang/ELVISH.LX5"));

  ASSERT_EQ(state.DocumentCount(), 1);
  EXPECT_EQ(state.activeDocument, 1);
  EXPECT_EQ(WindowOf(1).caption, path);
  EXPECT_TRUE(WindowOf(1).sheetVisible);
  EXPECT_FALSE(SheetOf(1).Changed());
  EXPECT_EQ(SheetOf(1).Text(1, 1), "kala");
  EXPECT_EQ(state.Document(1).record.State, "");
  EXPECT_THAT(state.recentFiles.RecentFiles, ElementsAre(path));
  // Busy goes on once and off once, so the normal pointer is back at the end.
  EXPECT_THAT(t.ui.busyChanges, ElementsAre(true, false));
  // The window is shown under its path; the recent-file menus follow.
  EXPECT_THAT(t.windows.calls, ::testing::IsSupersetOf({"show 1", "caption 1", "recent files"}));
  // The first call to the windows has to be the one that shows document 1; its caption and the
  // recent-file menus come after.
  EXPECT_EQ(t.windows.calls.front(), "show 1");
}

TEST_F(FileCommands, ALookAtAFileLeavesTheRecentFilesAlone) {
  const std::string lex = Lex("lang/ELVISH.LEX", "kala");
  const std::string text = t.root.Write("lang/words.txt", "sun\tmoon\r\n");
  OpenFileOptions look;
  // Both side effects of opening are turned off, the backups and the entry in the recent files;
  // the window and its sheet are made as usual.
  look.rotateBackups = false;
  look.addToRecentFiles = false;
  ASSERT_TRUE(OpenFile(state, lex, look));
  ASSERT_TRUE(OpenFile(state, text, look));
  EXPECT_EQ(SheetOf(2).Text(1, 2), "moon");
  EXPECT_TRUE(state.recentFiles.RecentFiles.empty());
  EXPECT_FALSE(FileExists(t.root / "lang/ELVISH.LX1"));
}

TEST_F(FileCommands, BackupsOfEveryKind) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::pair<std::string, std::string>> before;  // backups present before opening
    OpenFileOptions options;
    std::vector<std::pair<std::string, std::string>> after;  // "=": a copy of the file
  };
  // nine holds the digits 1 to 9 in LX1 to LX9. After the shift LX1 is a copy of the file and LXk
  // holds k - 1, so LX9 holds 8 and the text 9 is gone.
  std::vector<std::pair<std::string, std::string>> nine, shifted;
  for (int k = 1; k <= 9; ++k) nine.push_back({"words.LX" + std::to_string(k), std::to_string(k)});
  shifted.push_back({"words.LX1", "="});
  for (int k = 2; k <= 9; ++k) shifted.push_back({"words.LX" + std::to_string(k), std::to_string(k - 1)});
  // The extension's letter case decides that of the backup: .lex gives .lx1, while .LEX and .Lex
  // give .LX1. Opening a backup shifts nothing, and a lone false in the options turns off
  // rotateBackups, leaving the other options at their defaults.
  const Case cases[] = {
      {"all nine: the oldest goes", "words.LEX", nine, {}, shifted},
      {"lower-case extension", "words.lex", {}, {}, {{"words.lx1", "="}}},
      {"mixed-case extension", "words.Lex", {}, {}, {{"words.LX1", "="}}},
      {"unchanged since the newest backup: still shifted",
       "words.LEX",
       {{"words.LX1", "="}, {"words.LX2", "older"}},
       {},
       {{"words.LX1", "="}, {"words.LX2", "="}, {"words.LX3", "older"}}},
      {"a backup opened: nothing shifts", "words.LX2", {{"words.LX1", "1"}}, {}, {{"words.LX1", "1"}}},
      {"a look without backups", "words.LEX", {{"words.LX1", "1"}}, {false}, {{"words.LX1", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for this case alone, so that its complete listing can be compared.
    TempFolder folder;
    const std::string path = folder.Write(c.file, SmallLexFile("cell"));
    const std::string content = ReadWholeFile(path);
    for (const auto& [name, text] : c.before) folder.Write(name, text == "=" ? content : text);
    ASSERT_TRUE(OpenFile(state, path, c.options));
    // The opened file itself is not in c.after but is still expected in the folder.
    std::vector<std::string> expectedNames{c.file};
    for (const auto& [name, text] : c.after) {
      expectedNames.push_back(name);
      EXPECT_EQ(ReadWholeFile(folder / name), text == "=" ? content : text) << name;
    }
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(FilesIn(folder.path()), expectedNames);
    EXPECT_EQ(WindowOf(state.DocumentCount()).caption, path);
  }
}

// Backups that cannot be shifted (something in the way of the oldest, a full disk) cost no lexicon: it is
// read and shown, the user hears that no backup was made and why, and the backups stay as they were.
TEST_F(FileCommands, BackupsThatCannotShiftLeaveThemAndOpenTheFileAnyway) {
  const struct {
    const char* name;
    std::string reason;
    bool fullDisk;
  } cases[] = {
      {"a folder where the oldest backup should go", "Not a directory.", false},
      {"a full disk", "File too large.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("lexiforge-backups");
    // The 8000 letters take the copy over the limit of 1024 set for the full disk, while the
    // one-digit backups stay far below it.
    const std::string path = folder.Write("elvish.lex", SmallLexFile(std::string(8000, 'w')));
    std::vector<std::string> expected{"elvish.lex"};
    for (int k = 1; k <= 8; ++k) folder.Write("elvish.lx" + std::to_string(k), std::to_string(k));
    // The name ending in lx9 is expected in both cases, as a file or as a folder, since the
    // listing holds names alone.
    for (int k = 1; k <= 9; ++k) expected.push_back("elvish.lx" + std::to_string(k));
    // On the second branch the file inside makes elvish.lx9 a folder, which the shifted elvish.lx8
    // cannot replace.
    if (c.fullDisk)
      folder.Write("elvish.lx9", "9");
    else
      folder.Write("elvish.lx9/in the way", "a folder where the oldest backup should be");
    const int before = state.DocumentCount();
    // A second go brings out a half-done shift: had the first try moved some backups up, the
    // digits checked below would be off.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      SCOPED_TRACE(attempt);
      t.ui.ExpectMessage("The file " + path + " was opened, but no backup of it was made: the backups beside it "
                             "(elvish.lx1 and on) could not be shifted.  " + c.reason + "  The backups are as they were.",
                         "File Open", MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
      // The limit lasts for the one call and is lifted before the checks, so that nothing else
      // runs under it.
      std::optional<FileSizeLimit> limit;
      if (c.fullDisk) limit.emplace(1024);
      EXPECT_TRUE(OpenFile(state, path));
      limit.reset();
      EXPECT_EQ(WindowOf(state.activeDocument).caption, path);
      EXPECT_EQ(SheetOf(state.activeDocument).Text(1, 1), std::string(8000, 'w'));
      EXPECT_FALSE(t.ui.busy);
      state.Document(state.activeDocument).record.State = kStateUnloaded;  // closed, so the next open reads again
      WindowOf(state.activeDocument).open = false;
    }
    // Both attempts made a window of their own, since the first was marked as closed in between.
    EXPECT_EQ(state.DocumentCount(), before + 2);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(ReadWholeFile(folder / ("elvish.lx" + std::to_string(k))), std::to_string(k));
    EXPECT_EQ(FilesIn(folder.path()), expected);
  }
}

TEST_F(FileCommands, AlreadyOpenWindowComesToFront) {
  const std::string path = Lex("Elvish.lex");
  // The two names differ in letter case alone, so this needs a file system that tells the cases
  // apart.
  const std::string other = Lex("ELVISH.LEX");
  ASSERT_TRUE(OpenFile(state, path));
  // Another window is made active, so that bringing document 1 to the front is a visible change.
  NewWindow();
  t.ui.busyChanges.clear();

  ASSERT_TRUE(OpenFile(state, path));
  EXPECT_EQ(state.activeDocument, 1);
  EXPECT_EQ(state.DocumentCount(), 2);
  EXPECT_TRUE(t.ui.busyChanges.empty());
  // The first open made lx1; reading the file again would have moved that to lx2.
  EXPECT_FALSE(FileExists(t.root / "Elvish.lx2")) << "the file was read again";

  // Another letter case is another file.
  ASSERT_TRUE(OpenFile(state, other));
  EXPECT_EQ(state.DocumentCount(), 3);

  // A closed window with the path does not count.
  state.Document(1).record.State = "Unloaded";
  WindowOf(1).open = false;
  ASSERT_TRUE(OpenFile(state, path));
  // The closed document keeps its place in the count, so the fresh window becomes number 4.
  EXPECT_EQ(state.DocumentCount(), 4);
}

TEST_F(FileCommands, MissingFileMakesNoWindow) {
  const std::string path = t.root / "gone.lex";
  t.ui.ExpectMessage("Could not find the file " + path +
                         " to open.  You may have changed its name, moved it or deleted it, or the drive it is stored "
                         "on may not be available.",
                     "File Open", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  EXPECT_FALSE(OpenFile(state, path));
  EXPECT_EQ(state.DocumentCount(), 0);
  // A missing file is noticed before the pointer turns busy, so there is no pointer to put back.
  EXPECT_TRUE(t.ui.busyChanges.empty());
}

TEST_F(FileCommands, ShowFirstShowsTheNotesWithTheNormalPointer) {
  const std::string path = Lex("notes.lex", "word", 1);
  bool busyWhileShown = true;
  int documentShown = 0;
  // The function runs in place of the form on screen, so it can look at the pointer while the form
  // would be up.
  t.ui.ExpectForm<DocumentWindowForm>("frmDocument", [&](DocumentWindowForm& form) {
    busyWhileShown = t.ui.busy;
    documentShown = form.document;
  });
  ASSERT_TRUE(OpenFile(state, path));
  EXPECT_FALSE(busyWhileShown);
  EXPECT_EQ(documentShown, 1);
  // On while reading, off for the form, on again for the rest, off at the end.
  EXPECT_THAT(t.ui.busyChanges, ElementsAre(true, false, true, false));
}

TEST_F(FileCommands, ANotesWindowThatFailsLeavesTheLexiconOpen) {
  const std::string path = Lex("notes.lex", "kala", 1);
  // The exception is turned into the usual message, as ERROR 5 with its own text. The lexicon has
  // been read by then, so the open still counts as done, with caption and recent files in place.
  t.ui.ExpectForm("frmDocument", [](Form& form) {
    throw std::logic_error("No window is registered for the form " + form.FormName());
  });
  t.ui.ExpectMessageText(OpenError(path, "ERROR 5: No window is registered for the form frmDocument."));
  EXPECT_TRUE(OpenFile(state, path));
  ASSERT_EQ(state.DocumentCount(), 1);
  EXPECT_EQ(WindowOf(1).caption, path);
  EXPECT_EQ(SheetOf(1).Text(1, 1), "kala");
  EXPECT_THAT(state.recentFiles.RecentFiles, ElementsAre(path));
  EXPECT_FALSE(t.ui.busy);
}

// A file that cannot be read pushes no backup out, however often it is tried; the message names the file
// and, where there is one, the newest backup to open instead.
TEST_F(FileCommands, UnreadableLexDiscardsItsWindowAndLeavesTheBackups) {
  // Gives the failed opens a window to fall back to: document 1 has to be active again with the
  // count unchanged.
  NewWindow();
  const std::string path = t.root.Write("broken.lex", "not a lexicon");
  const std::string unreadable = OpenError(path, "ERROR 63: The file is not in a format the spreadsheet can read.");
  t.ui.ExpectMessage(unreadable, "Lexiforge", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
  EXPECT_FALSE(OpenFile(state, path));
  t.root.Write("broken.lx1", "the good one");
  t.root.Write("broken.lx2", "an older one");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    t.ui.ExpectMessage(unreadable + "  Its last backup, broken.lx1, may still be whole.", "Lexiforge", MsgIcon::Stop,
                       MsgButtons::Ok, MsgAnswer::Ok);
    EXPECT_FALSE(OpenFile(state, path));
    EXPECT_EQ(state.DocumentCount(), 1);
    EXPECT_EQ(state.activeDocument, 1);
    EXPECT_FALSE(t.ui.busy);
  }
  // A backup that cannot be read names no other backup.
  t.ui.ExpectMessage(OpenError(t.root / "broken.lx1", "ERROR 63: The file is not in a format the spreadsheet can read."),
                     "Lexiforge", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
  EXPECT_FALSE(OpenFile(state, t.root / "broken.lx1"));
  EXPECT_TRUE(state.recentFiles.RecentFiles.empty());
  EXPECT_THAT(t.windows.calls, ::testing::Each(::testing::Not(StartsWith("show"))));
  // The folders config, data, temp and userdata come with the root of the test state.
  EXPECT_EQ(FilesIn(t.root.path().string()), (std::vector<std::string>{"broken.lex", "broken.lx1", "broken.lx2",
                                                                        "config", "data", "temp", "userdata"}));
  EXPECT_EQ(ReadWholeFile(t.root / "broken.lx1"), "the good one");
  EXPECT_EQ(ReadWholeFile(t.root / "broken.lx2"), "an older one");
}

TEST_F(FileCommands, TemplateOpensUntitled) {
  const std::string path = t.root.Write("NEWLANG.LMT", "NEWCOL\r\nLOCATION=1\r\nHEADING=Gloss\r\nROWS=sun|moon\r\n");
  ASSERT_TRUE(OpenFile(state, path));
  // The window does not take over the template's path; if it did, a plain Save would write the
  // lexicon over the template.
  EXPECT_EQ(WindowOf(1).caption, "Lexicon");
  EXPECT_TRUE(WindowOf(1).sheetVisible);
  EXPECT_FALSE(SheetOf(1).Changed());
  EXPECT_EQ(SheetOf(1).Text(2, 1), "moon");
  EXPECT_EQ(state.columns.at(0).HEADING, "Gloss");
  EXPECT_TRUE(state.recentFiles.RecentFiles.empty());

  // Save on an untitled lexicon asks for a name, starting empty.
  t.ui.ExpectFileDialogCancel();
  SaveCommand(state);
  ASSERT_EQ(t.ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(t.ui.fileDialogs[0].save);
  EXPECT_EQ(t.ui.fileDialogs[0].fileName, "");
}

TEST_F(FileCommands, FailedTemplateKeepsItsWindow) {
  // The first two lines are good and the third has a number too large for 16 bits. Unlike an
  // unreadable LEX file, the failed template leaves its window open with what was read up to then.
  const std::string path = t.root.Write("bad.lmt", "NEWCOL\r\nHEADING=Kept\r\nLOCATION=99999\r\n");
  t.ui.ExpectMessage(OpenError(path, "ERROR 6: Line 3 of the template: the number 99999 of LOCATION lies outside "
                                     "-32768 to 32767."),
                     "Lexiforge", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
  EXPECT_FALSE(OpenFile(state, path));
  ASSERT_EQ(state.DocumentCount(), 1);
  EXPECT_EQ(state.columns.at(0).HEADING, "Kept");
  EXPECT_FALSE(t.ui.busy);
}

TEST_F(FileCommands, CsvIsImportedThroughATemporaryFileThatGoes) {
  // Row 3 has the lone byte DF, which is not valid UTF-8 there and so is read as Windows-1252,
  // while row 4 is valid UTF-8. The literal is split before the e because a hex escape would take
  // that letter in as another digit.
  const std::string path =
      t.root.Write("words.csv", "a,\"b,c\",d\r\nsun,\"\"moon\"\"\r\ngro\xDF,Stra\xDF" "e\r\n\xC9\x99,caf\xC3\xA9\r\n");
  ASSERT_TRUE(OpenFile(state, path));
  // Each line reads as UTF-8 or else as Windows-1252 on its own.
  EXPECT_EQ(SheetOf(1).Text(3, 2), "Straße");
  EXPECT_EQ(SheetOf(1).Text(4, 1), "ə");
  EXPECT_EQ(SheetOf(1).Text(4, 2), "café");
  EXPECT_EQ(SheetOf(1).Text(1, 1), "a");
  EXPECT_EQ(SheetOf(1).Text(1, 2), "b,c");
  EXPECT_EQ(SheetOf(1).Text(1, 3), "d");
  EXPECT_EQ(SheetOf(1).Text(2, 2), "moon");
  EXPECT_EQ(WindowOf(1).caption, path);
  // The sheet must name the CSV file, not the temporary one it was in fact read from.
  EXPECT_EQ(SheetOf(1).FileName(), path);
  EXPECT_THAT(state.recentFiles.RecentFiles, ElementsAre(path));
  EXPECT_TRUE(FilesIn(state.folders.temp).empty());

  // Also when the sheet cannot read what the conversion made.
  const std::string bad = t.root.Write("bad.csv", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "garbage");
  t.ui.ExpectMessageText(StartsWith("An error occurred while trying to open " + bad + ".  "));
  EXPECT_FALSE(OpenFile(state, bad));
  EXPECT_EQ(state.DocumentCount(), 1);
  EXPECT_TRUE(FilesIn(state.folders.temp).empty());
}

TEST_F(FileCommands, OtherFilesGoToTheSheet) {
  // A point in a folder name is no extension.
  const std::string path = t.root.Write("my.lang/words", "sun\tsol\r\n");
  // Without an extension the file still opens, here as text with a tab between the columns.
  ASSERT_TRUE(OpenFile(state, path));
  EXPECT_EQ(SheetOf(1).Text(1, 2), "sol");
  EXPECT_EQ(WindowOf(1).caption, path);
  EXPECT_THAT(state.recentFiles.RecentFiles, ElementsAre(path));

  const std::string broken = t.root.Write("broken.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "junk");
  t.ui.ExpectMessageText(StartsWith(OpenError(broken, "ERROR ")));
  EXPECT_FALSE(OpenFile(state, broken));
  EXPECT_EQ(state.DocumentCount(), 1);
}

TEST_F(FileCommands, SaveByExtension) {
  struct Case {
    const char* name;
    std::string file;
    bool saved;
    std::string refusal;  // the message of a refused save
    bool captionFollows;
    bool recent;
  };
  const std::string txt =
      "You cannot save files in TXT format.  If you want to keep using this file within Lexiforge, then Save As a "
      "filename ending in LEX.  Otherwise, copy the columns you want to the clipboard and paste into a word "
      "processor or text editor.";
  const std::string unknown =
      "That extension is for an unrecognized file format.  If you want to keep using this file within Lexiforge, "
      "then Save As a filename ending in LEX.";
  // LEX and a backup extension such as LX3 give the window the new path; the other formats that
  // can be saved leave its caption as it was. LX0 does not count as a backup, and a template is
  // saved without entering the recent files.
  const Case cases[] = {
      {"LEX", "a.lex", true, "", true, true},
      {"backup", "a.LX3", true, "", true, true},
      {"Excel", "a.XLS", true, "", false, true},
      {"own format", "a.vts", true, "", false, true},
      {"template", "a.lmt", true, "", false, false},
      {"text", "a.txt", false, txt, false, false},
      {"comma-separated", "a.csv", false, unknown, false, false},
      {"no extension", "noext", false, unknown, false, false},
      {"backup 0", "a.lx0", false, unknown, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh window per case starts with the caption "Lexicon", which shows whether the save
    // changed it.
    int d = NewWindow();
    SheetOf(d).SetText(1, 1, "sun");
    state.Document(d).record.State = kStateDirty;
    const std::string path = t.root / c.file;
    t.ui.statusTexts.clear();
    if (!c.saved) t.ui.ExpectMessage(c.refusal, "Save As", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);

    EXPECT_EQ(SaveFile(state, path), c.saved);
    EXPECT_EQ(FileExists(path), c.saved);
    // A refused save leaves the lexicon dirty, so its changes still count as unsaved.
    EXPECT_EQ(state.Document(d).record.State, c.saved ? "Not dirty" : "Dirty");
    EXPECT_EQ(WindowOf(d).caption, c.captionFollows ? path : "Lexicon");
    if (c.saved) {
      EXPECT_THAT(t.ui.statusTexts, ElementsAre("Saved file " + path));
    } else {
      EXPECT_TRUE(t.ui.statusTexts.empty());
    }
    const std::vector<std::string>& recent = state.recentFiles.RecentFiles;
    EXPECT_EQ(std::find(recent.begin(), recent.end(), path) != recent.end(), c.recent);
    if (c.recent) {
      EXPECT_EQ(recent.front(), path);
    }
  }
}

TEST_F(FileCommands, SavedFilesOpenAgain) {
  for (const std::string name : {"again.xls", "again.vts"}) {
    SCOPED_TRACE(name);
    int d = NewWindow();
    SheetOf(d).SetText(2, 3, "caf\xC3\xA9");
    ASSERT_TRUE(SaveFile(state, t.root / name));
    // The save left the caption alone, so no window bears this path and the open reads the file
    // into a new one, number d + 1.
    ASSERT_TRUE(OpenFile(state, t.root / name, {false}));
    EXPECT_EQ(state.DocumentCount(), d + 1);
    EXPECT_EQ(SheetOf(d + 1).Text(2, 3), "caf\xC3\xA9");
  }
}

TEST_F(FileCommands, AnOpenTellsOfWhatItCouldNotKeep) {
  // An OpenDocument spreadsheet whose first cells refer to another sheet, which a lexicon's formulas cannot;
  // with texts longer than a cell holds and cells past the sheet's last column, where asked.
  auto spreadsheet = [&](const std::string& name, int foreignFormulas, int longTexts = 0, int farCells = 0) {
    // A formula the sheet can read comes first, in A1, as a contrast to the foreign ones from B1
    // on.
    std::string cells = "<table:table-cell table:formula=\"of:=1+1\" office:value-type=\"float\" office:value=\"2\"/>";
    // The stored values run 7, 8, 9, so the cell in column 2 shows 7 once its formula is given up.
    for (int k = 0; k < foreignFormulas; ++k)
      cells += "<table:table-cell table:formula=\"of:=[$Other.A1]\" office:value-type=\"float\" office:value=\"" +
               std::to_string(k + 7) + "\"/>";
    // One cell element repeated longTexts times, with 40,000 letters against the 32,767 a cell
    // holds.
    if (longTexts > 0)
      cells += "<table:table-cell table:number-columns-repeated=\"" + std::to_string(longTexts) +
               "\" office:value-type=\"string\"><text:p>" + std::string(40000, 'a') + "</text:p></table:table-cell>";
    // The 300 empty cells in front reach past column 256, so the numbers that follow have no place
    // in the sheet.
    if (farCells > 0)
      cells += "<table:table-cell table:number-columns-repeated=\"300\"/><table:table-cell table:number-columns-repeated=\"" +
               std::to_string(farCells) + "\" office:value-type=\"float\" office:value=\"1\"/>";
    // What the sheet does not take is named too.
    if (foreignFormulas == 3) cells += "<table:table-cell table:number-columns-spanned=\"2\"/>";
    const std::string content =
        "<?xml version=\"1.0\"?><office:document-content"
        " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"Lex\"><table:table-row>" + cells +
        "</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>";
    std::string bytes;
    // The mimetype goes in as the first part, as the OpenDocument format asks of a package.
    EXPECT_TRUE(PackParts({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", 0}, {"content.xml", content}},
                          bytes));
    return t.root.Write(name, bytes);
  };
  // The cases cover singular and plural of the notes on formulas, long texts and far cells, and
  // the joining with "Also, ". With 1, 2 and 1 the order is formulas, then cut texts, then cells
  // left out.
  const struct {
    int foreign, longTexts, farCells;
    std::string note;  // after "The file <path> was opened, but "; empty: no note
  } cases[] = {
      {0, 0, 0, ""},
      {1, 0, 0, "1 formula in it could not be read as a formula; its cell holds the value the file had stored for it."},
      {2, 0, 0, "2 formulas in it could not be read as formulas; their cells hold the values the file had stored for them."},
      {0, 1, 0, "1 cell's text was longer than the 32,767 characters a cell holds; it was cut there."},
      {1, 2, 1,
       "1 formula in it could not be read as a formula; its cell holds the value the file had stored for it.  Also, "
       "2 cells' texts were longer than the 32,767 characters a cell holds; they were cut there.  Also, "
       "1 cell lies beyond the sheet's 16,384 rows and 256 columns; it was left out."},
      {0, 0, 3, "3 cells lie beyond the sheet's 16,384 rows and 256 columns; they were left out."},
      {3, 0, 0,
       "3 formulas in it could not be read as formulas; their cells hold the values the file had stored for them.  "
       "Also, its merged cells could not be read; they were left out."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // The counts give each case a path of its own; a path already open would just bring its window
    // to the front, with no note.
    const std::string path = spreadsheet("foreign" + std::to_string(c.foreign) + "-" + std::to_string(c.longTexts) +
                                             "-" + std::to_string(c.farCells) + ".ods",
                                         c.foreign, c.longTexts, c.farCells);
    if (!c.note.empty()) t.ui.ExpectMessageText("The file " + path + " was opened, but " + c.note);
    ASSERT_TRUE(OpenFile(state, path));
    if (!c.note.empty()) {
      ASSERT_FALSE(t.ui.messages.empty());
      EXPECT_EQ(t.ui.messages.back().title, "File Open") << "as the open command's other messages";
    }
    const Sheet& sheet = *state.Document(state.activeDocument).window->sheet;
    EXPECT_TRUE(sheet.IsFormula(1, 1));
    if (c.foreign > 0) {
      EXPECT_DOUBLE_EQ(sheet.Number(1, 2), 7) << "the value the file had stored";
    }
    // Asked inside the loop, so that a missing message is laid to the case that should have shown
    // it.
    EXPECT_TRUE(t.ui.Unmet().empty());
  }
}

TEST_F(FileCommands, ExcelTellsOfWhatItCouldNotKeep) {
  struct Case {
    const char* name;
    int lossyCells;
    int namedFormulas;  // formulas through a defined name, which an Excel 4.0 worksheet cannot say
    int headings;       // labelled columns
    int properties;     // columns with properties, and one record never placed, which no file keeps
    std::string notes;
    std::string note;  // after "The file <path> was saved, but "; empty: no note at all
  };
  const std::string chars1 =
      "1 cell holds characters that an Excel 4.0 worksheet cannot store; they were written there as \"?\".  ";
  const std::string unchanged = "The lexicon's own file was not written; save it as a LEX file to keep everything.";
  const Case cases[] = {
      {"everything kept", 0, 0, 0, 0, "", ""},
      {"one cell with \"?\"", 1, 0, 0, 0, "", chars1 + unchanged},
      {"two cells with \"?\"", 2, 0, 0, 0, "",
       "2 cells hold characters that an Excel 4.0 worksheet cannot store; they were written there as \"?\".  " +
           unchanged},
      {"one formula as its value", 0, 1, 0, 0, "",
       "1 formula cannot be expressed in an Excel 4.0 worksheet; it was written there as its value.  " + unchanged},
      {"both", 1, 3, 0, 0, "",
       chars1 +
           "Also, 3 formulas cannot be expressed in an Excel 4.0 worksheet; they were written there as their "
           "values.  " +
           unchanged},
      {"one heading", 0, 0, 1, 0, "", "an Excel 4.0 worksheet has no place for 1 column heading; it was left out.  " + unchanged},
      {"the notes", 0, 0, 0, 0, "Spoken in the hills.",
       "an Excel 4.0 worksheet has no place for the lexicon's notes; they were left out.  " + unchanged},
      {"headings, properties and notes after \"?\"", 1, 0, 3, 2, "Hills.",
       chars1 +
           "Also, an Excel 4.0 worksheet has no place for 3 column headings, the column properties of 2 columns "
           "and the lexicon's notes; they were left out.  " +
           unchanged},
      {"the properties of one column", 0, 0, 0, 1, "",
       "an Excel 4.0 worksheet has no place for the column properties of 1 column; they were left out.  " +
           unchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int d = NewWindow();
    Sheet& sheet = SheetOf(d);
    sheet.SetText(1, 1, "plain");
    sheet.SetNumber(1, 2, 4);
    // The name Four refers to B1. A formula that goes through the name counts as a loss in the
    // worksheet, while =B1*2 refers to the cell directly and must not be counted.
    ASSERT_TRUE(sheet.DefineName("Four", CellRange{1, 2, 1, 2}));
    ASSERT_EQ(sheet.SetFormula(1, 3, "=B1*2"), 0);  // one Excel 4.0 can say
    // The literal is split so that the a is not read as part of the hex escape. Lossy texts go in
    // column 1, named formulas in column 3 and headings from column 4 on, so the losses do not
    // overwrite each other.
    for (int k = 0; k < c.lossyCells; ++k) sheet.SetText(2 + k, 1, "\xCA\x83" "a");
    for (int k = 0; k < c.namedFormulas; ++k) ASSERT_EQ(sheet.SetFormula(2 + k, 3, "=Four*2"), 0);
    for (int k = 0; k < c.headings; ++k) sheet.SetColumnLabel(4 + k, "Heading " + std::to_string(k));
    // Runs one step past the count: the last record gets LOCATION 0, stands for no column and must
    // not appear in the message. With properties = 2 the records get 1, 2 and 0, and the note
    // speaks of 2 columns.
    for (int k = 0; k <= c.properties; ++k) {
      ColumnPropertyRecord record;
      record.OwnerDocument = static_cast<int16>(d);
      record.LOCATION = static_cast<int16>(k == c.properties ? 0 : 1 + k);
      state.columns.push_back(record);
    }
    state.Document(d).record.Notes = c.notes;
    const std::string path = t.root / "words.xls";
    if (!c.note.empty()) {
      t.ui.ExpectMessage("The file " + path + " was saved, but " + c.note, "Save As", MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok);
    }
    state.Document(d).record.State = kStateDirty;
    EXPECT_TRUE(SaveFile(state, path));
    // Only a worksheet that kept everything leaves nothing to save.
    EXPECT_EQ(state.Document(d).record.State, c.note.empty() ? kStateNotDirty : kStateDirty);
  }
  // The records of other lexicons are not this one's loss.
  state.columns.push_back(ColumnPropertyRecord{});
  state.columns.back().OwnerDocument = 1;
  state.columns.back().LOCATION = 2;
  int d = NewWindow();
  SheetOf(d).SetText(1, 1, "plain");
  // The added record belongs to document 1 and the window saved is a later one; no message is
  // registered, so a note would fail the test.
  EXPECT_TRUE(SaveFile(state, t.root / "other.xls"));
}

TEST_F(FileCommands, AWorkbookTellsOfTextsCutToWhatItsCellsHold) {
  int d = NewWindow();
  SheetOf(d).SetText(1, 1, std::string(40000, 'a'));
  SheetOf(d).SetText(2, 1, std::string(40000, 'b'));
  const std::string path = t.root / "long.xlsx";
  t.ui.ExpectMessage("The file " + path + " was saved, but 2 cells hold texts longer than the 32,767 characters a "
                     "cell of an Excel workbook holds; they were cut there.  The lexicon's own file was not written; save it "
                     "as a LEX file to keep everything.",
                     "Save As", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  EXPECT_TRUE(SaveFile(state, path));
  EXPECT_TRUE(t.ui.Unmet().empty());
  EXPECT_EQ(SheetOf(d).Text(1, 1).size(), 40000u) << "the lexicon keeps its text";
  // An OpenDocument spreadsheet keeps the texts whole.
  EXPECT_TRUE(SaveFile(state, t.root / "long.ods"));
}

// No worksheet or workbook keeps the lexicon's alphabet: saving one names it as left out and leaves the
// lexicon changed, so that closing it does not drop the alphabet unasked.
TEST_F(FileCommands, AWorksheetTellsOfTheAlphabetItHasNoPlaceFor) {
  // The OpenDocument case also has notes, to show two losses joined by "and" with a plural verb.
  const struct {
    const char* file;
    std::string kind;
    std::string notes;
    std::string leftOut;
  } cases[] = {
      {"alphabet.xls", "an Excel 4.0 worksheet", "", "the lexicon's alphabet; it was"},
      {"alphabet.xlsx", "an Excel workbook", "", "the lexicon's alphabet; it was"},
      {"alphabet.ods", "an OpenDocument spreadsheet", "Hills.", "the lexicon's notes and the lexicon's alphabet; they were"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const int d = NewWindow();
    SheetOf(d).SetText(1, 1, "chaka");
    state.Document(d).record.Alphabet = "a c ch k";
    state.Document(d).record.Notes = c.notes;
    state.Document(d).record.State = kStateDirty;
    const std::string path = t.root / c.file;
    t.ui.ExpectMessage("The file " + path + " was saved, but " + c.kind + " has no place for " + c.leftOut +
                           " left out.  The lexicon's own file was not written; save it as a LEX file to keep "
                           "everything.",
                       "Save As", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
    EXPECT_TRUE(SaveFile(state, path));
    EXPECT_TRUE(t.ui.Unmet().empty());
    EXPECT_EQ(state.Document(d).record.State, kStateDirty);
  }
}

TEST_F(FileCommands, SaveCommandGoesToTheCaptionOrAsksForAName) {
  int d = NewWindow();
  // This caption is a plain name, not a path, so Save has no file to write to and has to ask.
  WindowOf(d).caption = "Lexicon1";
  const std::string chosen = t.root / "chosen.lex";
  t.ui.ExpectFileDialog(chosen);
  SaveCommand(state);
  EXPECT_TRUE(FileExists(chosen));
  EXPECT_EQ(WindowOf(d).caption, chosen);

  // Titled now: Save writes there without asking.
  SheetOf(d).SetText(1, 1, "changed");
  SaveCommand(state);
  EXPECT_EQ(t.ui.fileDialogs.size(), 1u);
  // Read back through a separate sheet, so that the text comes from the disk and not from the
  // window.
  Sheet check;
  std::ifstream in(chosen, std::ios::binary);
  ASSERT_EQ(SSReadFromStream(check, in), kSSOk);
  EXPECT_EQ(check.Text(1, 1), "changed");

  // Save As cancelled: nothing happens.
  state.Document(d).record.State = kStateDirty;
  t.ui.statusTexts.clear();
  t.ui.ExpectFileDialogCancel();
  SaveAsCommand(state);
  EXPECT_EQ(state.Document(d).record.State, kStateDirty);
  EXPECT_TRUE(t.ui.statusTexts.empty());
}

TEST_F(FileCommands, OpenCommandOpensTheChosenFile) {
  const std::string path = Lex("chosen.lex");
  t.ui.ExpectFileDialog(path);
  OpenCommand(state);
  EXPECT_EQ(state.DocumentCount(), 1);
  // A cancelled dialog makes no window and shows no message.
  t.ui.ExpectFileDialogCancel();
  OpenCommand(state);
  EXPECT_EQ(state.DocumentCount(), 1);
  EXPECT_FALSE(t.ui.fileDialogs[0].save);
}

// Whatever leaves OpenFile half-way, the window made for the file goes and the one before is active again.
struct NotAnError {};

// Windows whose showing of a lexicon fails once told to.
class FailingWindows : public HeadlessWindows {
 public:
  void ShowLexiconWindow(int) override {
    if (fail) throw NotAnError{};
  }
  bool fail = false;
};

TEST_F(FileCommands, AnOpenLeftByAnExceptionTakesItsWindowAway) {
  FailingWindows windows;
  // A second program state beside the fixture's, sharing its ui but with windows that can fail.
  // windows is declared first and so is still alive when opening is destroyed.
  ProgramState opening(t.ui, windows, FoldersIn(t.root.path() / "failing"));
  ASSERT_TRUE(OpenFile(opening, t.root.Write("first.txt", "sun\r\n")));
  ASSERT_EQ(opening.DocumentCount(), 1);
  // Noted after the first open, so that column records made for the second file show up if they
  // are left behind.
  const std::size_t columns = opening.columns.size();
  // The switch is thrown after the first open, which needs its window shown in order to succeed.
  windows.fail = true;
  EXPECT_THROW(OpenFile(opening, t.root.Write("second.txt", "moon\r\n")), NotAnError);
  EXPECT_EQ(opening.DocumentCount(), 1);
  EXPECT_EQ(opening.activeDocument, 1);
  EXPECT_EQ(opening.columns.size(), columns);
}

}  // namespace
}  // namespace lf
