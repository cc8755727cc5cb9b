// Edit operations: clipboard text, clearing, inserting and deleting cells, copy down and right, sorting.

#include <algorithm>
#include <functional>

#include "util/alphabet_order.h"
#include "util/text_util.h"
#include "platform/sheet/formula/value.h"
#include "platform/sheet/sheet_impl.h"
#include "platform/sheet/ss_status.h"

namespace lf {

namespace {

bool ValidRange(const CellRange& r) {
  return Sheet::ValidCell(r.firstRow, r.firstCol) && Sheet::ValidCell(r.lastRow, r.lastCol) &&
         r.firstRow <= r.lastRow && r.firstCol <= r.lastCol;
}

// A clipboard field: quoted when it holds a tab, a line break or starts with a quote, as spreadsheets
// exchange them.
std::string ClipField(const std::string& text) {
  if (text.find_first_of("\t\r\n") == std::string::npos && (text.empty() || text[0] != '"')) return text;
  return "\"" + ReplaceAll(text, "\"", "\"\"") + "\"";
}

std::vector<std::vector<std::string>> ParseClipText(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  std::size_t i = 0;
  bool fieldStarted = false;
  auto endField = [&] {
    rows.back().push_back(std::move(field));
    field.clear();
    fieldStarted = false;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (!fieldStarted && field.empty() && c == '"') {
      // A quoted field runs to the closing quote; "" inside is one quote.
      std::size_t j = i + 1;
      std::string quoted;
      bool closed = false;
      while (j < text.size()) {
        if (text[j] == '"') {
          if (j + 1 < text.size() && text[j + 1] == '"') {
            quoted += '"';
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        quoted += text[j++];
      }
      if (closed && (j == text.size() || text[j] == '\t' || text[j] == '\r' || text[j] == '\n')) {
        field = std::move(quoted);
        fieldStarted = true;
        i = j;
        continue;
      }
      // Not a well-formed quoted field: the quote is an ordinary character.
    }
    if (c == '\t') {
      endField();
      ++i;
    } else if (c == '\r' || c == '\n') {
      endField();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
      rows.emplace_back();
    } else {
      field += c;
      fieldStarted = true;
      ++i;
    }
  }
  if (fieldStarted || !field.empty() || !rows.back().empty()) endField();
  if (rows.back().empty()) rows.pop_back();  // the line break after the last row
  return rows;
}

// A text that a paste would read as a number, logical value or formula gets the apostrophe that marks a
// text, so that it comes back as the text it was.
std::string MarkedText(const std::string& text) {
  if (text.empty()) return text;
  const std::string trimmed = TrimText(text);
  std::string upper = ToUpper(trimmed);
  if (text[0] == '=' || text[0] == '\'' || ParseNumber(text) || upper == "TRUE" || upper == "FALSE") return "'" + text;
  return text;
}

}  // namespace

// ---- clipboard text -------------------------------------------------------------------------------

namespace {

// The range as clipboard text, each cell's piece given by `piece`.
template <class Piece>
std::string ClipText(const CellRange& range, Piece&& piece) {
  std::string out;
  if (!ValidRange(range)) return out;
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    for (int col = range.firstCol; col <= range.lastCol; ++col) {
      if (col > range.firstCol) out += '\t';
      out += ClipField(piece(row, col));
    }
    out += kCrLf;
  }
  return out;
}

}  // namespace

std::string Sheet::CopyText(const CellRange& range) const {
  return ClipText(range, [&](int row, int col) {
    const bool text = !IsFormula(row, col) && Type(row, col) == CellType::Text;
    return text ? MarkedText(Text(row, col)) : EntryText(row, col);
  });
}

std::string Sheet::CopyValuesText(const CellRange& range) const {
  return ClipText(range, [&](int row, int col) {
    return Type(row, col) == CellType::Text ? MarkedText(Text(row, col)) : Text(row, col);
  });
}

std::string Sheet::CopyShownText(const CellRange& range) const {
  return ClipText(range, [&](int row, int col) { return DisplayText(row, col); });
}

CellRange Sheet::PasteTextReach(int row, int col, const std::string& text) const {
  const auto rows = ParseClipText(text);
  std::size_t width = 1;
  for (const auto& r : rows) width = std::max(width, r.size());
  const auto last = [](int first, std::size_t count, int most) {
    return static_cast<int>(std::min<long long>(first - 1 + static_cast<long long>(count), most));
  };
  return CellRange{row, col, last(row, std::max<std::size_t>(rows.size(), 1), kMaxRows), last(col, width, kMaxCols)};
}

int Sheet::PasteText(int row, int col, const std::string& text, int sourceRow, int sourceCol, bool valuesOnly) {
  if (!ValidCell(row, col)) return kSSInvalidCell;
  const auto rows = ParseClipText(text);
  if (rows.empty()) return kSSClipboardEmpty;
  std::size_t width = 0;
  for (const auto& r : rows) width = std::max(width, r.size());
  if (row - 1 + static_cast<long long>(rows.size()) > kMaxRows || col - 1 + static_cast<long long>(width) > kMaxCols)
    return kSSPasteDoesNotFit;

  // Work out every cell first, so that nothing changes when a piece is refused.
  struct Piece {
    int row, col;
    std::string entry;
    bool formula;
  };
  std::vector<Piece> pieces;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const int targetRow = row + static_cast<int>(r), targetCol = col + static_cast<int>(c);
      std::string entry = rows[r][c];
      bool formula = false;
      if (entry.size() > 1 && entry[0] == '=' && !valuesOnly) {
        auto compiled = ParseFormula(entry);
        if (compiled) {
          formula = true;
          const int fromRow = sourceRow + static_cast<int>(r), fromCol = sourceCol + static_cast<int>(c);
          if (fromRow != targetRow || fromCol != targetCol)
            entry = MoveFormula(entry, *compiled, targetRow - fromRow, targetCol - fromCol);
        }
      }
      pieces.push_back({targetRow, targetCol, std::move(entry), formula});
    }
  BulkWrite([&] {
    for (const Piece& p : pieces) {
      if (p.formula) {
        if (SetFormula(p.row, p.col, Nfc(p.entry)) != 0) SetText(p.row, p.col, Nfc(p.entry));
      } else if (!p.entry.empty() && p.entry[0] == '\'') {
        SetText(p.row, p.col, Nfc(p.entry.substr(1)));  // the apostrophe marks a text
      } else if (!p.entry.empty() && p.entry[0] == '=') {
        SetText(p.row, p.col, Nfc(p.entry));  // a formula that does not parse, or values only: kept as text
      } else {
        SetEntry(p.row, p.col, p.entry);
      }
    }
  });
  return 0;
}

void Sheet::ClearRange(const CellRange& range, bool contents, bool formats) {
  if (!ValidRange(range) || (!contents && !formats)) return;
  bool any = false;
  impl_->ForEachStored(range, [&](int row, int col, Cell& cell) {
    if (contents && cell.HasContent()) {
      impl_->Clear(row, col);
      any = true;
    }
    if (formats && cell.format != 0) {
      cell.format = 0;
      any = true;
    }
    return true;
  });
  if (!any) return;
  const std::uint64_t before = impl_->evaluations;
  impl_->Touch();
  if (contents) impl_->Restructured();
  if (contents) impl_->NotifyCells(range, before);
  if (formats) impl_->Raise(Impl::Notice::Formats, range);
}

// ---- inserting and deleting --------------------------------------------------------------------------

namespace {

// Whether an insert would push cells with content off the far edge of the sheet.
bool PushesOff(const Sheet::Impl& s, const LineShift& shift) {
  if (shift.count <= 0) return false;
  const int firstGone = shift.MaxLine() - shift.count + 1;
  if (shift.rows) {
    for (int col = shift.crossFirst; col <= shift.crossLast; ++col) {
      if (!s.columns[static_cast<std::size_t>(col)]) continue;
      for (int row = firstGone; row <= Sheet::kMaxRows; ++row) {
        const Cell* cell = s.Find(row, col);
        if (cell && cell->HasContent()) return true;
      }
    }
    return false;
  }
  for (int col = firstGone; col <= Sheet::kMaxCols; ++col) {
    if (!s.columns[static_cast<std::size_t>(col)]) continue;
    for (int row = shift.crossFirst; row <= shift.crossLast; ++row) {
      const Cell* cell = s.Find(row, col);
      if (!cell) {
        row = (((row - 1) >> Sheet::Impl::kPageShift) + 1) << Sheet::Impl::kPageShift;  // skip the missing page
        continue;
      }
      if (cell->HasContent()) return true;
    }
  }
  return false;
}

// Columns shifted: take out every cell that moves or goes, put back those that stay.
void MoveCellsAcross(Sheet::Impl& s, const LineShift& shift) {
  struct Moved {
    int row, col;
    Cell cell;
  };
  std::vector<Moved> moved;
  moved.reserve(s.contentCells);
  s.ForEachStored([&](int row, int col, Cell& cell) {
    if (!cell.Occupied()) return;
    const int line = shift.rows ? row : col, cross = shift.rows ? col : row;
    if (!shift.Applies(cross) || line < shift.at) return;
    const int target = shift.Line(line);
    const bool had = cell.HasContent();
    Cell taken = std::move(cell);
    cell = Cell{};
    s.NoteContent(row, col, had, false);
    if (target != 0) moved.push_back({shift.rows ? target : row, shift.rows ? col : target, std::move(taken)});
  });
  for (Moved& m : moved) {
    Cell& cell = s.Get(m.row, m.col);
    const bool has = m.cell.HasContent();
    cell = std::move(m.cell);
    s.NoteContent(m.row, m.col, false, has);
  }
}

// Rows shifted: each column's cells move up or down in place, one step per row, without setting them
// aside (a row inserted near the top of a lexicon moves every cell below it).
void MoveCellsAlongColumns(Sheet::Impl& s, const LineShift& shift) {
  const int n = std::abs(shift.count);
  for (int col = shift.crossFirst; col <= shift.crossLast; ++col) {
    if (!s.columns[static_cast<std::size_t>(col)]) continue;
    // The cell of row `from` (0: none) goes to row `to`; what stood there is gone.
    const auto step = [&](int to, int from) {
      Cell* source = from ? s.Find(from, col) : nullptr;
      if (source && !source->Occupied()) source = nullptr;
      Cell* target = s.Find(to, col);
      if (target && target->Occupied()) {
        s.NoteContent(to, col, target->HasContent(), false);
        *target = Cell{};
      }
      if (!source) return;
      const bool has = source->HasContent();
      s.NoteContent(from, col, has, false);
      Cell& into = target ? *target : s.Get(to, col);
      into = std::move(*source);
      *source = Cell{};
      s.NoteContent(to, col, false, has);
    };
    if (shift.count > 0) {
      for (int row = Sheet::kMaxRows; row >= shift.at; --row) step(row, row - n >= shift.at ? row - n : 0);
    } else {
      for (int row = shift.at; row <= Sheet::kMaxRows; ++row) step(row, row + n <= Sheet::kMaxRows ? row + n : 0);
    }
  }
}

int ApplyShift(Sheet::Impl& s, const LineShift& shift) {
  // Cells pushed off the far edge would be lost: refuse.
  if (PushesOff(s, shift)) return kSSInsertPushesOff;

  // What the formulas read is carried over where it can be, so that only the formulas whose values the
  // shift may change are evaluated again.
  std::vector<std::uint32_t> changed;
  const bool follow = s.FormulasChangedByShift(shift, changed);

  // Formula texts first, while every formula still has its old compiled references.
  const MoveReference moveRef = [&](CellRef& first, CellRef& last, bool isRange) {
    return shift.Reference(first, last, isRange);
  };
  for (auto& column : s.columns) {
    if (!column) continue;
    for (auto& page : column->pages) {
      if (!page) continue;
      for (Cell& cell : page->cells) {
        if (!cell.formula) continue;
        FormulaCell& f = *cell.formula;
        if (MoveReferencesInPlace(f.text, f.compiled, moveRef)) continue;
        std::string text = RewriteReferences(f.text, f.compiled, moveRef);
        if (text == f.text) continue;
        auto compiled = ParseFormula(text);
        if (!compiled) continue;  // cannot happen: a rewritten reference is a reference or #REF!
        f.text = std::move(text);
        f.compiled = std::move(*compiled);
        f.traits = 0;
      }
    }
  }

  // Then the cells themselves.
  if (shift.rows) MoveCellsAlongColumns(s, shift);
  else MoveCellsAcross(s, shift);

  // Names and the print area follow their cells.
  for (auto it = s.names.begin(); it != s.names.end();) {
    if (shift.Range(it->second)) ++it;
    else it = s.names.erase(it);
  }
  if (s.printArea && !shift.Range(*s.printArea)) s.printArea.reset();

  // Whole rows carry their heights; whole columns their widths and labels.
  if (shift.Whole()) {
    auto& sizes = shift.rows ? s.rowHeights : s.columnWidths;
    std::unordered_map<int, int> next;
    for (const auto& [line, size] : sizes) {
      const int target = shift.Line(line);
      if (target) next[target] = size;
    }
    sizes = std::move(next);
    if (!shift.rows) {
      std::array<std::string, Sheet::kMaxCols + 1> labels;
      for (int col = 1; col <= Sheet::kMaxCols; ++col) {
        const int target = shift.Line(col);
        if (target) labels[static_cast<std::size_t>(target)] = std::move(s.labels[static_cast<std::size_t>(col)]);
      }
      s.labels = std::move(labels);
    }
  }

  s.lastRowCache = s.lastColCache = -1;
  s.Touch();
  if (!follow || !s.FollowShift(shift, changed)) s.Restructured();
  s.NotifyShifted(shift.rows, shift.at, shift.crossFirst, shift.crossLast);
  return 0;
}

bool MakeShift(const CellRange& range, ShiftKind kind, bool insert, LineShift& shift) {
  switch (kind) {
    case ShiftKind::CellsDown:
      shift = {true, range.firstRow, range.Rows(), range.firstCol, range.lastCol};
      break;
    case ShiftKind::CellsRight:
      shift = {false, range.firstCol, range.Cols(), range.firstRow, range.lastRow};
      break;
    case ShiftKind::WholeRows:
      shift = {true, range.firstRow, range.Rows(), 1, Sheet::kMaxCols};
      break;
    case ShiftKind::WholeColumns:
      shift = {false, range.firstCol, range.Cols(), 1, Sheet::kMaxRows};
      break;
    default: return false;
  }
  if (!insert) shift.count = -shift.count;
  return true;
}

}  // namespace

int Sheet::InsertCells(const CellRange& range, ShiftKind kind) {
  LineShift shift{};
  if (!ValidRange(range) || !MakeShift(range, kind, true, shift)) return kSSInvalidRange;
  if ((kind == ShiftKind::WholeRows && range.Rows() == kMaxRows) ||
      (kind == ShiftKind::WholeColumns && range.Cols() == kMaxCols))
    return kSSInsertPushesOff;
  return ApplyShift(*impl_, shift);
}

int Sheet::DeleteCells(const CellRange& range, ShiftKind kind) {
  LineShift shift{};
  if (!ValidRange(range) || !MakeShift(range, kind, false, shift)) return kSSInvalidRange;
  return ApplyShift(*impl_, shift);
}

// ---- copy down and right ------------------------------------------------------------------------------

namespace {

// Copies one cell's content and format to another, a formula moved by the distance.
void CopyCell(Sheet& sheet, Sheet::Impl& s, int fromRow, int fromCol, int toRow, int toCol) {
  const Cell* from = s.Find(fromRow, fromCol);
  if (!from || !from->HasContent()) {
    sheet.ClearCell(toRow, toCol);
  } else if (from->formula) {
    // Moved without parsing it again; a formula whose moved text would not parse leaves the cell as it was.
    std::string text = from->formula->text;
    CompiledFormula compiled = from->formula->compiled;
    if (MoveFormulaInPlace(text, compiled, toRow - fromRow, toCol - fromCol))
      s.EnterFormula(toRow, toCol, std::move(text), std::move(compiled));
  } else {
    switch (from->type) {
      case CellType::Number: sheet.SetNumber(toRow, toCol, from->number); break;
      case CellType::Logical: sheet.SetLogical(toRow, toCol, from->number != 0); break;
      case CellType::Error: sheet.SetError(toRow, toCol, from->error); break;
      default: sheet.SetText(toRow, toCol, from->text); break;
    }
  }
  sheet.SetFormatIndex(toRow, toCol, from ? static_cast<int>(from->format) : 0);
}

}  // namespace

int Sheet::CopyDown(const CellRange& range) {
  if (!ValidRange(range)) return kSSInvalidRange;
  if (range.Rows() < 2) return 0;
  BulkWrite([&] {
    for (int col = range.firstCol; col <= range.lastCol; ++col)
      for (int row = range.firstRow + 1; row <= range.lastRow; ++row) CopyCell(*this, *impl_, range.firstRow, col, row, col);
  });
  return 0;
}

int Sheet::CopyRight(const CellRange& range) {
  if (!ValidRange(range)) return kSSInvalidRange;
  if (range.Cols() < 2) return 0;
  BulkWrite([&] {
    for (int row = range.firstRow; row <= range.lastRow; ++row)
      for (int col = range.firstCol + 1; col <= range.lastCol; ++col) CopyCell(*this, *impl_, row, range.firstCol, row, col);
  });
  return 0;
}

// ---- sorting -------------------------------------------------------------------------------------------

namespace {

struct SortKey {
  int rank = 4;  // 0 number, 1 text, 2 logical, 3 error, 4 empty
  double number = 0;
  std::string text;
};

SortKey KeyOf(const Cell* cell, const AlphabetOrder* alphabet) {
  SortKey key;
  if (!cell) return key;
  switch (cell->type) {
    case CellType::Empty: break;
    case CellType::Number: key.rank = 0; key.number = cell->number; break;
    case CellType::Text: key.rank = 1; key.text = alphabet ? alphabet->Key(cell->text) : Fold(cell->text); break;
    case CellType::Logical: key.rank = 2; key.number = cell->number; break;
    case CellType::Error: key.rank = 3; key.number = static_cast<int>(cell->error); break;
  }
  return key;
}

// Negative when a sorts before b. Empty cells come last in either direction.
int CompareKeys(const SortKey& a, const SortKey& b, bool descending) {
  if (a.rank == 4 || b.rank == 4) return (a.rank == 4) - (b.rank == 4);
  int c = 0;
  if (a.rank != b.rank) c = a.rank < b.rank ? -1 : 1;
  else if (a.rank == 1) c = a.text.compare(b.text) < 0 ? -1 : (a.text == b.text ? 0 : 1);
  else c = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
  return descending ? -c : c;
}

}  // namespace

int Sheet::Sort(const CellRange& range, bool byRows, int key1, int key2, int key3, const AlphabetOrder* alphabet) {
  if (!ValidRange(range)) return kSSInvalidRange;
  const int lines = byRows ? range.Rows() : range.Cols();
  const int width = byRows ? range.Cols() : range.Rows();
  std::vector<int> keys;
  for (int k : {key1, key2, key3}) {
    if (k == 0) continue;
    if (std::abs(k) > width) return kSSInvalidRange;
    keys.push_back(k);
  }
  if (keys.empty()) return kSSNothingToSort;
  if (lines < 2) return 0;

  auto at = [&](int line, int offset) {
    return byRows ? impl_->Find(range.firstRow + line, range.firstCol + offset)
                  : impl_->Find(range.firstRow + offset, range.firstCol + line);
  };
  std::vector<std::vector<SortKey>> sortKeys(static_cast<std::size_t>(lines));
  for (int line = 0; line < lines; ++line)
    for (int k : keys) sortKeys[static_cast<std::size_t>(line)].push_back(KeyOf(at(line, std::abs(k) - 1), alphabet));
  std::vector<int> order(static_cast<std::size_t>(lines));
  for (int i = 0; i < lines; ++i) order[static_cast<std::size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const int c = CompareKeys(sortKeys[static_cast<std::size_t>(a)][k], sortKeys[static_cast<std::size_t>(b)][k], keys[k] < 0);
      if (c != 0) return c < 0;
    }
    return false;
  });
  bool changed = false;
  for (int i = 0; i < lines; ++i)
    if (order[static_cast<std::size_t>(i)] != i) changed = true;
  if (!changed) return 0;

  // Take the range's cells out, put them back in their new lines; formulas move with their line.
  std::vector<std::vector<Cell>> taken(static_cast<std::size_t>(lines));
  for (int line = 0; line < lines; ++line) {
    auto& cells = taken[static_cast<std::size_t>(line)];
    cells.resize(static_cast<std::size_t>(width));
    for (int offset = 0; offset < width; ++offset) {
      Cell* cell = at(line, offset);
      if (!cell) continue;
      const int row = byRows ? range.firstRow + line : range.firstRow + offset;
      const int col = byRows ? range.firstCol + offset : range.firstCol + line;
      impl_->NoteContent(row, col, cell->HasContent(), false);
      cells[static_cast<std::size_t>(offset)] = std::move(*cell);
      *cell = Cell{};
    }
  }
  for (int target = 0; target < lines; ++target) {
    const int source = order[static_cast<std::size_t>(target)];
    auto& cells = taken[static_cast<std::size_t>(source)];
    for (int offset = 0; offset < width; ++offset) {
      Cell& from = cells[static_cast<std::size_t>(offset)];
      if (!from.Occupied()) continue;
      const int row = byRows ? range.firstRow + target : range.firstRow + offset;
      const int col = byRows ? range.firstCol + offset : range.firstCol + target;
      if (from.formula && source != target) {
        FormulaCell& f = *from.formula;
        MoveFormulaInPlace(f.text, f.compiled, byRows ? target - source : 0, byRows ? 0 : target - source);
      }
      Cell& to = impl_->Get(row, col);
      const bool has = from.HasContent();
      to = std::move(from);
      impl_->NoteContent(row, col, false, has);
    }
  }
  impl_->lastRowCache = impl_->lastColCache = -1;
  const std::uint64_t before = impl_->evaluations;
  impl_->Touch();
  impl_->Restructured();
  impl_->NotifyCells(range, before);
  impl_->Raise(Impl::Notice::Formats, range);  // formats travel with their cells
  return 0;
}

}  // namespace lf
