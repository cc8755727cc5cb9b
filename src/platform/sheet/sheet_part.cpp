// Parts of a sheet kept for undoing a change: the cells a change touched as they were before and after it,
// taken straight from the storage and put straight back, so that undoing a sort of a hundred thousand cells
// costs what copying them costs.

#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/sheet/sheet_impl.h"

namespace lf {

struct SheetPart::Data {
  // A cell's text lies in the part's one run of texts: a column of words is copied in a few large pieces
  // rather than one small string at a time.
  struct StoredCell {
    std::uint16_t row = 0, col = 0;
    std::uint32_t format = 0;
    CellType type = CellType::Empty;
    CellError error = CellError::None;
    bool hasFormula = false;
    std::uint32_t textAt = 0, textSize = 0;        // in texts
    std::uint32_t formulaAt = 0, formulaSize = 0;  // in texts, with its "="
    double number = 0;
  };

  // What few parts hold, apart, so that a part of a cell or two stays small.
  struct Rest {
    std::size_t addedFormatsFrom = 0;  // the first of addedFormats' indexes
    std::vector<CellFormat> addedFormats;
    std::vector<std::pair<int, int>> widths, heights;
    std::vector<std::string> labels;  // of the range's columns, in order
    std::vector<std::pair<std::string, CellRange>> names;
    std::optional<CellRange> printArea;
  };
  SheetPartScope scope;
  // In storage order: column by column, down each column.
  std::vector<StoredCell> cells;
  // The values' texts and the formulas' texts. A formula is parsed again when it is put back: copying a
  // parsed formula costs a column operation more than its recording may.
  std::string texts;
  std::size_t formatCount = 0;
  std::unique_ptr<Rest> rest;
  std::string_view Text(const StoredCell& cell) const { return std::string_view(texts).substr(cell.textAt, cell.textSize); }
  std::string_view Formula(const StoredCell& cell) const {
    return std::string_view(texts).substr(cell.formulaAt, cell.formulaSize);
  }
  Rest& More() {
    if (!rest) rest = std::make_unique<Rest>();
    return *rest;
  }
};

SheetPart::SheetPart() : data_(std::make_unique<Data>()) {}
SheetPart::~SheetPart() = default;
SheetPart::SheetPart(SheetPart&&) noexcept = default;
SheetPart& SheetPart::operator=(SheetPart&&) noexcept = default;

std::size_t SheetPart::CellCount() const { return data_ ? data_->cells.size() : 0; }

std::size_t SheetPart::Bytes() const {
  if (!data_) return 0;
  const Data& d = *data_;
  std::size_t bytes = sizeof(SheetPart) + sizeof(Data);
  bytes += d.cells.capacity() * sizeof(Data::StoredCell) + d.texts.capacity();
  if (const Data::Rest* rest = d.rest.get()) {
    bytes += sizeof(Data::Rest) + rest->addedFormats.size() * sizeof(CellFormat);
    bytes += (rest->widths.size() + rest->heights.size()) * sizeof(std::pair<int, int>);
    for (const auto& label : rest->labels) bytes += sizeof(std::string) + (label.capacity() > 15 ? label.capacity() : 0);
    bytes += rest->names.size() * (sizeof(std::pair<std::string, CellRange>) + 16);
  }
  return bytes;
}

namespace {

void SetLine(std::vector<std::pair<int, int>>& sizes, int line, std::optional<int> size) {
  std::erase_if(sizes, [&](const auto& entry) { return entry.first == line; });
  if (size) sizes.emplace_back(line, *size);
}

}  // namespace

void SheetPart::SetColumnWidth(int col, std::optional<int> width) { SetLine(data_->More().widths, col, width); }
void SheetPart::SetRowHeight(int row, std::optional<int> height) { SetLine(data_->More().heights, row, height); }

SheetPart Sheet::CapturePart(const SheetPartScope& scope) const {
  SheetPart part;
  SheetPart::Data& d = *part.data_;
  const Impl& s = *impl_;
  d.scope = scope;
  d.formatCount = s.formats.size();
  if (scope.cells) {
    const CellRange& r = *scope.cells;
    const bool elsewhere = scope.formulasElsewhere && s.formulaCells > 0;
    auto wanted = [&](int row, int col, const Cell& cell) {
      return cell.Occupied() && (!elsewhere || r.Contains(row, col) || cell.formula);
    };
    const CellRange walk = elsewhere ? Impl::WholeSheet() : r;
    // Room made once: for a range of a few columns as large as the range (the room not used is never
    // touched), else for the cells counted first, so that a column of words is copied in one pass.
    const std::size_t reach = static_cast<std::size_t>(walk.Rows()) * static_cast<std::size_t>(walk.Cols());
    constexpr std::size_t kRoomWithoutCounting = std::size_t{4} * Sheet::kMaxRows;
    std::size_t room = reach, letters = 16 * reach;
    if (reach > kRoomWithoutCounting) {
      room = letters = 0;
      s.ForEachStored(walk, [&](int row, int col, const Cell& cell) {
        if (wanted(row, col, cell)) {
          ++room;
          letters += cell.text.size() + (cell.formula ? cell.formula->text.size() : 0);
        }
        return true;
      });
    }
    d.cells.reserve(room);
    d.texts.reserve(letters);
    s.ForEachStored(walk, [&](int row, int col, const Cell& cell) {
      if (!wanted(row, col, cell)) return true;
      SheetPart::Data::StoredCell& stored = d.cells.emplace_back();
      stored.row = static_cast<std::uint16_t>(row);
      stored.col = static_cast<std::uint16_t>(col);
      stored.format = cell.format;
      stored.type = cell.type;
      stored.error = cell.error;
      stored.number = cell.number;
      stored.textAt = static_cast<std::uint32_t>(d.texts.size());
      stored.textSize = static_cast<std::uint32_t>(cell.text.size());
      d.texts.append(cell.text);
      if (cell.formula) {
        stored.hasFormula = true;
        stored.formulaAt = static_cast<std::uint32_t>(d.texts.size());
        stored.formulaSize = static_cast<std::uint32_t>(cell.formula->text.size());
        d.texts.append(cell.formula->text);
      }
      return true;
    });
    // A step is kept for long: it holds no more room than its cells take.
    if (d.cells.capacity() > 2 * d.cells.size() + 16) d.cells.shrink_to_fit();
    if (d.texts.capacity() > 2 * d.texts.size() + 64) d.texts.shrink_to_fit();
    if (scope.columnLines) {
      for (int col = r.firstCol; col <= r.lastCol; ++col) {
        d.More().labels.push_back(s.labels[static_cast<std::size_t>(col)]);
        if (auto it = s.columnWidths.find(col); it != s.columnWidths.end()) d.More().widths.emplace_back(col, it->second);
      }
    }
    if (scope.rowLines)
      for (const auto& [row, height] : s.rowHeights)
        if (row >= r.firstRow && row <= r.lastRow) d.More().heights.emplace_back(row, height);
  }
  if (scope.namesAndPrintArea) {
    d.More().names = s.names;
    d.More().printArea = s.printArea;
  }
  return part;
}

namespace {

using StoredCell = SheetPart::Data::StoredCell;

bool SameCell(const SheetPart::Data& a, const StoredCell& x, const SheetPart::Data& b, const StoredCell& y) {
  if (x.format != y.format || x.type != y.type || x.error != y.error || x.number != y.number ||
      a.Text(x) != b.Text(y))
    return false;
  return x.hasFormula == y.hasFormula && a.Formula(x) == b.Formula(y);
}

// Storage order: column, then row.
bool Before(const StoredCell& x, const StoredCell& y) { return std::tie(x.col, x.row) < std::tie(y.col, y.row); }

}  // namespace

void Sheet::FinishParts(SheetPart& beforePart, SheetPart& afterPart) const {
  SheetPart::Data& a = *beforePart.data_;
  SheetPart::Data& b = *afterPart.data_;
  std::vector<bool> dropA(a.cells.size()), dropB(b.cells.size());
  std::size_t i = 0, j = 0, dropped = 0;
  while (i < a.cells.size() && j < b.cells.size()) {
    if (Before(a.cells[i], b.cells[j])) {
      ++i;
    } else if (Before(b.cells[j], a.cells[i])) {
      ++j;
    } else {
      if (SameCell(a, a.cells[i], b, b.cells[j])) {
        dropA[i] = dropB[j] = true;
        ++dropped;
      }
      ++i;
      ++j;
    }
  }
  if (dropped > 0) {
    auto compact = [](SheetPart::Data& d, const std::vector<bool>& drop) {
      std::size_t out = 0;
      std::string texts;
      for (std::size_t k = 0; k < d.cells.size(); ++k) {
        if (drop[k]) continue;
        StoredCell cell = d.cells[k];
        cell.textAt = static_cast<std::uint32_t>(texts.size());
        texts += d.Text(d.cells[k]);
        cell.formulaAt = static_cast<std::uint32_t>(texts.size());
        texts += d.Formula(d.cells[k]);
        d.cells[out++] = cell;
      }
      d.cells.resize(out);
      d.cells.shrink_to_fit();
      d.texts = std::move(texts);
    };
    compact(a, dropA);
    compact(b, dropB);
  }
  if (b.formatCount > a.formatCount) {
    b.More().addedFormatsFrom = a.formatCount;
    b.More().addedFormats.assign(impl_->formats.begin() + static_cast<std::ptrdiff_t>(a.formatCount),
                          impl_->formats.begin() + static_cast<std::ptrdiff_t>(std::min(b.formatCount, impl_->formats.size())));
  }
}

void Sheet::RestorePart(const SheetPart& part, const SheetPart& now) {
  Impl& s = *impl_;
  const SheetPart::Data& d = *part.data_;
  const SheetPart::Data& present = *now.data_;
  const std::uint64_t evaluationsBefore = s.evaluations;
  const bool hadFormulas = s.formulaCells > 0;

  static const SheetPart::Data::Rest kNothingMore;
  const SheetPart::Data::Rest& more = d.rest ? *d.rest : kNothingMore;
  // The formats first, so that every index the cells name exists.
  if (!more.addedFormats.empty() && s.formats.size() == more.addedFormatsFrom)
    s.formats.insert(s.formats.end(), more.addedFormats.begin(), more.addedFormats.end());
  else if (s.formats.size() > d.formatCount)
    s.formats.resize(std::max<std::size_t>(d.formatCount, 1));

  CellRange touched{kMaxRows, kMaxCols, 1, 1};
  bool anyCell = false;
  auto cover = [&](int row, int col) {
    anyCell = true;
    touched.firstRow = std::min(touched.firstRow, row);
    touched.firstCol = std::min(touched.firstCol, col);
    touched.lastRow = std::max(touched.lastRow, row);
    touched.lastCol = std::max(touched.lastCol, col);
  };
  auto empty = [&](int row, int col) {
    Cell* cell = s.Find(row, col);
    if (!cell) return;
    if (cell->HasContent()) s.Clear(row, col);
    cell->format = 0;
  };
  for (const StoredCell& stored : present.cells) {
    empty(stored.row, stored.col);
    cover(stored.row, stored.col);
  }
  for (const StoredCell& stored : d.cells) {
    empty(stored.row, stored.col);
    cover(stored.row, stored.col);
    Cell& cell = s.Get(stored.row, stored.col);
    cell.format = stored.format < s.formats.size() ? stored.format : 0;
    cell.type = stored.type;
    cell.error = stored.error;
    cell.number = stored.number;
    cell.text = d.Text(stored);
    // A formula that was stored parsed once; should it not parse now, the cell keeps the value it showed.
    std::optional<CompiledFormula> compiled;
    if (stored.hasFormula) compiled = ParseFormula(d.Formula(stored));
    if (compiled) {
      auto made = std::make_unique<FormulaCell>(s.formulaCells);
      made->text = d.Formula(stored);
      made->compiled = std::move(*compiled);
      made->state = CalcState::Dirty;
      cell.formula = std::move(made);
    }
    s.NoteContent(stored.row, stored.col, false, cell.HasContent());
  }

  const SheetPartScope& scope = d.scope;
  if (scope.cells && scope.columnLines) {
    const CellRange& r = *scope.cells;
    for (int col = r.firstCol; col <= r.lastCol; ++col) {
      s.columnWidths.erase(col);
      s.labels[static_cast<std::size_t>(col)] = more.labels[static_cast<std::size_t>(col - r.firstCol)];
    }
    for (const auto& [col, width] : more.widths) s.columnWidths[col] = width;
  }
  if (scope.cells && scope.rowLines) {
    const CellRange& r = *scope.cells;
    std::erase_if(s.rowHeights, [&](const auto& entry) { return entry.first >= r.firstRow && entry.first <= r.lastRow; });
    for (const auto& [row, height] : more.heights) s.rowHeights[row] = height;
  }
  if (scope.namesAndPrintArea) {
    s.names = more.names;
    s.printArea = more.printArea;
  }

  s.Touch();
  // Every formula is evaluated again, as after any change of the sheet's structure: what they read came back.
  if (hadFormulas || s.formulaCells > 0 || scope.namesAndPrintArea) s.Restructured();
  if (anyCell) {
    s.NotifyCells(touched, evaluationsBefore);
    s.Raise(Impl::Notice::Formats, touched);
  } else if (s.evaluations != evaluationsBefore) {
    s.NotifyAll();
  }
  if (scope.cells && scope.columnLines) {
    s.RaiseColumns(Impl::Notice::ColumnWidths, scope.cells->firstCol, scope.cells->lastCol);
    s.RaiseColumns(Impl::Notice::ColumnLabels, scope.cells->firstCol, scope.cells->lastCol);
  }
  if (scope.cells && scope.rowLines) s.RaiseRows(Impl::Notice::RowHeights, scope.cells->firstRow, scope.cells->lastRow);
}

}  // namespace lf
