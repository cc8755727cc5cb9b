/*
 * Runs the sheet's modal dialogs and applies what the user chose. The usual path is to load a form
 * from the sheet, show it through Run, return kSSCancelled if it was not accepted, and otherwise
 * pass the form's values to the matching function in ss_api, whose checks and status then count.
 * Format dialogs start from the current cell but apply to the range FormatTarget gives. The name
 * and printing forms do their own work, so only their outcome is returned.
 */
#include "platform/sheet/ss_dialogs.h"

#include <algorithm>
#include <set>

#include "platform/sheet/sheet_forms.h"
#include "platform/sheet/print_layout.h"
#include "platform/sheet/ss_status.h"

namespace lf {

namespace {

// Shows the form; true when the user closed it with OK.
bool Run(Ui& ui, SheetDialogForm& form) {
  ui.ShowModal(form);
  // Both flags must hold, so a form that comes back without having been closed counts as
  // cancelled.
  return form.Closed && form.Accepted;
}

std::string ColumnName(const Sheet& sheet, int col) {
  std::string label = sheet.ColumnLabel(col);
  // A column without a label is shown by its letters, so column 3 reads "Column C".
  return label.empty() ? "Column " + Sheet::ColumnLetters(col) : label;
}

}  // namespace

SSStatus SSSortDlg(Sheet& sheet, Ui& ui, const AlphabetOrder* alphabet) {
  // Clipped to the used area, so sorting a whole selected column leaves out the unused rows below.
  const CellRange range = FormatTarget(sheet);
  std::vector<std::string> names;
  // Names are added in column order from the range's left edge, which is how SSSort3 counts its
  // keys. For a range C to E, key 2 is the second name and means column D.
  for (int col = range.firstCol; col <= range.lastCol; ++col) names.push_back(ColumnName(sheet, col));
  SortForm form;
  form.Form_Load(names);
  if (!Run(ui, form)) return kSSCancelled;
  return SSSort3(sheet, range.firstRow, range.firstCol, range.lastRow, range.lastCol, true, form.Key(0), form.Key(1),
                 form.Key(2), alphabet);
}

SSStatus SSGotoDlg(Sheet& sheet, Ui& ui) {
  std::vector<std::string> names;
  for (const auto& [name, range] : sheet.Names()) names.push_back(name);
  GotoForm form;
  form.Form_Load(names);
  if (!Run(ui, form)) return kSSCancelled;
  // The text goes on as entered, so an unknown name or bad reference comes back as SSGoto's
  // status.
  return SSGoto(sheet, form.Reference);
}

SSStatus SSDefinedNameDlg(Sheet& sheet, Ui& ui) {
  // The form is given the sheet itself, and nothing is applied here after it closes.
  DefinedNameForm form(sheet);
  form.Form_Load();
  return Run(ui, form) ? kSSOk : kSSCancelled;
}

SSStatus SSColWidthDlg(Sheet& sheet, Ui& ui) {
  ColWidthForm form;
  // The form shows the width of the current cell's column, but the result goes to all selected
  // columns.
  form.Form_Load(sheet.ColumnWidth(sheet.CurrentCol()));
  if (!Run(ui, form)) return kSSCancelled;
  return SSSetColWidth(sheet, form.Result());
}

SSStatus SSRowHeightDlg(Sheet& sheet, Ui& ui) {
  RowHeightForm form;
  form.Form_Load(sheet.RowHeight(sheet.CurrentRow()));
  if (!Run(ui, form)) return kSSCancelled;
  return SSSetRowHeight(sheet, form.Result());
}

SSStatus SSFormatFontDlg(Sheet& sheet, Ui& ui) {
  SSFont current;
  SSGetFont(sheet, current);
  FontForm form;
  form.SetFont(current);
  if (!Run(ui, form)) return kSSCancelled;
  // Outline and shadow are not taken from the form; the current cell's values are passed on, and
  // they reach the whole target range along with the rest of the font.
  return SSSetFont(sheet, form.Face.Text(), form.SizePoints(), form.Bold, form.Italic, form.Underline, form.Strikeout,
                   form.Colour, current.outline, current.shadow);
}

SSStatus SSFormatAlignmentDlg(Sheet& sheet, Ui& ui) {
  AlignmentForm form;
  form.Form_Load(sheet.Format(sheet.CurrentRow(), sheet.CurrentCol()).alignment);
  if (!Run(ui, form)) return kSSCancelled;
  const CellAlignment a = form.Alignment();
  // Converted back to plain codes so that the choice passes the same range checks as a direct
  // call.
  return SSSetAlignment(sheet, SSAlignment{static_cast<int>(a.horizontal), a.wordWrap, static_cast<int>(a.vertical),
                                           static_cast<int>(a.orientation)});
}

// Each cell keeps the sides the user did not tick; Outline reaches only the cells on the range's edges.
SSStatus SSFormatBorderDlg(Sheet& sheet, Ui& ui) {
  BorderForm form;
  form.Form_Load(sheet.Format(sheet.CurrentRow(), sheet.CurrentCol()).border);
  if (!Run(ui, form)) return kSSCancelled;
  // Cells at the edges need different borders, so this loop writes them one by one instead of
  // calling SSSetBorder. With only Outline ticked on B2:D4, B2 gets left and top, C2 only top, and
  // C3 nothing. For a clipped range the outline follows the clipped edges.
  const CellRange range = FormatTarget(sheet);
  const BorderStyle style = form.Style();
  const std::uint32_t colour = form.Colour & 0xFFFFFFu;
  sheet.BulkWrite([&] {
    for (int row = range.firstRow; row <= range.lastRow; ++row)
      for (int col = range.firstCol; col <= range.lastCol; ++col) {
        const bool left = form.Left || (form.Outline && col == range.firstCol);
        const bool right = form.Right || (form.Outline && col == range.lastCol);
        const bool top = form.Top || (form.Outline && row == range.firstRow);
        const bool bottom = form.Bottom || (form.Outline && row == range.lastRow);
        // A cell with no side to set is not written at all.
        if (!left && !right && !top && !bottom) continue;
        CellFormat format = sheet.Format(row, col);
        if (left) format.border.left = style, format.border.leftColour = colour;
        if (right) format.border.right = style, format.border.rightColour = colour;
        if (top) format.border.top = style, format.border.topColour = colour;
        if (bottom) format.border.bottom = style, format.border.bottomColour = colour;
        sheet.SetFormat(row, col, format);
      }
  });
  return kSSOk;
}

SSStatus SSFormatPatternDlg(Sheet& sheet, Ui& ui) {
  PatternForm form;
  form.Form_Load(sheet.Format(sheet.CurrentRow(), sheet.CurrentCol()).pattern);
  if (!Run(ui, form)) return kSSCancelled;
  CellPattern pattern = form.Pattern();
  // Reduced to 24 bits here, because SSSetPattern does not touch the colours.
  pattern.foreground &= 0xFFFFFFu;
  pattern.background &= 0xFFFFFFu;
  return SSSetPattern(sheet, pattern);
}

// Offers the built-in formats and then every other format the sheet's cells use.
SSStatus SSFormatNumberDlg(Sheet& sheet, Ui& ui) {
  std::vector<std::string> formats = BuiltInNumberFormats();
  std::set<std::string> offered(formats.begin(), formats.end());
  for (int i = 0; i < sheet.FormatCount(); ++i) {
    const std::string& code = sheet.FormatAt(i).numberFormat;
    // The insert succeeds only for a code not yet offered, so each one is listed once however many
    // table entries share it, and the built-in ones stay in front.
    if (offered.insert(code).second) formats.push_back(code);
  }
  const int row = sheet.CurrentRow();
  const int col = sheet.CurrentCol();
  // Stays empty unless the current cell holds a number; the form also gets the cell's displayed
  // text.
  std::optional<double> value;
  if (sheet.Type(row, col) == CellType::Number) value = sheet.Number(row, col);
  NumberFormatForm form;
  form.Form_Load(formats, sheet.Format(row, col).numberFormat, value, sheet.DisplayText(row, col));
  if (!Run(ui, form)) return kSSCancelled;
  return SSSetNumberFormat(sheet, form.Code);
}

SSStatus SSFilePageSetupDlg(Sheet& sheet, Ui& ui) {
  PageSetupForm form;
  form.Form_Load(sheet.Page());
  if (!Run(ui, form)) return kSSCancelled;
  // The page settings are replaced as a whole, and only after OK.
  sheet.SetPage(form.Result());
  return kSSOk;
}

SSStatus SSFilePrintSetupDlg(Sheet& /*sheet*/, Ui& ui) {
  PrinterSetupForm form;
  return Run(ui, form) ? kSSOk : kSSCancelled;
}

SSStatus SSFilePrint(Sheet& sheet, Ui& ui, bool showDialog, const std::string& title) {
  // Checked before the form is built, so an empty print range shows no window.
  if (!PrintRange(sheet)) return kSSNothingToPrint;
  PrintJobForm form(sheet, showDialog);
  form.title = title;
  // Run is not used, because the form's own Status tells how the job ended. The form is shown
  // whatever showDialog says; that flag is only handed to it.
  ui.ShowModal(form);
  return form.Status;
}

}  // namespace lf
