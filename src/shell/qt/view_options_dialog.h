#pragma once
// The view options dialog's widgets, bound to its form. Not modal: the main window keeps one for the run;
// OK writes to the lexicon active at that moment, and Cancel keeps the changed boxes for the next opening.

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace lf {

class ProgramState;
class ShowOptions;

class ViewOptionsDialog : public QDialog {
 public:
  ViewOptionsDialog(ShowOptions& form, ProgramState& state, QWidget* parent = nullptr);

  // Shows the dialog; the first time in a run the form loads from the active lexicon's sheet.
  void Open();

 protected:
  void reject() override;

 private:
  void ReadForm();
  void ShowForm();
  void Ok();

  ShowOptions& form_;
  ProgramState& state_;
  QCheckBox* rowHeadings_;
  QCheckBox* colHeadings_;
  QCheckBox* gridlines_;
  QComboBox* selections_;
  QComboBox* hScrollBar_;
  QComboBox* vScrollBar_;
};

}  // namespace lf
