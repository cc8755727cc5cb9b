// What users meet through the real main window: Save As in each format, the clipboard between two
// lexicons, the quick sort, recent files that moved, paths with letters beyond ASCII and blanks, and every
// designed shortcut pressed as a key.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "columns/column_properties_form.h"
#include "document/file_commands.h"
#include "document/recent_files.h"
#include "gui/main_window_fixture.h"
#include "platform/sheet/sheet_forms.h"
#include "platform/sheet/ss_api.h"
#include "shell/lexicon_window.h"
#include "shell/qt/find_dialog.h"
#include "util/file_util.h"

namespace lf {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string FirstBytes(const std::string& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

class UserPaths : public MainWindowTest {
 protected:
  void ShowAndActivate() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void Activate(int document) { window.Area()->setActiveSubWindow(window.WindowOf(document)); }
  // The user brings a lexicon's window to the front, selects cells in it and chooses a command.
  void InWindow(int document, const CellRange& selection, const char* command) {
    Activate(document);
    sheet(document).SetSelection(selection);
    Run(command);
  }
  std::string ColumnText(int document, int col, int rows) {
    std::string text;
    for (int row = 1; row <= rows; ++row) text += (row > 1 ? " " : "") + sheet(document).Text(row, col);
    return text;
  }
};

// Each extension writes its own format, which the files' first bytes tell (reading recognises content, so
// reading back would not).
TEST_F(UserPaths, SaveAsWritesTheFormatItsExtensionNames) {
  Run("FileNew");
  sheet(1).SetText(1, 1, "kala");
  const std::string zipHeader("PK\x03\x04", 4);
  const struct {
    const char* name;
    std::function<void(const std::string&)> check;
  } cases[] = {
      {"words.xlsx",
       [&](const std::string& bytes) {
         EXPECT_THAT(bytes, StartsWith(zipHeader));
         EXPECT_EQ(bytes.substr(30, 19), "[Content_Types].xml") << "an Office Open XML package";
       }},
      {"words.ods",
       [&](const std::string& bytes) {
         EXPECT_THAT(bytes, StartsWith(zipHeader));
         EXPECT_EQ(bytes.substr(30, 8 + 46), "mimetypeapplication/vnd.oasis.opendocument.spreadsheet");
       }},
      {"words.xls", [&](const std::string& bytes) { EXPECT_THAT(bytes, StartsWith(std::string("\x09\x04", 2))); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = t.root / c.name;
    t.ui.ExpectFileDialog(path);
    Run("FileSaveAs");
    EXPECT_EQ(t.ui.statusText, "Saved file " + path);
    c.check(FirstBytes(path, 200));
  }
}

// Cut, Copy, Paste and Paste Values through the Edit menu, from one lexicon window into another.
TEST_F(UserPaths, TheClipboardCarriesCellsBetweenTwoLexiconWindows) {
  Run("FileNew");
  Run("FileNew");
  sheet(1).SetText(1, 1, "kala");
  sheet(1).SetText(2, 1, "tumo");
  sheet(1).SetText(1, 2, "pira");
  sheet(1).SetNumber(3, 1, 2);
  sheet(1).SetNumber(3, 2, 3);
  InWindow(1, {1, 1, 2, 1}, "EditCopy");
  InWindow(2, {4, 3, 4, 3}, "EditPaste");
  EXPECT_EQ(sheet(2).Text(4, 3) + " " + sheet(2).Text(5, 3), "kala tumo");
  EXPECT_EQ(sheet(1).Text(1, 1), "kala") << "copy leaves the source";

  InWindow(1, {1, 2, 1, 2}, "EditCut");
  EXPECT_TRUE(sheet(1).IsEmpty(1, 2)) << "cut takes the cells away";
  InWindow(2, {1, 1, 1, 1}, "EditPaste");
  EXPECT_EQ(sheet(2).Text(1, 1), "pira");

  // Paste Values: numbers arrive as numbers.
  InWindow(1, {3, 1, 3, 2}, "EditCopy");
  InWindow(2, {7, 1, 7, 1}, "mnuEPasteValues");
  EXPECT_EQ(sheet(2).Number(7, 1), 2);
  EXPECT_EQ(sheet(2).Number(7, 2), 3);
  EXPECT_EQ(sheet(2).Formula(7, 1), "");
}

// A formula copied in one lexicon arrives in the other as the word it makes.
TEST_F(UserPaths, PasteValuesBetweenWindowsPastesTheFormulasResults) {
  Run("FileNew");
  Run("FileNew");
  sheet(1).SetText(1, 1, "kala");
  sheet(1).SetFormula(1, 2, "=A1&\"s\"");
  InWindow(1, {1, 2, 1, 2}, "EditCopy");
  InWindow(2, {1, 1, 1, 1}, "mnuEPasteValues");
  EXPECT_EQ(sheet(2).Formula(1, 1), "");
  EXPECT_EQ(sheet(2).Text(1, 1), "kalas");
}

// The quick sort on a three-column selection: the first column, then the second, then the third decide.
TEST_F(UserPaths, TheQuickSortsOrderOnThreeKeyColumns) {
  Run("FileNew");
  window.show();
  const std::vector<std::vector<std::string>> rows = {
      {"b", "a", "1"}, {"a", "b", "2"}, {"a", "a", "9"}, {"a", "b", "1"}, {"a", "a", "3"}};
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < 3; ++c) sheet(1).SetText(static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]);
  const auto table = [&] {
    std::string text;
    for (int row = 1; row <= 5; ++row)
      text += sheet(1).Text(row, 1) + sheet(1).Text(row, 2) + sheet(1).Text(row, 3) + " ";
    return text;
  };
  sheet(1).SetSelection({1, 1, 5, 3});
  Run("imgSortAscending");
  EXPECT_EQ(table(), "aa3 aa9 ab1 ab2 ba1 ");
  Run("imgSortDescending");
  EXPECT_EQ(table(), "ba1 ab2 ab1 aa9 aa3 ");
}

// A recent file deleted or moved since: the File menu's item and the quick-open item say it cannot be
// found and open nothing; the moved file opened from its new place leads the list.
TEST_F(UserPaths, ARecentFileMovedOrDeletedSinceSaysSoAndOpensNothing) {
  const std::string kept = t.root / "kept.lex", moved = t.root / "moved.lex";
  for (const std::string& path : {kept, moved}) {
    Run("FileNew");
    sheet(t.state.activeDocument).SetText(1, 1, "kala");
    ASSERT_TRUE(SaveFile(t.state, path));
    Run("FileClose");
  }
  DeleteClosedWindows();
  ASSERT_EQ(OpenWindowCount(), 0);
  QMenu* quickOpen = window.findChild<QMenu*>(QStringLiteral("mnuFilename"));
  ASSERT_NE(quickOpen, nullptr);
  ASSERT_EQ(quickOpen->actions().size(), 2);

  std::filesystem::create_directories(t.root / "elsewhere");
  std::filesystem::rename(moved, t.root / "elsewhere/moved.lex");
  std::filesystem::remove(kept);
  const auto notFound = [](const std::string& path) {
    return "Could not find the file " + path +
           " to open.  You may have changed its name, moved it or deleted it, or the drive it is stored on may not "
           "be available.";
  };
  t.ui.ExpectMessage(notFound(moved), "File Open", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  Run("mnuFRecent1");
  t.ui.ExpectMessage(notFound(kept), "File Open", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  Run("mnuFRecent2");
  for (QAction* item : quickOpen->actions()) {
    SCOPED_TRACE(item->text().toStdString());
    const std::string path = item->text().contains(QStringLiteral("kept")) ? kept : moved;
    t.ui.ExpectMessage(notFound(path), "File Open", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
    item->trigger();
  }
  EXPECT_EQ(OpenWindowCount(), 0);

  t.ui.ExpectFileDialog(t.root / "elsewhere/moved.lex");
  Run("FileOpen");
  ASSERT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(sheet(t.state.activeDocument).Text(1, 1), "kala");
  Run("FileClose");
  EXPECT_EQ(window.Action(QStringLiteral("mnuFRecent1"))->text().toStdString(), "&1 moved.lex");
  DeleteClosedWindows();
  Run("mnuFRecent1");
  EXPECT_EQ(OpenWindowCount(), 1) << "the moved file from its new place";
}

// A folder with a letter beyond ASCII and a file name with a blank, through Save As, the recent-file list
// (also as a later run reads it from the settings), opening again with its backup, and Open.
TEST_F(UserPaths, PathsWithLettersBeyondAsciiAndBlanksWorkEverywhere) {
  const std::string folder = t.root / "\xC5\x8B" "arra";  // ŋarra
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/words 2.lex";
  Run("FileNew");
  sheet(1).SetText(1, 1, "\xC5\x8B" "ala");
  t.ui.ExpectFileDialog(path);
  Run("FileSaveAs");
  EXPECT_EQ(t.ui.statusText, "Saved file " + path);
  EXPECT_EQ(window.WindowOf(1)->windowTitle().toStdString(), path + "[*]");
  Run("FileClose");
  DeleteClosedWindows();
  EXPECT_EQ(window.Action(QStringLiteral("mnuFRecent1"))->text().toStdString(), "&1 words 2.lex");

  // A later run finds the same path in the settings file.
  TestState later;
  later.state.folders.config = t.state.folders.config;
  LoadRecentFiles(later.state);
  ASSERT_FALSE(later.state.recentFiles.RecentFiles.empty());
  EXPECT_EQ(later.state.recentFiles.RecentFiles.front(), path);

  Run("mnuFRecent1");
  ASSERT_EQ(OpenWindowCount(), 1);
  const int reopened = t.state.activeDocument;
  EXPECT_EQ(sheet(reopened).Text(1, 1), "\xC5\x8B" "ala");
  EXPECT_TRUE(std::filesystem::exists(folder + "/words 2.lx1")) << "the backup beside it";
  sheet(reopened).SetText(1, 1, "tumo");
  Run("FileSave");
  EXPECT_EQ(t.ui.statusText, "Saved file " + path);
  Run("FileClose");
  DeleteClosedWindows();

  t.ui.ExpectFileDialog(path);
  Run("FileOpen");
  ASSERT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(sheet(t.state.activeDocument).Text(1, 1), "tumo");
}

// Saving one lexicon as the file another open window shows: afterwards each window's own Save and the
// open command still reach what the user sees.
TEST_F(UserPaths, SaveAsOntoTheFileOfAnotherOpenLexicon) {
  const std::string path = t.root / "shared.lex";
  Run("FileNew");
  sheet(1).SetText(1, 1, "first");
  ASSERT_TRUE(SaveFile(t.state, path));
  Run("FileNew");
  sheet(2).SetText(1, 1, "second");
  t.ui.ExpectFileDialog(path);
  t.ui.ExpectMessage("The file " + path +
                         " is open in another window.  Close that window first, or save this lexicon under another "
                         "name.",
                     "Save As", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  Run("FileSaveAs");
  EXPECT_EQ(Caption(2), "Lexicon2") << "not saved";
  EXPECT_TRUE(HasUnsavedChanges(t.state, 2));
  TestState reader;
  ASSERT_TRUE(OpenFile(reader.state, path));
  EXPECT_EQ(reader.state.Document(reader.state.activeDocument).window->sheet->Text(1, 1), "first");

  // The window of that file itself saves there as always.
  Activate(1);
  sheet(1).SetText(1, 1, "first again");
  t.ui.ExpectFileDialog(path);
  Run("FileSaveAs");
  EXPECT_EQ(t.ui.statusText, "Saved file " + path);
}

// Every shortcut of the design, and the lexicon window's own close key, pressed as a key on the lexicon's
// grid, with what the user then sees.
TEST_F(UserPaths, EveryDesignedShortcutPressedAsAKeyDoesWhatItsItemDoes) {
  Run("FileNew");
  ShowAndActivate();
  QWidget* grid = window.WindowOf(1)->widget();
  const auto prepare = [&] {
    Sheet& s = sheet(1);
    s.ClearRange({1, 1, 20, 20}, true, true);
    s.SetText(1, 1, "kala");
    s.SetText(2, 1, "tumo");
    s.SetText(1, 2, "pira");
    s.SetSelection({1, 1, 1, 1});
    s.SetCurrentCell(1, 1);
    t.ui.SetClipboardContent(std::nullopt);
  };
  const auto dialog = [&](const char* form) {
    return [this, form] {
      t.ui.ExpectForm(form, [](Form& shown) { dynamic_cast<SheetDialogForm&>(shown).cmdCancel_Click(); });
    };
  };
  const auto columnForm = [this](int tab) {
    return [this, tab] {
      t.ui.ExpectForm<frmColumnProperties>(kColumnPropertiesFormName, [tab](frmColumnProperties& form) {
        if (tab >= 0) {
          EXPECT_EQ(form.SSIndexTab1, tab);
        }
        form.cmdCancel_Click();
      });
    };
  };
  struct Case {
    const char* key;
    std::function<void()> expect;  // the dialogs or messages the key brings up
    std::function<void()> check;   // what the sheet or the windows show afterwards
  };
  const Case cases[] = {
      {"Ctrl+N", {}, [&] { EXPECT_EQ(OpenWindowCount(), 2); }},
      {"Ctrl+O", [&] { t.ui.ExpectFileDialogCancel(); }, [&] { EXPECT_TRUE(t.ui.fileDialogs.back().title == "Open"); }},
      {"Ctrl+S", [&] { t.ui.ExpectFileDialogCancel(); },
       [&] { EXPECT_EQ(t.ui.fileDialogs.back().title, "Save As") << "an untitled lexicon is named first"; }},
      {"Ctrl+P", dialog("dlgPrint"), {}},
      {"Ctrl+Z", {}, [&] { EXPECT_EQ(sheet(1).Text(1, 1), "kala") << "Undo stays disabled"; }},
      {"Ctrl+X", {}, [&] {
         EXPECT_TRUE(sheet(1).IsEmpty(1, 1));
         EXPECT_EQ(t.ui.ClipboardContent().value_or(""), "kala\r\n");
       }},
      {"Ctrl+C", {}, [&] {
         EXPECT_EQ(sheet(1).Text(1, 1), "kala");
         EXPECT_EQ(t.ui.ClipboardContent().value_or(""), "kala\r\n");
       }},
      {"Ctrl+V", [&] { t.ui.SetClipboardContent("lumi"); }, [&] { EXPECT_EQ(sheet(1).Text(1, 1), "lumi"); }},
      {"Ctrl+E", [&] { t.ui.SetClipboardContent("7"); }, [&] { EXPECT_EQ(sheet(1).Number(1, 1), 7); }},
      {"Del", {}, [&] { EXPECT_TRUE(sheet(1).IsEmpty(1, 1)); }},
      {"Ctrl+I", {}, [&] {
         EXPECT_TRUE(sheet(1).IsEmpty(1, 1));
         EXPECT_EQ(sheet(1).Text(2, 1), "kala") << "the cell moved down";
       }},
      {"Ctrl+K", {}, [&] { EXPECT_EQ(sheet(1).Text(1, 1), "tumo") << "the cell below moved up"; }},
      {"Ctrl+R", [&] { sheet(1).SetSelection({1, 1, 1, 3}); }, [&] { EXPECT_EQ(sheet(1).Text(1, 3), "kala"); }},
      {"Ctrl+D", [&] { sheet(1).SetSelection({1, 2, 2, 2}); }, [&] { EXPECT_EQ(sheet(1).Text(2, 2), "pira"); }},
      {"Ctrl+F", {}, [&] {
         ASSERT_NE(window.Find(), nullptr);
         EXPECT_TRUE(window.Find()->isVisible());
         window.Find()->hide();
       }},
      {"F5", dialog("dlgGoto"), {}},
      {"Ctrl+T", dialog("dlgSort"), {}},
      {"Ctrl+J", dialog("dlgAlignment"), {}},
      {"Ctrl+B", dialog("dlgBorder"), {}},
      {"Ctrl+G", dialog("dlgNumberFormat"), {}},
      {"Ctrl+H",
       [&] {
         t.ui.ExpectLineInput("Please enter the caption to use for the heading for this column:", "Format Heading",
                              "Unnamed", "Root");
       },
       [&] { EXPECT_EQ(sheet(1).ColumnLabel(1), "Root"); }},
      {"Ctrl+W", dialog("dlgColumnWidth"), {}},
      {"Ctrl+A", columnForm(kAnnotate), {}},
      {"Ctrl+L", columnForm(-1), {}},
      {"Ctrl+M", [&] { t.ui.ExpectForm("frmDocument", [](Form&) {}); }, {}},
      // Last: the lexicon window's own close key, as desktop programs have it, with its prompt.
      {"Ctrl+F4", [&] { ExpectSavePrompt("Lexicon1", MsgAnswer::No); }, [&] {
         DeleteClosedWindows();
         EXPECT_EQ(OpenWindowCount(), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Activate(1);
    grid->setFocus();
    prepare();
    if (c.expect) c.expect();
    const QKeySequence key(QString::fromLatin1(c.key));
    QTest::keySequence(grid, key);
    if (c.check) c.check();
    EXPECT_TRUE(t.ui.Unmet().empty()) << "the key brought up what its item does";
    if (OpenWindowCount() > 1) {
      window.WindowOf(2)->close();
      DeleteClosedWindows();
    }
  }
}

}  // namespace
}  // namespace lf
