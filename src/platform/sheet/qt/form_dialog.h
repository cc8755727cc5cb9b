#pragma once
// A QDialog bound to one of the sheet's forms: each control mirrors one field of the form both ways, OK
// runs the form's OK and stays open with its message when the form refuses, and every other way out is
// the form's Cancel. The sheet's dialogs are built from it in sheet_dialogs.cpp.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sheet/sheet_forms.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QRect;
class QWidget;

namespace lf {

class FormDialog : public QDialog {
 public:
  FormDialog(SheetDialogForm& form, const QString& title, QWidget* parent);

  // Controls, each with a label carrying its access key ("&Sort by") and the form's field name as its object
  // name. The form's field must outlive the dialog.
  QComboBox* List(const QString& label, const QString& name, ListControl& list);
  QListWidget* ListBox(const QString& label, const QString& name, ListControl& list);
  QLineEdit* Text(const QString& label, const QString& name, std::string& text);
  QCheckBox* Check(const QString& label, const QString& name, bool& value);
  // chosen runs as a form event after the user picked a colour.
  QPushButton* Colour(const QString& label, const QString& name, std::uint32_t& colour,
                      std::function<void()> chosen = {});
  // A box the dialog draws, shown anew whenever the form is.
  QWidget* Sample(const QString& label, const QString& name, std::function<void(QPainter&, const QRect&)> paint);
  // Typing into the list finds its entry by name (a long list of fonts); the entry is the one the text names.
  static void SearchByTyping(QComboBox* list);
  QLabel* Shown(const QString& label, const QString& name, const std::string& text);
  // A button beside OK and Cancel that runs a form's event; false shows the form's message.
  QPushButton* Button(const QString& text, const QString& name, std::function<bool()> click);

  // Runs a form event when the control changes: the controls are read into the form first and shown
  // again afterwards.
  void OnChange(QComboBox* control, std::function<void()> event);
  void OnChange(QListWidget* control, std::function<void()> event);
  void OnChange(QLineEdit* control, std::function<void()> event);

  void SetOk(std::function<bool()> ok) { ok_ = std::move(ok); }
  void ReadControls();  // the controls into the form
  void ShowForm();      // the form into the controls

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Run(const std::function<bool()>& event);
  // A form event that always succeeds, as a slot.
  std::function<void()> EventRunner(std::function<void()> event);
  void Add(const QString& label, QWidget* control, const QString& name);

  SheetDialogForm& form_;
  QFormLayout* layout_;
  QWidget* buttonRow_;
  std::function<bool()> ok_;
  std::vector<std::function<void()>> readers_;
  std::vector<std::function<void()>> showers_;
  bool showing_ = false;
};

// A dialog for form whose OK is the form's own cmdOK_Click.
template <typename F>
std::unique_ptr<FormDialog> NewFormDialog(F& form, const QString& title, QWidget* parent) {
  auto dialog = std::make_unique<FormDialog>(form, title, parent);
  dialog->SetOk([&form] { return form.cmdOK_Click(); });
  return dialog;
}

// Qt's colour as the sheet keeps it (0x00BBGGRR); SheetColour (sheet_table_model.h) goes the other way.
std::uint32_t FromQColor(const QColor& colour);

}  // namespace lf
