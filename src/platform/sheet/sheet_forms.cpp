#include "platform/sheet/sheet_forms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/sheet/number_format.h"
#include "platform/sheet/print_layout.h"
#include "util/number_text.h"
#include "util/text_util.h"

namespace lf {

namespace {

void Fill(ListControl& list, std::initializer_list<const char*> items, int chosen) {
  list.Clear();
  for (const char* item : items) list.AddItem(item);
  list.ListIndex = chosen >= 0 && chosen < list.ListCount() ? chosen : -1;
}

// A number as the user typed it: the whole text must be the number.
std::optional<double> ParseNumber(const std::string& text) {
  const std::string trimmed = TrimText(text);
  if (trimmed.empty()) return std::nullopt;
  const std::optional<double> value = ReadDecimal(trimmed);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string ShortNumber(double value) {
  std::string text = WriteDecimal(value, std::chars_format::fixed, 2);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

bool SheetDialogForm::Finish(std::string reason) {
  Message = std::move(reason);
  if (!Message.empty()) return false;
  Accepted = true;
  Closed = true;
  return true;
}

void SortForm::Form_Load(const std::vector<std::string>& columnNames) {
  for (std::size_t i = 0; i < Keys.size(); ++i) {
    ListControl& list = Keys[i];
    list.Clear();
    if (i > 0) list.AddItem(kNoKey);
    for (const std::string& name : columnNames) list.AddItem(name);
    list.ListIndex = list.ListCount() > 0 ? 0 : -1;
    Descending[i] = false;
  }
}

bool SortForm::cmdOK_Click() {
  if (Keys[0].ListIndex < 0) return Finish("Choose the column to sort by.");
  return Finish({});
}

int SortForm::Key(int which) const {
  if (which < 0 || which >= static_cast<int>(Keys.size())) return 0;
  const auto i = static_cast<std::size_t>(which);
  // The first list has no "(none)", so its item 0 is the range's first column.
  const int column = Keys[i].ListIndex < 0 ? 0 : Keys[i].ListIndex + (which == 0 ? 1 : 0);
  return Descending[i] ? -column : column;
}

void GotoForm::Form_Load(const std::vector<std::string>& names) {
  Names.Clear();
  for (const std::string& name : names) Names.AddItem(name);
  Reference.clear();
}

bool GotoForm::cmdOK_Click() {
  if (TrimText(Reference).empty()) return Finish("Type a reference or choose a name.");
  return Finish({});
}

void DefinedNameForm::Form_Load() {
  FillNames({});
  NameText.clear();
  RefersTo = "=" + sheet_.SelectionReference();
}

void DefinedNameForm::FillNames(const std::string& chosen) {
  Names.Clear();
  for (const auto& [name, range] : sheet_.Names()) {
    if (ToLower(name) == ToLower(chosen)) Names.ListIndex = Names.ListCount();
    Names.AddItem(name);
  }
}

void DefinedNameForm::lstNames_Click() {
  const std::string name = Names.Text();
  if (name.empty()) return;
  NameText = name;
  if (auto range = sheet_.FindName(name)) RefersTo = "=" + Sheet::RangeReference(*range);
}

bool DefinedNameForm::cmdAdd_Click() {
  Message.clear();
  const std::string name = TrimText(NameText);
  if (name.empty()) {
    Message = "Type a name.";
    return false;
  }
  if (!Sheet::ValidName(name)) {
    Message = "\"" + name + "\" is not a valid name. A name begins with a letter or \"_\", holds letters, digits, "
              "\"_\" and \".\", and is not a cell reference.";
    return false;
  }
  std::string reference = TrimText(RefersTo);
  if (!reference.empty() && reference[0] == '=') reference.erase(0, 1);
  std::optional<CellRange> range = reference.empty() ? sheet_.Selection() : sheet_.ParseReference(reference);
  if (!range || !sheet_.DefineName(name, *range)) {
    Message = "\"" + TrimText(RefersTo) + "\" is not a cell or range of this sheet.";
    return false;
  }
  FillNames(name);
  return true;
}

bool DefinedNameForm::cmdDelete_Click() {
  Message.clear();
  const std::string name = TrimText(NameText);
  if (!sheet_.DeleteName(name)) {
    Message = "There is no name \"" + name + "\" to delete.";
    return false;
  }
  FillNames({});
  NameText.clear();
  return true;
}

bool DefinedNameForm::cmdOK_Click() {
  if (!TrimText(NameText).empty() && !cmdAdd_Click()) return false;
  return Finish({});
}

void MeasureForm::Form_Load(int sheetUnits) { Value = ShortNumber(sheetUnits / unitsPerStep_); }

bool MeasureForm::cmdOK_Click() {
  const std::optional<double> value = ParseNumber(Value);
  if (!value || *value < 0 || *value > maximum_)
    return Finish(what_ + " must be a number from 0 to " + ShortNumber(maximum_) + ".");
  result_ = static_cast<int>(std::lround(*value * unitsPerStep_));
  return Finish({});
}

void FontForm::SetFont(const CellFont& font) {
  faceName_ = font.name;
  Size = ShortNumber(font.size / 20.0);
  Bold = font.bold;
  Italic = font.italic;
  Underline = font.underline;
  Strikeout = font.strikeout;
  Colour = font.colour;
  Form_Load({});
}

void FontForm::Form_Load(const std::vector<std::string>& families) {
  const std::string chosen = Face.ListIndex >= 0 ? Face.Text() : faceName_;
  std::vector<std::string> faces = families;
  const auto same = [&](const std::string& face) { return ToLower(face) == ToLower(chosen); };
  if (!chosen.empty() && std::none_of(faces.begin(), faces.end(), same)) faces.push_back(chosen);
  std::sort(faces.begin(), faces.end(), [](const std::string& a, const std::string& b) { return ToLower(a) < ToLower(b); });
  Face.Clear();
  for (const std::string& face : faces) {
    if (same(face) && Face.ListIndex < 0) Face.ListIndex = Face.ListCount();
    Face.AddItem(face);
  }
}

int FontForm::SizePoints() const {
  const std::optional<double> value = ParseNumber(Size);
  return value ? static_cast<int>(std::lround(*value)) : 0;
}

bool FontForm::cmdOK_Click() {
  if (Face.ListIndex < 0) return Finish("Choose a font.");
  const std::optional<double> value = ParseNumber(Size);
  if (!value || *value != std::floor(*value) || *value < 1 || *value > 409)
    return Finish("The size must be a whole number of points from 1 to 409.");
  return Finish({});
}

void AlignmentForm::Form_Load(const CellAlignment& alignment) {
  Fill(Horizontal, {"General", "Left", "Center", "Right", "Fill", "Justify", "Center across selection"},
       static_cast<int>(alignment.horizontal) - 1);
  WrapText = alignment.wordWrap;
  Fill(Vertical, {"Top", "Center", "Bottom"}, static_cast<int>(alignment.vertical) - 1);
  Fill(Orientation, {"Horizontal", "Vertical letters", "Upward", "Downward"}, static_cast<int>(alignment.orientation));
}

bool AlignmentForm::cmdOK_Click() {
  if (Horizontal.ListIndex < 0 || Vertical.ListIndex < 0 || Orientation.ListIndex < 0)
    return Finish("Choose a horizontal and a vertical alignment and an orientation.");
  return Finish({});
}

CellAlignment AlignmentForm::Alignment() const {
  return CellAlignment{static_cast<HorizontalAlignment>(Horizontal.ListIndex + 1), WrapText,
                       static_cast<VerticalAlignment>(Vertical.ListIndex + 1),
                       static_cast<TextOrientation>(Orientation.ListIndex)};
}

void BorderForm::Form_Load(const CellBorder& current) {
  Outline = Left = Right = Top = Bottom = false;
  // Offer the line and colour the current cell already has on one of its sides, else a thin black line.
  BorderStyle style = BorderStyle::Thin;
  Colour = 0;
  for (const BorderSide& side : BorderSides(current))
    if (side.style != BorderStyle::None) {
      style = side.style;
      Colour = side.colour;
      break;
    }
  Fill(LineStyle, {"None", "Thin", "Medium", "Dashed", "Dotted", "Thick", "Double", "Hair"}, static_cast<int>(style));
}

bool BorderForm::cmdOK_Click() {
  if (LineStyle.ListIndex < 0) return Finish("Choose a line style.");
  return Finish({});
}

void PatternForm::Form_Load(const CellPattern& current) {
  Fill(Patterns,
       {"None", "Solid", "50% gray", "75% gray", "25% gray", "Horizontal stripe", "Vertical stripe",
        "Reverse diagonal stripe", "Diagonal stripe", "Diagonal crosshatch", "Thick diagonal crosshatch",
        "Thin horizontal stripe", "Thin vertical stripe", "Thin reverse diagonal stripe", "Thin diagonal stripe",
        "Thin horizontal crosshatch", "Thin diagonal crosshatch", "12.5% gray", "6.25% gray"},
       current.pattern);
  Foreground = current.foreground;
  Background = current.background;
  lastChosen_ = nullptr;
}

CellPattern PatternForm::Pattern() const {
  CellPattern pattern{Patterns.ListIndex, Foreground, Background};
  if (pattern.pattern == 1 && lastChosen_) pattern.foreground = *lastChosen_;
  return pattern;
}

bool PatternForm::cmdOK_Click() {
  if (Patterns.ListIndex < 0) return Finish("Choose a pattern.");
  return Finish({});
}

void PageSetupForm::Form_Load(const PageSetup& page) {
  result_ = page;
  Paper.Clear();
  for (const std::string& name : PaperNames()) {
    if (name == page.paper) Paper.ListIndex = Paper.ListCount();
    Paper.AddItem(name);
  }
  if (Paper.ListIndex < 0) Paper.ListIndex = 0;
  Fill(Orientation, {"Portrait", "Landscape"}, page.landscape ? 1 : 0);
  LeftMargin = ShortNumber(page.leftMargin / 1440.0);
  RightMargin = ShortNumber(page.rightMargin / 1440.0);
  TopMargin = ShortNumber(page.topMargin / 1440.0);
  BottomMargin = ShortNumber(page.bottomMargin / 1440.0);
  Gridlines = page.gridlines;
  Headings = page.headings;
  HeaderFooter = page.headerFooter;
}

bool PageSetupForm::cmdOK_Click() {
  if (Paper.ListIndex < 0 || Orientation.ListIndex < 0) return Finish("Choose a paper and an orientation.");
  PageSetup page = result_;
  page.paper = Paper.Text();
  page.landscape = Orientation.ListIndex == 1;
  const std::pair<const std::string*, int*> margins[] = {{&LeftMargin, &page.leftMargin},
                                                         {&RightMargin, &page.rightMargin},
                                                         {&TopMargin, &page.topMargin},
                                                         {&BottomMargin, &page.bottomMargin}};
  for (const auto& [text, twips] : margins) {
    const std::optional<double> inches = ParseNumber(*text);
    if (!inches || *inches < 0 || *inches > 10) return Finish("Each margin must be a number of inches from 0 to 10.");
    *twips = static_cast<int>(std::lround(*inches * 1440));
  }
  page.gridlines = Gridlines;
  page.headings = Headings;
  page.headerFooter = HeaderFooter;
  // At least an inch of paper must be left between the margins.
  const PaperSize room = PrintableSize(page);
  if (room.width < 72 || room.height < 72) return Finish("The margins leave no room on the paper to print on.");
  result_ = page;
  return Finish({});
}

const std::vector<std::string>& BuiltInNumberFormats() {
  static const std::vector<std::string> formats = {
      "General", "0", "0.00", "#,##0", "#,##0.00", "0%", "0.00%", "0.00E+00", "$#,##0.00;($#,##0.00)", "@"};
  return formats;
}

void NumberFormatForm::Form_Load(const std::vector<std::string>& formats, const std::string& current,
                                 std::optional<double> value, const std::string& text) {
  value_ = value;
  text_ = text;
  Formats.Clear();
  for (const std::string& format : formats) {
    if (format == current) Formats.ListIndex = Formats.ListCount();
    Formats.AddItem(format);
  }
  Code = current;
  txtCode_Change();
}

void NumberFormatForm::lstFormats_Click() {
  if (Formats.ListIndex < 0) return;
  Code = Formats.Text();
  txtCode_Change();
}

void NumberFormatForm::txtCode_Change() {
  if (!value_) {
    Preview = text_;
    return;
  }
  Preview = Code.empty() ? std::string() : FormatNumber(*value_, Code);
}

bool NumberFormatForm::cmdOK_Click() {
  if (TrimText(Code).empty()) return Finish("Type a number format or choose one.");
  if (Code.size() > 255) return Finish("A number format has at most 255 characters.");
  return Finish({});
}

}  // namespace lf
