/*
 * Builds the one-line input box and reports what was typed. The constructor wires the buttons and
 * the line together, the caller runs the dialog, and Result then reads the line according to how
 * the dialog ended.
 */
#include "platform/ui/qt/line_input_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/center_form.h"

namespace lf {

LineInputDialog::LineInputDialog(const QString& prompt, const QString& title, const QString& defaultText,
                                 QWidget* parent)
    : QDialog(parent),
      label_(new QLabel(prompt, this)),
      text_(new QLineEdit(defaultText, this)),
      ok_(new QPushButton(QStringLiteral("&OK"), this)) {
  setObjectName(QStringLiteral("frmLineInputBox"));
  setWindowTitle(title);
  label_->setObjectName(QStringLiteral("Label1"));
  label_->setWordWrap(true);
  label_->setBuddy(text_);
  text_->setObjectName(QStringLiteral("Text1"));
  text_->setAccessibleName(prompt);
  // The default text starts selected, so typing replaces it.
  text_->selectAll();
  ok_->setObjectName(QStringLiteral("cmdOK"));
  ok_->setDefault(true);  // answers Enter
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cmdCancel"));  // Esc rejects a dialog
  // The line got its text before the connection below exists, so the first state of OK is set by
  // hand.
  ok_->setEnabled(!defaultText.isEmpty());
  connect(text_, &QLineEdit::textChanged, ok_, [this](const QString& text) { ok_->setEnabled(!text.isEmpty()); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(text_);
  layout->addLayout(buttons);
  setMinimumWidth(360);
  // Comes last because it sizes the window from its finished layout before centring it.
  CenterForm(*this);
}

// A dialog's result is not Accepted until accept() runs, so this is also empty before the box was
// shown.
QString LineInputDialog::Result() const { return result() == QDialog::Accepted ? text_->text() : QString(); }

}  // namespace lf
