/*
 * Checks the Qt table model that stands over a Sheet, mostly by writing to the sheet and reading
 * the result back through the model's roles, headers and signals. The last test goes the other
 * way, from setData through the sheet's observer into the cell. Each test gets a fresh sheet and a
 * model bound to it. The sheet counts rows and columns from 1 and Qt from 0, so expected positions
 * differ by one between the two.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFont>
#include <QSignalSpy>

#include "gui/gui_test_support.h"
#include "platform/sheet/qt/sheet_table_model.h"

namespace lf {
namespace {

class SheetTableModelTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  Sheet sheet;
  // Declared after the sheet because it is built from it; members are destroyed in reverse, so the
  // sheet outlives the model.
  SheetTableModel model{sheet};
  QModelIndex At(int row, int col) { return model.index(row - 1, col - 1); }
};

TEST_F(SheetTableModelTest, PassesTheModelTesterThroughEditsFormatsAndResets) {
  // Must exist before the edits: it checks the model as its signals arrive, and Fatal mode aborts
  // the run on the first inconsistency.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(model.rowCount(), 16384);
  EXPECT_EQ(model.columnCount(), 256);
  // The table is flat, so a cell used as parent has no rows.
  EXPECT_EQ(model.rowCount(At(1, 1)), 0);
  sheet.SetEntry(2, 3, "word");
  CellFormat bold;
  bold.font.bold = true;
  sheet.SetFormat(2, 3, bold);
  sheet.SetColumnLabel(3, "Gloss");
  sheet.Reset();
  EXPECT_FALSE(At(2, 3).data(Qt::DisplayRole).isValid());
}

TEST_F(SheetTableModelTest, RolesComeFromTheCellAndItsFormat) {
  sheet.SetEntry(1, 1, "0.5");
  CellFormat percent;
  percent.numberFormat = "0%";
  percent.font.bold = true;
  // Colours keep red in the lowest byte: 0x0000FF comes back as QColor(255, 0, 0), and 0xFF0000 as
  // QColor(0, 0, 255).
  percent.font.colour = 0x0000FF;  // red
  percent.pattern.pattern = 1;
  percent.pattern.foreground = 0xFF0000;  // blue
  sheet.SetFormat(1, 1, percent);
  sheet.SetEntry(2, 1, "=1/0");
  sheet.SetEntry(3, 1, "=A1*2");
  sheet.SetEntry(4, 1, "ŋaʃ");

  EXPECT_EQ(At(1, 1).data(Qt::DisplayRole).toString(), "50%");
  EXPECT_EQ(At(1, 1).data(Qt::EditRole).toString(), "0.5");
  EXPECT_TRUE(At(1, 1).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(At(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
  EXPECT_EQ(At(1, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 0, 255));
  EXPECT_EQ(At(2, 1).data(Qt::DisplayRole).toString(), "#DIV/0!");
  // A1 holds 0.5, so the formula gives 1; the percent format stays with A1.
  EXPECT_EQ(At(3, 1).data(Qt::DisplayRole).toString(), "1");
  EXPECT_EQ(At(3, 1).data(Qt::EditRole).toString(), "=A1*2");
  EXPECT_EQ(At(4, 1).data(Qt::DisplayRole).toString(), QString::fromUtf8("ŋaʃ"));
  EXPECT_FALSE(At(4, 1).data(Qt::FontRole).value<QFont>().bold());

  // General alignment: numbers right, texts left, errors centred; an explicit code wins.
  const auto horizontal = [&](int row) { return At(row, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask; };
  EXPECT_EQ(horizontal(3), Qt::AlignRight);
  EXPECT_EQ(horizontal(4), Qt::AlignLeft);
  EXPECT_EQ(horizontal(2), Qt::AlignHCenter);
  CellFormat centred;
  centred.alignment.horizontal = HorizontalAlignment::Centre;
  sheet.SetFormat(4, 1, centred);
  EXPECT_EQ(horizontal(4), Qt::AlignHCenter);
}

TEST_F(SheetTableModelTest, HeadersShowLabelsElseLettersAndRowNumbers) {
  sheet.SetColumnLabel(2, "Word");
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "A");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Word");
  EXPECT_EQ(model.headerData(255, Qt::Horizontal, Qt::DisplayRole).toString(), "IV");
  EXPECT_EQ(model.headerData(16383, Qt::Vertical, Qt::DisplayRole).toInt(), 16384);
}

TEST_F(SheetTableModelTest, ABulkWriteOfAColumnIsOneSignalOverThatColumn) {
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  sheet.BulkWrite([&] {
    for (int row = 1; row <= Sheet::kMaxRows; ++row) sheet.SetText(row, 2, "w" + std::to_string(row));
  });
  ASSERT_EQ(changed.count(), 1);
  // The signal's first two arguments are the top left and bottom right corners of the changed
  // block.
  EXPECT_EQ(changed[0][0].toModelIndex(), At(1, 2));
  EXPECT_EQ(changed[0][1].toModelIndex(), At(Sheet::kMaxRows, 2));

  QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
  sheet.SetColumnLabel(7, "Notes");
  ASSERT_EQ(headers.count(), 1);
  // Arguments 1 and 2 are the first and last section; column 7 is section 6.
  EXPECT_EQ(headers[0][1].toInt(), 6);
  EXPECT_EQ(headers[0][2].toInt(), 6);
}

TEST_F(SheetTableModelTest, SetDataGoesThroughTheObserverAndReportsARefusedFormula) {
  struct Upper : SheetObserver {
    // The text comes by reference, so what is appended here is what the cell stores.
    void EditFinished(int, int, std::string& text) override { text += "!"; }
  } observer;
  sheet.SetObserver(&observer);
  QSignalSpy refused(&model, &SheetTableModel::EntryRefused);
  EXPECT_TRUE(model.setData(At(1, 1), "hi", Qt::EditRole));
  EXPECT_EQ(sheet.Text(1, 1), "hi!");
  // Detached so that the formula below arrives as typed, and because the observer dies with this
  // test body, before the sheet.
  sheet.SetObserver(nullptr);
  EXPECT_FALSE(model.setData(At(1, 1), "=1+", Qt::EditRole));
  ASSERT_EQ(refused.count(), 1);
  EXPECT_EQ(refused[0][1].toString().toStdString(), "The formula =1+ ends where a value was expected after +.");
  // A refused entry leaves the cell's earlier content in place.
  EXPECT_EQ(sheet.Text(1, 1), "hi!");
}

}  // namespace
}  // namespace lf
