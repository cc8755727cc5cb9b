#pragma once
// The spreadsheet component's dialogs as the program calls them: each fills its form (sheet_forms.h)
// from the sheet, shows it through the Ui, applies what the user chose to the selection and returns the
// status: 0, 23 when the user cancelled, or the error of the change.

#include "platform/sheet/ss_api.h"

namespace lf {

// With an alphabet, texts sort in its order.
SSStatus SSSortDlg(Sheet& sheet, Ui& ui, const AlphabetOrder* alphabet = nullptr);
SSStatus SSGotoDlg(Sheet& sheet, Ui& ui);
SSStatus SSDefinedNameDlg(Sheet& sheet, Ui& ui);
SSStatus SSColWidthDlg(Sheet& sheet, Ui& ui);
SSStatus SSRowHeightDlg(Sheet& sheet, Ui& ui);
SSStatus SSFormatFontDlg(Sheet& sheet, Ui& ui);
SSStatus SSFormatAlignmentDlg(Sheet& sheet, Ui& ui);
SSStatus SSFormatBorderDlg(Sheet& sheet, Ui& ui);
SSStatus SSFormatPatternDlg(Sheet& sheet, Ui& ui);
SSStatus SSFormatNumberDlg(Sheet& sheet, Ui& ui);

// Printing: the page setup is kept with the sheet; the printer for the whole run. SSFilePrint prints the
// print area (else the used cells) on the chosen printer, through the print dialog when showDialog is set;
// an empty sheet gives kSSNothingToPrint without asking. title names the lexicon in the page header.
SSStatus SSFilePageSetupDlg(Sheet& sheet, Ui& ui);
SSStatus SSFilePrintSetupDlg(Sheet& sheet, Ui& ui);
SSStatus SSFilePrint(Sheet& sheet, Ui& ui, bool showDialog, const std::string& title = {});

}  // namespace lf
