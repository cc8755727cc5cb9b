#pragma once
// The sheet on paper: the printer the run prints on, the painter that puts the laid-out pages
// (print_layout.h) onto it, and the Qt side of the print, printer setup and page setup dialogs.

#include <QPainter>
#include <QPrinter>

#include <memory>

#include "platform/sheet/sheet_forms.h"
#include "platform/sheet/qt/form_dialog.h"

#include "platform/sheet/print_layout.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_status.h"

namespace lf {

class QtUi;

// The printer the run prints on, as the printer setup dialog left it.
QPrinter& SheetPrinter();

// Paints one laid-out page of cells, positions in points from the painter's origin at unit device pixels
// per point, with or without the headings and gridlines.
void PaintSheetPage(QPainter& painter, const Sheet& sheet, const CellRange& cells, const PrintMetrics& metrics,
                    bool headings, bool gridlines, double unit);

// Prints the sheet's pages with its page setup, only those of the printer's page range when it has one;
// title names the lexicon in the page header. kSSPrintFailed when the printer could not be started,
// kSSNoChosenPages (and nothing printed) when every page chosen lies beyond the last.
SSStatus PrintSheet(const Sheet& sheet, QPrinter& printer, const std::string& title = {});

std::unique_ptr<FormDialog> MakePageSetupDialog(PageSetupForm& form, QWidget* parent);

// The print dialog, printer setup and page setup for the program's Ui.
void RegisterSheetPrinting(QtUi& ui);

}  // namespace lf
