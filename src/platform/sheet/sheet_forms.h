#pragma once
// The spreadsheet component's own dialogs as plain forms: sort, go to, defined names, column width, row
// height, font, alignment, border, pattern and number format. Each keeps its controls as fields and its
// buttons as methods; the Qt dialogs bind widgets to them and the SS...Dlg functions (ss_dialogs.h) fill
// them from the sheet and apply what the user chose.
//
// OK checks the controls: when they are not usable it leaves the form open and puts the reason in Message
// for the dialog to show; otherwise it closes the form with Accepted set. Cancel closes it unaccepted.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sheet/sheet.h"
#include "platform/ui/form_controls.h"
#include "platform/ui/ui.h"

namespace lf {

class SheetDialogForm : public Form {
 public:
  // Cancel, the close box or Esc.
  void cmdCancel_Click() {
    Accepted = false;
    Closed = true;
    Message.clear();
  }

  bool Accepted = false;
  bool Closed = false;
  std::string Message;  // why OK left the form open; empty otherwise

 protected:
  // OK's common end: closes accepted when reason is empty, else keeps the form open with the reason.
  bool Finish(std::string reason);
};

// Sorts the selection's rows on up to three of its columns.
class SortForm : public SheetDialogForm {
 public:
  std::string FormName() const override { return "dlgSort"; }
  static constexpr const char* kNoKey = "(none)";

  // columnNames: the selection's columns from the left, as the user knows them (label or "Column B").
  void Form_Load(const std::vector<std::string>& columnNames);
  bool cmdOK_Click();
  // The key for SSSort3: the column counted from the range's left (1-based), 0 unused, negative descending.
  int Key(int which) const;

  std::array<ListControl, 3> Keys;  // the first has no "(none)" item
  std::array<bool, 3> Descending{};
};

// Goes to a reference typed by the user or to a defined name chosen from the list.
class GotoForm : public SheetDialogForm {
 public:
  std::string FormName() const override { return "dlgGoto"; }

  void Form_Load(const std::vector<std::string>& names);
  void lstNames_Click() { Reference = Names.Text(); }
  bool cmdOK_Click();

  ListControl Names;
  std::string Reference;
};

// Defines and deletes the sheet's names; Add and Delete act at once, OK also adds the name in the box.
class DefinedNameForm : public SheetDialogForm {
 public:
  explicit DefinedNameForm(Sheet& sheet) : sheet_(sheet) {}
  std::string FormName() const override { return "dlgDefineName"; }

  // The names defined so far; the box refers to the selection.
  void Form_Load();
  void lstNames_Click();
  bool cmdAdd_Click();
  bool cmdDelete_Click();
  bool cmdOK_Click();

  ListControl Names;
  std::string NameText;
  std::string RefersTo;  // "=A1:B3" or a reference without "="; empty means the selection

 private:
  void FillNames(const std::string& chosen);
  Sheet& sheet_;
};

// A size typed in the user's unit, checked against its range and converted to the sheet's unit.
class MeasureForm : public SheetDialogForm {
 public:
  // The sheet's value shown in the user's unit, with at most two decimals.
  void Form_Load(int sheetUnits);
  bool cmdOK_Click();
  int Result() const { return result_; }  // in the sheet's unit, after an accepted OK

  std::string Value;

 protected:
  MeasureForm(double unitsPerStep, double maximum, std::string what)
      : unitsPerStep_(unitsPerStep), maximum_(maximum), what_(std::move(what)) {}

 private:
  double unitsPerStep_;
  double maximum_;
  std::string what_;
  int result_ = 0;
};

// Column width in characters (widths of a digit); the sheet keeps 1/256 of one.
class ColWidthForm : public MeasureForm {
 public:
  ColWidthForm() : MeasureForm(256, 255, "Column width") {}
  std::string FormName() const override { return "dlgColumnWidth"; }
};

// Row height in points; the sheet keeps twentieths of one.
class RowHeightForm : public MeasureForm {
 public:
  RowHeightForm() : MeasureForm(20, 409, "Row height") {}
  std::string FormName() const override { return "dlgRowHeight"; }
};

class FontForm : public SheetDialogForm {
 public:
  std::string FormName() const override { return "dlgFont"; }

  // The controls from the current cell's font.
  void SetFont(const CellFont& font);
  // The faces to choose from (the system's font families). The current face stays chosen; a face the
  // system lacks is kept in the list so that OK does not change it.
  void Form_Load(const std::vector<std::string>& families);
  bool cmdOK_Click();
  int SizePoints() const;  // after an accepted OK

  ListControl Face;
  std::string Size;  // points
  bool Bold = false, Italic = false, Underline = false, Strikeout = false;
  std::uint32_t Colour = 0;  // 0x00BBGGRR

 private:
  std::string faceName_;
};

class AlignmentForm : public SheetDialogForm {
 public:
  std::string FormName() const override { return "dlgAlignment"; }

  // Lists indexed by the sheet's codes: horizontal 1..7 at 0..6, vertical 1..3 at 0..2, orientation 0..3.
  void Form_Load(const CellAlignment& alignment);
  bool cmdOK_Click();
  CellAlignment Alignment() const;

  ListControl Horizontal;
  bool WrapText = false;
  ListControl Vertical;
  ListControl Orientation;
};

// Sets a line on the ticked sides of every selected cell; Outline sets it on the selection's outer edges.
class BorderForm : public SheetDialogForm {
 public:
  std::string FormName() const override { return "dlgBorder"; }

  void Form_Load(const CellBorder& current);
  bool cmdOK_Click();
  BorderStyle Style() const { return static_cast<BorderStyle>(LineStyle.ListIndex); }

  bool Outline = false, Left = false, Right = false, Top = false, Bottom = false;
  ListControl LineStyle;  // indexed by BorderStyle
  std::uint32_t Colour = 0;
};

class PatternForm : public SheetDialogForm {
 public:
  std::string FormName() const override { return "dlgPattern"; }

  void Form_Load(const CellPattern& current);
  bool cmdOK_Click();
  // After the user picked a colour.
  void Foreground_Change() { lastChosen_ = &Foreground; }
  void Background_Change() { lastChosen_ = &Background; }
  // Solid fills with the colour the user picked last, whichever box it was picked in.
  CellPattern Pattern() const;

  ListControl Patterns;  // indexed by the pattern number, 0 none, 1 solid, 2..18 hatches
  std::uint32_t Foreground = 0x000000;
  std::uint32_t Background = 0xFFFFFF;

 private:
  const std::uint32_t* lastChosen_ = nullptr;
};

// The number format: one of the sheet's formats or a code typed by the user, previewed on the current cell.
class NumberFormatForm : public SheetDialogForm {
 public:
  std::string FormName() const override { return "dlgNumberFormat"; }

  // formats: the formats to offer; current: the current cell's format; value: its number, when it holds
  // one, else text is what it shows.
  void Form_Load(const std::vector<std::string>& formats, const std::string& current, std::optional<double> value,
                 const std::string& text);
  void lstFormats_Click();
  void txtCode_Change();  // after the user typed into Code
  bool cmdOK_Click();

  ListControl Formats;
  std::string Code;
  std::string Preview;

 private:
  std::optional<double> value_;
  std::string text_;
};

// Paper, orientation, margins (in inches) and what is printed besides the cells.
class PageSetupForm : public SheetDialogForm {
 public:
  std::string FormName() const override { return "dlgPageSetup"; }

  void Form_Load(const PageSetup& page);
  bool cmdOK_Click();
  PageSetup Result() const { return result_; }  // after an accepted OK

  ListControl Paper;
  ListControl Orientation;  // 0 portrait, 1 landscape
  std::string LeftMargin, RightMargin, TopMargin, BottomMargin;
  bool Gridlines = true, Headings = true;
  bool HeaderFooter = false;

 private:
  PageSetup result_;
};

// The printer the run prints on. The dialog that chooses it belongs to the printing system, so the form
// carries only whether the user chose one.
class PrinterSetupForm : public SheetDialogForm {
 public:
  std::string FormName() const override { return "dlgPrintSetup"; }
};

// One print of the sheet: the Qt side shows the print dialog when asked, lays the pages out and prints them
// on the chosen printer, and leaves the status here (0, 23 when the user cancelled the print dialog, or
// the failure).
class PrintJobForm : public SheetDialogForm {
 public:
  PrintJobForm(const Sheet& sheetToPrint, bool withDialog) : sheet(sheetToPrint), showDialog(withDialog) {}
  std::string FormName() const override { return "dlgPrint"; }

  const Sheet& sheet;
  bool showDialog;
  std::string title;  // the lexicon's name, for the page header
  std::int16_t Status = 23;  // until someone printed
};

// The formats every sheet offers, before those its cells use.
const std::vector<std::string>& BuiltInNumberFormats();

}  // namespace lf
