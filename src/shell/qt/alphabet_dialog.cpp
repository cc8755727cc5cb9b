/*
 * Builds the alphabet dialog by binding widgets to the form's fields; each edit of the letters
 * runs the form's change handler, which works on the same form that the repeated letters and the
 * preview are bound to.
 */
#include "shell/qt/alphabet_dialog.h"

#include <QLineEdit>
#include <QListWidget>

#include "platform/sheet/qt/cell_text.h"
#include "platform/sheet/qt/form_dialog.h"
#include "shell/alphabet_form.h"

namespace lf {

std::unique_ptr<FormDialog> MakeAlphabetDialog(AlphabetForm& form, QWidget* parent) {
  auto dialog = NewFormDialog(form, QString::fromUtf8(kAlphabetTitle), parent);
  QLineEdit* letters =
      dialog->Text(QStringLiteral("&Letters in order:"), QStringLiteral("txtAlphabet"), form.txtAlphabet);
  letters->setFont(WithStandInFamily(letters->font()));  // IPA letters with their marks in one font
  letters->setPlaceholderText(QStringLiteral("a b c ch d e \u2026 n \u014b o"));
  letters->setToolTip(QStringLiteral("One letter between blanks; a letter may be several characters, such as ch."));
  dialog->Shown(QStringLiteral("Given twice:"), QStringLiteral("lblRepeated"), form.lblRepeated);
  QListWidget* preview = dialog->ListBox(QStringLiteral("&Preview:"), QStringLiteral("lstPreview"), form.lstPreview);
  // Lifts any height limit so the list can grow with the dialog, while ten text lines remain the
  // least.
  preview->setMaximumHeight(QWIDGETSIZE_MAX);
  preview->setMinimumHeight(preview->fontMetrics().height() * 10);
  // The handler keeps a reference to the form, so the form must outlive the dialog.
  dialog->OnChange(letters, [&form] { form.txtAlphabet_Change(); });
  dialog->setMinimumWidth(460);
  return dialog;
}

}  // namespace lf
