// The sheet's Qt dialogs: bound both ways to their forms, reachable by keyboard, and shown by the
// program's Ui through their registration.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QImage>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gui/gui_test_support.h"
#include "platform/sheet/qt/sheet_dialogs.h"
#include "platform/sheet/qt/sheet_print.h"
#include "platform/sheet/ss_dialogs.h"
#include "platform/ui/qt/qt_ui.h"

namespace lf {
namespace {

// The access key a control's own or its label's text carries ("&Sort by" gives S), lower case.
QChar AccessKey(const QString& text) {
  // Only the first ampersand counts: in "Sort &by" it is at index 5, so the key is the "b" at
  // index 6. A text with no ampersand, or with one as its last character, gives a null QChar,
  // which the caller reports as a missing key.
  const qsizetype at = text.indexOf(QLatin1Char('&'));
  return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
}

// Every dialog: drawn into a PNG beside the tests (to look at), each control it can focus named for screen
// readers and reachable by its own access key.
TEST(SheetQtDialogs, EachDialogRendersWithNamedControlsAndDistinctAccessKeys) {
  App();
  Sheet sheet;
  sheet.SetNumber(1, 1, 1234.5);
  sheet.DefineName("Roots", {1, 1, 3, 1});
  SortForm sort;
  sort.Form_Load({"Column A", "Gloss"});
  GotoForm go;
  go.Form_Load({"Roots"});
  DefinedNameForm names(sheet);
  names.Form_Load();
  ColWidthForm width;
  width.Form_Load(2340);
  RowHeightForm height;
  height.Form_Load(255);
  FontForm font;
  font.SetFont(CellFont{});
  AlignmentForm alignment;
  alignment.Form_Load(CellAlignment{});
  BorderForm border;
  border.Form_Load(CellBorder{});
  PatternForm pattern;
  pattern.Form_Load(CellPattern{});
  NumberFormatForm number;
  number.Form_Load(BuiltInNumberFormats(), "General", 1234.5, "1234.5");
  PageSetupForm pageSetup;
  pageSetup.Form_Load(PageSetup{});

  const std::map<std::string, std::function<std::unique_ptr<FormDialog>()>> makers = {
      {"sort", [&] { return MakeSortDialog(sort, nullptr); }},
      {"goto", [&] { return MakeGotoDialog(go, nullptr); }},
      {"define_name", [&] { return MakeDefinedNameDialog(names, nullptr); }},
      {"column_width", [&] { return MakeColWidthDialog(width, nullptr); }},
      {"row_height", [&] { return MakeRowHeightDialog(height, nullptr); }},
      {"font", [&] { return MakeFontDialog(font, nullptr); }},
      {"alignment", [&] { return MakeAlignmentDialog(alignment, nullptr); }},
      {"border", [&] { return MakeBorderDialog(border, nullptr); }},
      {"pattern", [&] { return MakePatternDialog(pattern, nullptr); }},
      {"number_format", [&] { return MakeNumberFormatDialog(number, nullptr); }},
      {"page_setup", [&] { return MakePageSetupDialog(pageSetup, nullptr); }}};
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/sheet_dialogs");
  QDir().mkpath(folder);
  for (const auto& [name, make] : makers) {
    SCOPED_TRACE(name);
    std::unique_ptr<FormDialog> dialog = make();
    dialog->adjustSize();
    const QPixmap picture = dialog->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/%1.png").arg(QString::fromStdString(name))));

    std::map<QChar, QString> keys;
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
      if (!(control->focusPolicy() & Qt::TabFocus) || qobject_cast<QDialog*>(control)) continue;
      // The text part of a list one types into (the list takes its focus) and a list's closed drop-down.
      if (control->focusProxy() || !control->isVisibleTo(dialog.get())) continue;
      auto* button = qobject_cast<QAbstractButton*>(control);
      const bool okOrCancel = button && (control->objectName() == "cmdOK" || control->objectName() == "cmdCancel");
      if (okOrCancel) continue;  // Enter and Esc reach them
      EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
      QString text = button ? button->text() : QString();
      if (text.isEmpty())  // a colour button or a list: its label carries the key
        for (QLabel* label : dialog->findChildren<QLabel*>())
          if (label->buddy() == control) text = label->text();
      const QChar key = AccessKey(text);
      EXPECT_FALSE(key.isNull()) << control->objectName().toStdString() << " has no access key";
      if (key.isNull()) continue;
      const auto [it, added] = keys.emplace(key, control->objectName());
      EXPECT_TRUE(added) << "&" << QString(key).toStdString() << " on " << it->second.toStdString() << " and "
                         << control->objectName().toStdString();
    }
  }
}

TEST(SheetQtDialogs, SortDialogFillsItsFormOnOkAndEscCancels) {
  App();
  SortForm form;
  form.Form_Load({"Column A", "Column B"});
  auto dialog = MakeSortDialog(form, nullptr);
  dialog->show();
  // Sets the second sort key, as names and keys count from 0. Entry 2 together with the
  // Descending1 box gives Key(1) = -2: the number picks the column and the minus sign means
  // descending. Key(0) stays at 1 and Key(2) at 0, as neither was touched.
  Child<QComboBox>(*dialog, "Keys1")->setCurrentIndex(2);
  QTest::mouseClick(Child<QCheckBox>(*dialog, "Descending1"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(*dialog, "cmdOK"), Qt::LeftButton);
  EXPECT_TRUE(form.Accepted);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(form.Key(0), 1);
  EXPECT_EQ(form.Key(1), -2);
  EXPECT_EQ(form.Key(2), 0);

  SortForm again;
  again.Form_Load({"Column A"});
  auto second = MakeSortDialog(again, nullptr);
  second->show();
  // Esc is sent to the dialog itself rather than to a control. The form must then record that it
  // was closed without being accepted.
  QTest::keyClick(second.get(), Qt::Key_Escape);
  EXPECT_TRUE(again.Closed);
  EXPECT_FALSE(again.Accepted);
}

// Tab runs through the controls top to bottom, then the buttons left to right; the dialog opens at its
// first control.
TEST(SheetQtDialogs, TabGoesDownTheControlsAndThenAlongTheButtons) {
  App();
  Sheet sheet;
  DefinedNameForm form(sheet);
  form.Form_Load();
  auto dialog = MakeDefinedNameDialog(form, nullptr);
  dialog->show();
  QWidget* first = dialog->focusWidget();
  ASSERT_NE(first, nullptr);
  std::vector<std::string> order{first->objectName().toStdString()};
  // Qt's focus chain is a ring that also holds widgets Tab skips, and the dialog itself. The walk
  // therefore ends on coming back to the first control, and the filter keeps only real Tab stops.
  for (QWidget* widget = first->nextInFocusChain(); widget != first; widget = widget->nextInFocusChain())
    if (widget != dialog.get() && (widget->focusPolicy() & Qt::TabFocus))
      order.push_back(widget->objectName().toStdString());
  // Five controls and two buttons. This has to hold before the ranges below are cut at position 5.
  ASSERT_EQ(order.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
            (std::vector<std::string>{"NameText", "Names", "RefersTo", "cmdAdd", "cmdDelete"}));
  // The buttons' order on screen is measured, not assumed: both positions are mapped into the
  // dialog's coordinates, and Tab must visit whichever button is further left first.
  const QPoint ok = Child<QPushButton>(*dialog, "cmdOK")->mapTo(dialog.get(), QPoint());
  const QPoint cancel = Child<QPushButton>(*dialog, "cmdCancel")->mapTo(dialog.get(), QPoint());
  EXPECT_EQ(std::vector<std::string>(order.begin() + 5, order.end()),
            ok.x() < cancel.x() ? (std::vector<std::string>{"cmdOK", "cmdCancel"})
                                : (std::vector<std::string>{"cmdCancel", "cmdOK"}));
}

// A list click runs the form's event, and what the form changed shows in the other controls.
TEST(SheetQtDialogs, ListEventsShowTheirEffectOnTheOtherControls) {
  App();
  NumberFormatForm number;
  number.Form_Load(BuiltInNumberFormats(), "General", 1234.5, "1234.5");
  auto formats = MakeNumberFormatDialog(number, nullptr);
  formats->show();
  // Rows count from 0, so this is the fifth format. Selecting it must fill in its code and redraw
  // the sample value 1234.5 with a thousands separator and two decimals.
  Child<QListWidget>(*formats, "Formats")->setCurrentRow(4);
  EXPECT_EQ(Child<QLineEdit>(*formats, "Code")->text(), "#,##0.00");
  EXPECT_EQ(Child<QLabel>(*formats, "Preview")->text(), "1,234.50");
  QLineEdit* code = Child<QLineEdit>(*formats, "Code");
  code->clear();
  // Typing must refresh the preview just as a list click does. "0.0" has one decimal and no
  // separator, so 1234.5 now shows as "1234.5".
  QTest::keyClicks(code, "0.0");
  EXPECT_EQ(Child<QLabel>(*formats, "Preview")->text(), "1234.5");

  Sheet sheet;
  // A range is first row, first column, last row, last column, so this is B2:B3. It is selected
  // before Form_Load, and the test types no reference: the new name takes the selection.
  sheet.SetSelection({2, 2, 3, 2});
  DefinedNameForm names(sheet);
  names.Form_Load();
  auto define = MakeDefinedNameDialog(names, nullptr);
  define->show();
  QTest::keyClicks(Child<QLineEdit>(*define, "NameText"), "Stems");
  QTest::mouseClick(Child<QPushButton>(*define, "cmdAdd"), Qt::LeftButton);
  // The name is in the sheet as soon as Add is clicked, without waiting for OK.
  EXPECT_EQ(sheet.FindName("Stems"), (CellRange{2, 2, 3, 2}));
  ASSERT_EQ(Child<QListWidget>(*define, "Names")->count(), 1);
  EXPECT_EQ(Child<QListWidget>(*define, "Names")->item(0)->text(), "Stems");
}

// The program's Ui finds each sheet dialog by its form's type once they are registered.
TEST(SheetQtDialogs, RegisteredDialogsServeTheSheetsDialogFunctions) {
  App();
  QtUi ui;
  RegisterSheetDialogs(ui);
  Sheet sheet;
  sheet.SetSelection({1, 2, 1, 3});
  // SSColWidthDlg does not return until its dialog closes, so the answer has to be queued
  // beforehand. The zero timer fires once the modal dialog runs its event loop, and Return then
  // ends that loop.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    QLineEdit* value = Child<QLineEdit>(*dialog, "Value");
    // Selected first so that "20" replaces the loaded width instead of being added to it.
    value->selectAll();
    QTest::keyClicks(value, "20");
    QTest::keyClick(value, Qt::Key_Return);
  });
  ASSERT_EQ(SSColWidthDlg(sheet, ui), kSSOk);
  // The typed 20 is stored as 20 * 256 = 5120. The selection covers row 1 only but spans columns 2
  // and 3, and both columns get the width.
  EXPECT_EQ(sheet.ColumnWidth(2), 20 * 256);
  EXPECT_EQ(sheet.ColumnWidth(3), 20 * 256);
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

// What the keyboard alone does in the dialogs: Enter is OK, also after a colour was picked; Go To starts in
// its reference; typing in the font list finds the family.
TEST(SheetQtDialogs, TheKeyboardAloneGetsThroughTheDialogs) {
  App();
  PatternForm pattern;
  pattern.Form_Load(CellPattern{});
  auto patterns = MakePatternDialog(pattern, nullptr);
  patterns->show();
  auto* background = Child<QPushButton>(*patterns, "Background");
  ASSERT_NE(background, nullptr);
  // A colour picked: the colour dialog takes the keyboard; here its button keeps the focus afterwards.
  background->setFocus();
  // Should Enter open the colour dialog again, it is closed at once, so the test goes on to fail.
  QTimer::singleShot(0, [] {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->objectName() != "dlgPattern") modal->close();
  });
  QTest::keyClick(background, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(patterns->result(), QDialog::Accepted) << "Enter is OK, not another colour";
  EXPECT_FALSE(patterns->isVisible());

  GotoForm go;
  go.Form_Load({"Roots"});
  auto gotoDialog = MakeGotoDialog(go, nullptr);
  gotoDialog->show();
  ASSERT_NE(gotoDialog->focusWidget(), nullptr);
  EXPECT_EQ(gotoDialog->focusWidget()->objectName().toStdString(), "Reference");

  FontForm font;
  font.SetFont(CellFont{});
  auto fontDialog = MakeFontDialog(font, nullptr);
  fontDialog->show();
  auto* face = Child<QComboBox>(*fontDialog, "Face");
  ASSERT_NE(face, nullptr);
  ASSERT_GT(face->count(), 1);
  // The family with the most words, typed in full (a blank among the letters): the list shows it.
  int wantedIndex = face->count() - 1;
  for (int i = 0; i < face->count(); ++i)
    if (face->itemText(i).count(QLatin1Char(' ')) > face->itemText(wantedIndex).count(QLatin1Char(' '))) wantedIndex = i;
  const QString wanted = face->itemText(wantedIndex);
  face->setCurrentIndex(0);
  face->setFocus();
  QTest::keyClicks(face, wanted);
  EXPECT_EQ(face->currentText().toStdString(), wanted.toStdString());
  EXPECT_FALSE(face->view()->isVisible()) << "a blank in the name opened the drop-down";
  QTest::keyClick(face, Qt::Key_Return);
  EXPECT_EQ(font.Face.ListIndex, wantedIndex);
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

// Picks colour in the colour dialog that the button opens.
void PickColour(QPushButton* button, const QColor& colour) {
  QTimer::singleShot(0, [colour] {
    if (auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
      picker->setCurrentColor(colour);
      picker->accept();
    }
  });
  button->click();
}

TEST(SheetQtDialogs, PatternsShowsASampleAndSolidFillsWithTheColourChosen) {
  App();
  PatternForm form;
  form.Form_Load(CellPattern{});
  auto dialog = MakePatternDialog(form, nullptr);
  dialog->show();
  auto* patterns = Child<QComboBox>(*dialog, "Patterns");
  auto* sample = Child<QWidget>(*dialog, "Sample");
  ASSERT_TRUE(patterns && sample);
  patterns->setCurrentIndex(1);  // Solid
  PickColour(Child<QPushButton>(*dialog, "Background"), QColor(255, 255, 0));
  const QImage shown = sample->grab().toImage();
  EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(255, 255, 0)) << "the sample is yellow";
  Child<QPushButton>(*dialog, "cmdOK")->click();
  EXPECT_EQ(form.Pattern(), (CellPattern{1, 0x00FFFF, 0x00FFFF})) << "solid yellow, as chosen";

  // A hatch keeps both colours; the sample shows the foreground's lines over the background.
  form.Form_Load(CellPattern{});
  auto hatched = MakePatternDialog(form, nullptr);
  hatched->show();
  Child<QComboBox>(*hatched, "Patterns")->setCurrentIndex(2);
  PickColour(Child<QPushButton>(*hatched, "Foreground"), QColor(255, 0, 0));
  const QImage lines = Child<QWidget>(*hatched, "Sample")->grab().toImage();
  bool red = false, white = false;
  for (int x = 5; x < 25; ++x) {
    red = red || lines.pixelColor(x, lines.height() / 2) == QColor(255, 0, 0);
    white = white || lines.pixelColor(x, lines.height() / 2) == QColor(255, 255, 255);
  }
  EXPECT_TRUE(red && white);
  Child<QPushButton>(*hatched, "cmdOK")->click();
  EXPECT_EQ(form.Pattern(), (CellPattern{2, 0x0000FF, 0xFFFFFF}));
}

}  // namespace
}  // namespace lf
