#pragma once
// The Qt dialog of frmColumnProperties: binds widgets to the form both ways and shows, beside the controls,
// a live preview of what the current tab's operation would give. The logic stays in the form, the column
// command and PreviewColumn.

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "util/random_source.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace lf {

class ProgramState;
class QtUi;
class frmColumnProperties;
struct ListControl;

// Delay between the last keystroke and the preview, in milliseconds.
inline constexpr int kPreviewDelayMs = 250;

class ColumnPropertiesDialog : public QDialog {
 public:
  // openIpaChart, where given, shows the IPA chart for the dialog's boxes (a button and Ctrl+Shift+I).
  ColumnPropertiesDialog(frmColumnProperties& form, ProgramState& state, QWidget* parent = nullptr,
                         std::function<void()> openIpaChart = {});
  ~ColumnPropertiesDialog() override;

  // Esc and the window's close box answer Cancel.
  void reject() override;
  // Computes the preview now instead of after the delay.
  void UpdatePreview();

 private:
  QComboBox* AddList(const char* name, ListControl& list);
  QPlainTextEdit* AddTextBox(const char* name, std::string& field);
  QLineEdit* AddLine(const char* name, std::string& field);
  QWidget* BuildAnnotateTab();
  QWidget* BuildGenerateTab();
  QWidget* BuildTransformTab();
  QWidget* BuildFormulateTab();
  QMenu* BuildMenu(const char* name, bool templates);
  void PopUpMenu(QMenu* menu);
  void InsertAnnotation(const std::string& text);
  void Close(void (frmColumnProperties::*event)());
  void OperationClicked();
  void SchedulePreview();
  void ShowTrace(int row);

  frmColumnProperties& form_;
  ProgramState& state_;
  // The preview's own random source, a copy of the program's taken afresh for each preview: it shows the
  // words the operation would write now, and previewing never moves the program's source.
  RandomSource previewRandom_;
  QTabWidget* tabs_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPlainTextEdit* txtAnnotate_ = nullptr;
  QMenu* templateMenu_ = nullptr;
  QMenu* fieldMenu_ = nullptr;
  QLabel* previewMessage_ = nullptr;
  QTableWidget* previewTable_ = nullptr;
  QPlainTextEdit* previewText_ = nullptr;
  QLabel* previewTrace_ = nullptr;
  QTimer* previewTimer_ = nullptr;
  // The last Transform preview's rules that changed each row's word: line number and the word after it.
  std::vector<std::vector<std::pair<int, std::string>>> traces_;
};

// Makes ui show frmColumnProperties with this dialog.
void RegisterColumnPropertiesDialog(QtUi& ui, ProgramState& state, std::function<void()> openIpaChart = {});

}  // namespace lf
