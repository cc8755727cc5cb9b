#pragma once
// The Qt dialogs of the New Language Wizard and the Web Wizard: each binds its widgets to its form and
// hands every button to it; the forms hold the behaviour.

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lf {

class QtUi;
class WizardForm;
class WebWizardForm;

class WizardDialog : public QDialog {
 public:
  WizardDialog(WizardForm& form, QWidget* parent);

 protected:
  void reject() override;

 private:
  void Press(void (WizardForm::*event)());
  void ShowForm();
  void ReadAnswer();

  WizardForm& form_;
  QLabel* introduction_;
  QLabel* question_;
  QLineEdit* oneAnswer_;
  QPlainTextEdit* mulAnswer_;
  QListWidget* list_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* finish_;
};

class WebWizardDialog : public QDialog {
 public:
  WebWizardDialog(WebWizardForm& form, QWidget* parent);

 protected:
  void reject() override;

 private:
  void ShowForm();
  void ReadForm();
  void Ok();

  WebWizardForm& form_;
  QLineEdit* path_;
  std::array<QCheckBox*, 4> newPage_{};
  std::array<QLineEdit*, 4> title_{};
  std::array<QLineEdit*, 4> filename_{};
  std::array<QComboBox*, 12> columns_{};
  QComboBox* maxRows_;
};

// Registers both dialogs with the Qt Ui for their forms' types.
void RegisterWizardDialogs(QtUi& ui);

}  // namespace lf
