// Tab-separated text files, and how SSReadFile tells the file kinds apart by their content.

#include <gtest/gtest.h>

#include "platform/sheet/io/io_test_support.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/io/text_sheet_reader.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"

namespace lf {
namespace {

TEST(TextSheet, CellsComeFromTabsAndLines) {
  struct Case {
    const char* name;
    std::string bytes;
    int row, col;
    CellType type;
    std::string text;
  };
  // Each case looks at one cell of its file. The encoding is settled line by line: in the mixed
  // files the byte 0xDF is not valid UTF-8 where it stands, so row 2 is read as Windows-1252 and
  // gives "groß", while row 3 keeps its UTF-8 "café". The literal is split after \x83 because the
  // letter a is a hex digit and would be taken into the escape.
  const Case cases[] = {
      {"first cell", "root\tgloss\r\nstem\tword\r\n", 1, 1, CellType::Text, "root"},
      {"after a tab", "root\tgloss\r\n", 1, 2, CellType::Text, "gloss"},
      {"CR LF lines", "a\r\nb\r\nc\r\n", 3, 1, CellType::Text, "c"},
      {"LF lines", "a\nb\n", 2, 1, CellType::Text, "b"},
      {"CR lines", "a\rb", 2, 1, CellType::Text, "b"},
      {"empty field keeps its column", "a\t\tc", 1, 3, CellType::Text, "c"},
      {"empty line keeps its row", "a\r\n\r\nc", 3, 1, CellType::Text, "c"},
      {"number", "12.5\t-3e2", 1, 1, CellType::Number, "12.5"},
      {"negative exponent", "12.5\t-3e2", 1, 2, CellType::Number, "-300"},
      {"leading zero stays a text", "007", 1, 1, CellType::Text, "007"},
      {"hex is a text", "0x1F", 1, 1, CellType::Text, "0x1F"},
      {"formula-like text is a text", "=A1", 1, 1, CellType::Text, "=A1"},
      // Only the workbook formats' formulas lose the exact lookup's fourth argument and key escapes.
      {"lookup-like text keeps its form", "=VLOOKUP(\"a~*\",A1:B2,2,FALSE)", 1, 1, CellType::Text,
       "=VLOOKUP(\"a~*\",A1:B2,2,FALSE)"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF\xCA\x83\xC9\x99\xC5\x8B", 1, 1, CellType::Text, "ʃəŋ"},
      {"Windows-1252 when not UTF-8", "gro\xDF\t\x80", 1, 1, CellType::Text, "groß"},
      {"Windows-1252 euro", "gro\xDF\t\x80", 1, 2, CellType::Text, "€"},
      {"UTF-8 line beside a Windows-1252 line", "\xCA\x83" "a\r\ngro\xDF\r\ncaf\xC3\xA9", 3, 1, CellType::Text,
       "café"},
      {"Windows-1252 line among UTF-8 lines", "\xCA\x83" "a\r\ngro\xDF\r\ncaf\xC3\xA9", 2, 1, CellType::Text,
       "groß"},
      {"decomposed letters are stored composed", "e\xCC\x81t\xC3\xA9", 1, 1, CellType::Text, "\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string path = folder.File("words.txt");
    test::WriteBytes(path, c.bytes);
    Sheet sheet;
    // Reading through SSReadFile, not the text reader directly, also checks that such content is
    // recognised as text, and that the cells arrive in the sheet with their type.
    ASSERT_EQ(SSReadFile(sheet, path), kSSOk);
    EXPECT_EQ(sheet.Type(c.row, c.col), c.type);
    EXPECT_EQ(sheet.Text(c.row, c.col), c.text);
  }
}

TEST(TextSheet, MoreRowsOrColumnsThanTheSheetAreRefused) {
  ImportedSheet sheet;
  std::string rows;
  // One line more than the 16384 rows of a sheet.
  for (int k = 0; k < 16385; ++k) rows += "x\n";
  EXPECT_EQ(ReadTextSheet(rows, sheet), kSSFileTooLarge);
  std::string cols = "x";
  // The first "x" and 256 more make 257 columns. Cutting the last two bytes, a tab and an "x",
  // leaves the 256 that fit, so the limit is tested from both sides.
  for (int k = 0; k < 256; ++k) cols += "\tx";
  EXPECT_EQ(ReadTextSheet(cols, sheet), kSSFileTooLarge);
  EXPECT_EQ(ReadTextSheet(cols.substr(0, cols.size() - 2), sheet), kSSOk) << "256 columns fit";
}

TEST(TextSheet, BytesWithZerosAreNoText) {
  ImportedSheet sheet;
  // The length 5 is needed to keep the zero and what follows it; without it the string would be
  // just "ab" and pass as text.
  EXPECT_EQ(ReadTextSheet(std::string("ab\0cd", 5), sheet), kSSFileUnknownFormat);
}

TEST(SheetFiles, ReadFileTellsKindsApartByContentNotName) {
  test::TempFolder folder;
  Sheet source;
  // The three names each carry an extension that does not suit the content: the component's own
  // format in a .txt, an Excel 4 file in a .vts and plain text in an .xls. A reader that went by
  // the name would fail on them.
  source.SetText(1, 1, "own");
  ASSERT_EQ(SSWriteFile(source, folder.File("own.txt")), kSSOk);
  source.SetText(1, 1, "excel");
  ASSERT_EQ(SSWriteExcel4(source, folder.File("excel.vts")), kSSOk);
  test::WriteBytes(folder.File("text.xls"), "text\tcell\r\n");
  struct Case {
    const char* file;
    const char* a1;
  };
  for (const Case& c : {Case{"own.txt", "own"}, Case{"excel.vts", "excel"}, Case{"text.xls", "text"}}) {
    SCOPED_TRACE(c.file);
    Sheet sheet;
    sheet.SetChanged(true);
    ASSERT_EQ(SSReadFile(sheet, folder.File(c.file)), kSSOk);
    EXPECT_EQ(sheet.Text(1, 1), c.a1);
    EXPECT_EQ(sheet.FileName(), folder.File(c.file));
    EXPECT_FALSE(sheet.Changed());
  }
}

TEST(SheetFiles, ReadFailuresLeaveTheSheet) {
  test::TempFolder folder;
  // The explicit length keeps the zero bytes; built from the literal alone, the string would end
  // after its first three bytes.
  test::WriteBytes(folder.File("broken.xls"), std::string("\x09\x04\x06\x00\x00\x04\x10\x00\x00\x00\x04\x02\xFF\x00", 14));
  test::WriteBytes(folder.File("broken.vts"), "LXSB\x01\x00\xFF\xFF\x00\x00");
  struct Case {
    std::string path;
    SSStatus status;
  };
  // The second path is the folder itself, which exists but cannot be read as a file and must give
  // the same status as a missing one.
  const Case cases[] = {
      {folder.File("missing.xls"), kSSFileOpenFailed},
      {folder.Path().string(), kSSFileOpenFailed},
      {folder.File("broken.xls"), kSSFileDamaged},
      {folder.File("broken.vts"), kSSFileDamaged},
      {test::SheetFixture("xls/samples/corrupted_error.xls"), kSSFileDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Sheet sheet;
    sheet.SetText(2, 2, "mine");
    sheet.SetFileName("old.lex");
    // The file name is checked along with the cell, because a successful read would replace both;
    // a failed one may touch neither.
    EXPECT_EQ(SSReadFile(sheet, c.path), c.status);
    EXPECT_EQ(sheet.Text(2, 2), "mine");
    EXPECT_EQ(sheet.FileName(), "old.lex");
    EXPECT_FALSE(SSErrorNumberToText(c.status).empty());
  }
}

// The probe's formulas evaluated by the sheet after reading: its lookups are the sorted kind, which
// the sheet computes from the fourth argument TRUE; its wrong cached values are recomputed.
TEST(SheetFiles, ProbeFormulasAreRecomputedOnRead) {
  Sheet sheet;
  ASSERT_EQ(SSReadFile(sheet, test::SheetFixture("xls/probe.xls")), kSSOk);
  // Cells are given as row and column, so this is A4 and the next one F10. Text is compared even
  // for numbers, which covers how the result is shown as well as its value.
  EXPECT_EQ(sheet.Text(4, 1), "großheit");
  EXPECT_EQ(sheet.Text(10, 6), "15.75");
  EXPECT_EQ(sheet.Text(12, 5), "root, unknown origin + heit");
  EXPECT_EQ(sheet.Text(13, 1), "8.375");
  EXPECT_EQ(sheet.Text(15, 1), "100");
  EXPECT_EQ(sheet.Text(17, 1), "root!");
}

TEST(SheetFiles, RealWorldWorkbookOpensWithItsFirstSheet) {
  Sheet sheet;
  ASSERT_EQ(SSReadFile(sheet, test::SheetFixture("xls/samples/profiles.xls")), kSSOk);
  EXPECT_EQ(sheet.Text(1, 1), "PROFIL");
  EXPECT_EQ(sheet.Number(2, 2), 100);
  // The last row and column pin down the extent of the first sheet, column 13 being M, so cells
  // lost at the edge or taken from another sheet would show.
  EXPECT_EQ(sheet.LastRow(), 15);
  EXPECT_EQ(sheet.LastCol(), 13);
}

}  // namespace
}  // namespace lf
