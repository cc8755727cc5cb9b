/*
 * Builds the Qt widgets for the view options and copies values between them and the form object,
 * which holds the settings and talks to the sheet. Open loads the form if needed, copies it into
 * the widgets and shows the window. OK and Cancel copy the widgets back, run the form's own
 * handler and then hide. The dialog holds references to the form and the program state, so both
 * must outlive it.
 */
#include "shell/qt/view_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/qt/form_widgets.h"
#include "shell/view_options_form.h"

namespace lf {

namespace {

// The parent owns the frame and deletes it with the dialog.
QFrame* Line(const char* name, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

ViewOptionsDialog::ViewOptionsDialog(ShowOptions& form, ProgramState& state, QWidget* parent)
    : QDialog(parent), form_(form), state_(state) {
  setObjectName(QStringLiteral("ShowOptions"));
  setWindowTitle(QStringLiteral("View Options"));
  setModal(false);

  rowHeadings_ = Check("RowHeadings", "&Row Numbers", this);
  colHeadings_ = Check("ColHeadings", "&Column Headings", this);
  gridlines_ = Check("Gridlines", "&Gridlines", this);
  selections_ = Combo("Selections", this);
  hScrollBar_ = Combo("HScrollBar", this);
  vScrollBar_ = Combo("VScrollBar", this);

  auto* lists = new QFormLayout;
  lists->addRow(BuddyLabel("Label1(9)", "&Selections:", selections_, this), selections_);
  lists->addRow(BuddyLabel("Label1(10)", "&Horizontal Scrollbar", hScrollBar_, this), hScrollBar_);
  lists->addRow(BuddyLabel("Label1(11)", "&Vertical Scrollbar", vScrollBar_, this), vScrollBar_);

  auto* ok = NamedButton("Command1", "&OK", this);
  ok->setDefault(true);  // Enter is OK
  auto* cancel = NamedButton("Command2", "Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rowHeadings_);
  layout->addWidget(colHeadings_);
  layout->addWidget(gridlines_);
  layout->addWidget(Line("Line1", this));
  layout->addLayout(lists);
  layout->addWidget(Line("Line2", this));
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void ViewOptionsDialog::Open() {
  // Loaded stays set after the first load, so a later opening shows what the last OK or Cancel
  // left in the form, not a fresh reading of the sheet.
  if (!form_.Loaded) form_.Form_Load(state_);
  // Needed at each opening: Cancel reloads the form while the widgets still hold the dropped
  // choices.
  ShowForm();
  form_.Visible = true;
  show();
  // When the dialog is already open behind another window, show() alone would not bring it
  // forward.
  raise();
  activateWindow();
}

// QDialog calls this for Esc and for the window's close button too, so they take the same path as
// Cancel.
void ViewOptionsDialog::reject() {
  ReadForm();
  form_.Command2_Click(state_);
  hide();
}

void ViewOptionsDialog::Ok() {
  ReadForm();
  form_.Command1_Click(state_);
  hide();
}

void ViewOptionsDialog::ReadForm() {
  form_.RowHeadings = rowHeadings_->isChecked();
  form_.ColHeadings = colHeadings_->isChecked();
  form_.Gridlines = gridlines_->isChecked();
  // Both sides use -1 for no entry chosen, so the index needs no translation.
  form_.Selections.ListIndex = selections_->currentIndex();
  form_.HScrollBar.ListIndex = hScrollBar_->currentIndex();
  form_.VScrollBar.ListIndex = vScrollBar_->currentIndex();
}

void ViewOptionsDialog::ShowForm() {
  rowHeadings_->setChecked(form_.RowHeadings);
  colHeadings_->setChecked(form_.ColHeadings);
  gridlines_->setChecked(form_.Gridlines);
  FillCombo(selections_, form_.Selections);
  FillCombo(hScrollBar_, form_.HScrollBar);
  FillCombo(vScrollBar_, form_.VScrollBar);
}

}  // namespace lf
