// Numbers read from text and written as text keep the decimal point whatever the C library's locale says:
// under a German locale (decimal comma) the sheet, its number formats and its files behave as under "C".

#include <gtest/gtest.h>

#include "platform/sheet/io/io_test_support.h"
#include "platform/sheet/io/ods_reader.h"
#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"
#include "support/german_locale.h"

namespace lf {
namespace {

using UnderGermanLocaleSheet = UnderGermanLocale;

TEST_F(UnderGermanLocaleSheet, CellsShowAndTakeDecimalPoints) {
  Sheet sheet;
  ASSERT_EQ(sheet.SetFormula(1, 1, "=7/2"), 0);
  ASSERT_EQ(sheet.SetEntry(1, 2, "2.5"), 0);
  ASSERT_EQ(sheet.SetFormula(1, 3, "=B1*1.5"), 0);
  sheet.SetNumber(1, 4, 1e20);
  sheet.SetNumber(1, 5, 0.1);
  EXPECT_EQ(sheet.Text(1, 1), "3.5");
  EXPECT_EQ(sheet.Type(1, 2), CellType::Number);
  EXPECT_EQ(sheet.Number(1, 2), 2.5);
  EXPECT_EQ(sheet.Text(1, 3), "3.75");
  EXPECT_EQ(sheet.Text(1, 4), "1E+20");
  EXPECT_EQ(sheet.Text(1, 5), "0.1");
}

TEST_F(UnderGermanLocaleSheet, NumberFormatsDrawDecimalPoints) {
  const struct {
    double value;
    const char* format;
    const char* shown;
  } cases[] = {
      {1234.5, "#,##0.00", "1,234.50"},
      {0.00012, "0.0E+00", "1.2E-04"},
      {-2.25, "0.0", "-2.3"},
      {0.125, "0%", "13%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    Sheet sheet;
    sheet.SetNumber(1, 1, c.value);
    CellFormat format;
    format.numberFormat = c.format;
    sheet.SetFormat(1, 1, format);
    EXPECT_EQ(sheet.DisplayText(1, 1), c.shown);
  }
}

TEST_F(UnderGermanLocaleSheet, FilesKeepFractions) {
  test::TempFolder folder;
  const std::string text = folder.File("words.txt");
  test::WriteBytes(text, "2.5\t-0.25e1\r\n");
  Sheet read;
  ASSERT_EQ(SSReadFile(read, text), kSSOk);
  EXPECT_EQ(read.Type(1, 1), CellType::Number);
  EXPECT_EQ(read.Number(1, 1), 2.5);
  EXPECT_EQ(read.Number(1, 2), -2.5);

  // An Excel 4 worksheet keeps a formula with a fraction as a formula, not as its value.
  Sheet sheet;
  sheet.SetNumber(1, 1, 2);
  ASSERT_EQ(sheet.SetFormula(1, 2, "=A1*1.5"), 0);
  const std::string xls = folder.File("words.xls");
  ASSERT_EQ(SSWriteExcel4(sheet, xls), kSSOk);
  EXPECT_EQ(sheet.LastExcelLosses().formulasAsValues, 0);
  Sheet back;
  ASSERT_EQ(SSReadFile(back, xls), kSSOk);
  EXPECT_EQ(back.Formula(1, 2), "=A1*1.5");
  EXPECT_EQ(back.Text(1, 2), "3");
}

// OpenDocument dates and times keep the fractions of their seconds.
TEST_F(UnderGermanLocaleSheet, OpenDocumentDatesAndTimesKeepTheirSeconds) {
  EXPECT_DOUBLE_EQ(IsoDateSerial("2024-02-29T12:00:43.25"), 45351.5 + 43.25 / 86400);
  const std::string content =
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body><office:spreadsheet>"
      "<table:table table:name=\"Lex\"><table:table-row>"
      "<table:table-cell office:value-type=\"time\" office:time-value=\"PT01H02M03.5S\"/>"
      "</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>";
  ImportedSheet read;
  ASSERT_EQ(ReadOdsContent(content, read), kSSOk);
  ASSERT_EQ(read.cells.size(), 1u);
  EXPECT_DOUBLE_EQ(read.cells[0].number, 3723.5 / 86400);
}

}  // namespace
}  // namespace lf
