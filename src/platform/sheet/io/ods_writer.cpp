// OpenDocument spreadsheets: the XML is written here and packed as a zip, the "mimetype" entry first
// and stored, as the package format asks so that the type can be read at a fixed offset.

#include <map>
#include <vector>

#include "platform/sheet/formula/formula.h"
#include "platform/sheet/io/lookup_arguments.h"
#include "platform/sheet/io/ods_number_style.h"
#include "platform/sheet/io/ods_xml.h"
#include "platform/sheet/io/open_formula.h"
#include "platform/sheet/io/xlsx_writer.h"
#include "platform/sheet/number_format.h"
#include "platform/sheet/print_layout.h"
#include "platform/sheet/io/zip_package.h"

namespace lf {

namespace {

// A text as paragraphs: one per line, runs of blanks spelled out, as the format collapses them.
void AppendParagraphs(std::string& out, std::string_view text) {
  // An empty text still gives one empty paragraph. atStart is true at the beginning and after a
  // line break; blanks at the edges of a paragraph would be dropped by a reading program, so the
  // branch for blanks has to know whether it stands at one.
  out += "<text:p>";
  std::size_t i = 0;
  bool atStart = true;
  while (i < text.size()) {
    const char ch = text[i];
    if (ch == '\n') {
      out += "</text:p><text:p>";
      atStart = true;
      ++i;
      continue;
    }
    if (ch == '\t') {
      // As a character, not <text:tab/>: spreadsheet programs drop the element from a cell's text.
      out += "&#9;";
      atStart = false;
      ++i;
      continue;
    }
    // A run between words keeps its first blank as a plain character and spells out the rest:
    // three blanks in "a   b" become one blank and a text:s element with the count 2, and a single
    // blank needs no element. A run at either edge of a line is spelled out whole, since a plain
    // blank would be lost there.
    if (ch == ' ') {
      std::size_t run = 0;
      while (i < text.size() && text[i] == ' ') ++run, ++i;
      const bool atEnd = i == text.size() || text[i] == '\n';
      std::size_t spelled = run;
      if (!atStart && !atEnd) {
        out += ' ';
        --spelled;
      }
      if (spelled > 0) out += "<text:s text:c=\"" + std::to_string(spelled) + "\"/>";
      atStart = false;
      continue;
    }
    // Takes everything up to the next blank, tab or line break in one piece. ch is none of these
    // here, so next ends up past i and the loop moves on.
    std::size_t next = i;
    while (next < text.size() && text[next] != '\n' && text[next] != '\t' && text[next] != ' ') ++next;
    AppendXmlEscaped(out, text.substr(i, next - i));
    atStart = false;
    i = next;
  }
  out += "</text:p>";
}

// Width, kind of line and colour as one attribute value: a medium border in colour 0x0000FF gives
// "1.75pt solid #ff0000". Hair comes out like Thin. The return after the switch serves a value
// outside the named styles, which a cast from a number could produce.
std::string BorderText(BorderStyle style, std::uint32_t colour) {
  switch (style) {
    case BorderStyle::None: return "none";
    case BorderStyle::Thin:
    case BorderStyle::Hair: return "0.75pt solid " + OdsColour(colour);
    case BorderStyle::Medium: return "1.75pt solid " + OdsColour(colour);
    case BorderStyle::Thick: return "2.5pt solid " + OdsColour(colour);
    case BorderStyle::Dashed: return "0.75pt dashed " + OdsColour(colour);
    case BorderStyle::Dotted: return "0.75pt dotted " + OdsColour(colour);
    case BorderStyle::Double: return "2.5pt double " + OdsColour(colour);
  }
  return "none";
}

// The cell style of a sheet format: font, alignment, borders, a solid fill and the data style of its number
// format, when it has one.
void AppendCellStyle(std::string& out, const std::string& name, const CellFormat& f, const std::string& dataStyle) {
  out += "<style:style style:name=\"" + name + "\" style:family=\"table-cell\"";
  if (!dataStyle.empty()) out += " style:data-style-name=\"" + dataStyle + "\"";
  out += ">";
  out += "<style:table-cell-properties";
  if (f.alignment.wordWrap) out += " fo:wrap-option=\"wrap\"";
  if (f.alignment.vertical != VerticalAlignment::Bottom)
    out += f.alignment.vertical == VerticalAlignment::Top ? " style:vertical-align=\"top\"" : " style:vertical-align=\"middle\"";
  if (f.alignment.orientation == TextOrientation::Upward) out += " style:rotation-angle=\"90\"";
  if (f.alignment.orientation == TextOrientation::Downward) out += " style:rotation-angle=\"270\"";
  if (f.alignment.orientation == TextOrientation::VerticalLetters) out += " style:direction=\"ttb\"";
  if (f.pattern.pattern > 0) out += " fo:background-color=\"" + OdsColour(f.pattern.foreground) + "\"";
  if (!f.locked || f.hidden)
    out += std::string(" style:cell-protect=\"") + (!f.locked ? (f.hidden ? "formula-hidden" : "none") : "protected formula-hidden") + "\"";
  for (const BorderSide& side : BorderSides(f.border))
    if (side.style != BorderStyle::None)
      out += std::string(" fo:border-") + side.name + "=\"" + BorderText(side.style, side.colour) + "\"";
  out += "/>";
  const auto h = f.alignment.horizontal;
  if (h == HorizontalAlignment::Left || h == HorizontalAlignment::Centre || h == HorizontalAlignment::Right ||
      h == HorizontalAlignment::Justify || h == HorizontalAlignment::CentreAcrossSelection) {
    const char* align = h == HorizontalAlignment::Left      ? "start"
                        : h == HorizontalAlignment::Right   ? "end"
                        : h == HorizontalAlignment::Justify ? "justify"
                                                            : "center";
    out += std::string("<style:paragraph-properties fo:text-align=\"") + align + "\"/>";
  }
  out += "<style:text-properties style:font-name=\"";
  AppendXmlEscaped(out, f.font.name);
  out += "\" fo:font-family=\"";
  AppendXmlEscaped(out, f.font.name);
  out += "\" fo:font-size=\"" + OdsNumber(f.font.size / 20.0) + "pt\"";
  if (f.font.bold) out += " fo:font-weight=\"bold\"";
  if (f.font.italic) out += " fo:font-style=\"italic\"";
  if (f.font.underline) out += " style:text-underline-style=\"solid\" style:text-underline-width=\"auto\" style:text-underline-color=\"font-color\"";
  if (f.font.strikeout) out += " style:text-line-through-style=\"solid\"";
  if (f.font.colour != 0) out += " fo:color=\"" + OdsColour(f.font.colour) + "\"";
  out += "/></style:style>";
}

// A column width in inches from 1/256 of a digit, taking a digit of the default font as 7 of 96 pixels
// to the inch and the cell's margin as 5.
std::string WidthInches(int width) { return OdsNumber((width / 256.0 * 7 + 5) / 96.0) + "in"; }

// A truth value keeps the style without the data style ("cl"): a number format would show it as a number,
// where the sheet shows TRUE and FALSE whatever the format.
void AppendCell(std::string& out, const CellView& c, const Sheet& sheet, const std::vector<char>& dataStyled) {
  out += "<table:table-cell";
  const bool styled = c.formatIndex > 0 && static_cast<std::size_t>(c.formatIndex) < dataStyled.size() &&
                      dataStyled[static_cast<std::size_t>(c.formatIndex)];
  if (c.formatIndex > 0)
    out += std::string(" table:style-name=\"") + (styled && c.type == CellType::Logical ? "cl" : "ce") +
           std::to_string(c.formatIndex) + "\"";
  if (!c.formula.empty() && c.compiled) {
    out += " table:formula=\"";
    AppendXmlEscaped(out, WithExactLookupArgument(OpenFormulaText(c.formula, *c.compiled), ';', "0", true));
    out += "\"";
  }
  switch (c.type) {
    case CellType::Empty:
      if (c.formula.empty()) {
        out += "/>";
        return;
      }
      out += " office:value-type=\"string\" office:string-value=\"\"><text:p/></table:table-cell>";
      return;
    case CellType::Number:
      out += " office:value-type=\"float\" office:value=\"" + OdsNumber(c.number) + "\">";
      // The text as the sheet shows it, for programs that read the text and not the value.
      out += "<text:p>";
      if (styled) AppendXmlEscaped(out, FormatNumber(c.number, sheet.FormatAt(c.formatIndex).numberFormat));
      else out += FormatGeneral(c.number);
      out += "</text:p>";
      break;
    case CellType::Logical:
      out += std::string(" office:value-type=\"boolean\" office:boolean-value=\"") + (c.number != 0 ? "true" : "false") +
             "\"><text:p>" + (c.number != 0 ? "TRUE" : "FALSE") + "</text:p>";
      break;
    case CellType::Text:
      out += " office:value-type=\"string\">";
      AppendParagraphs(out, c.text);
      break;
    case CellType::Error:
      // The format has no error values: a formula cell recomputes its own; a plain one is written as the
      // formula of its error, which gives it back.
      if (c.formula.empty()) out += " table:formula=\"of:=" + std::string(CellErrorText(c.error)) + "\"";
      out += "><text:p>" + std::string(CellErrorText(c.error)) + "</text:p>";
      break;
  }
  out += "</table:table-cell>";
}

// Ends with office:version, so this has to go inside the start tag of a root element, before its
// closing bracket. The "of" prefix is the one formulas begin with; a reader can only tell their
// grammar when it is declared.
constexpr const char* kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\""
    " office:version=\"1.2\"";

std::string ContentXml(const Sheet& sheet) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content";
  out += kNamespaces;
  out += "><office:automatic-styles>";
  int lastCol = 0;
  for (int col = 1; col <= Sheet::kMaxCols; ++col)
    if (sheet.HasCustomColumnWidth(col)) lastCol = col;
  lastCol = std::max(lastCol, sheet.LastCol());
  out += "<style:style style:name=\"co0\" style:family=\"table-column\"><style:table-column-properties "
         "style:column-width=\"" + WidthInches(Sheet::kDefaultColumnWidth) + "\"/></style:style>";
  for (int col = 1; col <= lastCol; ++col)
    if (sheet.HasCustomColumnWidth(col) && sheet.ColumnWidth(col) > 0)
      out += "<style:style style:name=\"co" + std::to_string(col) +
             "\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"" +
             WidthInches(sheet.ColumnWidth(col)) + "\"/></style:style>";
  std::map<int, std::string> rowStyles;
  for (int row = 1; row <= Sheet::kMaxRows; ++row)
    if (sheet.HasCustomRowHeight(row) && sheet.RowHeight(row) > 0) {
      const std::string name = "ro" + std::to_string(row);
      rowStyles[row] = name;
      out += "<style:style style:name=\"" + name + "\" style:family=\"table-row\"><style:table-row-properties "
             "style:row-height=\"" + OdsNumber(sheet.RowHeight(row) / 20.0) +
             "pt\" style:use-optimal-row-height=\"false\"/></style:style>";
    }
  // One data style per number format, shared by the cell styles that use it.
  std::map<std::string, std::string, std::less<>> dataStyles;
  for (int k = 1; k < sheet.FormatCount(); ++k) {
    const std::string& code = sheet.FormatAt(k).numberFormat;
    if (dataStyles.count(code)) continue;
    const std::string name = "N" + std::to_string(dataStyles.size() + 1);
    const std::string style = OdsDataStyle(code, name);
    out += style;
    dataStyles.emplace(code, style.empty() ? std::string() : name);
  }
  std::vector<char> dataStyled(static_cast<std::size_t>(std::max(1, sheet.FormatCount())), 0);
  for (int k = 1; k < sheet.FormatCount(); ++k) {
    const CellFormat& f = sheet.FormatAt(k);
    const std::string& dataStyle = dataStyles.find(f.numberFormat)->second;
    AppendCellStyle(out, "ce" + std::to_string(k), f, dataStyle);
    if (dataStyle.empty()) continue;
    dataStyled[static_cast<std::size_t>(k)] = 1;
    AppendCellStyle(out, "cl" + std::to_string(k), f, {});
  }
  // Texts compare as the sheet compares them, letter case ignored and without regular expressions; a
  // lookup's key has its wildcards escaped.
  out += "</office:automatic-styles><office:body><office:spreadsheet><table:calculation-settings "
         "table:case-sensitive=\"false\" table:use-regular-expressions=\"false\" table:use-wildcards=\"true\"/>"
         "<table:table table:name=\"Sheet1\">";
  for (int col = 1; col <= lastCol; ++col) {
    const bool custom = sheet.HasCustomColumnWidth(col);
    const bool hidden = custom && sheet.ColumnWidth(col) == 0;
    out += "<table:table-column table:style-name=\"co" + std::to_string(custom && !hidden ? col : 0) + "\"";
    if (hidden) out += " table:visibility=\"collapse\"";
    out += "/>";
  }
  if (lastCol == 0) out += "<table:table-column table:style-name=\"co0\"/>";

  int openRow = 0, nextCol = 1, writtenRow = 0;
  auto openRowTag = [&](int row) {
    out += "<table:table-row";
    if (auto at = rowStyles.find(row); at != rowStyles.end()) out += " table:style-name=\"" + at->second + "\"";
    if (sheet.HasCustomRowHeight(row) && sheet.RowHeight(row) == 0) out += " table:visibility=\"collapse\"";
    out += ">";
  };
  auto closeRow = [&] {
    if (openRow == 0) return;
    out += "</table:table-row>";
    writtenRow = openRow;
    openRow = 0;
  };
  auto emptyRowsUpTo = [&](int row) {
    // Rows before row that hold no cell; one with its own height gets an element of its own.
    int r = writtenRow + 1;
    while (r < row) {
      if (rowStyles.count(r) || (sheet.HasCustomRowHeight(r) && sheet.RowHeight(r) == 0)) {
        openRowTag(r);
        out += "<table:table-cell/></table:table-row>";
        ++r;
        continue;
      }
      int run = 0;
      while (r + run < row && !rowStyles.count(r + run) && !sheet.HasCustomRowHeight(r + run)) ++run;
      out += "<table:table-row table:number-rows-repeated=\"" + std::to_string(run) + "\"><table:table-cell/></table:table-row>";
      r += run;
    }
    writtenRow = row - 1;
  };
  sheet.ForEachCell([&](const CellView& c) {
    if (c.row != openRow) {
      closeRow();
      emptyRowsUpTo(c.row);
      openRowTag(c.row);
      openRow = c.row;
      nextCol = 1;
    }
    if (c.col > nextCol)
      out += "<table:table-cell table:number-columns-repeated=\"" + std::to_string(c.col - nextCol) + "\"/>";
    AppendCell(out, c, sheet, dataStyled);
    nextCol = c.col + 1;
  });
  closeRow();
  int lastStyledRow = 0;
  for (int row = 1; row <= Sheet::kMaxRows; ++row)
    if (sheet.HasCustomRowHeight(row)) lastStyledRow = row;
  if (lastStyledRow > writtenRow) emptyRowsUpTo(lastStyledRow + 1);
  if (writtenRow == 0) out += "<table:table-row><table:table-cell/></table:table-row>";
  out += "</table:table>";
  const auto names = sheet.Names();
  if (!names.empty()) {
    out += "<table:named-expressions>";
    for (const auto& [name, range] : names) {
      std::string ref = "$Sheet1." + WriteCellRef({range.firstRow, range.firstCol, true, true});
      if (range.lastRow != range.firstRow || range.lastCol != range.firstCol)
        ref += ":." + WriteCellRef({range.lastRow, range.lastCol, true, true});
      out += "<table:named-range table:name=\"";
      AppendXmlEscaped(out, name);
      out += "\" table:base-cell-address=\"$Sheet1.$A$1\" table:cell-range-address=\"" + ref + "\"/>";
    }
    out += "</table:named-expressions>";
  }
  out += "</office:spreadsheet></office:body></office:document-content>";
  return out;
}

// The default style, and the page setup as the page layout of the master page every table prints with.
std::string StylesXml(const PageSetup& page) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles";
  out += kNamespaces;
  out += "><office:styles><style:default-style style:family=\"table-cell\"><style:text-properties "
         "style:font-name=\"Arial\" fo:font-family=\"Arial\" fo:font-size=\"10pt\"/></style:default-style>"
         "</office:styles>";
  PaperSize paper = PaperSizeOf(page.paper);
  if (page.landscape) std::swap(paper.width, paper.height);
  const auto inches = [](double value) { return OdsNumber(value) + "in"; };
  out += "<office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties";
  out += " fo:page-width=\"" + inches(paper.width / 72) + "\" fo:page-height=\"" + inches(paper.height / 72) + "\"";
  out += std::string(" style:print-orientation=\"") + (page.landscape ? "landscape" : "portrait") + "\"";
  const std::pair<const char*, int> margins[] = {{"left", page.leftMargin},
                                                 {"right", page.rightMargin},
                                                 {"top", page.topMargin},
                                                 {"bottom", page.bottomMargin}};
  for (const auto& [side, twips] : margins)
    out += std::string(" fo:margin-") + side + "=\"" + inches(twips / 1440.0) + "\"";
  std::string printed = page.gridlines ? "grid" : "";
  if (page.headings) printed += printed.empty() ? "headers" : " headers";
  out += " style:print=\"" + printed + "\"/></style:page-layout></office:automatic-styles>";
  // No header or footer, which another program would otherwise give the page (taking room from the margin).
  out += "<office:master-styles><style:master-page style:name=\"Default\" style:page-layout-name=\"pm1\">"
         "<style:header style:display=\"false\"/><style:footer style:display=\"false\"/></style:master-page>"
         "</office:master-styles></office:document-styles>";
  return out;
}

// The settings beside the content, as spreadsheet programs keep them for the whole document: whether the
// gridlines show on screen.
std::string SettingsXml(const SheetView& view) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" office:version=\"1.2\">"
                     "<office:settings><config:config-item-set config:name=\"ooo:configuration-settings\">"
                     "<config:config-item config:name=\"ShowGrid\" config:type=\"boolean\">") +
         (view.gridlines ? "true" : "false") + "</config:config-item></config:config-item-set></office:settings></office:document-settings>";
}

std::string ManifestXml() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
         "manifest:version=\"1.2\">"
         "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"" +
         std::string(kOdsMimeType) +
         "\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
         "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
         "<manifest:file-entry manifest:full-path=\"settings.xml\" manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>";
}

}  // namespace

bool EncodeOds(const Sheet& sheet, std::string& out) {
  // The fastest deflate: the XML packs nearly as small at level 1, in a fraction of the time.
  // Moved in, not copied from a list: the content is megabytes.
  std::vector<PackagePart> parts;
  parts.push_back({"mimetype", std::string(kOdsMimeType), 0});
  parts.push_back({"META-INF/manifest.xml", ManifestXml(), 1});
  parts.push_back({"content.xml", ContentXml(sheet), 1});
  parts.push_back({"styles.xml", StylesXml(sheet.Page()), 1});
  parts.push_back({"settings.xml", SettingsXml(sheet.View()), 1});
  return PackParts(parts, out);
}

}  // namespace lf
