// Both zip-packaged formats through liborcus, which parses them and hands the cells to an import
// factory; ours keeps the first sheet's texts, numbers and formulas and drops everything else.

#include "platform/sheet/io/package_reader.h"

#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <memory>
#include <exception>
#include <map>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/sheet/formula.h"
#include "platform/sheet/ss_status.h"

namespace lf {

namespace {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

class Strings final : public iface::import_shared_strings {
 public:
  std::size_t append(std::string_view s) override {
    list_.emplace_back(s);
    return list_.size() - 1;
  }
  std::size_t add(std::string_view s) override {
    auto [at, added] = index_.try_emplace(std::string(s), list_.size());
    if (added) list_.emplace_back(s);
    return at->second;
  }
  void set_segment_font(std::size_t) override {}
  void set_segment_bold(bool) override {}
  void set_segment_italic(bool) override {}
  void set_segment_font_name(std::string_view) override {}
  void set_segment_font_size(double) override {}
  void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void append_segment(std::string_view s) override { segments_ += s; }
  std::size_t commit_segments() override {
    list_.push_back(std::move(segments_));
    segments_.clear();
    return list_.size() - 1;
  }
  const std::string* At(std::size_t index) const { return index < list_.size() ? &list_[index] : nullptr; }

 private:
  std::vector<std::string> list_;
  std::unordered_map<std::string, std::size_t> index_;
  std::string segments_;
};

// Cell formats are not read: the styles the file gives are taken and dropped (the reader needs somewhere
// to put them).
class IgnoredStyles final : public iface::import_styles {
 public:
  void set_font_count(size_t) override {}
  void set_font_bold(bool) override {}
  void set_font_italic(bool) override {}
  void set_font_name(std::string_view) override {}
  void set_font_size(double) override {}
  void set_font_underline(ss::underline_t) override {}
  void set_font_underline_width(ss::underline_width_t) override {}
  void set_font_underline_mode(ss::underline_mode_t) override {}
  void set_font_underline_type(ss::underline_type_t) override {}
  void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void set_strikethrough_style(ss::strikethrough_style_t) override {}
  void set_strikethrough_type(ss::strikethrough_type_t) override {}
  void set_strikethrough_width(ss::strikethrough_width_t) override {}
  void set_strikethrough_text(ss::strikethrough_text_t) override {}
  std::size_t commit_font() override { return 0; }
  void set_fill_count(size_t) override {}
  void set_fill_pattern_type(ss::fill_pattern_t) override {}
  void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  std::size_t commit_fill() override { return 0; }
  void set_border_count(size_t) override {}
  void set_border_style(ss::border_direction_t, ss::border_style_t) override {}
  void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
  std::size_t commit_border() override { return 0; }
  void set_cell_hidden(bool) override {}
  void set_cell_locked(bool) override {}
  void set_cell_print_content(bool) override {}
  void set_cell_formula_hidden(bool) override {}
  std::size_t commit_cell_protection() override { return 0; }
  void set_number_format_count(size_t) override {}
  void set_number_format_identifier(size_t) override {}
  void set_number_format_code(std::string_view) override {}
  std::size_t commit_number_format() override { return 0; }
  void set_cell_xf_count(size_t) override {}
  void set_cell_style_xf_count(size_t) override {}
  void set_dxf_count(size_t) override {}
  void set_xf_font(size_t) override {}
  void set_xf_fill(size_t) override {}
  void set_xf_border(size_t) override {}
  void set_xf_protection(size_t) override {}
  void set_xf_number_format(size_t) override {}
  void set_xf_style_xf(size_t) override {}
  void set_xf_apply_alignment(bool) override {}
  void set_xf_horizontal_alignment(ss::hor_alignment_t) override {}
  void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
  std::size_t commit_cell_xf() override { return 0; }
  std::size_t commit_cell_style_xf() override { return 0; }
  std::size_t commit_dxf() override { return 0; }
  void set_cell_style_count(size_t) override {}
  void set_cell_style_name(std::string_view) override {}
  void set_cell_style_xf(size_t) override {}
  void set_cell_style_builtin(size_t) override {}
  void set_cell_style_parent_name(std::string_view) override {}
  std::size_t commit_cell_style() override { return 0; }
};

using Cells = std::map<std::pair<int, int>, ImportedCell>;

// Days since the worksheet epoch (30 December 1899) of a civil date.
double SerialDate(int year, int month, int day) {
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<double>(era) * 146097 + doe - 719468 + 25569;
}

class Formula final : public iface::import_formula {
 public:
  Formula(Cells* cells) : cells_(cells) {}
  void set_position(ss::row_t row, ss::col_t col) override {
    cell_ = ImportedCell{};
    cell_.row = row + 1;
    cell_.col = col + 1;
    cell_.kind = ImportedCell::Kind::Formula;
    cell_.cachedKind = ImportedCell::Kind::Text;
  }
  void set_formula(ss::formula_grammar_t grammar, std::string_view formula) override {
    if (grammar == ss::formula_grammar_t::ods) {
      cell_.formula = FormulaFromOpenFormula(formula);
    } else if (!formula.empty()) {
      cell_.formula = TruthConstants(formula.front() == '=' ? std::string(formula) : "=" + std::string(formula));
    }
  }
  void set_shared_formula_index(std::size_t) override {}
  void set_result_string(std::string_view value) override {
    cell_.cachedKind = ImportedCell::Kind::Text;
    cell_.text = value;
    if (value.size() > 1 && value.front() == '#' && CellErrorFromText(value) != CellError::None)
      cell_.cachedKind = ImportedCell::Kind::Error;
  }
  void set_result_value(double value) override {
    cell_.cachedKind = ImportedCell::Kind::Number;
    cell_.number = value;
  }
  void set_result_bool(bool value) override {
    cell_.cachedKind = ImportedCell::Kind::Boolean;
    cell_.number = value ? 1 : 0;
  }
  void set_result_empty() override {
    cell_.cachedKind = ImportedCell::Kind::Text;
    cell_.text.clear();
  }
  void commit() override {
    if (!cells_ || !Sheet::ValidCell(cell_.row, cell_.col)) return;
    // A formula whose text the file left out (a shared one's followers) keeps its value.
    if (cell_.formula.empty()) {
      cell_.kind = cell_.cachedKind;
      cell_.formula.clear();
    }
    (*cells_)[{cell_.row, cell_.col}] = cell_;
  }

 private:
  Cells* cells_;
  ImportedCell cell_;
};

// One sheet of the file; only the first keeps its cells (cells is null for the others).
class SheetSink final : public iface::import_sheet {
 public:
  SheetSink(Cells* cells, const Strings& strings) : cells_(cells), strings_(strings), formula_(cells) {}
  iface::import_formula* get_formula() override { return &formula_; }
  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
    if (auto number = ParseNumber(s)) {
      set_value(row, col, *number);
      return;
    }
    Put(row, col, ImportedCell::Kind::Text).text = s;
  }
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override {
    const std::string* text = strings_.At(id);
    Put(row, col, ImportedCell::Kind::Text).text = text ? *text : std::string();
  }
  void set_value(ss::row_t row, ss::col_t col, double value) override {
    Put(row, col, ImportedCell::Kind::Number).number = value;
  }
  void set_bool(ss::row_t row, ss::col_t col, bool value) override {
    Put(row, col, ImportedCell::Kind::Boolean).number = value ? 1 : 0;
  }
  void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                     double second) override {
    double serial = SerialDate(year, std::clamp(month, 1, 12), std::clamp(day, 1, 31)) +
                    (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    set_value(row, col, std::isfinite(serial) ? serial : 0);
  }
  void set_format(ss::row_t, ss::col_t, std::size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
  void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
  ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

 private:
  ImportedCell& Put(ss::row_t row, ss::col_t col, ImportedCell::Kind kind) {
    static thread_local ImportedCell dropped;
    if (!cells_ || !Sheet::ValidCell(row + 1, col + 1)) return dropped = ImportedCell{};
    ImportedCell& c = (*cells_)[{row + 1, col + 1}];
    c = ImportedCell{};
    c.row = row + 1;
    c.col = col + 1;
    c.kind = kind;
    return c;
  }

  Cells* cells_;
  const Strings& strings_;
  Formula formula_;
};

// "A1", "$B$2", "Sheet1!C3", "[.D4]": the cell, sheet 0 (only the first sheet is kept).
ss::src_address_t ResolveAddress(std::string_view text) {
  if (const std::size_t bang = text.find_last_of("!."); bang != std::string_view::npos) text.remove_prefix(bang + 1);
  std::string letters, digits;
  for (char ch : text) {
    if (ch == '$' || ch == '[' || ch == ']') continue;
    if (std::isalpha(static_cast<unsigned char>(ch)) && digits.empty())
      letters += ch;
    else if (std::isdigit(static_cast<unsigned char>(ch)))
      digits += ch;
    else
      throw std::invalid_argument("not a cell reference");
  }
  if (letters.empty() || letters.size() > 3 || digits.empty() || digits.size() > 7)
    throw std::invalid_argument("not a cell reference");
  int col = 0;
  for (char ch : letters) col = col * 26 + (std::toupper(static_cast<unsigned char>(ch)) - 'A' + 1);
  return {0, std::stoi(digits) - 1, col - 1};
}

class Resolver final : public iface::import_reference_resolver {
 public:
  ss::src_address_t resolve_address(std::string_view address) override { return ResolveAddress(address); }
  ss::src_range_t resolve_range(std::string_view range) override {
    const std::size_t colon = range.find(':');
    if (colon == std::string_view::npos) {
      const ss::src_address_t one = ResolveAddress(range);
      return {one, one};
    }
    return {ResolveAddress(range.substr(0, colon)), ResolveAddress(range.substr(colon + 1))};
  }
};

class Factory final : public iface::import_factory {
 public:
  iface::import_shared_strings* get_shared_strings() override { return &strings_; }
  iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override { return &resolver_; }
  iface::import_styles* get_styles() override { return &styles_; }
  iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
    if (sheets_.empty()) firstName_ = name;
    sheets_.push_back(std::make_unique<SheetSink>(index == 0 && sheets_.empty() ? &cells_ : nullptr, strings_));
    names_.emplace_back(name);
    return sheets_.back().get();
  }
  iface::import_sheet* get_sheet(std::string_view name) override {
    for (std::size_t k = 0; k < names_.size(); ++k)
      if (names_[k] == name) return sheets_[k].get();
    return nullptr;
  }
  iface::import_sheet* get_sheet(ss::sheet_t index) override {
    return index >= 0 && static_cast<std::size_t>(index) < sheets_.size() ? sheets_[static_cast<std::size_t>(index)].get()
                                                                          : nullptr;
  }
  void finalize() override {}

  Cells cells_;
  std::string firstName_;

 private:
  Strings strings_;
  Resolver resolver_;
  IgnoredStyles styles_;
  std::vector<std::unique_ptr<SheetSink>> sheets_;
  std::vector<std::string> names_;
};

}  // namespace

// Other programs write the truth values as the functions TRUE() and FALSE(); the sheet's grammar has them
// as constants.
std::string TruthConstants(std::string_view formula) {
  std::string out;
  bool inString = false;
  for (std::size_t i = 0; i < formula.size(); ++i) {
    const char ch = formula[i];
    if (ch == '"') inString = !inString;
    if (!inString && (formula.substr(i, 6) == "TRUE()" || formula.substr(i, 7) == "FALSE()") &&
        (i == 0 || !std::isalnum(static_cast<unsigned char>(formula[i - 1])))) {
      const std::size_t length = ch == 'T' ? 4 : 5;
      out += formula.substr(i, length);
      i += length + 1;
      continue;
    }
    out += ch;
  }
  return out;
}

bool LooksLikePackage(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

std::string FormulaFromOpenFormula(std::string_view text) {
  if (text.substr(0, 3) == "of:") text.remove_prefix(3);
  if (text.empty() || text.front() != '=') return {};
  std::string out = "=";
  bool inString = false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      out += ch;
      if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') {
      inString = true;
      out += ch;
    } else if (ch == ';') {
      out += ',';

    } else if (ch == '[') {
      const std::size_t close = text.find(']', i);
      if (close == std::string_view::npos) return {};
      std::string_view ref = text.substr(i + 1, close - i - 1);
      // "[.A1]", "[.A1:.B2]": a reference with a sheet's name before the point is to another sheet.
      std::string cells;
      std::size_t at = 0;
      while (at < ref.size()) {
        if (ref[at] != '.') return {};
        const std::size_t end = ref.find(':', at);
        cells += ref.substr(at + 1, (end == std::string_view::npos ? ref.size() : end) - at - 1);
        if (end == std::string_view::npos) break;
        cells += ':';
        at = end + 1;
      }
      out += cells;
      i = close;
    } else {
      out += ch;
    }
  }
  return TruthConstants(out);
}

SSStatus ReadPackageSheet(std::string_view bytes, ImportedSheet& out) {
  out = ImportedSheet{};
  // The general reader believes the sizes a package gives for its parts, and asserts on bad XML.
  const bool ods = LooksLikeOds(bytes);
  if (const SSStatus checked = CheckPackage(bytes, !ods); checked != kSSOk) return checked;
  if (ods) return ReadOds(bytes, out);
  try {
    const orcus::format_t format =
        orcus::detect(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    Factory factory;
    if (format == orcus::format_t::xlsx) {
      orcus::orcus_xlsx reader(&factory);
      reader.read_stream(bytes);
    } else if (format == orcus::format_t::ods) {
      orcus::orcus_ods reader(&factory);
      reader.read_stream(bytes);
    } else {
      return kSSFileUnknownFormat;
    }
    out.name = factory.firstName_;
    out.cells.reserve(factory.cells_.size());
    for (auto& [at, cell] : factory.cells_) out.cells.push_back(std::move(cell));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    out = ImportedSheet{};
    return kSSFileDamaged;
  }
  return kSSOk;
}

}  // namespace lf
