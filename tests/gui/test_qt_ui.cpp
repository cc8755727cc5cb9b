// Forms reach their Qt dialogs by type, and a form without one fails loudly.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui/gui_test_support.h"
#include "platform/ui/qt/line_input_dialog.h"
#include "platform/ui/qt/qt_ui.h"

namespace lf {
namespace {

struct NotesForm : Form {
  std::string FormName() const override { return "frmDocument"; }
  // Starts as "Cancel", so a "Save" read after ShowModal can only have been written by the
  // registered handler, through its reference to this same form.
  std::string result = "Cancel";
};
// Another form with the same name: the type, not the name, picks the dialog.
struct OtherNotesForm : Form {
  std::string FormName() const override { return "frmDocument"; }
};

TEST(QtUiForms, EachFormTypeGoesToItsDialog) {
  QtUi ui;
  std::vector<std::string> shown;
  ui.RegisterForm<NotesForm>([&](NotesForm& form, QWidget* parent) {
    shown.push_back("notes");
    EXPECT_EQ(parent, nullptr);  // no main window yet
    form.result = "Save";
  });
  NotesForm notes;
  ui.ShowModal(notes);
  EXPECT_EQ(notes.result, "Save");
  EXPECT_EQ(shown, std::vector<std::string>{"notes"});

  OtherNotesForm other;
  EXPECT_FALSE(ui.HasForm(other));
  // ShowModal must throw here. ADD_FAILURE catches a silent return, which would otherwise pass
  // because the checks in the handler would never run.
  try {
    ui.ShowModal(other);
    ADD_FAILURE() << "a form without a dialog was shown";
  } catch (const std::logic_error& failure) {
    EXPECT_EQ(std::string(failure.what()), "No window is registered for the form frmDocument");
  }
  // Still one entry, so the failed call did not fall back to the NotesForm handler that shares the
  // form name.
  EXPECT_EQ(shown.size(), 1u);

  // A second registration for a type replaces the first.
  ui.RegisterForm<NotesForm>([&](NotesForm&, QWidget*) { shown.push_back("new notes"); });
  ui.ShowModal(notes);
  EXPECT_EQ(shown.back(), "new notes");
}

TEST(LineInputBox, OkOnlyWithTextAndCancelAlwaysEmpty) {
  App();
  {
    LineInputDialog dialog(QStringLiteral("Caption for the heading:"), QStringLiteral("Format Heading"), QString(),
                           nullptr);
    auto* ok = Child<QPushButton>(dialog, "cmdOK");
    auto* cancel = Child<QPushButton>(dialog, "cmdCancel");
    auto* text = Child<QLineEdit>(dialog, "Text1");
    auto* label = Child<QLabel>(dialog, "Label1");
    // The checks below dereference all four pointers, so a control that is not found has to stop
    // the test here.
    ASSERT_TRUE(ok && cancel && text && label);
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(label->buddy(), text);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Format Heading"));
    EXPECT_FALSE(ok->isEnabled()) << "an empty default starts with OK disabled";
    QTest::keyClicks(text, QStringLiteral("Root"));
    EXPECT_TRUE(ok->isEnabled());
    text->clear();
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(text, QStringLiteral("Stem"));
    // "Stem" is in the box and OK is enabled at this point, so an empty Result shows that Cancel
    // discards the text rather than that there was none.
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(dialog.Result(), QString()) << "Cancel gives empty text even when the box held some";
  }
  {
    LineInputDialog dialog(QStringLiteral("Path:"), QStringLiteral("Recent"), QStringLiteral("Unnamed"), nullptr);
    auto* text = Child<QLineEdit>(dialog, "Text1");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->selectedText(), QStringLiteral("Unnamed")) << "the default comes selected";
    EXPECT_TRUE(Child<QPushButton>(dialog, "cmdOK")->isEnabled());
    dialog.show();
    Shot(dialog, "line-input-box");
    // The selection checked above makes the first key overwrite "Unnamed". Without it the answer
    // would not be plain "Root".
    QTest::keyClicks(text, QStringLiteral("Root"));  // replaces the selected default
    QTest::keyClick(text, Qt::Key_Return);
    // Two different methods: result() is QDialog's accepted or rejected code, while Result() is
    // the text the dialog answers with.
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "Enter answers OK";
    EXPECT_EQ(dialog.Result(), QStringLiteral("Root"));
  }
}

}  // namespace
}  // namespace lf
