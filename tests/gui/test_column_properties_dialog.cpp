// The column properties dialog as a user drives it: typing into its widgets, pressing its buttons, and
// the live preview beside them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "columns/column_command.h"
#include "columns/column_operation.h"
#include "columns/column_properties_form.h"
#include "columns/qt/column_properties_dialog.h"
#include "document/lex_file.h"
#include "document/program_state.h"
#include "gui/gui_test_support.h"
#include "util/settings.h"
#include "platform/ui/qt/qt_ui.h"
#include "support/temp_folder.h"
#include "support/test_state.h"
#include "support/test_windows.h"

namespace lf {
namespace {

// Searches the dialog's children at any depth, so a widget on a tab that is not showing is found
// too. Both the object name and the type W must match. A miss is recorded as a failure but does
// not end the test, and the caller then gets null.
template <typename W>
W* Find(QDialog* dialog, const char* name) {
  W* widget = dialog->findChild<W*>(QString::fromUtf8(name));
  if (!widget) ADD_FAILURE() << "no widget " << name;
  return widget;
}

// The preview waits for a pause in the typing; the test ends the pause itself, so no machine's speed
// decides what it sees.
void FirePreview(QDialog* dialog) {
  // The preview's timer has no name to look up, so it is recognised by being single-shot with the
  // interval kPreviewDelayMs.
  QTimer* pending = nullptr;
  for (QTimer* timer : dialog->findChildren<QTimer*>())
    if (timer->isSingleShot() && timer->interval() == kPreviewDelayMs) pending = timer;
  // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
  ASSERT_NE(pending, nullptr) << "the preview's timer";
  EXPECT_TRUE(pending->isActive()) << "the change asked for a preview";
  // Stopped first, so that the same timeout does not come a second time when events run later.
  pending->stop();
  ASSERT_TRUE(QMetaObject::invokeMethod(pending, "timeout"));
}

// Waits (running events) until done() holds or two seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
  // done() is asked before each wait, so a condition that already holds costs no time; 100 waits
  // of 20 ms make the two seconds.
  for (int i = 0; i < 100 && !done(); ++i) QTest::qWait(20);
  // Asked once more, so that a condition that came true during the last wait still counts.
  return done();
}

// One key press per character, carrying the character as its text (QTest's own typing knows only part of
// ASCII, and no combining marks).
void Type(QWidget* widget, const QString& text) {
  widget->setFocus();
  for (const QChar c : text) {
    // A line break goes in as the Return key, which is what a text box expects, so one string can
    // hold several lines.
    if (c == '\n') {
      QTest::keyClick(widget, Qt::Key_Return);
      continue;
    }
    // Qt's codes for ASCII letters and digits equal the uppercase character: 'k' (0x6B) becomes
    // 0x4B, which is Qt::Key_K. Anything else has no code here and goes as Key_unknown, so the box
    // must take it from the event's text. The text also carries the case, which is why no Shift is
    // sent.
    const auto key = c.isLetterOrNumber() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
  }
}

// Types lines into a multi-line box, pressing Enter between them as a user does.
void TypeLines(QPlainTextEdit* box, const std::vector<QString>& lines) {
  // Enter is pressed before every line but the first, so the box ends without an empty line: {"p",
  // "t"} gives "p\nt".
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) QTest::keyClick(box, Qt::Key_Return);
    Type(box, lines[i]);
  }
}

// With everything selected, the first key typed overwrites the old text. An empty text presses no
// key and so leaves the old text in place.
void Replace(QLineEdit* box, const QString& text) {
  box->selectAll();
  Type(box, text);
}

// Reads the preview as pairs of first and second column. The second is empty when the table has a
// single column, so the same helper serves previews with and without a source word.
std::vector<std::pair<std::string, std::string>> PreviewRows(QDialog* dialog) {
  std::vector<std::pair<std::string, std::string>> rows;
  auto* table = Find<QTableWidget>(dialog, "tblPreview");
  for (int row = 0; table && row < table->rowCount(); ++row) {
    // QTableWidget returns null for a cell that was never given an item; such a cell reads as
    // empty.
    const auto text = [&](int col) { return table->item(row, col) ? table->item(row, col)->text().toStdString() : ""; };
    rows.emplace_back(text(0), table->columnCount() > 1 ? text(1) : "");
  }
  return rows;
}

// Googletest builds a new fixture for each test, so every test starts with its own folder, one new
// document numbered 1 and the random source at seed 42. Tests set up cells and records, call Run()
// to drive the dialog, and check the state after it returns.
class ColumnPropertiesDialogTest : public ::testing::Test {
 protected:
  ColumnPropertiesDialogTest() {
    App();
    RegisterColumnPropertiesDialog(ui, state);
    // EXPECT and not ASSERT, because ASSERT returns from the function and googletest does not
    // allow that in a constructor.
    EXPECT_TRUE(CreateDocument(state));
    state.activeDocument = 1;
    state.random.Seed(42);
  }

  // Runs the command; the user's part runs on the dialog once it is up.
  void Run(int command, std::function<void(QDialog*)> user) {
    // The command does not return while its modal dialog is up, so the test cannot simply call it
    // and then act. A timer that ticks in the dialog's own event loop finds the dialog and hands
    // it to the user's part; all of that happens inside RunColumnCommand below.
    bool seen = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      // A QMessageBox is a QDialog too, so whichever modal dialog comes up first is the one handed
      // over.
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || seen) return;
      seen = true;
      // Stopped before the user's part, which may run events itself. Dialogs that come up later
      // are not answered here; a test that expects one needs a timer of its own.
      poll->stop();
      user(dialog);
      if (dialog->isVisible()) dialog->reject();  // a failed check must not leave the test waiting
    });
    // Started before the command, since nothing after the command runs until the dialog has
    // closed.
    poll->start(10);
    RunColumnCommand(state, command);
    delete poll;
    EXPECT_TRUE(seen) << "the dialog was not shown";
  }

  // Asks the state for the active document's sheet at each call and keeps nothing between calls.
  Sheet& sheet() { return ActiveSheetHandle(state); }

  // The order of these members matters: state is built from ui, windows and the folder, so it
  // comes last and is destroyed first.
  TempFolder root{"lexiforge-gui"};
  QtUi ui;
  TestWindows windows;
  ProgramState state{ui, windows, FoldersIn(root.path())};
};

TEST_F(ColumnPropertiesDialogTest, GenerateOnAnEmptyLexiconFillsTheColumnAndTheRecordIsSaved) {
  sheet().SetCurrentCell(1, 1);
  Run(kColumnGenerate, [](QDialog* dialog) {
    EXPECT_EQ(Find<QTabWidget>(dialog, "SSIndexTab1")->currentIndex(), 1);
    auto* ok = Find<QPushButton>(dialog, "cmdOK");
    EXPECT_EQ(ok->text(), "Generat&e");
    auto* heading = Find<QLineEdit>(dialog, "txtColName");
    // The placeholder heading comes up selected, so a user's first key replaces it.
    EXPECT_EQ(heading->selectedText(), "Unnamed");
    Replace(heading, "Root");
    TypeLines(Find<QPlainTextEdit>(dialog, "txtPatterns"), {"CV 70%", "CVC"});
    Find<QComboBox>(dialog, "cboSymbol[0]")->setCurrentIndex(2);   // C
    Find<QComboBox>(dialog, "cboSymbol[1]")->setCurrentIndex(21);  // V
    Type(Find<QLineEdit>(dialog, "txtSymbolName[0]"), "consonants");
    TypeLines(Find<QPlainTextEdit>(dialog, "txtSymbol[0]"), {"p", "t"});
    TypeLines(Find<QPlainTextEdit>(dialog, "txtSymbol[1]"), {"a"});
    Replace(Find<QLineEdit>(dialog, "txtWordCount"), "12");
    EXPECT_TRUE(dialog->isVisible());  // Enter in the boxes closed nothing
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
  });

  // With C = p, t and V = a, the pattern CV gives pa and ta, and CVC gives pap, pat, tap and tat.
  // Which of them land in which row is left to chance, so each word is only checked to be one of
  // the six.
  const std::set<std::string> possible = {"pa", "ta", "pap", "pat", "tap", "tat"};
  for (int row = 1; row <= 12; ++row) EXPECT_EQ(possible.count(sheet().Text(row, 1)), 1u) << sheet().Text(row, 1);
  // Twelve words were asked for, so row 13 must stay empty.
  EXPECT_EQ(sheet().Text(13, 1), "");
  EXPECT_EQ(sheet().ColumnLabel(1), "Root");
  EXPECT_EQ(state.Document(1).record.State, kStateDirty);

  const std::string path = root / "root.lex";
  ASSERT_TRUE(SaveLex(state, path));
  // The file is read into a separate state, so the checks below see what was written to disk and
  // not what was still in memory.
  TestState reopened;
  ASSERT_TRUE(CreateDocument(reopened.state));
  reopened.state.activeDocument = 1;
  ASSERT_TRUE(ReadLex(reopened.state, path));
  ASSERT_EQ(reopened.state.ColumnRecordCount(), 1);
  const ColumnPropertyRecord& record = reopened.state.columns[0];
  EXPECT_EQ(record.HEADING, "Root");
  EXPECT_EQ(record.LOCATION, 1);
  EXPECT_EQ(record.ACTIVETAB, kGenerate);
  // The box separates lines with \n, while the record holds them with \r\n.
  EXPECT_EQ(record.GENPATTERNS, "CV 70%\r\nCVC");
  // A variable is kept as three strings: the index chosen in the letter box, the name and the
  // members. Index 2 is C, counting from A as 0.
  EXPECT_EQ(record.GENSYM[0], (std::array<std::string, 3>{"2", "consonants", "p\r\nt"}));
  EXPECT_EQ(record.GENSYM[1], (std::array<std::string, 3>{"21", "", "a"}));
  // A variable nobody touched keeps -1, the index of a combo box with nothing chosen.
  EXPECT_EQ(record.GENSYM[2][0], "-1");
  EXPECT_EQ(record.GENWORDCNT, 12);
  EXPECT_EQ(reopened.state.Document(1).record.State, "");
  EXPECT_EQ(reopened.state.activeDocument, 1);
}

TEST_F(ColumnPropertiesDialogTest, TransformPreviewShowsWhatTheOperationWrites) {
  // The empty third word is there to show that a blank cell is left out of the preview.
  const std::vector<std::string> source = {"kata", "aka", "", "tak", "kakka"};
  for (std::size_t i = 0; i < source.size(); ++i) sheet().SetText(static_cast<int>(i) + 1, 1, source[i]);
  // The source column needs a record with a heading; without one both the preview and the
  // operation refuse it, as the next test shows.
  ColumnPropertyRecord& root = NewColumnRecord(state);
  root.OwnerDocument = 1;
  root.LOCATION = 1;
  root.HEADING = "Root";
  sheet().SetCurrentCell(1, 2);

  // Kept outside the dialog's part, so that the preview can be compared with the sheet once the
  // dialog is gone.
  std::vector<std::pair<std::string, std::string>> shown;
  Run(kColumnTransform, [&](QDialog* dialog) {
    Find<QComboBox>(dialog, "cboXfmSource")->setCurrentIndex(0);
    // The rules run in order, each on the result of the one before, and # marks the word's end.
    // kakka becomes gagga, then gagge, then gake; in tak the a is not final, so only k>g applies
    // and gives tag.
    TypeLines(Find<QPlainTextEdit>(dialog, "txtXfmItem"), {"k>g", "a#>e#", "gg>k"});
    FirePreview(dialog);
    // Five source rows give four preview rows, because the blank one is skipped.
    ASSERT_EQ(PreviewRows(dialog).size(), 4u);
    shown = PreviewRows(dialog);
    EXPECT_EQ(sheet().Text(1, 2), "");  // the preview wrote nothing
    EXPECT_EQ(state.Document(1).record.State, "");
    auto* ok = Find<QPushButton>(dialog, "cmdOK");
    EXPECT_EQ(ok->text(), "Transfor&m");
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"kata", "gate"}, {"aka", "age"}, {"tak", "tag"}, {"kakka", "gake"}};
  EXPECT_EQ(shown, expected);
  for (const int row : {1, 2, 4, 5}) {
    // Sheet rows 1, 2, 4 and 5 stand at 0, 1, 2 and 3 in the preview: one is taken off for
    // counting from 0, and one more after the blank row 3.
    const auto& [word, result] = shown[static_cast<std::size_t>(row < 3 ? row - 1 : row - 2)];
    EXPECT_EQ(sheet().Text(row, 1), word);
    EXPECT_EQ(sheet().Text(row, 2), result);
  }
}

TEST_F(ColumnPropertiesDialogTest, ASourceWithoutHeadingIsNamedByThePreviewAndTheOperation) {
  sheet().SetText(1, 3, "kata");
  sheet().SetCurrentCell(1, 2);
  // The same words are expected twice, in the dialog's label and in the message box of the
  // operation.
  const QString missing = QStringLiteral("Column 3 has no heading. Give it one with Format > Heading first.");
  QString told;
  // The operation's message comes after the dialog has closed.
  QTimer answer;
  // Run() stops looking after its first dialog, so this second timer answers the message box. The
  // cast to QMessageBox makes it pass over the properties dialog while that is up.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      told = box->text();
      box->button(QMessageBox::Ok)->click();
    }
  });
  answer.start(10);
  Run(kColumnTransform, [&](QDialog* dialog) {
    Find<QComboBox>(dialog, "cboXfmSource")->setCurrentIndex(2);  // column 3
    TypeLines(Find<QPlainTextEdit>(dialog, "txtXfmItem"), {"k>g"});
    auto* message = Find<QLabel>(dialog, "lblPreviewMessage");
    // Fires every timer the dialog has, the preview's among them. Unlike FirePreview, it neither
    // asks whether one was pending nor stops it.
    for (auto* timer : dialog->findChildren<QTimer*>()) QMetaObject::invokeMethod(timer, "timeout");
    ASSERT_EQ(message->text(), missing);
    EXPECT_TRUE(message->isVisible());
    Shot(*dialog, "column_properties_missing_heading");
    QTest::mouseClick(Find<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  });
  answer.stop();
  EXPECT_EQ(told, missing);
  EXPECT_EQ(sheet().Text(1, 2), "");
  // FindColumnRecord counts records from 1, so a result of 1 means state.columns[0].
  EXPECT_EQ(FindColumnRecord(state, 1, 2), 1);  // the rules typed are kept
  EXPECT_EQ(state.columns[0].XFMITEMS, "k>g");
}

// The context box puts the switch line in and takes it out; the preview row a user picks shows the rules that
// changed its word. The preview's timer is fired by hand, so nothing waits.
TEST_F(ColumnPropertiesDialogTest, TheContextBoxAndThePreviewsTraceOfARow) {
  sheet().SetText(1, 1, "akata");
  sheet().SetText(2, 1, "pi");
  ColumnPropertyRecord& root = NewColumnRecord(state);
  root.OwnerDocument = 1;
  root.LOCATION = 1;
  root.HEADING = "Root";
  sheet().SetCurrentCell(1, 2);
  Run(kColumnTransform, [&](QDialog* dialog) {
    Find<QComboBox>(dialog, "cboXfmSource")->setCurrentIndex(0);
    auto* rules = Find<QPlainTextEdit>(dialog, "txtXfmItem");
    // akata becomes agata because its first k stands between two V, and then agate because the
    // last a ends the word. pi has neither a k nor a final a and stays as it is.
    TypeLines(rules, {"V=a", "k>g/V_V", "a>e/_#"});
    auto* box = Find<QCheckBox>(dialog, "chkXfmContext");
    ASSERT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    // The switch is a line of the rules' own text, placed first, and not a setting kept apart from
    // it.
    EXPECT_EQ(rules->toPlainText(), "@context\nV=a\nk>g/V_V\na>e/_#");
    for (auto* timer : dialog->findChildren<QTimer*>()) QMetaObject::invokeMethod(timer, "timeout");
    ASSERT_EQ(PreviewRows(dialog), (std::vector<std::pair<std::string, std::string>>{{"akata", "agate"}, {"pi", "pi"}}));
    auto* table = Find<QTableWidget>(dialog, "tblPreview");
    auto* trace = Find<QLabel>(dialog, "lblPreviewTrace");
    table->setCurrentCell(0, 0);
    EXPECT_EQ(trace->text(), "Line 3: agata\nLine 4: agate");
    table->setCurrentCell(1, 0);
    EXPECT_EQ(trace->text(), "No rule changes this word.");
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(rules->toPlainText(), "V=a\nk>g/V_V\na>e/_#");

    // Each toggle is an edit of the box: Ctrl+Z takes them back, and then the typing before them.
    const auto undo = [&] { QTest::keyClick(rules, Qt::Key_Z, Qt::ControlModifier); };
    // The last edit was taking the switch line out, so the first undo puts it back and the second
    // removes it again.
    undo();
    EXPECT_EQ(rules->toPlainText(), "@context\nV=a\nk>g/V_V\na>e/_#");
    // The check box follows the text, so an undo typed in the rules moves it too.
    EXPECT_TRUE(box->isChecked());
    Shot(*dialog, "column_properties_context_undone");
    undo();
    EXPECT_EQ(rules->toPlainText(), "V=a\nk>g/V_V\na>e/_#");
    EXPECT_FALSE(box->isChecked());
    undo();
    const QString typedBefore = rules->toPlainText();
    // How much typing one undo takes back is up to Qt, so the test asks only that the text got
    // shorter and is still a beginning of what was typed.
    EXPECT_LT(typedBefore.size(), QString("V=a\nk>g/V_V\na>e/_#").size());
    EXPECT_TRUE(QString("V=a\nk>g/V_V\na>e/_#").startsWith(typedBefore)) << typedBefore.toStdString();
  });
}

TEST_F(ColumnPropertiesDialogTest, PreviewShowsTheWordsGenerateWritesAndNeverMovesTheRandomSource) {
  sheet().SetCurrentCell(1, 1);
  // Takes all 30 rows the operation is asked to fill, so that two runs can be compared word for
  // word.
  const auto words = [&] {
    std::vector<std::string> column;
    for (int row = 1; row <= 30; ++row) column.push_back(sheet().Text(row, 1));
    return column;
  };
  std::vector<std::string> previewed;
  Run(kColumnGenerate, [&](QDialog* dialog) {
    Type(Find<QPlainTextEdit>(dialog, "txtPatterns"), "CVCV");
    Find<QComboBox>(dialog, "cboSymbol[0]")->setCurrentIndex(2);
    Find<QComboBox>(dialog, "cboSymbol[1]")->setCurrentIndex(21);
    TypeLines(Find<QPlainTextEdit>(dialog, "txtSymbol[0]"), {"p", "t", "k", "m", "n"});
    TypeLines(Find<QPlainTextEdit>(dialog, "txtSymbol[1]"), {"a", "i", "u"});
    Replace(Find<QLineEdit>(dialog, "txtWordCount"), "30");
    FirePreview(dialog);
    const auto rows = PreviewRows(dialog);
    // The preview stops at 20 rows although 30 words are asked for.
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_FALSE(rows.front().first.empty());
    for (const auto& row : PreviewRows(dialog)) previewed.push_back(row.first);
    // Switching tabs previews again.
    auto* tabs = Find<QTabWidget>(dialog, "SSIndexTab1");
    // Extra previews are forced on purpose: if one of them drew from state.random, the words
    // written below would differ from those shown before.
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    QTest::mouseClick(Find<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  });
  ASSERT_EQ(previewed.size(), 20u);
  const std::vector<std::string> withPreview = words();
  // The thirtieth word is there, so the operation went on past the preview's 20.
  EXPECT_NE(withPreview.back(), "");
  // The preview showed the words the operation then wrote.
  EXPECT_EQ(previewed, std::vector<std::string>(withPreview.begin(), withPreview.begin() + 20));

  // The same operation from the same seed without any dialog gives the same words.
  for (int row = 1; row <= 30; ++row) sheet().ClearCell(row, 1);
  // Back to the fixture's seed, with the cells cleared so that old words cannot pass for new ones.
  // Equal columns then show that neither the dialog nor its previews used up a random number.
  state.random.Seed(42);
  ASSERT_EQ(RunColumnOperation(state, ColumnDialogResult::Operation(1), FindColumnRecord(state, 1, 1)), ColumnOperationResult::Done);
  EXPECT_EQ(words(), withPreview);
}

TEST_F(ColumnPropertiesDialogTest, EscCancelsAndTheUsersSizeIsKept) {
  sheet().SetCurrentCell(1, 3);
  Run(kColumnProperties, [](QDialog* dialog) {
    EXPECT_LE(dialog->width(), 1280);
    EXPECT_LE(dialog->height(), 800);
    // The size is changed before Esc, to show that it is kept even when the dialog is cancelled.
    dialog->resize(700, 520);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
  });
  // Cancelling leaves no record for the column, and the document is not marked as changed.
  EXPECT_TRUE(state.columns.empty());
  EXPECT_EQ(state.Document(1).record.State, "");
  // A second run of the command has to come up with the size the first one left.
  Run(kColumnProperties, [](QDialog* dialog) {
    EXPECT_EQ(dialog->size(), QSize(700, 520));
    Find<QPushButton>(dialog, "cmdCancel")->click();
  });
}

TEST_F(ColumnPropertiesDialogTest, ItFitsAnEightHundredBySixHundredScreen) {
  // A size stored on a larger screen is brought within the screen the dialog opens on.
  WriteIniKeys(state.folders.config, state.SettingsFile, "Column Properties", {{"Width", "1400"}, {"Height", "1000"}});
  sheet().SetCurrentCell(1, 3);
  Run(kColumnProperties, [](QDialog* dialog) {
    const QRect screen = dialog->screen()->availableGeometry();
    // A precondition of the test: on a larger screen the checks below would say little about a
    // small one.
    ASSERT_LE(screen.width(), 800) << "the test platform's screen is 800 by 600";
    for (int tab = 0; tab < 4; ++tab) {
      // Adds the tab's number to any failure inside the loop, as the checks are the same for all
      // four.
      SCOPED_TRACE(tab);
      Find<QTabWidget>(dialog, "SSIndexTab1")->setCurrentIndex(tab);
      // Room is left for the window's frame and the desktop's panels.
      EXPECT_LE(dialog->minimumSizeHint().width(), 780);
      EXPECT_LE(dialog->minimumSizeHint().height(), 540);
    }
    // The stored 1400 by 1000 is larger than the screen in both directions, so this holds only if
    // the size was cut down.
    EXPECT_LE(dialog->frameGeometry().width(), screen.width());
    EXPECT_LE(dialog->frameGeometry().height(), screen.height());
    EXPECT_TRUE(screen.contains(dialog->frameGeometry().topLeft()));
    Find<QPushButton>(dialog, "cmdCancel")->click();
  });
}

TEST_F(ColumnPropertiesDialogTest, AnnotateMenusInsertAtTheCaret) {
  sheet().SetCurrentCell(1, 1);
  Run(kColumnAnnotate, [](QDialog* dialog) {
    auto* annotate = Find<QPlainTextEdit>(dialog, "txtAnnotate");
    auto* templates = Find<QMenu>(dialog, "mnuT");
    auto* fields = Find<QMenu>(dialog, "mnuF");
    // The counts are asserted before actions are picked by index below, so a shorter menu ends the
    // dialog's part instead of being read past its end.
    ASSERT_EQ(templates->actions().size(), 3);
    ASSERT_EQ(fields->actions().size(), 6);
    templates->actions()[0]->trigger();
    EXPECT_EQ(annotate->toPlainText(),
              "&Column words all follow one of these common patterns:\n&Patterns\nwhere the capital letters "
              "represent the following:\n&Variables\n");
    // Select "&Patterns" and choose the field &Legend.
    QTextCursor cursor = annotate->textCursor();
    const int start = static_cast<int>(annotate->toPlainText().indexOf("&Patterns"));
    cursor.setPosition(start);
    // Nine characters are "&Patterns" with its ampersand. KeepAnchor leaves the start where it
    // was, which makes the move a selection.
    cursor.setPosition(start + 9, QTextCursor::KeepAnchor);
    // textCursor() hands out a copy, so the selection takes effect only when it is set back.
    annotate->setTextCursor(cursor);
    fields->actions()[5]->trigger();
    EXPECT_TRUE(annotate->toPlainText().contains("patterns:\n&Legend\nwhere"));
    // "&Legend" has seven characters, so the caret stands right after the inserted field.
    EXPECT_EQ(annotate->textCursor().position(), start + 7);
    // An insertion is an edit of the box that Ctrl+Z takes back, and the one before it.
    QTest::keyClick(annotate, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(annotate->toPlainText().contains("patterns:\n&Patterns\nwhere"));
    // The second undo takes out the whole template in one step, back to the empty box.
    QTest::keyClick(annotate, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(annotate->toPlainText(), "");
    // Two redos bring back the template and then the field, in the order they were made.
    QTest::keyClick(annotate, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(annotate, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(annotate->toPlainText().contains("patterns:\n&Legend\nwhere"));
    Find<QPushButton>(dialog, "cmdOK")->click();
  });
  ASSERT_EQ(state.ColumnRecordCount(), 1);
  EXPECT_EQ(state.columns[0].ANNOTATION,
            "&Column words all follow one of these common patterns:\r\n&Legend\r\nwhere the capital letters "
            "represent the following:\r\n&Variables\r\n");
}

TEST_F(ColumnPropertiesDialogTest, TypedTextIsStoredComposed) {
  sheet().SetCurrentCell(1, 1);
  Run(kColumnTransform, [](QDialog* dialog) {
    // The letter and the accent (U+0301) arrive as two separate key presses. The escape \x81 ends
    // at > because that is no hex digit; a digit or a letter from a to f there would be read as
    // part of it.
    Type(Find<QPlainTextEdit>(dialog, "txtXfmItem"), QString::fromUtf8("e\xCC\x81>a"));  // e + combining acute
    Find<QPushButton>(dialog, "cmdSave")->click();
  });
  ASSERT_EQ(state.ColumnRecordCount(), 1);
  // The pair is stored as the single character U+00E9, whose UTF-8 bytes are C3 A9.
  EXPECT_EQ(state.columns[0].XFMITEMS, "\xC3\xA9>a");
}

TEST_F(ColumnPropertiesDialogTest, AccessKeysReachTheirControls) {
  sheet().SetCurrentCell(1, 1);
  Run(kColumnGenerate, [](QDialog* dialog) {
    QApplication::setActiveWindow(dialog);
    // Alt shortcuts work only in the active window, so the keys must wait until the dialog is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Sends Alt with the key to the dialog itself and names the widget that has the focus
    // afterwards, or gives an empty string if none has.
    const auto focusAfter = [&](Qt::Key key) {
      QTest::keyClick(dialog, key, Qt::AltModifier);
      return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "";
    };
    EXPECT_EQ(focusAfter(Qt::Key_P), "txtPatterns");
    EXPECT_EQ(focusAfter(Qt::Key_W), "txtWordCount");
    EXPECT_EQ(focusAfter(Qt::Key_V), "cboSymbol[0]");
    EXPECT_EQ(focusAfter(Qt::Key_C), "txtColName");
    auto* tabs = Find<QTabWidget>(dialog, "SSIndexTab1");
    QTest::keyClick(dialog, Qt::Key_F, Qt::AltModifier);
    // Alt+F changes the tab instead of moving to a field, so the tab's index is checked. The next
    // two keys belong to controls of this tab.
    EXPECT_EQ(tabs->currentIndex(), 3);
    EXPECT_EQ(Find<QPushButton>(dialog, "cmdOK")->text(), "Formulat&e");
    EXPECT_EQ(focusAfter(Qt::Key_R), "cboFmlLabels");
    EXPECT_EQ(focusAfter(Qt::Key_O), "cboFmlWords");
    // Back to Generate before saving, because the record keeps the tab that was showing and the
    // last check expects kGenerate.
    QTest::keyClick(dialog, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    QTest::keyClick(dialog, Qt::Key_S, Qt::AltModifier);  // Save, pressed a moment later as a button's key is
    EXPECT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
  });
  ASSERT_EQ(state.ColumnRecordCount(), 1);
  EXPECT_EQ(state.columns[0].ACTIVETAB, kGenerate);
}

// Tab runs from the patterns through each variable's letter, name and members, column by column, and back
// the same way with Shift+Tab.
TEST_F(ColumnPropertiesDialogTest, TabReachesEveryVariableInOrder) {
  sheet().SetCurrentCell(1, 1);
  Run(kColumnGenerate, [](QDialog* dialog) {
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    Find<QPlainTextEdit>(dialog, "txtPatterns")->setFocus();
    std::vector<std::string> expected, forward, backward;
    // The two variables give six names, from cboSymbol[0], txtSymbolName[0] and txtSymbol[0] to
    // the same three with [1].
    for (int i = 0; i < 2; ++i)
      for (const char* part : {"cboSymbol", "txtSymbolName", "txtSymbol"})
        expected.push_back(std::string(part) + "[" + std::to_string(i) + "]");
    const auto focused = [] {
      return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "";
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Each key goes to whatever has the focus now, so the loop follows the dialog's own tab
      // order. It also shows that Tab leaves the multi-line boxes.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      forward.push_back(focused());
    }
    EXPECT_EQ(forward, expected);
    // Starts at 1 because the focus already stands on the last widget: five presses lead back from
    // there to the first.
    for (std::size_t i = 1; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      // Put in at the front, so the way back reads in forward order and can be compared with the
      // same list.
      backward.insert(backward.begin(), focused());
    }
    // The last widget was the starting point and was never recorded on the way back, so it is
    // taken off the list.
    expected.pop_back();
    EXPECT_EQ(backward, expected);
  });
}

// Every tab filled in, pictured for a person to look at when LEXIFORGE_GUI_SHOTS names a folder; Cancel
// then leaves nothing behind.
TEST_F(ColumnPropertiesDialogTest, EveryTabFilledInAndCancelled) {
  sheet().SetText(1, 1, "kata");
  sheet().SetText(2, 1, "big+ness");
  ColumnPropertyRecord& root = NewColumnRecord(state);
  root.OwnerDocument = 1;
  root.LOCATION = 1;
  root.HEADING = "Root";
  sheet().SetCurrentCell(1, 2);
  Run(kColumnGenerate, [&](QDialog* dialog) {
    Replace(Find<QLineEdit>(dialog, "txtColName"), "Derived");
    TypeLines(Find<QPlainTextEdit>(dialog, "txtPatterns"), {"CV 60%", "CVC"});
    Find<QComboBox>(dialog, "cboSymbol[0]")->setCurrentIndex(2);
    Find<QComboBox>(dialog, "cboSymbol[1]")->setCurrentIndex(21);
    Type(Find<QLineEdit>(dialog, "txtSymbolName[0]"), "consonants");
    Type(Find<QLineEdit>(dialog, "txtSymbolName[1]"), "vowels");
    TypeLines(Find<QPlainTextEdit>(dialog, "txtSymbol[0]"), {"p 30%", "t", "k"});
    TypeLines(Find<QPlainTextEdit>(dialog, "txtSymbol[1]"), {"a", "i", "u"});
    // The Transform, Formulate and Annotate fields are filled while the Generate tab is showing;
    // the helpers send keys straight to the widget, so its tab need not be in front.
    Find<QComboBox>(dialog, "cboXfmSource")->setCurrentIndex(0);
    TypeLines(Find<QPlainTextEdit>(dialog, "txtXfmItem"), {"k>g", "a#>e#"});
    Find<QComboBox>(dialog, "cboFmlFormulas")->setCurrentIndex(0);
    Find<QComboBox>(dialog, "cboFmlWords")->setCurrentIndex(1);
    Type(Find<QPlainTextEdit>(dialog, "txtAnnotate"), "&Column words follow:\n&Patterns\n&Variables");
    auto* tabs = Find<QTabWidget>(dialog, "SSIndexTab1");
    // In the order of the tabs, since the loop uses the tab's index to pick the picture's name.
    const char* names[] = {"annotate", "generate", "transform", "formulate"};
    for (int tab = 0; tab < 4; ++tab) {
      tabs->setCurrentIndex(tab);
      // The OK button's caption changes with the tab, so it is read again after each switch.
      EXPECT_EQ(Find<QPushButton>(dialog, "cmdOK")->text().toStdString(),
                OperationCaption(ColumnTabCaptions()[static_cast<std::size_t>(tab)]));
      Shot(*dialog, (std::string("column_properties_") + names[tab]).c_str());
    }
    Find<QPushButton>(dialog, "cmdCancel")->click();
  });
  // The one record left is the Root record made above; the column the dialog was opened for got
  // none.
  EXPECT_EQ(state.ColumnRecordCount(), 1);
  EXPECT_EQ(sheet().ColumnLabel(2), "");
  EXPECT_EQ(state.Document(1).record.State, "");
}

}  // namespace
}  // namespace lf
