// OpenDocument spreadsheets: content.xml parsed in the pieces it unpacks in, so that what a file may
// hold is bounded by what the sheet keeps, not by the size of the part. The first sheet's cells, and its
// column widths and row heights from the automatic styles; its page setup from styles.xml, and whether its
// gridlines show from settings.xml.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/sheet/io/ods_reader.h"
#include "platform/sheet/io/ods_styles.h"
#include "platform/sheet/io/ods_xml.h"
#include "platform/sheet/io/open_formula.h"
#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/io/xml_part.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/print_layout.h"
#include "platform/sheet/formula/formula.h"
#include "platform/sheet/ss_status.h"
#include "util/number_text.h"

namespace lf {

namespace {

// A bomb of the markup's own: a few bytes repeat a cell over the whole sheet. More text and formulas
// than the sheet can take, in all cells with their repeats, is refused before the repeats are made.
void Grow(std::size_t& total, std::size_t bytes, std::size_t times) {
  if (total > kMaxSheetText || (bytes != 0 && times > (kMaxSheetText - total) / bytes)) throw TooMuchText{};
  total += bytes * times;
}

// Adds a count of cells left out to total, stopping at the largest number.
void CountLeftOut(std::uint64_t& total, std::uint64_t cells, std::uint64_t times) {
  constexpr std::uint64_t kMost = ~std::uint64_t{0};
  if (cells != 0 && times > (kMost - total) / cells) {
    total = kMost;
    return;
  }
  total += cells * times;
}

// The namespaces read here, whatever prefixes a file binds them to.
enum class Ns { Other, Office, Table, Text, Style, Fo, Number, Config };

Ns NamespaceOf(std::string_view uri) {
  constexpr std::string_view kPrefix = "urn:oasis:names:tc:opendocument:xmlns:";
  if (!uri.starts_with(kPrefix)) return Ns::Other;
  uri.remove_prefix(kPrefix.size());
  if (uri == "table:1.0") return Ns::Table;
  if (uri == "office:1.0") return Ns::Office;
  if (uri == "text:1.0") return Ns::Text;
  if (uri == "style:1.0") return Ns::Style;
  if (uri == "xsl-fo-compatible:1.0") return Ns::Fo;
  if (uri == "datastyle:1.0") return Ns::Number;
  if (uri == "config:1.0") return Ns::Config;
  return Ns::Other;
}

// A count attribute ("number-columns-repeated"): 1 when missing or not a positive number, at most most.
int Count(std::string_view text, int most) {
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || value < 1) return 1;
  return static_cast<int>(std::min<long>(value, most));
}

constexpr int kMostRepeats = std::numeric_limits<int>::max();

// Numbers and the letters between them read in turn as scanf reads them, but with a decimal point under
// every locale (std::from_chars): each step reads only while every step before it matched.
class TextScan {
 public:
  explicit TextScan(std::string_view text) : rest_(text) {}

  TextScan& Letter(char letter) {
    matched_ = matched_ && !rest_.empty() && rest_.front() == letter;
    if (matched_) rest_.remove_prefix(1);
    return *this;
  }
  // A whole or decimal number after any blanks, with its sign; value is left as it was when none is there.
  template <typename Number>
  TextScan& Read(Number& value) {
    if (!matched_) return *this;
    while (!rest_.empty() && std::isspace(static_cast<unsigned char>(rest_.front()))) rest_.remove_prefix(1);
    std::string_view digits = rest_;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    Number read{};
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), read);
    matched_ = ec == std::errc() && !(digits.size() < rest_.size() && digits.starts_with('-'));
    if (!matched_) return *this;
    value = read;
    rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
    return *this;
  }

 private:
  std::string_view rest_;
  bool matched_ = true;
};

double DurationDays(const std::string& text) {
  int h = 0, m = 0;
  double s = 0;
  TextScan(text).Letter('P').Letter('T').Read(h).Letter('H').Read(m).Letter('M').Read(s);
  return (h * 3600.0 + m * 60.0 + s) / 86400.0;
}

// A length ("0.7188in", "2.258cm", "12.75pt") in inches; nothing without a unit the format knows.
std::optional<double> LengthInches(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || !std::isfinite(value) || value < 0) return std::nullopt;
  const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
  if (unit == "in") return value;
  if (unit == "cm") return value / 2.54;
  if (unit == "mm") return value / 25.4;
  if (unit == "pt") return value / 72;
  if (unit == "pc") return value / 6;
  if (unit == "px") return value / 96;
  return std::nullopt;
}

// A column width in inches as the character count a user sets: a digit of the default font is 7 of 96
// pixels to the inch, and the cell's margin 5 (as the writer counts them).
double CharactersOfInches(double inches) { return std::clamp((inches * 96 - 5) / 7, 0.0, 255.0); }

struct PendingCell {
  ImportedCell::Kind kind = ImportedCell::Kind::Text;
  bool typed = false;  // the cell names a value type
  double number = 0;
  std::optional<std::string> formula, stringValue;
  std::string text;
  bool cut = false;  // more text came than a cell keeps
  int paragraphs = 0;
  int repeat = 1;
  int xf = 0;              // the cell's format, by its style
  bool keepBlank = false;  // an empty cell that carries a format and is not repeated
};

// The cell as read, or nothing for an empty one.
std::optional<ImportedCell> MakeCell(PendingCell& p) {
  ImportedCell c;
  ImportedCell::Kind kind = p.kind;
  if (kind == ImportedCell::Kind::Text) {
    c.text = p.stringValue ? std::move(*p.stringValue) : std::move(p.text);
    if (!p.formula && !p.typed && p.paragraphs == 0) {
      if (!p.keepBlank || p.xf <= 0) return std::nullopt;
      c.kind = ImportedCell::Kind::Blank;
      c.xf = p.xf;
      return c;
    }
    if (p.formula && c.text.size() > 1 && c.text.front() == '#' && CellErrorFromText(c.text) != CellError::None)
      kind = ImportedCell::Kind::Error;
  } else {
    c.number = p.number;
  }
  c.xf = p.xf > 0 ? p.xf : -1;  // a plain cell carries no format, which spares the reading of a large sheet
  c.textCut = p.cut && !p.stringValue;
  if (p.formula) {
    c.formula = FormulaFromOpenFormula(*p.formula);
    if (!c.formula.empty()) {
      c.kind = ImportedCell::Kind::Formula;
      c.cachedKind = kind;
      return c;
    }
    c.formulaKeptAsValue = true;  // another sheet's cells, or not OpenFormula
  }
  c.kind = kind;
  return c;
}

// Reading stops at the end of the first sheet: the rest of the content is nothing a lexicon keeps.
struct FirstSheetRead {};

class ContentHandler final : public PartHandler<ContentHandler, Ns, NamespaceOf> {
 public:
  explicit ContentHandler(ImportedSheet& out) : out_(out) {}

  void Open(Ns ns, std::string_view name) {
    if (!inTable_) {
      if (ns == Ns::Table && name == "table") OpenTable();
      else if (ns == Ns::Style) OpenStyle(name);
      if (ns == Ns::Style || ns == Ns::Number) styles_.Open(StyleNs(ns), name, styleAttribute_);
      return;
    }
    if (ns == Ns::Table) {
      if (name == "table-row") OpenRow();
      else if (name == "table-cell" || name == "covered-table-cell") OpenCell();
      else if (name == "table-column") OpenColumn();
      else if (name == "table") {
        // A table inside the sheet's: the first sheet ends there, as no lexicon writes one.
        FinishTable();
        throw FirstSheetRead{};
      }
      return;
    }
    if (!cell_) return;
    if (ns == Ns::Office && name == "annotation") {
      ++annotation_;
    } else if (ns == Ns::Text && annotation_ == 0) {
      if (name == "p" || name == "h") {
        if (cell_->paragraphs++ > 0) AddText("\n");
        ++paragraph_;
      } else if (name == "s") {
        for (int spaces = Count(Attribute(Ns::Text, "c"), 65535); spaces > 0 && !cell_->cut; spaces -= 64)
          AddText(std::string_view("                                                                ", std::min(spaces, 64)));
      } else if (name == "tab") {
        AddText("\t");
      } else if (name == "line-break") {
        AddText("\n");
      }
    }
  }

  void Close(Ns ns, std::string_view name) {
    if (!inTable_) {
      if (ns == Ns::Style && name == "style") styleName_.clear();
      if (ns == Ns::Style || ns == Ns::Number) styles_.Close(StyleNs(ns), name);
      return;
    }
    if (ns == Ns::Table) {
      if (name == "table-cell" || name == "covered-table-cell") {
        if (cell_) FinishCell();
      } else if (name == "table-row") {
        if (openRows_ > 0) --openRows_;
        FinishRow();
      } else if (name == "table") {
        FinishTable();
        throw FirstSheetRead{};
      }
    } else if (cell_ && ns == Ns::Office && name == "annotation") {
      if (annotation_ > 0) --annotation_;
    } else if (cell_ && ns == Ns::Text && (name == "p" || name == "h") && annotation_ == 0) {
      if (paragraph_ > 0) --paragraph_;
    }
  }

  void characters(std::string_view text, bool) {
    if (cell_ && paragraph_ > 0 && annotation_ == 0) AddText(text);
    else if (!inTable_) styles_.Characters(text);
  }

  bool TableSeen() const { return tableSeen_; }

 private:
  void AddText(std::string_view text) {
    if (AppendCellText(cell_->text, text)) cell_->cut = true;
  }

  struct ColumnRun {
    int first, count;
    bool edge;  // the run reaches the sheet's last column
    bool hidden;
    std::optional<double> inches;
  };

  // The automatic styles before the body: the widths of column styles and the set heights of row ones.
  void OpenStyle(std::string_view name) {
    if (name == "style") {
      styleName_ = Attribute(Ns::Style, "name");
    } else if (name == "table-column-properties" && !styleName_.empty()) {
      if (auto inches = LengthInches(Attribute(Ns::Style, "column-width")); inches && Keep(columnStyles_))
        columnStyles_[styleName_] = *inches;
    } else if (name == "table-row-properties" && !styleName_.empty()) {
      // A row of the optimal height is as tall as its text, not set by the user.
      if (Attribute(Ns::Style, "use-optimal-row-height") == "true") return;
      if (auto inches = LengthInches(Attribute(Ns::Style, "row-height")); inches && Keep(rowStyles_))
        rowStyles_[styleName_] = static_cast<int>(std::min(*inches * 72, 409.0) * 20 + 0.5);
    }
  }

  // Whether the style being read can be kept among styles, as the cell styles are kept (Room).
  template <typename Styles>
  bool Keep(const Styles& styles) {
    if (styles.contains(styleName_) || styles_.Room(styles.size(), styleName_.size())) return true;
    layoutsLeftOut_ = true;
    return false;
  }

  void OpenTable() {
    tableSeen_ = inTable_ = true;
    out_.name = Attribute(Ns::Table, "name");
  }

  void OpenColumn() {
    // One more than the sheet has tells a run that goes on past its edge.
    const int count = Count(Attribute(Ns::Table, "number-columns-repeated"), Sheet::kMaxCols + 1);
    ColumnRun run{nextColumn_, std::min(count, Sheet::kMaxCols), nextColumn_ + count - 1 >= Sheet::kMaxCols,
                  Attribute(Ns::Table, "visibility") == "collapse", std::nullopt};
    if (const auto at = columnStyles_.find(Attribute(Ns::Table, "style-name")); at != columnStyles_.end())
      run.inches = at->second;
    if (run.first <= Sheet::kMaxCols) columns_.push_back(run);
    nextColumn_ = std::min(nextColumn_ + run.count, Sheet::kMaxCols + 1);
  }

  void OpenRow() {
    rowRepeat_ = Count(Attribute(Ns::Table, "number-rows-repeated"), kMostRepeats);
    col_ = 0;
    rowCells_.clear();
    rowText_ = 0;
    rowLeftOut_ = 0;
    std::optional<int> height;
    if (Attribute(Ns::Table, "visibility") == "collapse")
      height = 0;
    else if (const auto at = rowStyles_.find(Attribute(Ns::Table, "style-name")); at != rowStyles_.end())
      height = at->second;
    // A row inside a row (which no program writes) has not moved on from the outer row's place: its height
    // would be written over the same rows again, as many times as rows are nested.
    const bool nested = openRows_++ > 0;
    if (height && !nested)
      for (int k = 0; k < rowRepeat_ && row_ + k < Sheet::kMaxRows; ++k) out_.rowHeights[row_ + k + 1] = *height;
  }

  void OpenCell() {
    cell_.emplace();
    PendingCell& c = *cell_;
    c.repeat = Count(Attribute(Ns::Table, "number-columns-repeated"), kMostRepeats);
    c.xf = styles_.FormatIndex(Attribute(Ns::Table, "style-name"), out_.formats);
    // Only a formatted empty cell of its own within the sheet, never a repeated run of them.
    c.keepBlank = c.repeat == 1 && rowRepeat_ == 1 && row_ < Sheet::kMaxRows && col_ < Sheet::kMaxCols;
    if (!Attribute(Ns::Table, "number-columns-spanned").empty()) out_.LeaveOut("merged cells");
    const std::string_view type = Attribute(Ns::Office, "value-type");
    c.typed = !type.empty();
    if (type == "float" || type == "percentage" || type == "currency") {
      c.kind = ImportedCell::Kind::Number;
      c.number = ReadDecimal(Attribute(Ns::Office, "value")).value_or(0);
    } else if (type == "boolean") {
      c.kind = ImportedCell::Kind::Boolean;
      c.number = Attribute(Ns::Office, "boolean-value") == "true" ? 1 : 0;
    } else if (type == "date") {
      c.kind = ImportedCell::Kind::Number;
      c.number = IsoDateSerial(std::string(Attribute(Ns::Office, "date-value")));
    } else if (type == "time") {
      c.kind = ImportedCell::Kind::Number;
      c.number = DurationDays(std::string(Attribute(Ns::Office, "time-value")));
    } else if (type == "string") {
      // A missing attribute has no characters at all, an empty one an empty text.
      if (const std::string_view s = Attribute(Ns::Office, "string-value"); s.data()) c.stringValue.emplace(s);
    }
    if (const std::string_view f = Attribute(Ns::Table, "formula"); f.data()) c.formula.emplace(f);
  }

  void FinishCell() {
    if (auto made = MakeCell(*cell_)) {
      const int times = std::clamp(Sheet::kMaxCols - col_, 0, cell_->repeat);
      rowLeftOut_ += static_cast<std::uint64_t>(cell_->repeat - times);
      // The text is cut to what a cell keeps before it is counted and repeated.
      made->textCut = CutCellText(made->text) || made->textCut;
      Grow(rowText_, made->text.size() + made->formula.size(), static_cast<std::size_t>(times));
      for (int k = 0; k < times; ++k) {
        made->row = row_ + 1;
        made->col = col_ + k + 1;
        lastCellCol_ = std::max(lastCellCol_, made->col);
        rowCells_.push_back(*made);
      }
    }
    col_ = static_cast<int>(std::min<long>(static_cast<long>(col_) + cell_->repeat, Sheet::kMaxCols));
    cell_.reset();
    paragraph_ = annotation_ = 0;
  }

  // The row's cells, once for each time it is repeated within the sheet; those repeats past its last row,
  // and the row's cells past its last column, counted as left out.
  void FinishRow() {
    const int kept = std::clamp(Sheet::kMaxRows - row_, 0, rowRepeat_);
    Grow(sheetText_, rowText_, static_cast<std::size_t>(kept));
    rowText_ = 0;
    CountLeftOut(out_.cellsLeftOut, rowLeftOut_, static_cast<std::uint64_t>(rowRepeat_));
    CountLeftOut(out_.cellsLeftOut, rowCells_.size(), static_cast<std::uint64_t>(rowRepeat_ - kept));
    for (int k = 0; k < kept; ++k) {
      for (const ImportedCell& c : rowCells_) {
        out_.cells.push_back(c);
        out_.cells.back().row = row_ + k + 1;
      }
      HandOnCells(out_);
    }
    row_ += kept;
    rowCells_.clear();
  }

  // Widths for the columns read. The part past the last cell of a run that reaches the sheet's edge is
  // the rest of the sheet at the file's standard width, not one the user set.
  void FinishTable() {
    if (styles_.NumberFormatsLost()) out_.LeaveOut("number formats");
    if (styles_.NamedStylesUsed()) out_.LeaveOut("named cell styles");
    if (styles_.CellStylesLeftOut()) out_.LeaveOut("cell formats");
    if (layoutsLeftOut_) out_.LeaveOut("column widths and row heights");
    for (const ColumnRun& run : columns_) {
      if (!run.hidden && !run.inches) continue;
      const double characters = run.hidden ? 0 : CharactersOfInches(*run.inches);
      if (!run.hidden && static_cast<int>(characters * 256 + 0.5) == Sheet::kDefaultColumnWidth) continue;
      const int last = run.edge ? std::min(run.first + run.count - 1, lastCellCol_) : run.first + run.count - 1;
      for (int col = run.first; col <= std::min(last, Sheet::kMaxCols); ++col) out_.columnWidths[col] = characters;
    }
  }

  static OdsStyleNs StyleNs(Ns ns) {
    return ns == Ns::Style ? OdsStyleNs::Style : ns == Ns::Fo ? OdsStyleNs::Fo : ns == Ns::Number ? OdsStyleNs::Number : OdsStyleNs::Other;
  }
  static Ns ReaderNs(OdsStyleNs ns) {
    return ns == OdsStyleNs::Style ? Ns::Style : ns == OdsStyleNs::Fo ? Ns::Fo : ns == OdsStyleNs::Number ? Ns::Number : Ns::Other;
  }

  ImportedSheet& out_;
  // The cell styles of the automatic styles before the body, and how they ask for an attribute.
  OdsCellStyles styles_;
  const OdsAttribute styleAttribute_ = [this](OdsStyleNs ns, std::string_view name) { return Attribute(ReaderNs(ns), name); };
  bool inTable_ = false, tableSeen_ = false, layoutsLeftOut_ = false;
  std::string styleName_;
  std::map<std::string, double, std::less<>> columnStyles_;
  std::map<std::string, int, std::less<>> rowStyles_;
  std::vector<ColumnRun> columns_;
  int nextColumn_ = 1, lastCellCol_ = 0;
  int row_ = 0, col_ = 0, rowRepeat_ = 1, annotation_ = 0, paragraph_ = 0;
  int openRows_ = 0;  // rows open at once: one, but in a damaged file
  std::vector<ImportedCell> rowCells_;
  std::size_t rowText_ = 0, sheetText_ = 0;  // the bytes of text and formulas read, repeats included
  std::uint64_t rowLeftOut_ = 0;  // the row's cells past the sheet's last column
  std::optional<PendingCell> cell_;
};

}  // namespace

double IsoDateSerial(const std::string& text) {
  int y = 0, m = 1, d = 1, hh = 0, mm = 0;
  double ss = 0;
  TextScan(text).Read(y).Letter('-').Read(m).Letter('-').Read(d).Letter('T').Read(hh).Letter(':').Read(mm).Letter(':')
      .Read(ss);
  // Far beyond any real date, so that the arithmetic below cannot overflow.
  y = std::clamp(y, -999999, 999999);
  m = std::clamp(m, 1, 12);
  d = std::clamp(d, 1, 31);
  const int yy = y - (m <= 2 ? 1 : 0);
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<double>(era) * 146097 + doe - 719468 + 25569 + (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
}

namespace {

// The page setup in styles.xml: the page layout of the master page "Default" (which a table without a
// master page of its own prints with), else of the first master page.
class PageLayoutHandler final : public PartHandler<PageLayoutHandler, Ns, NamespaceOf> {
 public:
  void Open(Ns ns, std::string_view name) {
    if (ns != Ns::Style) return;
    if (name == "page-layout") {
      layout_ = std::string(Attribute(Ns::Style, "name"));
    } else if (name == "page-layout-properties" && !layout_.empty()) {
      // As many as the cell styles, in a room of their own.
      if (!layouts_.contains(layout_) && !room_.Take(layouts_.size(), layout_.size())) {
        layoutsLeftOut_ = true;
        return;
      }
      layouts_[layout_] = Properties();
    } else if (name == "master-page") {
      const std::string master(Attribute(Ns::Style, "name"));
      if (master == "Default" || used_.empty()) used_ = std::string(Attribute(Ns::Style, "page-layout-name"));
    }
  }
  void Close(Ns ns, std::string_view name) {
    if (ns == Ns::Style && name == "page-layout") layout_.clear();
  }

  // Whether page layouts were left out, as the file listed more than are kept.
  bool LayoutsLeftOut() const { return layoutsLeftOut_; }

  std::optional<PageSetup> Page() const {
    const auto found = layouts_.find(used_);
    if (found == layouts_.end()) return std::nullopt;
    return found->second;
  }

 private:
  PageSetup Properties() const {
    PageSetup page{.gridlines = false, .headings = false};
    const auto width = LengthInches(Attribute(Ns::Fo, "page-width"));
    const auto height = LengthInches(Attribute(Ns::Fo, "page-height"));
    if (width && height) {
      if (const std::string paper = PaperOfSize(*width * 72, *height * 72); !paper.empty()) page.paper = paper;
    }
    page.landscape = Attribute(Ns::Style, "print-orientation") == "landscape";
    const std::pair<const char*, int*> margins[] = {{"margin-left", &page.leftMargin},
                                                    {"margin-right", &page.rightMargin},
                                                    {"margin-top", &page.topMargin},
                                                    {"margin-bottom", &page.bottomMargin}};
    for (const auto& [attribute, twips] : margins)
      if (const auto inches = LengthInches(Attribute(Ns::Fo, attribute)))
        *twips = static_cast<int>(std::min(*inches, 10.0) * 1440 + 0.5);
    // A list of what prints; without it the format prints neither gridlines nor headers.
    std::string_view printed = Attribute(Ns::Style, "print");
    while (!printed.empty()) {
      const std::size_t blank = printed.find(' ');
      const std::string_view word = printed.substr(0, blank);
      page.gridlines = page.gridlines || word == "grid";
      page.headings = page.headings || word == "headers";
      printed = blank == std::string_view::npos ? std::string_view() : printed.substr(blank + 1);
    }
    return page;
  }

  std::string layout_, used_;
  std::map<std::string, PageSetup> layouts_;
  OdsStyleRoom room_;  // for the layouts and their names
  bool layoutsLeftOut_ = false;
};

// The document's settings in settings.xml: whether the gridlines show, an item directly in the set of the
// document's configuration.
class SettingsHandler final : public PartHandler<SettingsHandler, Ns, NamespaceOf> {
 public:
  void Open(Ns ns, std::string_view name) {
    if (ns != Ns::Config) return;
    if (depth_ > 0) ++depth_;
    if (name == "config-item-set" && depth_ == 0 && Attribute(Ns::Config, "name") == "ooo:configuration-settings")
      depth_ = 1;
    inGrid_ = depth_ == 2 && name == "config-item" && Attribute(Ns::Config, "name") == "ShowGrid";
    if (inGrid_) text_.clear();
  }
  void Close(Ns ns, std::string_view) {
    if (ns != Ns::Config) return;
    if (inGrid_ && !gridlines) gridlines = text_ != "false";
    inGrid_ = false;
    if (depth_ > 0) --depth_;
  }
  void characters(std::string_view text, bool) {
    if (inGrid_ && text_.size() < 8) text_ += text.substr(0, 8);
  }

  std::optional<bool> gridlines;

 private:
  int depth_ = 0;  // within the configuration's set: 1 the set itself
  bool inGrid_ = false;
  std::string text_;
};

// The content parsed by parse (given the handler) into out: out is complete only on success.
template <typename Parse>
SSStatus ReadContent(Parse parse, ImportedSheet& out) {
  out = ImportedSheet{};
  ImportedSheet sheet;
  ContentHandler handler(sheet);
  try {
    if (const SSStatus read = parse(handler); read != kSSOk) return read;
  } catch (const FirstSheetRead&) {
    out = std::move(sheet);
    return kSSOk;
  } catch (const DamagedPart&) {
    return kSSFileDamaged;
  } catch (const TooMuchText&) {
    return kSSFileTooLarge;
  } catch (const std::bad_alloc&) {
    return kSSOutOfMemory;
  } catch (const std::exception&) {
    return kSSFileDamaged;
  }
  // A well-formed content with no sheet in it.
  if (!handler.TableSeen()) return kSSFileDamaged;
  out = std::move(sheet);
  return kSSOk;
}

}  // namespace

SSStatus ReadOdsContent(std::string_view xml, ImportedSheet& out) {
  return ReadContent(
      [xml](ContentHandler& handler) {
        ParsePart(xml, handler);
        return static_cast<SSStatus>(kSSOk);
      },
      out);
}

bool LooksLikeOds(std::string_view bytes) {
  // A local header (30 bytes) naming "mimetype", then the type itself.
  return bytes.size() >= 38 + kOdsMimeType.size() && bytes.substr(30, 8) == "mimetype" &&
         bytes.substr(38).starts_with(kOdsMimeType);
}

SSStatus ReadOds(std::string_view bytes, ImportedSheet& out) {
  out = ImportedSheet{};
  ZipPackage package;
  if (const SSStatus opened = package.Open(bytes); opened != kSSOk) return opened;
  return ReadOds(package, out);
}

SSStatus ReadOds(const ZipPackage& package, ImportedSheet& out) {
  const SSStatus status = ReadContent(
      [&package](ContentHandler& handler) { return ParsePackagePart(package, "content.xml", handler); }, out);
  if (status != kSSOk) return status;
  // The page setup is a part of its own; a package without it, or with one that does not read, prints as a
  // new sheet does, the note saying so when the part was there.
  PageLayoutHandler layout;
  bool unread = false;
  try {
    if (package.Has("styles.xml")) {
      if (ParsePackagePart(package, "styles.xml", layout) == kSSOk) out.page = layout.Page();
      else unread = true;
    }
  } catch (const DamagedPart&) {
    unread = true;
  } catch (const std::bad_alloc&) {
    return kSSOutOfMemory;
  }
  if (!out.page && (unread || layout.LayoutsLeftOut())) out.LeaveOut("page settings");
  // So are the settings, and a sheet without them shows its gridlines.
  SettingsHandler settings;
  try {
    if (package.Has("settings.xml") && ParsePackagePart(package, "settings.xml", settings) == kSSOk)
      out.gridlines = settings.gridlines;
  } catch (const DamagedPart&) {
  } catch (const std::bad_alloc&) {
    return kSSOutOfMemory;
  }
  return kSSOk;
}

}  // namespace lf
