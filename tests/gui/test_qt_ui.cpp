// Forms reach their Qt dialogs by type, and a form without one fails loudly.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/qt/qt_ui.h"

namespace lf {
namespace {

struct NotesForm : Form {
  std::string FormName() const override { return "frmDocument"; }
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
  try {
    ui.ShowModal(other);
    ADD_FAILURE() << "a form without a dialog was shown";
  } catch (const std::logic_error& failure) {
    EXPECT_EQ(std::string(failure.what()), "No window is registered for the form frmDocument");
  }
  EXPECT_EQ(shown.size(), 1u);

  // A second registration for a type replaces the first.
  ui.RegisterForm<NotesForm>([&](NotesForm&, QWidget*) { shown.push_back("new notes"); });
  ui.ShowModal(notes);
  EXPECT_EQ(shown.back(), "new notes");
}

}  // namespace
}  // namespace lf
