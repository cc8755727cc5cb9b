// The wizard dialogs on the offscreen platform: the widgets show what the forms hold and the buttons reach
// them. With LEXIFORGE_GUI_SHOTS set to a folder, each dialog is also saved there as a picture.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>

#include "document/program_state.h"
#include "support/test_state.h"
#include "gui/gui_test_support.h"
#include "util/file_util.h"
#include "wizards/qt/wizard_dialogs.h"
#include "wizards/web_wizard_form.h"
#include "wizards/wizard_form.h"

namespace lf {
namespace {

// Drives two dialogs through their child widgets, looked up by object name, and compares what the
// widgets, the forms and the written files then hold. Each test calls App() first, sets up a
// TestState, loads a form from it and only then builds the dialog over that form. From there input
// goes in through the widgets, and the results are read back from the dialog, the form or the
// folder at t.root.
TEST(WizardDialog, ShowsEachQuestionsControlAndFinishes) {
  App();
  TestState t;
  // One question of each kind: TEXT, LIST and BOX. The W lines make the output, with $A standing
  // for the first answer and $C for the third, so typing Elvish gives NAME=Elvish. W2 applies when
  // the second choice is picked.
  const std::string script = t.root.Write(
      "s.wzd", "T:New Language Wizard\r\nQ:What is the name of your language?\r\nA:TEXT\r\nW:NAME=$A\r\n"
               "Q:Which shapes do $A words have?\r\nA:LIST\r\nC:CV\r\nC:CVC\r\nW2:CVC\r\nQ:Notes\r\nA:BOX\r\nW:$C\r\n");
  WizardForm form(t.state, script, t.root / "out.lmt");
  ASSERT_TRUE(form.Load());
  WizardDialog dialog(form, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "New Language Wizard");
  auto* question = Child<QLabel>(dialog, "lblQuestion");
  auto* one = Child<QLineEdit>(dialog, "txtOneAnswer");
  auto* list = Child<QListWidget>(dialog, "lstAnswer");
  auto* mul = Child<QPlainTextEdit>(dialog, "txtMulAnswer");
  auto* back = Child<QPushButton>(dialog, "cmdBack");
  auto* next = Child<QPushButton>(dialog, "cmdNext");
  auto* finish = Child<QPushButton>(dialog, "cmdFinish");
  // Stops the test on a null pointer, since everything below dereferences these.
  ASSERT_TRUE(question && one && list && mul && back && next && finish);
  // isVisible() is true only once the parent window is shown, so this comes before the visibility
  // checks.
  dialog.show();
  EXPECT_TRUE(one->isVisible());
  EXPECT_FALSE(list->isVisible());
  EXPECT_FALSE(back->isEnabled());
  EXPECT_FALSE(finish->isEnabled());
  QTest::keyClicks(one, "Elvish");
  Shot(dialog, "frmWizard_text");
  next->click();
  EXPECT_EQ(question->text(), "Which shapes do Elvish words have?");
  EXPECT_TRUE(list->isVisible());
  EXPECT_FALSE(one->isVisible());
  EXPECT_EQ(list->currentRow(), 0);
  // Rows count from 0 while W2 counts from 1, so row 1 is the choice that writes CVC.
  list->setCurrentRow(1);
  Shot(dialog, "frmWizard_list");
  next->click();
  EXPECT_TRUE(mul->isVisible());
  EXPECT_TRUE(finish->isEnabled());
  EXPECT_FALSE(next->isEnabled());
  // Stepping back must bring up the earlier choice, not the default row 0.
  back->click();
  EXPECT_EQ(list->currentRow(), 1);
  next->click();
  mul->setPlainText("first\nsecond");
  finish->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The single line feed typed into the box is written as a CR LF pair.
  EXPECT_EQ(ReadWholeFile(t.root / "out.lmt"), "NAME=Elvish\r\nCVC\r\nfirst\r\nsecond\r\n");
}

// OK is clicked three times: a bad folder and then a bad page name each keep the form open, and
// the third click writes the pages.
TEST(WebWizardDialog, BindsThePageRowsAndChecksThePath) {
  App();
  TestState t;
  ASSERT_TRUE(CreateDocument(t.state));
  t.state.activeDocument = 1;
  // Set before Form_Load, because the form takes both the folder and the first page name,
  // Elvish.htm, from this caption.
  t.state.Document(1).window->caption = t.root / "Elvish.lex";
  ColumnPropertyRecord& gloss = NewColumnRecord(t.state);
  gloss.OwnerDocument = 1;
  gloss.LOCATION = 1;
  gloss.HEADING = "Gloss";
  WebWizardForm form(t.state);
  form.Form_Load();
  WebWizardDialog dialog(form, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Web Wizard");
  auto* path = Child<QLineEdit>(dialog, "txtPath");
  auto* first = Child<QCheckBox>(dialog, "chkNew1");
  auto* second = Child<QCheckBox>(dialog, "chkNew2");
  auto* secondFile = Child<QLineEdit>(dialog, "txtFilename2");
  auto* column = Child<QComboBox>(dialog, "cboColumn0");
  auto* maxRows = Child<QComboBox>(dialog, "cboMaxRows");
  auto* ok = Child<QPushButton>(dialog, "cmdOK");
  ASSERT_TRUE(path && first && second && secondFile && column && maxRows && ok);
  EXPECT_EQ(path->text().toStdString(), t.root.path().string());
  EXPECT_EQ(Child<QLineEdit>(dialog, "txtFilename1")->text(), "Elvish.htm");
  EXPECT_FALSE(first->isEnabled());
  EXPECT_FALSE(secondFile->isEnabled());
  second->setChecked(true);
  EXPECT_TRUE(secondFile->isEnabled());
  EXPECT_EQ(column->count(), 257);
  EXPECT_EQ(column->itemText(0), "Gloss");
  EXPECT_EQ(maxRows->itemText(8), "200");
  Shot(dialog, "frmWebWizard");

  path->setText(QString::fromStdString(t.root / "missing"));
  // Registered before the click, because the message is raised while the click is being handled.
  t.ui.ExpectMessage("The path is not valid: " + (t.root / "missing") + ".", "Web Wizard", MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok);
  ok->click();
  EXPECT_FALSE(form.Closed);
  // The folder is made valid again so that the next OK gets as far as the page names.
  path->setText(QString::fromStdString(t.root.path().string()));
  // A page name that leaves the folder keeps the dialog open on that name, selected.
  dialog.show();
  secondFile->setText("../words.htm");
  column->setCurrentIndex(0);
  t.ui.ExpectMessageText(::testing::StartsWith("The file name of page 2 is not valid: ../words.htm."));
  ok->click();
  EXPECT_FALSE(form.Closed);
  // focusWidget() reports the child last given focus within the dialog, even if the window itself
  // is not active.
  EXPECT_EQ(dialog.focusWidget(), secondFile);
  EXPECT_EQ(secondFile->selectedText(), "../words.htm");
  Child<QLineEdit>(dialog, "txtFilename2")->setText("words.htm");
  ok->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(form.PagesWritten, (std::vector<std::string>{t.root / "Elvish.htm", t.root / "words.htm"}));
}

}  // namespace
}  // namespace lf
