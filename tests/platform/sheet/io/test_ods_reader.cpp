// The OpenDocument reader on content.xml written here by hand, as other programs write it: every kind of
// cell, prefixes of their own, repeated cells and rows up to the sheet's edge, widths and heights from
// the automatic styles; and content that is cut off or malformed.

#include <gtest/gtest.h>

#include <string>

#include "platform/sheet/io/io_test_support.h"
#include "platform/sheet/io/ods_reader.h"
#include "platform/sheet/io/ods_styles.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"

namespace lf {
namespace {

// Content with the usual prefixes, the styles and the table's body given.
std::string Content(const std::string& table, const std::string& styles = {}) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content"
         " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
         " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
         " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
         " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\">"
         "<office:automatic-styles>" + styles + "</office:automatic-styles><office:body><office:spreadsheet>"
         "<table:table table:name=\"Lex\">" + table + "</table:table>"
         "<table:table table:name=\"Second\"><table:table-row><table:table-cell office:value-type=\"float\" "
         "office:value=\"9\"/></table:table-row></table:table>"
         "</office:spreadsheet></office:body></office:document-content>";
}

const ImportedCell* At(const ImportedSheet& s, int row, int col) {
  for (const ImportedCell& c : s.cells)
    if (c.row == row && c.col == col) return &c;
  return nullptr;
}

TEST(OdsReader, EveryKindOfCellUnderPrefixesOfItsOwn) {
  // Prefixes other than the usual, a default namespace that is no table's, and blanks between the
  // paragraphs as a pretty-printing writer leaves them.
  const std::string content =
      "<?xml version=\"1.0\"?><o:document-content xmlns=\"urn:other\""
      " xmlns:o=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:t=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
      " xmlns:x=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><o:body><o:spreadsheet>"
      "<x:table x:name=\"Wörter\">"
      "<x:table-row>"
      "<x:table-cell o:value-type=\"string\"><t:p>a<t:s t:c=\"3\"/>b<t:tab/>c<t:line-break/>d</t:p>\n  "
      "<t:p><t:span>second</t:span> &amp; &#233;</t:p></x:table-cell>"
      "<x:table-cell o:value-type=\"float\" o:value=\"-1.5E-3\"><t:p>-0.0015</t:p></x:table-cell>"
      "<x:table-cell o:value-type=\"percentage\" o:value=\"0.25\"/>"
      "<x:table-cell o:value-type=\"boolean\" o:boolean-value=\"true\"/>"
      "<x:table-cell o:value-type=\"boolean\" o:boolean-value=\"false\"/>"
      "<x:table-cell o:value-type=\"date\" o:date-value=\"2024-02-29T12:00:00\"/>"
      "<x:table-cell o:value-type=\"time\" o:time-value=\"PT06H00M00S\"/>"
      "</x:table-row>"
      "<x:table-row>"
      "<x:table-cell x:formula=\"of:=SUM([.B1];2)\" o:value-type=\"float\" o:value=\"0.5\"/>"
      "<x:table-cell x:formula=\"of:=[$Other.A1]\" o:value-type=\"float\" o:value=\"7\"/>"
      "<x:table-cell x:formula=\"of:=1/0\"><t:p>#DIV/0!</t:p></x:table-cell>"
      "<x:table-cell o:value-type=\"string\" o:string-value=\"stored\"><t:p>shown</t:p></x:table-cell>"
      "<x:covered-table-cell o:value-type=\"string\"><t:p>covered</t:p></x:covered-table-cell>"
      "<x:table-cell><o:annotation><t:p>a note</t:p></o:annotation><t:p>noted</t:p></x:table-cell>"
      "<x:table-cell/><table:table-cell xmlns:table=\"urn:other\"><t:p>not a cell</t:p></table:table-cell>"
      "<x:table-cell o:value-type=\"string\"/>"
      "<x:table-cell o:value-type=\"string\"><t:p>&#x10FFFF;&#65;</t:p></x:table-cell>"
      "</x:table-row>"
      "</x:table></o:spreadsheet></o:body></o:document-content>";
  ImportedSheet s;
  ASSERT_EQ(ReadOdsContent(content, s), kSSOk);
  EXPECT_EQ(s.name, "Wörter");
  using K = ImportedCell::Kind;
  struct Expected {
    int row, col;
    K kind;
    std::string text;
    double number;
  };
  const Expected cases[] = {
      {1, 1, K::Text, "a   b\tc\nd\nsecond & é", 0},
      {1, 2, K::Number, "", -1.5e-3},
      {1, 3, K::Number, "", 0.25},
      {1, 4, K::Boolean, "", 1},
      {1, 5, K::Boolean, "", 0},
      {1, 6, K::Number, "", 45351.5},
      {1, 7, K::Number, "", 0.25},
      {2, 2, K::Number, "", 7},  // a formula on another sheet keeps its value
      {2, 4, K::Text, "stored", 0},
      {2, 5, K::Text, "covered", 0},
      {2, 6, K::Text, "noted", 0},
      {2, 8, K::Text, "", 0},  // an element of another namespace took no column
      {2, 9, K::Text, "\U0010FFFFA", 0},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(testing::Message() << "row " << e.row << " col " << e.col);
    const ImportedCell* c = At(s, e.row, e.col);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, e.kind);
    EXPECT_EQ(c->text, e.text);
    EXPECT_DOUBLE_EQ(c->number, e.number);
    EXPECT_TRUE(c->formula.empty());
  }
  const ImportedCell* sum = At(s, 2, 1);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->kind, K::Formula);
  EXPECT_EQ(sum->formula, "=SUM(B1,2)");
  EXPECT_EQ(sum->cachedKind, K::Number);
  EXPECT_DOUBLE_EQ(sum->number, 0.5);
  const ImportedCell* error = At(s, 2, 3);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind, K::Formula);
  EXPECT_EQ(error->cachedKind, K::Error);
  EXPECT_EQ(error->text, "#DIV/0!");
  EXPECT_EQ(At(s, 2, 7), nullptr) << "an empty cell is no cell";
  EXPECT_EQ(s.cells.size(), 15u) << "the second sheet is not read";
  int keptAsValues = 0;
  for (const ImportedCell& c : s.cells) keptAsValues += c.formulaKeptAsValue ? 1 : 0;
  EXPECT_EQ(keptAsValues, 1) << "only the formula on another sheet is kept as its value";
  EXPECT_TRUE(At(s, 2, 2)->formulaKeptAsValue);
  Sheet sheet;
  EXPECT_EQ(ApplyImportedSheet(s, sheet), 1);
}

TEST(OdsReader, RepeatedCellsAndRowsStopAtTheSheetsEdge) {
  auto text = [](const std::string& repeat) {
    return "<table:table-cell table:number-columns-repeated=\"" + repeat +
           "\" office:value-type=\"string\"><text:p>x</text:p></table:table-cell>";
  };
  const std::string table =
      "<table:table-row table:number-rows-repeated=\"2\">"
      "<table:table-cell table:number-columns-repeated=\"2\"/>" + text("3") + "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell/></table:table-row>"
      // Far past the edge in both directions: rows to the sheet's last, their cells to the last column.
      "<table:table-row table:number-rows-repeated=\"999999999\">"
      "<table:table-cell table:number-columns-repeated=\"250\"/>" + text("2147483647") + "</table:table-row>"
      // Rows counted past the largest number do not wrap round into the sheet.
      "<table:table-row table:number-rows-repeated=\"2147483647\"/>"
      "<table:table-row table:number-rows-repeated=\"2147483647\"/>"
      "<table:table-row>" + text("1") + "</table:table-row>";
  ImportedSheet s;
  ASSERT_EQ(ReadOdsContent(Content(table), s), kSSOk);
  // The cells past the edge are counted for the user: of the long row, its repeats past the last column
  // in each of its rows and its cells in the rows past the last row; and the last row's one.
  const std::uint64_t longRows = 999999999, longRepeat = 2147483647, rowsInSheet = Sheet::kMaxRows - 5;
  EXPECT_EQ(s.cellsLeftOut, (longRepeat - 6) * longRows + 6 * (longRows - rowsInSheet) + 1);
  Sheet sheet;
  ApplyImportedSheet(s, sheet);
  std::size_t cells = 0;
  sheet.ForEachCell([&](const CellView& c) {
    ++cells;
    EXPECT_EQ(c.text, "x") << c.row << "," << c.col;
    if (c.row > 2) {
      EXPECT_GT(c.col, 250);
    }
  });
  for (int row : {1, 2})
    for (int col : {3, 4, 5}) EXPECT_EQ(sheet.Text(row, col), "x") << row << "," << col;
  const std::size_t edgeCells = static_cast<std::size_t>(rowsInSheet) * (Sheet::kMaxCols - 250);
  EXPECT_EQ(cells, 6 + edgeCells);
  EXPECT_EQ(sheet.Text(Sheet::kMaxRows, Sheet::kMaxCols), "x");
}

// A text longer than a cell keeps is cut after its 32,767th character, however it is made (characters,
// runs of spaces 327 million long), and counted once for each cell it fills; what is gathered of it
// never grows past what a cell keeps.
TEST(OdsReader, LongTextsAreCutWhereACellEndsAndCounted) {
  std::string spaces;
  for (int k = 0; k < 5000; ++k) spaces += "<text:s text:c=\"65535\"/>";
  const std::string table =
      "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + spaces +
      "</text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"3\" office:value-type=\"string\">"
      "<text:p>" + std::string(20000, 'a') + "</text:p><text:p>" + std::string(20000, 'b') + "</text:p>"
      "</table:table-cell><table:table-cell office:value-type=\"string\"><text:p>" + std::string(kMaxCellCharacters, 'c') +
      "</text:p></table:table-cell></table:table-row>";
  ImportedSheet s;
  ASSERT_EQ(ReadOdsContent(Content(table), s), kSSOk);
  Sheet sheet;
  ImportedLosses lost;
  ApplyImportedSheet(s, sheet, &lost);
  EXPECT_EQ(sheet.Text(1, 1), std::string(kMaxCellCharacters, ' '));
  for (int col : {2, 3, 4}) EXPECT_EQ(sheet.Text(1, col), std::string(20000, 'a') + "\n" + std::string(12766, 'b'));
  EXPECT_EQ(sheet.Text(1, 5), std::string(kMaxCellCharacters, 'c'));
  EXPECT_EQ(lost.textsCut, 4);
}

TEST(OdsReader, MarkupThatWouldFillTheMemoryIsRefused) {
  // Some bytes of markup each: a text repeated over the whole sheet (4 GB), a row of formulas repeated
  // down it.
  const std::string cases[] = {
      "<table:table-row table:number-rows-repeated=\"16384\"><table:table-cell table:number-columns-repeated="
      "\"256\" office:value-type=\"string\"><text:p>" + std::string(1000, 'x') + "</text:p></table:table-cell>"
      "</table:table-row>",
      "<table:table-row table:number-rows-repeated=\"16384\"><table:table-cell table:number-columns-repeated="
      "\"256\" table:formula=\"of:=LEN(&quot;" + std::string(1000, 'y') + "&quot;)\"/></table:table-row>",
  };
  for (const std::string& table : cases) {
    ImportedSheet s;
    EXPECT_EQ(ReadOdsContent(Content(table), s), kSSFileTooLarge);
    EXPECT_TRUE(s.cells.empty());
  }
}

TEST(OdsReader, WidthsAndHeightsSurviveAWrittenFile) {
  Sheet sheet;
  sheet.SetText(1, 1, "w");
  sheet.SetText(4, 6, "far");
  sheet.SetColumnWidth(1, 20 * 256);
  sheet.SetColumnWidth(2, 300);  // narrower than a digit and its margin
  sheet.SetColumnWidth(3, 0);    // hidden
  sheet.SetColumnWidth(8, 255 * 256);  // past the last cell
  sheet.SetRowHeight(2, 600);
  sheet.SetRowHeight(3, 0);
  sheet.SetRowHeight(9, 315);  // past the last cell
  test::TempFolder folder;
  const std::string path = folder.File("layout.ods");
  ASSERT_EQ(SSWriteOds(sheet, path), kSSOk);
  Sheet back;
  ASSERT_EQ(SSReadFile(back, path), kSSOk);
  for (int col = 1; col <= 10; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(back.HasCustomColumnWidth(col), sheet.HasCustomColumnWidth(col));
    EXPECT_EQ(back.ColumnWidth(col), sheet.ColumnWidth(col));
  }
  for (int row = 1; row <= 10; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(back.HasCustomRowHeight(row), sheet.HasCustomRowHeight(row));
    EXPECT_EQ(back.RowHeight(row), sheet.RowHeight(row));
  }
}

TEST(OdsReader, WidthsInAnyUnitAndTheRestOfTheSheetLeftStandard) {
  // As another program writes them: every column and row styled, most at its standard size; the last
  // run of columns reaching the sheet's edge, and rows of the optimal height, are no set sizes.
  const std::string styles =
      "<style:style style:name=\"co1\" style:family=\"table-column\"><style:table-column-properties "
      "style:column-width=\"2.258cm\"/></style:style>"
      "<style:style style:name=\"co2\" style:family=\"table-column\"><style:table-column-properties "
      "style:column-width=\"1in\"/></style:style>"
      "<style:style style:name=\"co3\" style:family=\"table-column\"><style:table-column-properties "
      "style:column-width=\"72pt\"/></style:style>"
      "<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties "
      "style:row-height=\"0.178in\" style:use-optimal-row-height=\"true\"/></style:style>"
      "<style:style style:name=\"ro2\" style:family=\"table-row\"><style:table-row-properties "
      "style:row-height=\"0.8467cm\" style:use-optimal-row-height=\"false\"/></style:style>";
  const std::string table =
      "<table:table-column table:style-name=\"co2\"/>"
      "<table:table-column table:style-name=\"co3\" table:number-columns-repeated=\"2\"/>"
      "<table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"1021\"/>"
      "<table:table-row table:style-name=\"ro2\"><table:table-cell office:value-type=\"float\" "
      "office:value=\"1\"/></table:table-row>"
      "<table:table-row table:style-name=\"ro1\" table:number-rows-repeated=\"1048575\"><table:table-cell/>"
      "</table:table-row>";
  Sheet back;
  ImportedSheet s;
  ASSERT_EQ(ReadOdsContent(Content(table, styles), s), kSSOk);
  ApplyImportedSheet(s, back);
  // An inch is 96 pixels: 5 of margin and 13 digits of 7.
  EXPECT_EQ(back.ColumnWidth(1), 13 * 256);
  EXPECT_EQ(back.ColumnWidth(2), 13 * 256);
  EXPECT_EQ(back.ColumnWidth(3), 13 * 256);
  EXPECT_FALSE(back.HasCustomColumnWidth(4));
  EXPECT_EQ(back.RowHeight(1), 480);  // 24 points
  EXPECT_FALSE(back.HasCustomRowHeight(2));
  EXPECT_FALSE(back.HasCustomRowHeight(Sheet::kMaxRows));
}

// Styles as another program writes them, its namespaces declared on the styles: a cell style over the
// program's default one, a truth value's data style (which says nothing the sheet keeps), and what the
// sheet cannot say: a date with its quarter, a style over a named style of the document's, repeated
// formatted blanks (a formatted column, never made into cells).
TEST(OdsReader, StylesOfAnotherProgramAndWhatTheyCannotSay) {
  const std::string ns = " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
                         " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\"";
  auto styles = [&](const std::string& extra) {
    return "<number:boolean-style style:name=\"N99\"" + ns + "><number:boolean/></number:boolean-style>"
           "<number:number-style style:name=\"N1\"" + ns + "><number:number number:decimal-places=\"1\" "
           "number:min-decimal-places=\"1\" number:min-integer-digits=\"1\" number:grouping=\"true\"/>"
           "</number:number-style>"
           "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name=\"Default\" "
           "style:data-style-name=\"N1\"" + ns + "><style:table-cell-properties fo:border=\"0.06pt solid #000000\"/>"
           "<style:text-properties fo:font-weight=\"bold\" style:font-name=\"Liberation Sans\" fo:font-size=\"12pt\"/></style:style>"
           "<style:style style:name=\"ce2\" style:family=\"table-cell\" style:data-style-name=\"N99\"/>" + extra;
  };
  const std::string cells =
      "<table:table-row><table:table-cell table:style-name=\"ce1\" office:value-type=\"float\" office:value=\"1234.5\"/>"
      "<table:table-cell table:style-name=\"ce2\" office:value-type=\"boolean\" office:boolean-value=\"true\"/>"
      "<table:table-cell table:style-name=\"ce1\" table:number-columns-repeated=\"200\"/></table:table-row>";
  ImportedSheet sheet;
  ASSERT_EQ(ReadOdsContent(Content(cells, styles("")), sheet), kSSOk);
  EXPECT_TRUE(sheet.leftOut.empty());
  ASSERT_EQ(sheet.cells.size(), 2u) << "no cells for a run of formatted blanks";
  Sheet s;
  ApplyImportedSheet(sheet, s);
  CellFormat bold;
  bold.font.name = "Liberation Sans";
  bold.font.bold = true;
  bold.font.size = 240;
  bold.border = {BorderStyle::Thin, BorderStyle::Thin, BorderStyle::Thin, BorderStyle::Thin, 0, 0, 0, 0};
  bold.numberFormat = "#,##0.0";
  EXPECT_EQ(s.Format(1, 1), bold);
  EXPECT_EQ(s.Format(1, 2), CellFormat{});
  EXPECT_TRUE(s.IsEmpty(1, 3));

  const std::string more =
      "<number:date-style style:name=\"N2\"" + ns + "><number:quarter/><number:text> </number:text><number:year/>"
      "</number:date-style><style:style style:name=\"ce3\" style:family=\"table-cell\" style:data-style-name=\"N2\" "
      "style:parent-style-name=\"Heading\"/>";
  ASSERT_EQ(ReadOdsContent(Content("<table:table-row><table:table-cell table:style-name=\"ce3\" office:value-type=\"float\" "
                                   "office:value=\"45000\"/></table:table-row>",
                                   styles(more)),
                           sheet),
            kSSOk);
  EXPECT_EQ(sheet.leftOut, (std::vector<std::string>{"number formats", "named cell styles"}));

  // Conditions whose sections have conditions of their own, each level multiplying the work: no format code
  // says that, so the format is left out at once instead of being built.
  std::string looping = "<number:number-style style:name=\"N9\"" + ns + "><number:number/></number:number-style>";
  for (int level = 8; level >= 5; --level) {
    looping += "<number:number-style style:name=\"N" + std::to_string(level) + "\"" + ns + "><number:number/>";
    for (int k = 0; k < 5; ++k)
      looping += "<style:map style:condition=\"value()>" + std::to_string(k) + "\" style:apply-style-name=\"N" +
                 std::to_string(level + 1) + "\"/>";
    looping += "</number:number-style>";
  }
  looping += "<style:style style:name=\"ce5\" style:family=\"table-cell\" style:data-style-name=\"N5\"/>";
  ASSERT_EQ(ReadOdsContent(Content("<table:table-row><table:table-cell table:style-name=\"ce5\" office:value-type=\"float\" "
                                   "office:value=\"4\"/></table:table-row>",
                                   styles(looping)),
                           sheet),
            kSSOk);
  EXPECT_EQ(sheet.leftOut, (std::vector<std::string>{"number formats"}));
}

// A few bytes of markup, given over and over or asking for much, keep no more than the sheet holds: one
// height for each row, styles up to the most any program makes (those beyond left out, as the note says),
// number formats of the places and length a format code has.
TEST(OdsReader, MarkupGivenOverAndOverKeepsWhatTheSheetHolds) {
  const std::string ns = " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
                         " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\"";
  const std::string rowStyle = "<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties "
                               "style:row-height=\"0.5in\"/></style:style>";
  const std::string rows = "<table:table-row table:style-name=\"ro1\" table:number-rows-repeated=\"16384\">";
  ImportedSheet sheet;
  ASSERT_EQ(ReadOdsContent(Content(rows + rows + rows + "</table:table-row></table:table-row></table:table-row>", rowStyle),
                           sheet),
            kSSOk);
  EXPECT_EQ(sheet.rowHeights.size(), 16384u) << "rows opened inside rows";

  const struct {
    const char* name;
    std::string style;  // "#" for the style's number
    std::string extra;  // after the styles
    std::string cell;   // the last style's cell or column
    std::vector<std::string> leftOut;
  } kinds[] = {
      {"cell styles", "<style:style style:name=\"ce#\" style:family=\"table-cell\"><style:text-properties fo:font-weight=\"bold\"" + ns +
                          "/></style:style>",
       "",
       "<table:table-row><table:table-cell table:style-name=\"ce65536\" office:value-type=\"float\" office:value=\"1\"/></table:table-row>",
       {"cell formats"}},
      {"column styles", "<style:style style:name=\"co#\" style:family=\"table-column\"><style:table-column-properties "
                        "style:column-width=\"2in\"/></style:style>",
       "",
       "<table:table-column table:style-name=\"co65536\"/><table:table-row><table:table-cell office:value-type=\"float\" "
       "office:value=\"1\"/></table:table-row>",
       {"column widths and row heights"}},
      {"data styles", "<number:number-style style:name=\"N#\"" + ns + "><number:number number:decimal-places=\"2\"/></number:number-style>",
       "<style:style style:name=\"last\" style:family=\"table-cell\" style:data-style-name=\"N65536\"/>",
       "<table:table-row><table:table-cell table:style-name=\"last\" office:value-type=\"float\" office:value=\"1\"/></table:table-row>",
       {"number formats"}},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    std::string styles;
    for (std::size_t k = 0; k <= kMaxFileStyles; ++k) {
      std::string style = kind.style;
      for (std::size_t at; (at = style.find('#')) != std::string::npos;) style.replace(at, 1, std::to_string(k));
      styles += style;
    }
    ASSERT_EQ(ReadOdsContent(Content(kind.cell, styles + kind.extra), sheet), kSSOk);
    EXPECT_EQ(sheet.leftOut, kind.leftOut);
    Sheet s;
    ApplyImportedSheet(sheet, s);
    EXPECT_EQ(s.Format(1, 1), CellFormat{});
    EXPECT_FALSE(s.HasCustomColumnWidth(1));
    EXPECT_EQ(s.Number(1, 1), 1);
  }
  // Page layouts likewise: the one the sheet prints with, past as many as are kept, is left out.
  std::string layouts = "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\"" + ns + "><office:automatic-styles>";
  for (std::size_t k = 0; k <= kMaxFileStyles; ++k)
    layouts += "<style:page-layout style:name=\"pm" + std::to_string(k) + "\"><style:page-layout-properties "
               "fo:page-width=\"11in\" fo:page-height=\"8.5in\"/></style:page-layout>";
  layouts += "</office:automatic-styles><office:master-styles><style:master-page style:name=\"Default\" "
             "style:page-layout-name=\"pm" + std::to_string(kMaxFileStyles) + "\"/></office:master-styles></office:document-styles>";
  std::string package;
  ASSERT_TRUE(PackParts({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", 0},
                         {"content.xml", Content("<table:table-row><table:table-cell/></table:table-row>")},
                         {"styles.xml", layouts}},
                        package));
  ASSERT_EQ(ReadOds(package, sheet), kSSOk);
  EXPECT_FALSE(sheet.page);
  EXPECT_EQ(sheet.leftOut, std::vector<std::string>{"page settings"});

  OdsCellStyles room;
  EXPECT_TRUE(room.Room(kMaxFileStyles - 1, kMaxSheetText));
  EXPECT_FALSE(room.Room(0, 1)) << "no more bytes of names";
  EXPECT_FALSE(OdsCellStyles().Room(kMaxFileStyles, 0)) << "no more styles of the kind";

  // A number of a million places, or a format as long, is no format code: the places stop where a code's
  // do, and a code longer than a worksheet's is left out.
  const struct {
    const char* name;
    std::string items;
    std::string code;  // empty: left out
  } numbers[] = {
      {"places", "<number:number number:decimal-places=\"0\" number:min-integer-digits=\"1000000\"/>", std::string(30, '0')},
      {"embedded place", "<number:number number:decimal-places=\"0\" number:min-integer-digits=\"1\"><number:embedded-text "
                         "number:position=\"1000000\">x</number:embedded-text></number:number>",
       "\"x\"" + std::string(29, '#') + "0"},
      {"long code", [] {
         std::string texts = "<number:number number:decimal-places=\"0\"/>";
         for (int k = 0; k < 300; ++k) texts += "<number:text>a</number:text>";
         return texts;
       }(), ""},
  };
  for (const auto& number : numbers) {
    SCOPED_TRACE(number.name);
    const std::string styles = "<number:number-style style:name=\"N1\"" + ns + ">" + number.items + "</number:number-style>"
                               "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N1\"/>";
    ASSERT_EQ(ReadOdsContent(Content("<table:table-row><table:table-cell table:style-name=\"ce1\" office:value-type=\"float\" "
                                     "office:value=\"1\"/></table:table-row>",
                                     styles),
                             sheet),
              kSSOk);
    Sheet s;
    ApplyImportedSheet(sheet, s);
    EXPECT_EQ(s.Format(1, 1).numberFormat, number.code.empty() ? "General" : number.code);
    EXPECT_EQ(sheet.leftOut, number.code.empty() ? std::vector<std::string>{"number formats"} : std::vector<std::string>{});
  }
}

TEST(OdsReader, MalformedContentIsRefused) {
  const std::string good = Content("<table:table-row><table:table-cell/></table:table-row>");
  const std::string cases[] = {
      good.substr(0, good.find("<table:table-cell")),                  // cut off between tags
      good.substr(0, good.find("table:name=\"Lex") + 14),              // cut off in a quoted value
      good.substr(0, good.find("<office:body") + 6),                   // cut off in a tag
      "<!DOCTYPE x [<!ENTITY e \"x\">]>" + good,                       // a document type
      std::string(good).replace(good.find("Lex"), 3, "&unknown;"),     // a reference XML does not know
      std::string(good).replace(good.find("Lex"), 3, "&#38383881;"),   // a number beyond the characters
      std::string(good).replace(good.find("Lex"), 3, "&#xD800;"),      // half a character
      std::string(good).replace(good.find("Lex"), 3, "&#0;"),
      std::string(good).replace(good.find("</table:table-row>"), 18, "</table:table-rox>"),
      std::string(good).insert(good.find("Lex"), 1, '\0'),
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"/>",
      "<?xml version=\"1.0\"?><?xml stylesheet href=\"x\"?>",
  };
  for (const std::string& content : cases) {
    SCOPED_TRACE(content.substr(0, 300));
    ImportedSheet s;
    s.name = "kept";
    EXPECT_EQ(ReadOdsContent(content, s), kSSFileDamaged);
    EXPECT_TRUE(s.cells.empty());
  }
  ImportedSheet s;
  EXPECT_EQ(ReadOdsContent(good, s), kSSOk);
}

// A styles part that does not read is named in the note after opening, as its page setup is lost; a package
// without one prints as a new sheet, saying nothing.
TEST(OdsReader, AStylesPartThatDoesNotReadIsNamedInTheNote) {
  for (const bool withStyles : {true, false}) {
    SCOPED_TRACE(withStyles ? "a damaged styles part" : "no styles part");
    std::vector<PackagePart> parts = {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", 0},
                                      {"content.xml", Content("<table:table-row><table:table-cell/></table:table-row>")}};
    if (withStyles) parts.push_back({"styles.xml", "<office:document-styles"});
    std::string package;
    ASSERT_TRUE(PackParts(parts, package));
    ImportedSheet sheet;
    ASSERT_EQ(ReadOds(package, sheet), kSSOk);
    EXPECT_FALSE(sheet.page);
    EXPECT_EQ(sheet.leftOut, withStyles ? std::vector<std::string>{"page settings"} : std::vector<std::string>{});
  }
}

}  // namespace

}  // namespace lf
