// The workbook reader on small packages made here part by part, as other programs write them: inline
// and shared texts, prefixed namespaces, cells without positions, shared formulas, widths and heights;
// and parts that are cut off or do not fit together.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sheet/io/io_test_support.h"
#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"

namespace lf {
namespace {

// Builds small workbooks as strings and feeds them to the package reader, to pin down what it
// accepts, how it converts it and what it refuses. Worksheet wraps a body in the root element,
// Package adds the surrounding parts and zips them, and Read parses the result and applies it to a
// Sheet only on success. The refusal test relies on that order to show that a bad package leaves
// the sheet as it was. The last test takes the public route instead, saving a Sheet to a file and
// reading it back.
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the namespace of the r: prefix in the workbook and as the stem of each
// relationship's type.
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPkg = "http://schemas.openxmlformats.org/package/2006/relationships";

// Ids are given in list order as rId1, rId2 and so on. The workbook part names rId1 as its sheet,
// so the worksheet has to be the first entry in the list for the workbook. An empty list gives a
// well-formed part with no relationships in it.
std::string Relationships(const std::vector<std::pair<std::string, std::string>>& typeAndTarget) {
  std::string xml = std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"") + kPkg + "\">";
  int id = 1;
  for (const auto& [type, target] : typeAndTarget)
    xml += "<Relationship Id=\"rId" + std::to_string(id++) + "\" Type=\"" + kRel + "/" + type + "\" Target=\"" +
           target + "\"/>";
  return xml + "</Relationships>";
}

// A package of one sheet ("Lex") with the worksheet and shared-strings XML given; parts can be replaced
// or left out (an empty text) by name.
std::string Package(const std::string& sheet, const std::string& strings = {},
                    const std::vector<PackagePart>& replaced = {}) {
  // The targets are written in different ways on purpose: "/xl/workbook.xml" starts from the root
  // of the package, "worksheets/sheet1.xml" from the folder of the workbook, and
  // "../xl/./sharedStrings.xml" has to be reduced to xl/sharedStrings.xml before the part can be
  // found.
  std::vector<PackagePart> parts = {
      {"_rels/.rels", Relationships({{"officeDocument", "/xl/workbook.xml"}})},
      {"xl/workbook.xml", std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel +
                              "\"><sheets><sheet name=\"Lex\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", Relationships({{"worksheet", "worksheets/sheet1.xml"},
                                                    {"sharedStrings", "../xl/./sharedStrings.xml"}})},
      {"xl/sharedStrings.xml", std::string("<sst xmlns=\"") + kMain + "\">" + strings + "</sst>"},
      {"xl/worksheets/sheet1.xml", sheet},
  };
  // A replacement is matched by its exact part name; one that matches no part above is dropped
  // without a word, and it cannot add a part.
  for (const PackagePart& r : replaced)
    for (PackagePart& p : parts)
      if (p.name == r.name) p.bytes = r.bytes;
  // Runs after the replacements, so that an empty replacement removes its part. An empty worksheet
  // text passed in directly removes the worksheet in the same way.
  std::erase_if(parts, [](const PackagePart& p) { return p.bytes.empty(); });
  std::string bytes;
  // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
  // function that returns a string.
  EXPECT_TRUE(PackParts(parts, bytes));
  return bytes;
}

std::string Worksheet(const std::string& body) {
  return std::string("<worksheet xmlns=\"") + kMain + "\">" + body + "</worksheet>";
}

// keptAsValues, when given, gets the number of formula cells that came in as their cached values; lost,
// what else the read lost.
SSStatus Read(const std::string& bytes, Sheet& sheet, int* keptAsValues = nullptr, ReadLosses* lost = nullptr,
              const PackageLimits& limits = {}) {
  ImportedSheet imported;
  const SSStatus status = ReadPackageSheet(bytes, imported, limits);
  if (status == kSSOk) {
    ImportedLosses losses;
    const int kept = ApplyImportedSheet(imported, sheet, &losses);
    if (keptAsValues) *keptAsValues = kept;
    if (lost) *lost = {losses.formulasAsValues, losses.textsCut, imported.cellsLeftOut};
  }
  return status;
}

// A package of one sheet with a styles part.
std::string PackageWithStyles(const std::string& sheet, const std::string& styles) {
  std::string bytes;
  EXPECT_TRUE(PackParts({{"_rels/.rels", Relationships({{"officeDocument", "/xl/workbook.xml"}})},
                         {"xl/workbook.xml", std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel +
                                                 "\"><sheets><sheet name=\"Lex\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
                         {"xl/_rels/workbook.xml.rels",
                          Relationships({{"worksheet", "worksheets/sheet1.xml"}, {"styles", "styles.xml"}})},
                         {"xl/styles.xml", styles},
                         {"xl/worksheets/sheet1.xml", sheet}},
                        bytes));
  return bytes;
}

std::string InlineCell(const std::string& ref, const std::string& text) {
  return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

TEST(XlsxReader, InlineAndSharedTextsAndEveryKindOfCell) {
  // Prefixed elements, as some writers put them, with a default namespace that is not the sheet's: only
  // the prefixed ones are cells.
  const std::string sheet = std::string("<x:worksheet xmlns:x=\"") + kMain +
                            "\" xmlns=\"urn:other\"><x:cols><x:col min=\"2\" max=\"3\" width=\"20.7109375\" "
                            "customWidth=\"1\"/><x:col min=\"5\" max=\"5\" width=\"9\" hidden=\"1\"/></x:cols>"
                            "<x:sheetData>"
                            "<x:row r=\"1\" ht=\"24\" customHeight=\"1\">"
                            "<x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>ʃəŋ</x:t></x:is></x:c>"
                            "<x:c r=\"B1\" t=\"inlineStr\"><x:is><x:r><x:t>tʰa</x:t></x:r><x:r><x:t xml:space=\"preserve\"> ŋ"
                            "</x:t></x:r><x:rPh><x:t>reading</x:t></x:rPh></x:is></x:c>"
                            "<x:c r=\"C1\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"D1\" t=\"s\"><x:v>1</x:v></x:c>"
                            "<x:c r=\"E1\" s=\"3\"/>"
                            "<c r=\"F1\"><v>99</v></c>"
                            "</x:row>"
                            "<x:row r=\"2\"><x:c r=\"A2\"><x:v>1.5E-7</x:v></x:c><x:c r=\"B2\" t=\"b\"><x:v>1</x:v></x:c>"
                            "<x:c r=\"C2\" t=\"e\"><x:v>#DIV/0!</x:v></x:c>"
                            "<x:c r=\"D2\"><x:f>SUM(A2,1)</x:f><x:v>1.0000001</x:v></x:c>"
                            "<x:c r=\"E2\" t=\"str\"><x:f>IF(TRUE(),\"a &amp; b\",\"\")</x:f><x:v>a &amp; b</x:v></x:c>"
                            "<x:c r=\"F2\"><x:f>Other!A1*2</x:f><x:v>3</x:v></x:c></x:row>"
                            // No positions: the next row, the next columns.
                            "<x:row><x:c><x:v>5</x:v></x:c><x:c t=\"inlineStr\"><x:is><x:t>a &lt;b&gt;</x:t></x:is></x:c></x:row>"
                            "<x:row r=\"4\"><x:c r=\"A4\"><x:f t=\"shared\" ref=\"A4:B4\" si=\"0\">A3*2</x:f><x:v>10</x:v></x:c>"
                            "<x:c r=\"B4\"><x:f t=\"shared\" si=\"0\"/><x:v>7</x:v></x:c></x:row>"
                            "</x:sheetData></x:worksheet>";
  // In the first text _x0009_ is a tab, and _x005F_ is an escaped underscore that keeps the
  // following x0041_ from being read as a letter A: the result is "a", a tab, and "b_x0041_". The
  // second joins its runs to "prefix" and leaves out the phonetic text in rPh.
  const std::string strings =
      "<si><t>a_x0009_b_x005F_x0041_</t></si>"
      "<si><r><t>pre</t></r><r><rPr><b/></rPr><t>fix</t></r><rPh sb=\"0\" eb=\"1\"><t>no</t></rPh></si>";
  Sheet s;
  // Starts at a value no count can have, so the check below also shows that Read stored one.
  int keptAsValues = -1;
  ASSERT_EQ(Read(Package(sheet, strings), s, &keptAsValues), kSSOk);
  EXPECT_EQ(keptAsValues, 2) << "another sheet's formula and the shared formula's follower";
  EXPECT_FALSE(s.IsFormula(2, 6));
  EXPECT_DOUBLE_EQ(s.Number(2, 6), 3);
  EXPECT_EQ(s.Text(1, 1), "ʃəŋ");
  // The two runs are joined with the space kept at the start of the second, and the phonetic
  // "reading" is left out.
  EXPECT_EQ(s.Text(1, 2), "tʰa ŋ");
  EXPECT_EQ(s.Text(1, 3), "a\tb_x0041_");
  EXPECT_EQ(s.Text(1, 4), "prefix");
  EXPECT_TRUE(s.IsEmpty(1, 5)) << "a cell with only a format";
  EXPECT_TRUE(s.IsEmpty(1, 6)) << "an element of another namespace";
  EXPECT_EQ(s.Type(2, 1), CellType::Number);
  EXPECT_DOUBLE_EQ(s.Number(2, 1), 1.5e-7);
  EXPECT_EQ(s.Type(2, 2), CellType::Logical);
  EXPECT_EQ(s.Type(2, 3), CellType::Error);
  // The file stores formulas without the leading equals sign; the sheet shows them with it.
  EXPECT_EQ(s.Formula(2, 4), "=SUM(A2,1)");
  // TRUE() in the file becomes the constant TRUE in the sheet's formula, and &amp; is turned back
  // into & inside the string.
  EXPECT_EQ(s.Formula(2, 5), "=IF(TRUE,\"a & b\",\"\")");
  EXPECT_EQ(s.Text(2, 5), "a & b");
  // The row without a number follows row 2 and so is row 3; its cells without references take
  // columns A and B in turn.
  EXPECT_DOUBLE_EQ(s.Number(3, 1), 5);
  EXPECT_EQ(s.Text(3, 2), "a <b>");
  EXPECT_EQ(s.Formula(4, 1), "=A3*2");
  EXPECT_FALSE(s.IsFormula(4, 2)) << "a shared formula's follower keeps its value";
  EXPECT_DOUBLE_EQ(s.Number(4, 2), 7);
  // The file's width includes padding: 20.7109375 is 5302/256, and the sheet keeps the 20
  // characters without it, 5120/256. One col element from 2 to 3 sets both columns.
  EXPECT_EQ(s.ColumnWidth(2), 20 * 256);
  EXPECT_EQ(s.ColumnWidth(3), 20 * 256);
  EXPECT_FALSE(s.HasCustomColumnWidth(4));
  // Hidden wins over the width of 9 that the same element gives.
  EXPECT_EQ(s.ColumnWidth(5), 0) << "hidden";
  // The file gives 24 points and the sheet counts in twentieths of a point.
  EXPECT_EQ(s.RowHeight(1), 480);
  EXPECT_FALSE(s.HasCustomRowHeight(2));
}

TEST(XlsxReader, CellsOutOfOrderAreSortedAndTheLastOfTwinsKept) {
  Sheet s;
  // Row 2 comes before row 1, C2 before A2, and A1 appears twice, with 3 and then 4. Each value
  // has to land by its reference, and for the twins the later one, 4, stands.
  ASSERT_EQ(Read(Package(Worksheet("<sheetData><row r=\"2\"><c r=\"C2\"><v>1</v></c><c r=\"A2\"><v>2</v></c>"
                                   "</row><row r=\"1\"><c r=\"A1\"><v>3</v></c><c r=\"A1\"><v>4</v></c></row>"
                                   "</sheetData>")),
                 s),
            kSSOk);
  EXPECT_DOUBLE_EQ(s.Number(2, 3), 1);
  EXPECT_DOUBLE_EQ(s.Number(2, 1), 2);
  EXPECT_DOUBLE_EQ(s.Number(1, 1), 4);
}

// Another program's styles: fonts, fills and number formats listed once and combined by index, flags
// that say "off", built-in number formats by number; what the sheet does not take is named, and a
// styles part that cannot be read costs the look only.
TEST(XlsxReader, StylesAsOtherProgramsWriteThemAndWhatIsLeftOut) {
  const std::string styles = std::string("<styleSheet xmlns=\"") + kMain + "\">"
      "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.000\"/></numFmts>"
      "<fonts><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/></font>"
      "<font><b/><i val=\"0\"/><u/><sz val=\"14\"/><color rgb=\"FFFF0000\"/><name val=\"Liberation Serif\"/></font></fonts>"
      "<fills><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
      "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF00FF00\"/><bgColor indexed=\"64\"/></patternFill></fill></fills>"
      "<borders><border/><border><left style=\"medium\"><color rgb=\"FF0000FF\"/></left></border></borders>"
      "<cellStyleXfs><xf fontId=\"1\"/></cellStyleXfs>"
      "<cellXfs><xf numFmtId=\"0\" fontId=\"0\"/>"
      "<xf numFmtId=\"164\" fontId=\"1\" fillId=\"2\" borderId=\"1\"><alignment horizontal=\"right\" wrapText=\"1\"/></xf>"
      "<xf numFmtId=\"10\" fontId=\"0\"><protection locked=\"0\"/></xf></cellXfs>"
      "<dxfs><dxf><font><b/></font></dxf></dxfs></styleSheet>";
  const std::string sheet = Worksheet(
      "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>2.5</v></c><c r=\"B1\" s=\"2\"><v>0.5</v></c>"
      "<c r=\"C1\" s=\"0\"><v>1</v></c><c r=\"D1\" s=\"1\"/></row></sheetData>"
      "<mergeCells count=\"1\"><mergeCell ref=\"E1:F1\"/></mergeCells>"
      "<conditionalFormatting sqref=\"A1\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\"/></conditionalFormatting>");
  auto package = [&](const std::string& stylesPart) { return PackageWithStyles(sheet, stylesPart); };
  ImportedSheet imported;
  ASSERT_EQ(ReadPackageSheet(package(styles), imported), kSSOk);
  EXPECT_EQ(imported.leftOut, (std::vector<std::string>{"merged cells", "conditional formats"}));
  Sheet s;
  ApplyImportedSheet(imported, s);
  CellFormat a;
  a.font = {"Liberation Serif", 280, true, false, true, false, 0x0000FF};
  a.pattern = {1, 0x00FF00, 0xFFFFFF};
  a.border.left = BorderStyle::Medium;
  a.border.leftColour = 0xFF0000;
  a.alignment.horizontal = HorizontalAlignment::Right;
  a.alignment.wordWrap = true;
  a.numberFormat = "0.000";
  EXPECT_EQ(s.Format(1, 1), a);
  EXPECT_EQ(s.Format(1, 4), a) << "a blank cell keeps its format";
  EXPECT_TRUE(s.IsEmpty(1, 4));
  EXPECT_EQ(s.Format(1, 2).numberFormat, "0.00%");
  EXPECT_FALSE(s.Format(1, 2).locked);
  EXPECT_EQ(s.Format(1, 2).font, CellFont{}) << "the workbook's default font is the sheet's";
  EXPECT_EQ(s.Format(1, 3), CellFormat{});

  ASSERT_EQ(ReadPackageSheet(package("<styleSheet><fonts>"), imported), kSSOk);
  EXPECT_TRUE(imported.formats.empty());
  EXPECT_EQ(imported.leftOut.front(), "cell formats");
  EXPECT_EQ(imported.cells.size(), 4u);
}

// A few bytes of markup, given over and over, keep no more than the sheet holds: one width for each
// column and one height for each row (the last given), and a styles part that lists more than any program
// makes is left out, as one that cannot be read is.
TEST(XlsxReader, MarkupGivenOverAndOverKeepsWhatTheSheetHolds) {
  std::string columns, rows;
  for (int k = 1; k <= 1000; ++k) {
    columns += "<col min=\"1\" max=\"300\" width=\"" + std::to_string(k % 40 + 5) + "\" customWidth=\"1\"/>";
    rows += "<row r=\"2\" ht=\"" + std::to_string(k % 40 + 5) + "\" customHeight=\"1\"/>";
  }
  ImportedSheet imported;
  ASSERT_EQ(ReadPackageSheet(Package(Worksheet("<cols>" + columns + "</cols><sheetData>" + rows + "</sheetData>")), imported),
            kSSOk);
  EXPECT_EQ(imported.columnWidths.size(), 256u);
  EXPECT_EQ(imported.rowHeights.size(), 1u);
  Sheet s;
  ApplyImportedSheet(imported, s);
  EXPECT_EQ(s.ColumnWidth(256), static_cast<int>((1000 % 40 + 5 - 5.0 / 7) * 256 + 0.5)) << "the last width";
  EXPECT_EQ(s.RowHeight(2), (1000 % 40 + 5) * 20) << "the last height";

  const std::string sheet = Worksheet("<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c></row></sheetData>");
  // The list with count items, "#" in an item standing for its number.
  auto styles = [](const char* list, std::string_view item, std::size_t count) {
    std::string xml = std::string("<styleSheet xmlns=\"") + kMain + "\"><" + list + ">";
    const std::size_t hash = item.find('#');
    for (std::size_t k = 0; k < count; ++k)
      xml += hash == std::string_view::npos ? std::string(item)
                                            : std::string(item.substr(0, hash)) + std::to_string(k) + std::string(item.substr(hash + 1));
    return xml + "</" + list + "></styleSheet>";
  };
  // As many as are kept, in a part larger than the parser takes in one piece.
  ASSERT_EQ(ReadPackageSheet(PackageWithStyles(sheet, styles("cellXfs", "<xf/>" + std::string(300, ' '), kMaxFileStyles)), imported),
            kSSOk);
  EXPECT_EQ(imported.formats.size(), kMaxFileStyles);
  EXPECT_TRUE(imported.leftOut.empty());
  for (const auto& [list, item] : {std::pair{"cellXfs", "<xf/>"}, {"fonts", "<font/>"}, {"fills", "<fill/>"},
                                   {"borders", "<border/>"}, {"numFmts", "<numFmt numFmtId=\"#\"/>"}}) {
    SCOPED_TRACE(list);
    ASSERT_EQ(ReadPackageSheet(PackageWithStyles(sheet, styles(list, item, kMaxFileStyles + 1)), imported), kSSOk);
    EXPECT_TRUE(imported.formats.empty());
    EXPECT_EQ(imported.leftOut, std::vector<std::string>{"cell formats"});
    EXPECT_EQ(imported.cells.size(), 1u);
  }
}

TEST(XlsxReader, DamagedOrIncompletePackagesAreRefused) {
  const std::string good = Worksheet("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>");
  struct Case {
    const char* what;
    std::string bytes;
    SSStatus status;
  };
  // Cutting 20 characters from the good sheet leaves "</sh" of its closing tags. Faults in the
  // shared texts refuse the whole package even though the sheet's only cell is a number and uses
  // none of them. Without _rels/.rels the zip does not count as a workbook at all, hence the
  // different status in the last case.
  const Case cases[] = {
      {"the sheet cut off", Package(good.substr(0, good.size() - 20)), kSSFileDamaged},
      {"end tags crossed", Package(Worksheet("<sheetData><row><c><v>1</c></v></row></sheetData>")), kSSFileDamaged},
      {"a position that is none", Package(Worksheet("<sheetData><row><c r=\"1A\"><v>1</v></c></row></sheetData>")),
       kSSFileDamaged},
      {"not XML", Package("PK not xml"), kSSFileDamaged},
      // The parser would stop the program on these two, running past the end of the part in a value with
      // an entity in it.
      {"a quoted value left open", Package("<worksheet a=\"b &amp; "), kSSFileDamaged},
      {"a shared text's tag left open", Package(good, {}, {{"xl/sharedStrings.xml", "<sst><si><t s=\"&amp; "}}),
       kSSFileDamaged},
      {"a declaration's quotes crossed", Package("<?xml version='1.0\"?>" + good), kSSFileDamaged},
      {"a reference that is none", Package(good, "<si><t s=\"&\"s;</t><t/></si>"), kSSFileDamaged},
      {"a document type", Package("<!DOCTYPE worksheet>" + good), kSSFileDamaged},
      // The parser would stop the program on a part that is one empty comment (found by the fuzz target).
      {"shared texts of an empty comment", Package(good, {}, {{"xl/sharedStrings.xml", "<!---->"}}), kSSFileDamaged},
      {"shared texts of comments only", Package(good, {}, {{"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><!--a--><!---->"}}),
       kSSFileDamaged},
      {"text after the root", Package(good + "tail"), kSSFileDamaged},
      {"no worksheet part", Package(good, {}, {{"xl/worksheets/sheet1.xml", ""}}), kSSFileDamaged},
      {"no worksheet named", Package(good, {}, {{"xl/_rels/workbook.xml.rels", Relationships({})}}), kSSFileDamaged},
      {"the shared texts cut off", Package(good, "<si><t>a</t></si><si><t>b"), kSSFileDamaged},
      {"a zip of something else", Package(good, {}, {{"_rels/.rels", ""}}), kSSFileUnknownFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sheet s;
    // Put at A1, where the good sheet has its number, so a reader that applied cells before
    // finding the damage would overwrite it.
    s.SetText(1, 1, "kept");
    EXPECT_EQ(Read(c.bytes, s), c.status);
    EXPECT_EQ(s.Text(1, 1), "kept");
  }
}

// The sheet's parts come in pieces as they unpack: a worksheet and shared texts far larger than a part
// read whole may be read cell for cell, whatever the pieces' size; the parts read whole keep their limit.
TEST(XlsxReader, TheSheetIsReadInPiecesBeyondTheLimitOfAWholePart) {
  std::string rows, strings;
  for (int row = 1; row <= 400; ++row) {
    rows += "<row r=\"" + std::to_string(row) + "\">" + InlineCell("A" + std::to_string(row), "wörd" + std::to_string(row)) +
            "<c r=\"B" + std::to_string(row) + "\" t=\"s\"><v>" + std::to_string(row - 1) + "</v></c></row>";
    strings += "<si><t>shared &amp; " + std::to_string(row) + "</t></si>";
  }
  const std::string bytes = Package(Worksheet("<sheetData>" + rows + "</sheetData>"), strings);
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    SCOPED_TRACE(piece);
    Sheet s;
    ASSERT_EQ(Read(bytes, s, nullptr, nullptr, {.wholePart = 2048, .piece = piece}), kSSOk);
    for (int row = 1; row <= 400; ++row) {
      ASSERT_EQ(s.Text(row, 1), "wörd" + std::to_string(row));
      ASSERT_EQ(s.Text(row, 2), "shared & " + std::to_string(row));
    }
  }
  Sheet s;
  s.SetText(1, 1, "kept");
  EXPECT_EQ(Read(bytes, s, nullptr, nullptr, {.wholePart = 200, .piece = 7}), kSSFileTooLarge)
      << "the workbook part, read whole, is over its limit";
  EXPECT_EQ(s.Text(1, 1), "kept");
}

// A text longer than a cell keeps is cut after its 32,767th character (never inside one), and counted,
// however the file holds it: inline, shared (once for each cell that uses it), or as a formula's result.
TEST(XlsxReader, LongTextsAreCutWhereACellEndsAndCounted) {
  std::string longText;
  for (int k = 0; k < 40000; ++k) longText += "é";
  const std::string exact(kMaxCellCharacters, 'x');
  const std::string sheet = Worksheet("<sheetData><row r=\"1\">" + InlineCell("A1", longText) + InlineCell("B1", exact) +
                                      "<c r=\"C1\" t=\"s\"><v>0</v></c><c r=\"D1\" t=\"s\"><v>0</v></c>"
                                      "<c r=\"E1\" t=\"str\"><f>Other!A1</f><v>" + std::string(200000, 'a') +
                                      "</v></c></row></sheetData>");
  Sheet s;
  ReadLosses lost;
  ASSERT_EQ(Read(Package(sheet, "<si><t>" + std::string(1 << 20, 'y') + "</t></si>"), s, nullptr, &lost), kSSOk);
  std::string cut;
  for (std::size_t k = 0; k < kMaxCellCharacters; ++k) cut += "é";
  EXPECT_EQ(s.Text(1, 1), cut);
  EXPECT_EQ(s.Text(1, 2), exact);
  EXPECT_EQ(s.Text(1, 3), std::string(kMaxCellCharacters, 'y'));
  EXPECT_EQ(s.Text(1, 4), std::string(kMaxCellCharacters, 'y'));
  EXPECT_EQ(lost.textsCut, 4) << "the inline text, the shared one twice and the kept value of a formula that cannot be read";
}

// Cells past the sheet's last row or column, which the format has room for, are left out and counted;
// the cells within it are read as far as the sheet goes.
TEST(XlsxReader, CellsBeyondTheSheetAreCountedAndTheRestRead) {
  const std::string sheet = Worksheet(
      "<dimension ref=\"A1:XFD1048576\"/><sheetData>"
      "<row r=\"1\">" + InlineCell("A1", "first") + InlineCell("IV1", "last column") + InlineCell("IW1", "past it") +
      "<c r=\"XFD1\"><v>2</v></c><c r=\"XFC1\" s=\"1\"/></row>"
      "<row r=\"16384\">" + InlineCell("A16384", "last row") + "</row>"
      "<row r=\"16385\"><c r=\"A16385\"><v>1</v></c><c r=\"B16385\" s=\"1\"/></row>"
      "<row r=\"1048576\"><c r=\"XFD1048576\"><f>1+1</f><v>2</v></c></row></sheetData>");
  Sheet s;
  ReadLosses lost;
  ASSERT_EQ(Read(Package(sheet), s, nullptr, &lost), kSSOk);
  EXPECT_EQ(s.Text(1, 1), "first");
  EXPECT_EQ(s.Text(1, Sheet::kMaxCols), "last column");
  EXPECT_EQ(s.Text(Sheet::kMaxRows, 1), "last row");
  EXPECT_EQ(lost.cellsLeftOut, 4u) << "IW1, XFD1, A16385 and XFD1048576; blanks with only a format are no cells";
}

// What we write (texts inline) reads back with its widths, heights and hidden rows and columns.
TEST(XlsxReader, OurWidthsAndHeightsReadBack) {
  Sheet sheet;
  for (int row = 1; row <= 40; ++row) sheet.SetText(row, 1, "w" + std::to_string(row));
  sheet.SetColumnWidth(2, 20 * 256);
  // A width or height of 0 is how the sheet marks a hidden column or row; it has to come back as 0
  // and not as the default.
  sheet.SetColumnWidth(3, 0);
  sheet.SetColumnWidth(4, 3 * 256);
  sheet.SetRowHeight(2, 480);
  sheet.SetRowHeight(3, 0);
  sheet.SetRowHeight(39, 300);
  sheet.SetRowHeight(60, 600);  // below the last cell
  test::TempFolder folder;
  const std::string path = folder.File("widths.xlsx");
  ASSERT_EQ(SSWriteXlsx(sheet, path), kSSOk);
  Sheet back;
  ASSERT_EQ(SSReadFile(back, path), kSSOk);
  for (int col : {2, 3, 4}) EXPECT_EQ(back.ColumnWidth(col), sheet.ColumnWidth(col)) << "column " << col;
  // Column A and row 1 hold text but were given no size, so the file must not turn their defaults
  // into custom sizes.
  EXPECT_FALSE(back.HasCustomColumnWidth(1));
  // Row 60 has a height but no cell, so it comes back only if rows are written beyond the last
  // text, in row 40.
  for (int row : {2, 3, 39, 60}) EXPECT_EQ(back.RowHeight(row), sheet.RowHeight(row)) << "row " << row;
  EXPECT_FALSE(back.HasCustomRowHeight(1));
  EXPECT_EQ(back.Text(40, 1), "w40");
}

}  // namespace
}  // namespace lf
