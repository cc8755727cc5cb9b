#pragma once
// The sheet as a Qt table: every cell of the sheet is an item, read straight from the sheet; edits go back
// through Sheet::CommitEdit so that the observer sees them. The sheet's change notices become the smallest
// dataChanged and headerDataChanged signals.

#include <QAbstractTableModel>
#include <QFont>

#include <vector>

#include "platform/sheet/sheet.h"

namespace lf {

class SheetTableModel : public QAbstractTableModel, private SheetListener {
  Q_OBJECT

 public:
  // The cell's format index: the grid's delegate draws borders and hatches from that format.
  enum Role { FormatIndexRole = Qt::UserRole + 1 };

  explicit SheetTableModel(Sheet& sheet, QObject* parent = nullptr);
  ~SheetTableModel() override;

  Sheet& sheet() const { return sheet_; }
  const CellFormat& FormatOf(const QModelIndex& index) const;

  // Everything the grid draws of one cell, read from the sheet in one go (the roles, without QVariants).
  struct CellLook {
    QString text;  // as shown
    const CellFormat* format = nullptr;
    int formatIndex = 0;
    Qt::Alignment alignment;
  };
  CellLook Look(const QModelIndex& index) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The font a format draws with, in points; kept per format index, until the formats change.
  const QFont& FontFor(int formatIndex) const;

 signals:
  // The sheet refused an edit (a formula that does not parse), with what is wrong in a sentence when the
  // sheet can say; the cell keeps what it held.
  void EntryRefused(int status, const QString& problem);

 private:
  void CellsChanged(const CellRange& range) override;
  void FormatsChanged(const CellRange& range) override;
  void ColumnLabelsChanged(int firstCol, int lastCol) override;
  void SheetReset() override;
  void EmitCells(const CellRange& range, const QList<int>& roles);

  Sheet& sheet_;
  mutable std::vector<std::optional<QFont>> fonts_;
};

// A colour as the sheet keeps it (0x00BBGGRR).
QColor SheetColour(std::uint32_t bgr);

}  // namespace lf
