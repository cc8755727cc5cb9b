/*
 * Keeps the Find window's widgets in step with a form object that holds the search settings and
 * does the searching. Opening copies the form into the widgets; closing and Find Next copy the
 * widgets back before the form acts. The dialog is hidden rather than destroyed on closing, so it
 * can be opened again with the last settings.
 */
#include "shell/qt/find_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/find_form.h"
#include "shell/qt/form_widgets.h"

namespace lf {

FindDialog::FindDialog(FindDlg& form, ProgramState& state, FindWindows& windows, QWidget* parent)
    : QDialog(parent), form_(form), state_(state), windows_(windows) {
  setObjectName(QStringLiteral("FindDlg"));
  setWindowTitle(QStringLiteral("Find"));
  // Not modal, so the user can work in a lexicon while the dialog stays open.
  setModal(false);

  findText_ = new QLineEdit(this);
  findText_->setObjectName(QStringLiteral("FindText"));
  search_ = Combo("SearchCombo", this);
  look_ = Combo("LookCombo", this);
  matchCase_ = Check("MatchCase", "Match &Case", this);
  entireCell_ = Check("EntireCell", "Match Entire Cells &Only", this);

  auto* fields = new QFormLayout;
  fields->addRow(BuddyLabel("Label1", "Find &What:", findText_, this), findText_);
  fields->addRow(BuddyLabel("Label2", "&Search:", search_, this), search_);
  fields->addRow(BuddyLabel("Label3", "&Look In:", look_, this), look_);
  auto* checks = new QVBoxLayout;
  checks->addWidget(matchCase_);
  checks->addWidget(entireCell_);

  // Enter searches wherever the focus is: Find Next is the default button.
  auto* findButton = NamedButton("FindButton", "&Find Next", this);
  findButton->setDefault(true);
  auto* closeButton = NamedButton("CloseButton", "Close", this);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(findButton);
  buttons->addWidget(closeButton);
  buttons->addStretch();

  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addLayout(checks);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);
  setTabOrder(findText_, search_);
  setTabOrder(search_, look_);
  setTabOrder(look_, matchCase_);
  setTabOrder(matchCase_, entireCell_);
  setTabOrder(entireCell_, findButton);
  setTabOrder(findButton, closeButton);

  connect(findButton, &QPushButton::clicked, this, [this] { FindNext(); });
  // Goes through reject, so the button closes the dialog the same way as Escape.
  connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });
}

void FindDialog::Open() {
  // Loading runs only while the form is not marked loaded, so reopening doesn't reset what was
  // searched for last.
  if (!form_.Loaded) form_.Form_Load();
  ShowForm();
  form_.Visible = true;
  show();
  raise();
  activateWindow();
  findText_->setFocus();
}

void FindDialog::reject() {
  // Read first, so that text typed but never searched for is still there at the next opening.
  ReadForm();
  form_.CloseButton_Click();
  hide();
}

bool FindDialog::event(QEvent* event) {
  // Coming back to the dialog puts the caret in the text to find.
  if (event->type() == QEvent::WindowActivate) findText_->setFocus();
  return QDialog::event(event);
}

// The counterpart of ShowForm: a new setting has to be added to both, or it is lost on reopening
// or never reaches the search.
void FindDialog::ReadForm() {
  form_.FindText = findText_->text().toStdString();
  form_.SearchCombo.ListIndex = search_->currentIndex();
  form_.LookCombo.ListIndex = look_->currentIndex();
  form_.MatchCase = matchCase_->isChecked();
  form_.EntireCell = entireCell_->isChecked();
}

void FindDialog::ShowForm() {
  findText_->setText(QString::fromStdString(form_.FindText));
  FillCombo(search_, form_.SearchCombo);
  FillCombo(look_, form_.LookCombo);
  matchCase_->setChecked(form_.MatchCase);
  entireCell_->setChecked(form_.EntireCell);
}

void FindDialog::FindNext() {
  // The form searches with its own fields, so without this it would use the settings from the last
  // read.
  ReadForm();
  form_.FindButton_Click(state_, windows_);
}

}  // namespace lf
