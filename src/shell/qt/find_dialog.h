#pragma once
// The find dialog's widgets, bound to its form. Not modal: the main window keeps one for the run, shows
// it from Edit > Find and only hides it on Close, so the texts and choices stay for the next search.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lf {

class FindDlg;
class FindWindows;
class ProgramState;

class FindDialog : public QDialog {
 public:
  FindDialog(FindDlg& form, ProgramState& state, FindWindows& windows, QWidget* parent = nullptr);

  // Shows and activates the dialog, loading the form the first time.
  void Open();

 protected:
  void reject() override;  // Esc closes, as the Close button does
  bool event(QEvent* event) override;

 private:
  void ReadForm();
  void ShowForm();
  void FindNext();

  FindDlg& form_;
  ProgramState& state_;
  FindWindows& windows_;
  QLineEdit* findText_;
  QComboBox* search_;
  QComboBox* look_;
  QCheckBox* matchCase_;
  QCheckBox* entireCell_;
};

}  // namespace lf
