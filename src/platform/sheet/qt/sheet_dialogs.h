#pragma once
// The Qt dialogs of the sheet's forms. Each Make... builds the dialog bound to its form without showing
// it; RegisterSheetDialogs lets the program's Ui show every one of them modally.

#include <memory>

#include "platform/sheet/sheet_forms.h"
#include "platform/sheet/qt/form_dialog.h"

namespace lf {

class QtUi;

std::unique_ptr<FormDialog> MakeSortDialog(SortForm& form, QWidget* parent);
std::unique_ptr<FormDialog> MakeGotoDialog(GotoForm& form, QWidget* parent);
std::unique_ptr<FormDialog> MakeDefinedNameDialog(DefinedNameForm& form, QWidget* parent);
std::unique_ptr<FormDialog> MakeColWidthDialog(ColWidthForm& form, QWidget* parent);
std::unique_ptr<FormDialog> MakeRowHeightDialog(RowHeightForm& form, QWidget* parent);
// The face list comes from the system's font families.
std::unique_ptr<FormDialog> MakeFontDialog(FontForm& form, QWidget* parent);
std::unique_ptr<FormDialog> MakeAlignmentDialog(AlignmentForm& form, QWidget* parent);
std::unique_ptr<FormDialog> MakeBorderDialog(BorderForm& form, QWidget* parent);
std::unique_ptr<FormDialog> MakePatternDialog(PatternForm& form, QWidget* parent);
std::unique_ptr<FormDialog> MakeNumberFormatDialog(NumberFormatForm& form, QWidget* parent);

// Also the print, printer setup and page setup dialogs (sheet_print.h).
void RegisterSheetDialogs(QtUi& ui);

}  // namespace lf
