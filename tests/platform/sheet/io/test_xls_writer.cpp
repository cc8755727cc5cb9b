// Excel 4 worksheets written by the sheet: token bytes checked against a layout another program decoded,
// files read back by the reader, and (where it is installed) opened by another spreadsheet program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/sheet/io/biff_formula.h"
#include "platform/sheet/io/io_test_support.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/io/xls_reader.h"
#include "platform/sheet/io/xls_writer.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"

namespace lf {
namespace {

// Goes over the text as unsigned char: a byte above 0x7F in a signed char would be negative and
// index before the start of digits. For example 0xC0 gives digits[12] and digits[0], "C0", with
// one space between bytes and none at the ends.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Formulas are stored in postfix order, operands first and the operator or function after them. In
// =SUM(F5:F9) the area token 25 holds rows 04 C0 and 08 C0 and columns 05 05, all counted from
// zero. Then 42 01 04 00 calls function 4 with one argument. LEN and ISERROR use 41 instead, which
// carries no argument count.
TEST(Excel4Formula, TokensMatchTheLayoutOtherReadersDecode) {
  struct Case {
    const char* formula;
    const char* tokens;
  };
  // A row takes the low 14 bits of its two bytes, low byte first, and the top two bits mark what
  // is relative: 0x8000 the row, 0x4000 the column. So A1 is 00 C0, $A1 is 00 80, and the absolute
  // row 16384 is FF 3F. Parentheses keep a token of their own, 15, and a lookup whose last
  // argument is (0) rather than 0 has its key left unescaped. In =-A1^2 the minus (13) comes
  // before the power (07), so it applies to A1 first.
  const Case cases[] = {
      // Byte sequences that another spreadsheet program decoded to these formulas.
      {"=SUM(F5:F9)", "25 04 C0 08 C0 05 05 42 01 04 00"},
      {"=(F5+F6)*F7-F8/2", "44 04 C0 05 44 05 C0 05 03 15 44 06 C0 05 05 44 07 C0 05 1E 02 00 06 04"},
      {"=D12&\"!\"", "44 0B C0 03 17 01 21 08"},
      // The sheet's exact lookup goes with a fourth argument FALSE; its sorted lookup as three arguments.
      {"=VLOOKUP(\"big\",$B$1:$D$16384,3)", "17 03 62 69 67 25 00 00 FF 3F 01 03 1E 03 00 1D 00 42 04 66 00"},
      {"=vlookup(\"big\",$B$1:$D$16384,3,TRUE)", "17 03 62 69 67 25 00 00 FF 3F 01 03 1E 03 00 42 03 66 00"},
      // The exact lookup's text key has its wildcards escaped: "a*" goes as "a~*".
      {"=VLOOKUP(\"a*\",$B$1:$D$16384,3)", "17 03 61 7E 2A 25 00 00 FF 3F 01 03 1E 03 00 1D 00 42 04 66 00"},
      // So has the key of a lookup the user wrote exact, in each form that says so.
      {"=VLOOKUP(\"a*\",$B$1:$D$16384,3,FALSE)", "17 03 61 7E 2A 25 00 00 FF 3F 01 03 1E 03 00 1D 00 42 04 66 00"},
      {"=VLOOKUP(\"a*\",$B$1:$D$16384,3,0)", "17 03 61 7E 2A 25 00 00 FF 3F 01 03 1E 03 00 1E 00 00 42 04 66 00"},
      {"=HLOOKUP(\"?\",$B$1:$D$3,3,FALSE())", "17 02 7E 3F 25 00 00 02 00 01 03 1E 03 00 41 23 00 42 04 65 00"},
      {"=VLOOKUP(\"a*\",$B$1:$D$16384,3,(0))", "17 02 61 2A 25 00 00 FF 3F 01 03 1E 03 00 1E 00 00 15 42 04 66 00"},
      {"=CONCATENATE(A1,\"x\")", "44 00 C0 00 17 01 78 08"},
      {"=-A1^2", "44 00 C0 00 13 1E 02 00 07"},
      {"=IF(A1>=1.5,TRUE,#N/A)", "44 00 C0 00 1F 00 00 00 00 00 00 F8 3F 0C 1D 01 1C 2A 42 03 01 00"},
      {"=LEN($A1)<>3", "44 00 80 00 41 20 00 1E 03 00 0E"},
      {"=ISERROR(#div/0!)", "1C 07 41 03 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    std::string tokens;
    ASSERT_TRUE(EncodeBiff4Formula(c.formula, tokens, nullptr));
    EXPECT_EQ(Hex(tokens), c.tokens);
  }
}

TEST(Excel4Formula, FormulasAnExcel4SheetCannotSayAreRefused) {
  // The references fail just past the edge of the grid: rows run from 1 to 16384 and columns from
  // A to IV, so row 0, row 16385 and column IW are all refused. The others are a bare name, an
  // unknown function, an unfinished call, an open string and a call without its required argument.
  for (const char* formula : {"=Roots", "=NOSUCH(1)", "=SUM(1,", "=\"unclosed", "=A0", "=IV16385", "=IW1", "=LEN()"}) {
    std::string tokens;
    EXPECT_FALSE(EncodeBiff4Formula(formula, tokens, nullptr)) << formula;
  }
}

TEST(Excel4Formula, WrittenFormulasDecodeToTheSameText) {
  // Each text is already in the form the decoder produces, upper case and without spaces outside
  // strings, because the comparison is exact. Exact lookup keys gain escapes on writing and must
  // lose them again on reading, while the key "~*" of the sorted HLOOKUP has to pass through both
  // ways untouched.
  for (const char* formula :
       {"=VLOOKUP(\"w12\",$B$1:$D$16384,3)&VLOOKUP(\"w7\",$B$1:$D$16384,3)", "=SUM(F5:F9)", "=(F5+F6)*F7-F8/2",
        "=IF(AND(A1>1,NOT(B2=\"x\")),\"yes\",\"no\")", "=LEFT(A1,2)&MID(A1,3,1)&UPPER(RIGHT(A1))",
        "=ROUND(AVERAGE($A$1:A9),2)", "=A1&\" \"\"quoted\"\" \"", "=HLOOKUP(\"k\",A1:Z2,2,TRUE)",
        "=VLOOKUP(\"a*b?~c~d\",A1:B2,2)&VLOOKUP(\"a*\"&B1,A1:B2,2)", "=HLOOKUP(\"~*\",A1:Z2,2,TRUE)",
        "=CHOOSE(A1,#NULL!,#DIV/0!,#VALUE!,#REF!,#NAME?,#NUM!,#N/A)"}) {
    SCOPED_TRACE(formula);
    std::string tokens, back;
    ASSERT_TRUE(EncodeBiff4Formula(formula, tokens, nullptr));
    // The 4 and 1252 are the file version and code page, the same pair the reader reports for a
    // whole written file.
    ASSERT_TRUE(DecodeBiffFormula(tokens, 4, 1252, back));
    EXPECT_EQ(back, formula);
  }
}

// A lookup the user wrote exact reads back with its key as written, wildcards and escapes alike, in the
// sheet's three-argument form, which means the same.
TEST(Excel4File, AnExactLookupKeepsItsKey) {
  const struct {
    const char* written;
    const char* read;
  } cases[] = {
      {"=VLOOKUP(\"x~*?\",A1:B2,2,FALSE)", "=VLOOKUP(\"x~*?\",A1:B2,2)"},
      {"=VLOOKUP(\"a~~b\",A1:B2,2,0)", "=VLOOKUP(\"a~~b\",A1:B2,2)"},
      {"=HLOOKUP(\"~?*\",A1:B2,2,FALSE())", "=HLOOKUP(\"~?*\",A1:B2,2)"},
      {"=VLOOKUP(\"a~*\",A1:B2,2)", "=VLOOKUP(\"a~*\",A1:B2,2)"},
  };
  test::TempFolder folder;
  Sheet sheet;
  // The formulas go in column C, outside the A1:B2 they search, so none refers to its own cell.
  // The table stays empty, as only the formula text is compared.
  for (int row = 1; row <= static_cast<int>(std::size(cases)); ++row)
    ASSERT_EQ(sheet.SetFormula(row, 3, cases[row - 1].written), 0) << cases[row - 1].written;
  ASSERT_EQ(SSWriteExcel4(sheet, folder.File("lookups.xls")), kSSOk);
  Sheet back;
  ASSERT_EQ(SSReadFile(back, folder.File("lookups.xls")), kSSOk);
  for (int row = 1; row <= static_cast<int>(std::size(cases)); ++row) EXPECT_EQ(back.Formula(row, 3), cases[row - 1].read);
}

// A small lexicon: a lookup table whose keys are not sorted, and formulas of the Formulate form.
void FillLexicon(Sheet& s) {
  s.SetText(1, 2, "w3");
  s.SetText(1, 3, "noun");
  s.SetText(1, 4, "tal");
  s.SetText(2, 2, "w1");
  s.SetText(2, 3, "verb");
  s.SetText(2, 4, "groß");
  s.SetText(3, 2, "w2");
  // None of these three letters exists in Windows-1252, which makes this the one cell that cannot
  // be written faithfully. No formula below depends on it, so their results survive the trip.
  s.SetText(3, 4, "ʃəŋ");
  s.SetNumber(1, 6, 1.5);
  s.SetNumber(2, 6, 1e-7);
  s.SetNumber(3, 6, 123456789012.0);
  ASSERT_EQ(s.SetFormula(5, 1, "=VLOOKUP(\"w1\",$B$1:$D$16384,3)&VLOOKUP(\"w3\",$B$1:$D$16384,3)"), 0);
  ASSERT_EQ(s.SetFormula(6, 1, "=SUM(F1:F3)*2"), 0);
  ASSERT_EQ(s.SetFormula(7, 1, "=D1&\"-\"&UPPER(C2)"), 0);
  ASSERT_EQ(s.SetFormula(8, 1, "=VLOOKUP(\"zz\",$B$1:$D$16384,3)"), 0);
  ASSERT_EQ(s.SetFormula(9, 1, "=LEN(D2)>3"), 0);
  s.SetLogical(10, 1, false);
  s.SetColumnWidth(4, 20 * 256);
  s.SetRowHeight(2, 480);
  CellFormat bold;
  bold.font.bold = true;
  // Font sizes are in twentieths of a point, so 240 is 12 points. Column widths are in 1/256 of a
  // character, so the 20 * 256 above reads back as 20.
  bold.font.size = 240;
  bold.alignment.horizontal = HorizontalAlignment::Centre;
  bold.alignment.wordWrap = true;
  s.SetFormat(1, 2, bold);
}

TEST(Excel4File, ReadsBackWithValuesFormulasAndWidths) {
  Sheet sheet;
  FillLexicon(sheet);
  std::string bytes;
  int lossy = 0, asValue = 0;
  EncodeExcel4(sheet, bytes, lossy, asValue);
  // Only D3 is lossy. The ß in D2 fits the code page, and so do the formula results built from it.
  EXPECT_EQ(lossy, 1);
  EXPECT_EQ(asValue, 0);
  ImportedSheet read;
  ASSERT_EQ(ReadXls(bytes, read), kSSOk);
  EXPECT_EQ(read.biff, 4);
  EXPECT_EQ(read.codePage, 1252);
  std::map<std::pair<int, int>, ImportedCell> cells;
  for (const auto& c : read.cells) cells[{c.row, c.col}] = c;
  EXPECT_EQ(cells[std::pair(2, 4)].text, "groß");
  // One question mark replaces each letter, not each byte: the text has three letters but six
  // bytes in UTF-8.
  EXPECT_EQ(cells[std::pair(3, 4)].text, "???");
  EXPECT_EQ(cells[std::pair(2, 6)].number, 1e-7);
  for (int row = 5; row <= 9; ++row) {
    SCOPED_TRACE(row);
    const ImportedCell& c = cells[std::pair(row, 1)];
    EXPECT_EQ(c.kind, ImportedCell::Kind::Formula);
    EXPECT_EQ(c.formula, sheet.Formula(row, 1));
  }
  // ReadXls returns the result stored beside the formula, so these checks show that the writer
  // saves computed values as well as tokens.
  EXPECT_EQ(cells[std::pair(5, 1)].text, "großtal");
  EXPECT_EQ(cells[std::pair(6, 1)].number, sheet.Number(6, 1));
  EXPECT_EQ(cells[std::pair(8, 1)].cachedKind, ImportedCell::Kind::Error);
  EXPECT_EQ(cells[std::pair(8, 1)].text, "#N/A");
  EXPECT_EQ(cells[std::pair(9, 1)].cachedKind, ImportedCell::Kind::Boolean);
  EXPECT_EQ(cells[std::pair(10, 1)].kind, ImportedCell::Kind::Boolean);
  std::map<int, double> widths(read.columnWidths.begin(), read.columnWidths.end());
  EXPECT_EQ(widths[4], 20.0);
}

// Walks the written records by their layout: the bold cell's XF names a FONT record that is bold and
// 12 points; font index 4 is skipped in the numbering.
TEST(Excel4File, CellFontsGoThroughTheirXf) {
  Sheet sheet;
  const char* faces[] = {"A", "B", "C", "D", "E"};
  for (int k = 0; k < 5; ++k) {
    CellFormat f;
    f.font.name = faces[k];
    // Only the font in column E is bold, so reaching any of the other four through a wrong index
    // fails the bold check as well as the name check.
    f.font.bold = k == 4;
    f.font.size = 240;
    sheet.SetText(1, k + 1, "x");
    sheet.SetFormat(1, k + 1, f);
  }
  std::string bytes;
  int lossy = 0, asValue = 0;
  EncodeExcel4(sheet, bytes, lossy, asValue);
  std::vector<std::string> fonts, xfs;
  int fifthXf = -1;
  // Each record is a two-byte id and a two-byte body length, both low byte first, followed by the
  // body. The casts to unsigned char keep a byte above 0x7F from spreading its sign into the upper
  // bits.
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    unsigned id = static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
    unsigned len = static_cast<unsigned char>(bytes[at + 2]) | (static_cast<unsigned char>(bytes[at + 3]) << 8);
    std::string body = bytes.substr(at + 4, len);
    if (id == 0x0231) fonts.push_back(body);
    if (id == 0x0443) xfs.push_back(body);
    // In a text cell's record byte 2 is the low byte of the column, counted from zero, and byte 4
    // the low byte of the XF index. All the cells are in row 1, so column 4 is enough to pick out
    // E1.
    if (id == 0x0204 && body[2] == 4) fifthXf = static_cast<unsigned char>(body[4]);
    at += 4 + len;
  }
  // This also stops the test while fifthXf is still -1, before the cast to size_t would turn it
  // into a huge index.
  ASSERT_GE(fifthXf, 16);
  ASSERT_LT(static_cast<std::size_t>(fifthXf), xfs.size());
  unsigned fontIndex = static_cast<unsigned char>(xfs[static_cast<std::size_t>(fifthXf)][0]);
  ASSERT_GT(fontIndex, 4u) << "the sixth font is numbered 6 (index 4 does not exist)";
  // Since index 4 is skipped, a number above it is one more than the record's place in the list:
  // font 6 is the sixth record, at fonts[5]. An index below 4 would need no such shift, hence the
  // check before this line.
  const std::string& font = fonts[fontIndex - 1];
  EXPECT_EQ(static_cast<unsigned char>(font[0]) | (static_cast<unsigned char>(font[1]) << 8), 240u);
  EXPECT_EQ(font[2] & 1, 1) << "bold";
  // The name follows six bytes of other fields, as a length byte and its characters. The literal
  // is split because "\x01E" would be read as the single hex escape 0x1E.
  EXPECT_EQ(font.substr(6), std::string("\x01") + "E");
}

// Font colours go out as the nearest of the palette's first eight colours and come back as that colour.
TEST(Excel4File, FontColoursComeBackAsTheNearestPaletteColour) {
  struct Case {
    std::uint32_t colour, back;
  };
  // 0x1010F0 differs from 0x0000FF by only 16, 16 and 15 in its three parts, but from black by 16,
  // 16 and 240. The other three are palette colours already and must not change.
  const Case cases[] = {{0x0000FF, 0x0000FF}, {0x1010F0, 0x0000FF}, {0xFFFF00, 0xFFFF00}, {0x000000, 0x000000}};
  test::TempFolder folder;
  Sheet sheet;
  for (int k = 0; k < 4; ++k) {
    CellFormat f;
    f.font.colour = cases[k].colour;
    f.font.bold = true;  // so that even the black font differs from the plain format
    sheet.SetText(1, k + 1, "x");
    sheet.SetFormat(1, k + 1, f);
  }
  const std::string path = folder.File("colours.xls");
  ASSERT_EQ(SSWriteExcel4(sheet, path), kSSOk);
  Sheet back;
  ASSERT_EQ(SSReadFile(back, path), kSSOk);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(back.Format(1, k + 1).font.colour, cases[k].back);
  }
}

TEST(Excel4File, SaveCountsCellsWrittenWithQuestionMarks) {
  test::TempFolder folder;
  Sheet sheet;
  sheet.SetText(1, 1, "ʃəŋ");
  sheet.SetText(2, 1, "æøð þ");  // Windows-1252 holds these
  ASSERT_EQ(sheet.SetFormula(3, 1, "=\"ŋ\"&A2"), 0);
  sheet.SetText(4, 1, "ə and ə");
  // A byte Windows-1252 leaves undefined is read as the C1 control of its number and written back as it.
  sheet.SetText(5, 1, "€ \xC2\x81");
  const std::string path = folder.File("lexicon.xls");
  ASSERT_EQ(SSWriteExcel4(sheet, path), kSSOk);
  // Cells are counted, not characters: rows 1, 3 and 4 make three, although row 4 loses two
  // letters. A formula counts too when a string inside it cannot be encoded.
  EXPECT_EQ(SSLastExcelLossyCells(sheet), 3);

  Sheet back;
  ASSERT_EQ(SSReadFile(back, path), kSSOk);
  EXPECT_EQ(back.Text(1, 1), "???");
  EXPECT_EQ(back.Text(2, 1), "æøð þ");
  EXPECT_EQ(back.Formula(3, 1), "=\"?\"&A2");
  EXPECT_EQ(back.Text(3, 1), "?æøð þ");
  EXPECT_EQ(back.Text(5, 1), "€ \xC2\x81");
  EXPECT_EQ(back.FileName(), path);

  Sheet longText;
  longText.SetText(1, 1, std::string(3000, 'a'));  // more than a record can carry
  longText.SetText(2, 1, std::string(2000, 'b'));
  ASSERT_EQ(SSWriteExcel4(longText, path), kSSOk);
  // Shortened text counts as lossy just like replaced letters. The 2000-character text fits and
  // adds nothing.
  EXPECT_EQ(SSLastExcelLossyCells(longText), 1);
  ASSERT_EQ(SSReadFile(back, path), kSSOk);
  EXPECT_EQ(back.Text(2, 1), std::string(2000, 'b'));
  // A record body holds at most 2080 bytes, and row, column, XF index and text length take two
  // bytes each, which leaves 2072 for the text.
  EXPECT_EQ(back.Text(1, 1).size(), 2072u);

  Sheet clean;
  clean.SetText(1, 1, "plain");
  ASSERT_EQ(SSWriteExcel4(clean, path), kSSOk);
  EXPECT_EQ(SSLastExcelLossyCells(clean), 0);
  EXPECT_EQ(SSLastExcelFormulasAsValues(clean), 0);
}

TEST(Excel4File, FormulasItCannotSayAreWrittenAsValuesAndCounted) {
  test::TempFolder folder;
  Sheet sheet;
  sheet.SetNumber(1, 1, 4);
  // The name refers to A1, so =Four*2 is 8. The encoder has no token for a defined name, so that
  // formula is stored as its result, while =A1*3 in the same sheet stays a formula.
  ASSERT_TRUE(sheet.DefineName("Four", CellRange{1, 1, 1, 1}));
  ASSERT_EQ(sheet.SetFormula(2, 1, "=Four*2"), 0);
  ASSERT_EQ(sheet.SetFormula(3, 1, "=A1*3"), 0);
  ASSERT_EQ(sheet.Text(2, 1), "8");
  const std::string path = folder.File("names.xls");
  ASSERT_EQ(SSWriteExcel4(sheet, path), kSSOk);
  EXPECT_EQ(SSLastExcelFormulasAsValues(sheet), 1);
  Sheet back;
  ASSERT_EQ(SSReadFile(back, path), kSSOk);
  EXPECT_EQ(back.Text(2, 1), "8");
  EXPECT_FALSE(back.IsFormula(2, 1));
  EXPECT_EQ(back.Formula(3, 1), "=A1*3");
}

TEST(Excel4File, OpenedByTheSheetWithItsFormulasLive) {
  test::TempFolder folder;
  Sheet sheet;
  FillLexicon(sheet);
  const std::string path = folder.File("lexicon.xls");
  ASSERT_EQ(SSWriteExcel4(sheet, path), kSSOk);
  Sheet back;
  ASSERT_EQ(SSReadFile(back, path), kSSOk);
  // The range takes in blank cells as well, so a stray value or formula appearing in one would
  // also fail.
  for (int row = 1; row <= 10; ++row)
    for (int col = 1; col <= 6; ++col) {
      SCOPED_TRACE(Sheet::CellReference(row, col));
      if (row == 3 && col == 4) continue;  // the IPA text
      EXPECT_EQ(back.Text(row, col), sheet.Text(row, col));
      EXPECT_EQ(back.Formula(row, col), sheet.Formula(row, col));
    }
  EXPECT_EQ(back.ColumnWidth(4), 20 * 256);
  EXPECT_EQ(back.RowHeight(2), 480);
  EXPECT_FALSE(back.HasCustomRowHeight(3));
  EXPECT_TRUE(back.Format(1, 2) == sheet.Format(1, 2)) << "bold, 12 points";
  EXPECT_EQ(back.FormatIndex(1, 3), 0) << "plain cells stay plain";
  // Changing D1 must reach A5 through its second lookup, the one for "w3", which turns "großtal"
  // into "großsil". A file read back as bare values would still show the old text.
  back.SetText(1, 4, "sil");
  EXPECT_EQ(back.Text(5, 1), "großsil");
}

// Another spreadsheet program opens our file and shows the same values (it recomputes the formulas).
TEST(Excel4File, LibreOfficeShowsTheSameValues) {
  if (!test::HasLibreOffice())
    GTEST_SKIP() << "soffice is not installed (package libreoffice-calc-nogui); the check is skipped";
  test::TempFolder folder;
  Sheet sheet;
  FillLexicon(sheet);
  // The lookup for "w2" added in row 11 also reads this cell, so its expected result is "plain!".
  sheet.SetText(3, 4, "plain");  // an unencodable text would differ by design
  ASSERT_EQ(sheet.SetFormula(11, 1, "=VLOOKUP(\"w2\",$B$1:$D$16384,3)&\"!\""), 0);
  ASSERT_EQ(sheet.SetFormula(12, 1, "=IF(F1>1,\"big\",\"small\")"), 0);
  ASSERT_EQ(SSWriteExcel4(sheet, folder.File("lexicon.xls")), kSSOk);
  // The leading 9 is the character code of the tab that SplitDelimited splits at below; the two
  // have to agree.
  ASSERT_TRUE(test::ConvertWithLibreOffice(folder, "lexicon.xls", "csv:Text - txt - csv (StarCalc):9,34,76,1"));
  std::istringstream csv(test::ReadBytes(folder.File("out/lexicon.csv")));
  std::string line;
  int row = 0, compared = 0;
  while (std::getline(csv, line)) {
    ++row;
    const std::vector<std::string> fields = test::SplitDelimited(line, '\t');
    for (int col = 1; col <= 6; ++col) {
      SCOPED_TRACE(Sheet::CellReference(row, col));
      // A line may have fewer than six fields, and a missing one is compared as an empty cell.
      std::string theirs = col <= static_cast<int>(fields.size()) ? fields[col - 1] : "";
      std::string ours = sheet.Text(row, col);
      if (sheet.Type(row, col) == CellType::Logical) {
        EXPECT_EQ(theirs, sheet.Number(row, col) != 0 ? "1" : "0");  // how it writes a truth value
      } else if (sheet.Type(row, col) == CellType::Number) {
        // Numbers are compared as values, because the two programs may spell the same one
        // differently, such as 1e-7.
        EXPECT_DOUBLE_EQ(std::strtod(theirs.c_str(), nullptr), sheet.Number(row, col)) << theirs;
      } else {
        EXPECT_EQ(theirs, ours);
      }
      ++compared;
    }
  }
  // Without these two totals an empty or shortened CSV would pass, since the loop would compare
  // little or nothing. Twelve rows of six columns make 72.
  EXPECT_EQ(row, 12);
  EXPECT_EQ(compared, 72);
}

}  // namespace
}  // namespace lf
