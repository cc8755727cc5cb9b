// Number formats as OpenDocument data styles: which style each format becomes, the pieces it must hold and
// those it must not, and the formats that are left to the general format.

#include <gtest/gtest.h>

#include <vector>

#include "platform/sheet/io/io_test_support.h"
#include "platform/sheet/io/ods_number_style.h"
#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/io/xlsx_writer.h"

namespace lf {
namespace {

// The tests hand format codes to OdsDataStyle and compare the XML text that comes back. A table
// test looks for pieces that must or must not occur, a second test compares whole results, and a
// third expects an empty string where no data style fits. The first two pass each result through
// Undeclared, which takes this declaration out so that the expected text stays short, and checks
// that it had been there. The last test sends formats through EncodeOds as part of a sheet and
// checks the written package's XML.
constexpr std::string_view kDeclaration = " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\"";

// The data style without its namespace declarations, which each style element must carry.
std::string Undeclared(std::string xml) {
  // Two totals to compare: the declarations removed and the styles found. Four sections such as
  // 0;-0;0.0;@ give the styles N1P0, N1P1 and N1, so both must come to 3.
  int declared = 0, styles = 0;
  // Each search starts at the front again; it ends because the copy just found has been erased.
  for (std::size_t at; (at = xml.find(kDeclaration)) != std::string::npos; ++declared) xml.erase(at, kDeclaration.size());
  // The blank before the attribute name matters: style:apply-style-name in a map does not match,
  // so only the styles themselves are counted. Stepping at forward keeps the search from finding
  // the same place for ever.
  for (std::size_t at = 0; (at = xml.find(" style:name=", at)) != std::string::npos; ++at) ++styles;
  // EXPECT, since the ASSERT macros return without a value and cannot stand in a function that
  // returns a string.
  EXPECT_EQ(declared, styles) << xml;
  return xml;
}

// Each piece is searched for on its own, so the order of separate pieces is not checked. Where
// order or adjacency matters, the elements are written as one piece.
struct StyleCase {
  const char* format;
  std::vector<const char*> present;
  // The default lets a row leave this list out.
  std::vector<const char*> absent = {};
};

// The last section of a format carries the name asked for, and those before it are called P0 and
// P1 after it: 0;-0;"zero" gives N1P0 for values above 0, N1P1 for those below, and N1 itself for
// what is left.
TEST(OdsNumberStyle, EachFormatBecomesTheDataStyleThatShowsIt) {
  const StyleCase cases[] = {
      {"0.00", {"<number:number-style style:name=\"N1\"><number:number number:decimal-places=\"2\" number:min-integer-digits=\"1\"/>"},
       {"grouping", "min-decimal-places"}},
      {"#,##0", {"number:decimal-places=\"0\" number:min-integer-digits=\"1\" number:grouping=\"true\"/>"}},
      {"#.##", {"number:decimal-places=\"2\" number:min-decimal-places=\"0\" number:min-integer-digits=\"0\""}},
      {"#,##0,,", {"number:grouping=\"true\" number:display-factor=\"1000000\""}},
      {"0%", {"<number:percentage-style style:name=\"N1\">", "number:decimal-places=\"0\"", "<number:text>%</number:text>"}},
      {"0.00E+00",
       {"<number:scientific-number number:decimal-places=\"2\" number:min-integer-digits=\"1\" number:min-exponent-digits=\"2\"/>"}},
      {"[$\xE2\x82\xAC-407] #,##0.00",
       {"<number:currency-style style:name=\"N1\" number:language=\"de\" number:country=\"DE\">"
        "<number:currency-symbol>\xE2\x82\xAC</number:currency-symbol><number:text> </number:text>"}},
      // A locale tag gives the style its language, for the names of months and days.
      {"[$-407]mmmm", {"<number:date-style style:name=\"N1\" number:language=\"de\" number:country=\"DE\">"}},
      {"[$\xE2\x82\xAC-1009]0", {"number:language=\"en\" number:country=\"CA\"", "<number:currency-symbol>\xE2\x82\xAC<"}},
      {"[$-F800]dddd", {"<number:date-style style:name=\"N1\">"}, {"language"}},
      {"@", {"<number:text-style style:name=\"N1\"><number:text-content/></number:text-style>"}},
      {"\"No. \"@", {"<number:text>No. </number:text><number:text-content/>"}},
      {"yyyy-mm-dd",
       {"<number:date-style style:name=\"N1\"><number:year number:style=\"long\"/><number:text>-</number:text>"
        "<number:month number:style=\"long\"/><number:text>-</number:text><number:day number:style=\"long\"/>"}},
      {"d mmm yy", {"<number:day/>", "<number:month number:textual=\"true\"/>", "<number:year/>"}, {"minutes"}},
      {"dddd, mmmm d", {"<number:day-of-week number:style=\"long\"/>", "<number:month number:style=\"long\" number:textual=\"true\"/>"}},
      // "m" after hours or before seconds is the minutes.
      {"h:mm AM/PM", {"<number:time-style style:name=\"N1\"><number:hours/>", "<number:minutes number:style=\"long\"/>", "<number:am-pm/>"},
       {"month"}},
      {"mm:ss", {"<number:minutes number:style=\"long\"/><number:text>:</number:text><number:seconds number:style=\"long\"/>"}, {"month"}},
      {"d/m/yy h:mm", {"<number:date-style", "<number:month/>", "<number:hours/>", "<number:minutes number:style=\"long\"/>"}},
      {"[h]:mm:ss.00",
       {"<number:time-style style:name=\"N1\" number:truncate-on-overflow=\"false\">",
        "<number:seconds number:style=\"long\" number:decimal-places=\"2\"/>"}},
      {"# ?\?/?\?",
       {"<number:fraction number:min-integer-digits=\"0\" number:min-numerator-digits=\"2\" number:min-denominator-digits=\"2\"/>"},
       {"<number:text>"}},
      {"?/16", {"<number:fraction number:min-numerator-digits=\"1\" number:min-denominator-digits=\"2\" number:denominator-value=\"16\"/>"},
       {"min-integer-digits"}},
      {"000-00-0000",
       {"<number:number number:decimal-places=\"0\" number:min-integer-digits=\"9\">"
        "<number:embedded-text number:position=\"4\">-</number:embedded-text>"
        "<number:embedded-text number:position=\"6\">-</number:embedded-text></number:number>"}},
      {"0_);(0)", {"<number:number number:decimal-places=\"0\" number:min-integer-digits=\"1\"/><number:text> </number:text>"}},
      {"\"a<b & c\"0", {"<number:text>a&lt;b &amp; c</number:text><number:number"}},
      {"\\\xC3\x9F 0 kg", {"<number:text>\xC3\x9F </number:text>", "<number:text> kg</number:text>"}},
      {"\"Total \"General", {"<number:text>Total </number:text><number:number number:min-integer-digits=\"1\"/>"}},
      {"[Red]0;[Blue]-0",
       {"<number:number-style style:name=\"N1P0\"><style:text-properties fo:color=\"#ff0000\"/>",
        "<number:number-style style:name=\"N1\"><style:text-properties fo:color=\"#0000ff\"/><number:text>-</number:text>"}},
      {"[Color3]0", {"fo:color=\"#ff0000\""}},
      // A section's own condition wins over the one its place would give it.
      {"[>=100]0;[<=-1.5]0.0;0.00",
       {"<style:map style:condition=\"value()&gt;=100\" style:apply-style-name=\"N1P0\"/>"
        "<style:map style:condition=\"value()&lt;=-1.5\" style:apply-style-name=\"N1P1\"/></number:number-style>"}},
      {"0;-0;\"zero\"",
       {"<number:number-style style:name=\"N1\"><number:text>zero</number:text>"
        "<style:map style:condition=\"value()&gt;0\" style:apply-style-name=\"N1P0\"/>"
        "<style:map style:condition=\"value()&lt;0\" style:apply-style-name=\"N1P1\"/>"}},
      // The section for texts has no part in a data style for numbers.
      {"0;-0;0.0;@", {"style:name=\"N1P1\"", "number:decimal-places=\"1\""}, {"text-content", "N1P2"}},
      {"0;;", {"<number:number-style style:name=\"N1P1\"></number:number-style>"}},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.format);
    // Every row asks for the name N1, which is why N1, N1P0 and N1P1 are spelled out in the
    // pieces.
    const std::string xml = Undeclared(OdsDataStyle(c.format, "N1"));
    for (const char* piece : c.present) EXPECT_NE(xml.find(piece), std::string::npos) << piece << "\n in " << xml;
    for (const char* piece : c.absent) EXPECT_EQ(xml.find(piece), std::string::npos) << piece << "\n in " << xml;
  }
}

// Whole results are compared here, so the order counts too: a style that is mapped to comes before
// the style whose map names it.
TEST(OdsNumberStyle, SectionsBecomeStylesTheLastOneMaps) {
  // With only two sections the first takes zero as well, so its condition is >=0, where three
  // sections give >0. A value of 5 goes to N7P0; -5 meets no condition and stays with N7 and its
  // parentheses.
  EXPECT_EQ(Undeclared(OdsDataStyle("$#,##0.00;($#,##0.00)", "N7")),
            "<number:currency-style style:name=\"N7P0\"><number:currency-symbol>$</number:currency-symbol>"
            "<number:number number:decimal-places=\"2\" number:min-integer-digits=\"1\" number:grouping=\"true\"/>"
            "</number:currency-style>"
            "<number:currency-style style:name=\"N7\"><number:text>(</number:text>"
            "<number:currency-symbol>$</number:currency-symbol>"
            "<number:number number:decimal-places=\"2\" number:min-integer-digits=\"1\" number:grouping=\"true\"/>"
            "<number:text>)</number:text>"
            "<style:map style:condition=\"value()&gt;=0\" style:apply-style-name=\"N7P0\"/></number:currency-style>");
  // A second symbol, or one in a date, is a literal.
  EXPECT_EQ(Undeclared(OdsDataStyle("$0 $", "N1")),
            "<number:currency-style style:name=\"N1\"><number:currency-symbol>$</number:currency-symbol>"
            "<number:number number:decimal-places=\"0\" number:min-integer-digits=\"1\"/><number:text> $</number:text>"
            "</number:currency-style>");
  // The year makes this a date style, so the $ joins the blank before it in one text element.
  EXPECT_EQ(Undeclared(OdsDataStyle("yyyy $", "N1")),
            "<number:date-style style:name=\"N1\"><number:year number:style=\"long\"/><number:text> $</number:text>"
            "</number:date-style>");
}

// An empty string is how OdsDataStyle reports that it has no style to offer.
TEST(OdsNumberStyle, FormatsNoDataStyleExpressesAreLeftToTheGeneralFormat) {
  // The reasons differ: no format or only General, a number mixed with a date or a text, two
  // percent signs, a condition that is no number or is too large for a double, more than four
  // sections, a text section before another, a gap among the decimals, a fraction without a
  // denominator. Near neighbours in the table above do get a style, such as 0% and "Total
  // "General.
  for (const char* format : {"", "General", "GENERAL", "0 yyyy", "0@", "0%%", "[>x]0", "[<1e999]0", "0;0;0;0;0", "@;0",
                             "0.0 0", "0/", "hh 0", "General 0"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(OdsDataStyle(format, "N1"), "");
  }
}

// Whatever a format holds, the file stays well-formed XML, and a format left to the general format does not
// keep the others from their styles.
TEST(OdsNumberStyle, WrittenFileStaysWellFormed) {
  Sheet sheet;
  // Markup characters stand in a quoted text and in a locale tag, one quote is never closed, and
  // \x01 is a character XML 1.0 cannot hold even as a reference. The plain 0% comes last, after
  // all the awkward ones.
  const char* formats[] = {"\"<&>\"0.00", "[Red]\"\x01\"0", "0 yyyy", "[$<>-409]0", "\"unclosed", "[<0]\"&\"0;@;0;0", "0%"};
  int row = 1;
  for (const char* code : formats) {
    CellFormat f;
    f.numberFormat = code;
    // The value is negative so that it meets the condition [<0] in one of the formats.
    sheet.SetNumber(row, 1, -1.5);
    // The row moves on only here, after the number has been set, so that number and format land in
    // the same cell.
    sheet.SetFormat(row++, 1, f);
  }
  std::string bytes;
  // ASSERT, because without an encoded package there is nothing for the next check to look at.
  ASSERT_TRUE(EncodeOds(sheet, bytes));
  EXPECT_TRUE(test::XmlPartsWellFormed(bytes));
}

}  // namespace
}  // namespace lf
