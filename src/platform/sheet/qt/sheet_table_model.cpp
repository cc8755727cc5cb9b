/*
 * Answers Qt's questions by reading the sheet at that moment, so there is no second copy of the
 * cells to keep in step. Qt counts rows and columns from 0 and the sheet from 1, and each crossing
 * between them adds or takes off one. Changes come back as listener notices, which become signals
 * that make the views ask again. The one thing stored is a font for each format index, made on
 * first use and dropped when formats change or the sheet is reset.
 */
#include "platform/sheet/qt/sheet_table_model.h"

#include <QBrush>
#include <QColor>

#include "platform/sheet/qt/cell_text.h"

namespace lf {

namespace {

QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The lowest byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor SheetColour(std::uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

// The model listens for as long as it lives and its destructor calls the sheet again, so the sheet
// must outlive it.
SheetTableModel::SheetTableModel(Sheet& sheet, QObject* parent) : QAbstractTableModel(parent), sheet_(sheet) {
  sheet_.AddListener(this);
}

SheetTableModel::~SheetTableModel() { sheet_.RemoveListener(this); }

// A valid parent is a cell, and cells of a table have no children; answering with rows there would
// make it a tree.
int SheetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Sheet::kMaxRows; }
int SheetTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Sheet::kMaxCols; }

const CellFormat& SheetTableModel::FormatOf(const QModelIndex& index) const {
  return sheet_.Format(index.row() + 1, index.column() + 1);
}

// Reads the type once, to skip the text of empty cells and to settle a general alignment. The
// format pointer leads into the sheet's own list, so use it before the formats change.
SheetTableModel::CellLook SheetTableModel::Look(const QModelIndex& index) const {
  const int row = index.row() + 1, col = index.column() + 1;
  CellLook look;
  look.formatIndex = sheet_.FormatIndex(row, col);
  look.format = &sheet_.FormatAt(look.formatIndex);
  const CellType type = sheet_.Type(row, col);
  if (type != CellType::Empty) look.text = ToQt(sheet_.DisplayText(row, col));
  look.alignment = CellTextAlignment(look.format->alignment, type);
  return look;
}

// Grows the list up to the index asked for and leaves the gaps empty: index 5 on an empty list
// makes six slots and one font. The returned reference holds until the list grows again or is
// cleared.
const QFont& SheetTableModel::FontFor(int formatIndex) const {
  if (formatIndex < 0) formatIndex = 0;
  if (static_cast<std::size_t>(formatIndex) >= fonts_.size()) fonts_.resize(static_cast<std::size_t>(formatIndex) + 1);
  auto& slot = fonts_[static_cast<std::size_t>(formatIndex)];
  if (!slot) slot = CellQFont(sheet_.FormatAt(formatIndex).font);
  return *slot;
}

QVariant SheetTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + 1, col = index.column() + 1;
  switch (role) {
    case Qt::DisplayRole: {
      if (sheet_.IsEmpty(row, col)) return {};
      return ToQt(sheet_.DisplayText(row, col));
    }
    case Qt::EditRole: return ToQt(sheet_.EntryText(row, col));
    case Qt::FontRole: return FontFor(sheet_.FormatIndex(row, col));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(CellTextAlignment(sheet_.Format(row, col).alignment, sheet_.Type(row, col)));
    case Qt::ForegroundRole: {
      const std::uint32_t colour = sheet_.Format(row, col).font.colour;
      // With no brush the view uses its own text colour, so colour 0 follows the view's palette.
      if (colour == 0) return {};
      return QBrush(SheetColour(colour));
    }
    case Qt::BackgroundRole: {
      // A solid pattern fills with its foreground colour; hatches are drawn by the grid's delegate over
      // the background colour.
      const CellPattern& pattern = sheet_.Format(row, col).pattern;
      if (pattern.pattern == 0) return {};
      return QBrush(SheetColour(pattern.pattern == 1 ? pattern.foreground : pattern.background));
    }
    case FormatIndexRole: return sheet_.FormatIndex(row, col);
    default: return {};
  }
}

// False tells the view that nothing was stored; EntryRefused goes out first, with the status and
// the reason.
bool SheetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  std::string problem;
  const int status = sheet_.CommitEdit(index.row() + 1, index.column() + 1, value.toString().toStdString(), &problem);
  if (status != 0) {
    emit EntryRefused(status, ToQt(problem));
    return false;
  }
  return true;  // the sheet's notice has told the views what changed
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Vertical) return section + 1;
  const std::string label = sheet_.ColumnLabel(section + 1);
  return ToQt(label.empty() ? Sheet::ColumnLetters(section + 1) : label);
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void SheetTableModel::EmitCells(const CellRange& range, const QList<int>& roles) {
  // Both corners are inclusive on either side, so rows 1 to 3 become 0 to 2.
  emit dataChanged(index(range.firstRow - 1, range.firstCol - 1), index(range.lastRow - 1, range.lastCol - 1), roles);
}

void SheetTableModel::CellsChanged(const CellRange& range) {
  // The type decides a general alignment, so it may change with the value.
  EmitCells(range, {Qt::DisplayRole, Qt::EditRole, Qt::TextAlignmentRole});
}

void SheetTableModel::FormatsChanged(const CellRange& range) {
  // Cleared before the signal, because views may ask for fonts while they answer it. The empty
  // role list means that any role may have changed.
  fonts_.clear();
  EmitCells(range, {});
}

void SheetTableModel::ColumnLabelsChanged(int firstCol, int lastCol) {
  emit headerDataChanged(Qt::Horizontal, firstCol - 1, lastCol - 1);
}

void SheetTableModel::SheetReset() {
  fonts_.clear();
  // The table keeps its size whatever the sheet holds, so telling that every cell changed is
  // enough and the views keep their selection.
  EmitCells(CellRange{1, 1, Sheet::kMaxRows, Sheet::kMaxCols}, {});
  emit headerDataChanged(Qt::Horizontal, 0, Sheet::kMaxCols - 1);
}

}  // namespace lf
