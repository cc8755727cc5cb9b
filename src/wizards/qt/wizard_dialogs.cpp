/*
 * Puts two wizard forms on the screen as Qt dialogs, with the decisions left to the form objects.
 * ShowForm copies the form's state into the widgets; a button copies the user's entries back and
 * then calls the form's handler. After that WizardDialog either closes or shows the form again, as
 * the form's Closed flag says. WebWizardDialog reads its entries back for OK and Document, but
 * passes each change of a New box on at once.
 */
#include "wizards/qt/wizard_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/qt_ui.h"
#include "wizards/web_wizard_form.h"
#include "wizards/wizard_form.h"

namespace lf {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Stored texts break lines with CR LF; the widgets with LF.
QString Lines(const std::string& text) { return Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
// Works on a copy, since replace changes the string in place. The text must have bare LF breaks,
// as the widgets give them: a CR LF would come out as CR CR LF.
std::string StoredLines(const QString& text) {
  return QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
}

// The object name is fixed and the accessible name translated. WebWizardDialog::Ok finds a field
// by its object name, so the names of the filename fields must match those the form uses.
template <typename Widget>
Widget* Named(Widget* widget, const QString& name, const QString& accessible) {
  widget->setObjectName(name);
  widget->setAccessibleName(accessible);
  return widget;
}

}  // namespace

WizardDialog::WizardDialog(WizardForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("frmWizard"));
  introduction_ = Named(new QLabel(this), QStringLiteral("lblIntroduction"), tr("Introduction"));
  introduction_->setWordWrap(true);
  question_ = Named(new QLabel(this), QStringLiteral("lblQuestion"), tr("Question"));
  question_->setWordWrap(true);
  // Maximum keeps the two labels from growing beyond their text, so that spare height goes to the
  // answer.
  introduction_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  question_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  oneAnswer_ = Named(new QLineEdit(this), QStringLiteral("txtOneAnswer"), tr("Answer"));
  mulAnswer_ = Named(new QPlainTextEdit(this), QStringLiteral("txtMulAnswer"), tr("Answer"));
  // Tab moves to the next control instead of being typed into the answer.
  mulAnswer_->setTabChangesFocus(true);
  list_ = Named(new QListWidget(this), QStringLiteral("lstAnswer"), tr("Answers"));
  back_ = Named(new QPushButton(tr("< &Back"), this), QStringLiteral("cmdBack"), tr("Back"));
  next_ = Named(new QPushButton(tr("> &Next"), this), QStringLiteral("cmdNext"), tr("Next"));
  finish_ = Named(new QPushButton(tr("&Finish"), this), QStringLiteral("cmdFinish"), tr("Finish"));
  auto* cancel = Named(new QPushButton(tr("Cancel"), this), QStringLiteral("cmdCancel"), tr("Cancel"));
  question_->setBuddy(oneAnswer_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {back_, next_, finish_, cancel}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(introduction_);
  layout->addSpacing(8);
  layout->addWidget(question_);
  layout->addWidget(oneAnswer_);
  layout->addWidget(mulAnswer_, 1);
  layout->addWidget(list_, 1);
  layout->addStretch(1);  // takes the room when only the one-line answer shows
  layout->addLayout(buttons);
  resize(520, 360);

  connect(back_, &QPushButton::clicked, this, [this] { Press(&WizardForm::cmdBack_Click); });
  connect(next_, &QPushButton::clicked, this, [this] { Press(&WizardForm::cmdNext_Click); });
  connect(finish_, &QPushButton::clicked, this, [this] { Press(&WizardForm::cmdFinish_Click); });
  connect(cancel, &QPushButton::clicked, this, [this] { Press(&WizardForm::cmdCancel_Click); });
  // Comes last, as it writes to all the widgets made above.
  ShowForm();
}

// Escape and the window's close button arrive here too, so the form hears of every such cancel.
// When its handler leaves Closed unset, the dialog stays open.
void WizardDialog::reject() { Press(&WizardForm::cmdCancel_Click); }

// The order matters: the handler must see what the user has just entered, and whatever it changes
// in the form must then be shown.
void WizardDialog::Press(void (WizardForm::*event)()) {
  ReadAnswer();
  (form_.*event)();
  if (form_.Closed) {
    // done is called directly because reject is overridden to come back to Press. The result tells
    // whether the form has written its output, not which button was pressed.
    QDialog::done(form_.Written ? QDialog::Accepted : QDialog::Rejected);
    return;
  }
  ShowForm();
}

// Hidden controls are read as well; they still hold what ShowForm put into them. No chosen row is
// -1 on both sides.
void WizardDialog::ReadAnswer() {
  form_.txtOneAnswer.Text = oneAnswer_->text().toStdString();
  form_.txtMulAnswer.Text = StoredLines(mulAnswer_->toPlainText());
  form_.lstAnswer.ListIndex = list_->currentRow();
}

void WizardDialog::ShowForm() {
  setWindowTitle(Q(form_.Caption));
  introduction_->setText(Q(form_.lblIntroduction));
  question_->setText(Q(form_.lblQuestion));
  // Whichever way the answer is given, a screen reader names it by the question.
  if (!form_.lblQuestion.empty())
    for (QWidget* answer : {static_cast<QWidget*>(oneAnswer_), static_cast<QWidget*>(mulAnswer_),
                            static_cast<QWidget*>(list_)})
      answer->setAccessibleName(Q(form_.lblQuestion));
  oneAnswer_->setVisible(form_.txtOneAnswer.Visible);
  oneAnswer_->setText(Q(form_.txtOneAnswer.Text));
  mulAnswer_->setVisible(form_.txtMulAnswer.Visible);
  mulAnswer_->setPlainText(Lines(form_.txtMulAnswer.Text));
  list_->setVisible(form_.lstAnswer.Visible);
  // ShowForm runs again after each press that leaves the form open, so without this the items
  // would pile up.
  list_->clear();
  for (const std::string& item : form_.lstAnswer.items) list_->addItem(Q(item));
  list_->setCurrentRow(form_.lstAnswer.ListIndex);
  back_->setEnabled(form_.cmdBackEnabled);
  next_->setEnabled(form_.cmdNextEnabled);
  finish_->setEnabled(form_.cmdFinishEnabled);
  (form_.cmdNextEnabled ? next_ : finish_)->setDefault(true);
  // At most one control gets the focus, the first one flagged in this order. The text is selected
  // so that typing replaces it.
  if (form_.txtOneAnswer.HasFocus) {
    oneAnswer_->setFocus();
    oneAnswer_->selectAll();
  } else if (form_.txtMulAnswer.HasFocus) {
    mulAnswer_->setFocus();
    mulAnswer_->selectAll();
  } else if (form_.lstAnswer.HasFocus) {
    list_->setFocus();
  }
}

// Lays the controls out in a grid of seven columns: the path in row 0, headings in row 1, the four
// pages in rows 2 to 5 and the row limit in row 6. The fourth heading spans columns 3 to 6, above
// the four contents lists of a page.
WebWizardDialog::WebWizardDialog(WebWizardForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("frmWebWizard"));
  setWindowTitle(Q(form_.Caption));
  auto* grid = new QGridLayout;
  path_ = Named(new QLineEdit(this), QStringLiteral("txtPath"), tr("Path"));
  auto* pathLabel = new QLabel(tr("Path:"), this);
  pathLabel->setBuddy(path_);
  grid->addWidget(pathLabel, 0, 0);
  grid->addWidget(path_, 0, 1, 1, 6);
  const QStringList headings{tr("New"), tr("&Title"), tr("&Filename"), tr("&Contents")};
  std::array<QLabel*, 4> headingLabels{};
  for (int h = 0; h < 4; ++h) {
    headingLabels[static_cast<std::size_t>(h)] = new QLabel(headings[h], this);
    grid->addWidget(headingLabels[static_cast<std::size_t>(h)], 1, h, 1, h == 3 ? 4 : 1);
  }
  for (int n = 0; n < 4; ++n) {
    const auto r = static_cast<std::size_t>(n);
    const QString row = tr("page %1").arg(n + 1);
    newPage_[r] = Named(new QCheckBox(this), QStringLiteral("chkNew%1").arg(n + 1), tr("New page, %1").arg(row));
    title_[r] = Named(new QLineEdit(this), QStringLiteral("txtTitle%1").arg(n + 1), tr("Title, %1").arg(row));
    filename_[r] = Named(new QLineEdit(this), QStringLiteral("txtFilename%1").arg(n + 1), tr("Filename, %1").arg(row));
    grid->addWidget(newPage_[r], n + 2, 0);
    grid->addWidget(title_[r], n + 2, 1);
    grid->addWidget(filename_[r], n + 2, 2);
    // toggled comes for changes by the user and by setChecked alike, so ShowForm can run this too.
    // The tick is stored before the handler is called, so that the handler sees the new state.
    // Only the enabled state of the filename is taken back, which leaves text typed in the other
    // fields alone.
    connect(newPage_[r], &QCheckBox::toggled, this, [this, n, r](bool checked) {
      form_.chkNew[r] = checked;
      form_.chkNew_Click(n);
      filename_[r]->setEnabled(form_.txtFilenameEnabled[r]);
    });
    // The first page has no contents lists. The other three have four each, numbered 0 to 11
    // across the rows.
    if (n == 0) continue;
    for (int j = 0; j < 4; ++j) {
      // For n = 2 and j = 3 this is 4 * 1 + 3 = 7: the fourth list of page 3, in grid row 4 and
      // column 6.
      const int element = 4 * (n - 1) + j;
      QComboBox* list = Named(new QComboBox(this), QStringLiteral("cboColumn%1").arg(element),
                              tr("Contents, column %1, %2").arg(j + 1).arg(row));
      columns_[static_cast<std::size_t>(element)] = list;
      grid->addWidget(list, n + 2, 3 + j);
    }
  }
  // The headings' access keys lead to the first row that has such a control.
  headingLabels[0]->setBuddy(newPage_[1]);
  headingLabels[1]->setBuddy(title_[0]);
  headingLabels[2]->setBuddy(filename_[0]);
  headingLabels[3]->setBuddy(columns_[0]);
  maxRows_ = Named(new QComboBox(this), QStringLiteral("cboMaxRows"), tr("Maximum Rows Per Table"));
  auto* maxLabel = new QLabel(tr("&Maximum Rows Per Table"), this);
  maxLabel->setBuddy(maxRows_);
  grid->addWidget(maxLabel, 6, 0, 1, 2);
  grid->addWidget(maxRows_, 6, 2);

  auto* ok = Named(new QPushButton(tr("&OK"), this), QStringLiteral("cmdOK"), tr("OK"));
  auto* cancel = Named(new QPushButton(tr("Cancel"), this), QStringLiteral("cmdCancel"), tr("Cancel"));
  auto* document = Named(new QPushButton(tr("&Document..."), this), QStringLiteral("cmdDocument"), tr("Document"));
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(document);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(document, &QPushButton::clicked, this, [this] {
    // Read first, so that the handler works with the entries on the screen; the dialog stays open.
    ReadForm();
    form_.cmdDocument_Click();
  });
  ShowForm();
}

void WebWizardDialog::ShowForm() {
  path_->setText(Q(form_.txtPath));
  for (std::size_t r = 0; r < 4; ++r) {
    // A changed tick runs the toggled handler above at once. The rest of the row is copied after
    // it and so shows the form as chkNew_Click leaves it.
    newPage_[r]->setChecked(form_.chkNew[r]);
    newPage_[r]->setEnabled(form_.chkNewEnabled[r]);
    title_[r]->setText(Q(form_.txtTitle[r]));
    filename_[r]->setText(Q(form_.txtFilename[r]));
    filename_[r]->setEnabled(form_.txtFilenameEnabled[r]);
  }
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    columns_[i]->clear();
    for (const std::string& item : form_.cboColumn[i].items) columns_[i]->addItem(Q(item));
    // Must follow the filling: a combo box selects its first item by itself when it is filled from
    // empty. An index of -1 takes that selection away again.
    columns_[i]->setCurrentIndex(form_.cboColumn[i].ListIndex);
  }
  maxRows_->clear();
  for (const std::string& item : form_.cboMaxRows.items) maxRows_->addItem(Q(item));
  maxRows_->setCurrentIndex(form_.cboMaxRows.ListIndex);
}

// Takes back only what the user can change; items and enabled states go one way, from form to
// widgets.
void WebWizardDialog::ReadForm() {
  form_.txtPath = path_->text().toStdString();
  for (std::size_t r = 0; r < 4; ++r) {
    form_.chkNew[r] = newPage_[r]->isChecked();
    form_.txtTitle[r] = title_[r]->text().toStdString();
    form_.txtFilename[r] = filename_[r]->text().toStdString();
  }
  for (std::size_t i = 0; i < columns_.size(); ++i) form_.cboColumn[i].ListIndex = columns_[i]->currentIndex();
  form_.cboMaxRows.ListIndex = maxRows_->currentIndex();
}

// The form decides whether the entries will do. If it does not close, its Focus names the control
// to return to, and the text there is selected for retyping.
void WebWizardDialog::Ok() {
  ReadForm();
  form_.cmdOK_Click();
  if (form_.Closed) {
    accept();
  } else if (form_.Focus == "txtPath") {
    path_->setFocus();
    path_->selectAll();
  } else {
    // A name that matches none of the filename fields leaves the focus where it is.
    for (QLineEdit* filename : filename_)
      if (filename->objectName() == Q(form_.Focus)) {
        filename->setFocus();
        filename->selectAll();
      }
  }
}

// Unlike WizardDialog::reject, this closes the dialog whatever the handler does. Entries not yet
// read back are dropped, but ticks of the New boxes have already reached the form.
void WebWizardDialog::reject() {
  form_.cmdCancel_Click();
  QDialog::reject();
}

void RegisterWizardDialogs(QtUi& ui) {
  ui.RegisterForm<WizardForm>([](WizardForm& form, QWidget* parent) {
    // The dialog lives only for this call: exec returns once it is closed. Its result is not used
    // here, so the outcome has to be read from the form.
    WizardDialog dialog(form, parent);
    dialog.exec();
  });
  ui.RegisterForm<WebWizardForm>([](WebWizardForm& form, QWidget* parent) {
    WebWizardDialog dialog(form, parent);
    dialog.exec();
  });
}

}  // namespace lf
