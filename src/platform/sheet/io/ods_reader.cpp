// OpenDocument spreadsheets: content.xml taken from the package and read with libxml2's
// streaming reader. (liborcus's full importer drops repeated blanks, tabs, truth values and formulas from
// these files, so they are read here.)

#include <libxml/xmlreader.h>

#include <charconv>
#include <cstring>
#include <memory>

#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/formula.h"
#include "platform/sheet/ss_status.h"
#include "util/number_text.h"

namespace lf {

namespace {

constexpr const char* kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr const char* kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
struct ReaderCloser {
  void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};

std::optional<std::string> Attribute(xmlTextReader* r, const char* name, const char* ns) {
  xmlChar* value = xmlTextReaderGetAttributeNs(r, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(ns));
  if (!value) return std::nullopt;
  std::string s(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return s;
}

int Count(xmlTextReader* r, const char* name, const char* ns, int most) {
  const auto text = Attribute(r, name, ns);
  if (!text) return 1;
  long value = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (ec != std::errc() || value < 1) return 1;
  return static_cast<int>(std::min<long>(value, most));
}

}  // namespace

double IsoDateSerial(const std::string& text) {
  int y = 0, m = 1, d = 1, hh = 0, mm = 0;
  double ss = 0;
  std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &m, &d, &hh, &mm, &ss);
  // Far beyond any real date, so that the arithmetic below cannot overflow.
  y = std::clamp(y, -999999, 999999);
  m = std::clamp(m, 1, 12);
  d = std::clamp(d, 1, 31);
  const int yy = y - (m <= 2 ? 1 : 0);
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<double>(era) * 146097 + doe - 719468 + 25569 + (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
}

namespace {

double DurationDays(const std::string& text) {
  int h = 0, m = 0;
  double s = 0;
  std::sscanf(text.c_str(), "PT%dH%dM%lfS", &h, &m, &s);
  return (h * 3600.0 + m * 60.0 + s) / 86400.0;
}

bool Is(xmlTextReader* r, const char* local, const char* ns) {
  const xmlChar* n = xmlTextReaderConstLocalName(r);
  const xmlChar* u = xmlTextReaderConstNamespaceUri(r);
  return n && u && std::strcmp(reinterpret_cast<const char*>(n), local) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(u), ns) == 0;
}

struct PendingCell {
  std::optional<std::string> type, value, formula, stringValue;
  std::string text;
  int paragraphs = 0;
  int repeat = 1;
};

// The cell as read, or nothing for an empty one.
std::optional<ImportedCell> MakeCell(const PendingCell& p) {
  ImportedCell c;
  ImportedCell::Kind kind = ImportedCell::Kind::Text;
  const std::string type = p.type.value_or("");
  if (type == "float" || type == "percentage" || type == "currency") {
    kind = ImportedCell::Kind::Number;
    c.number = p.value ? ReadDecimal(*p.value).value_or(0) : 0;
  } else if (type == "boolean") {
    kind = ImportedCell::Kind::Boolean;
    c.number = p.value && *p.value == "true" ? 1 : 0;
  } else if (type == "date") {
    kind = ImportedCell::Kind::Number;
    c.number = p.value ? IsoDateSerial(*p.value) : 0;
  } else if (type == "time") {
    kind = ImportedCell::Kind::Number;
    c.number = p.value ? DurationDays(*p.value) : 0;
  } else {
    c.text = type == "string" && p.stringValue ? *p.stringValue : p.text;
    if (!p.formula && type.empty() && p.paragraphs == 0) return std::nullopt;
    if (p.formula && c.text.size() > 1 && c.text.front() == '#' && CellErrorFromText(c.text) != CellError::None)
      kind = ImportedCell::Kind::Error;
  }
  if (p.formula) {
    c.formula = FormulaFromOpenFormula(*p.formula);
    if (!c.formula.empty()) {
      c.kind = ImportedCell::Kind::Formula;
      c.cachedKind = kind;
      return c;
    }
  }
  c.kind = kind;
  return c;
}

SSStatus ReadContent(std::string_view xml, ImportedSheet& out) {
  std::unique_ptr<xmlTextReader, ReaderCloser> reader(
      xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!reader) return kSSFileDamaged;
  xmlTextReader* r = reader.get();
  bool inTable = false, tableSeen = false;
  int row = 0, col = 0, rowRepeat = 1, annotation = 0;
  std::vector<ImportedCell> rowCells;
  std::optional<PendingCell> cell;
  auto finishCell = [&] {
    if (auto made = MakeCell(*cell))
      for (int k = 0; k < cell->repeat && col + k < Sheet::kMaxCols; ++k) {
        made->row = row + 1;
        made->col = col + k + 1;
        rowCells.push_back(*made);
      }
    col += cell->repeat;
    cell.reset();
  };
  int status;
  while ((status = xmlTextReaderRead(r)) == 1) {
    const int type = xmlTextReaderNodeType(r);
    const bool empty = type == XML_READER_TYPE_ELEMENT && xmlTextReaderIsEmptyElement(r);
    if (type == XML_READER_TYPE_ELEMENT) {
      if (Is(r, "table", kTableNs)) {
        if (tableSeen) break;  // the first sheet only
        tableSeen = inTable = true;
        if (empty) break;
        if (auto name = Attribute(r, "name", kTableNs)) out.name = *name;
      } else if (!inTable) {
        continue;
      } else if (Is(r, "table-row", kTableNs)) {
        rowRepeat = Count(r, "number-rows-repeated", kTableNs, Sheet::kMaxRows);
        col = 0;
        rowCells.clear();
        if (empty) row += rowRepeat;
      } else if (Is(r, "table-cell", kTableNs) || Is(r, "covered-table-cell", kTableNs)) {
        cell.emplace();
        cell->repeat = Count(r, "number-columns-repeated", kTableNs, Sheet::kMaxCols);
        cell->type = Attribute(r, "value-type", kOfficeNs);
        cell->formula = Attribute(r, "formula", kTableNs);
        const std::string t = cell->type.value_or("");
        cell->value = Attribute(r, t == "boolean" ? "boolean-value" : t == "date" ? "date-value" : t == "time" ? "time-value" : "value", kOfficeNs);
        cell->stringValue = Attribute(r, "string-value", kOfficeNs);
        if (empty) finishCell();
      } else if (cell && Is(r, "annotation", kOfficeNs)) {
        if (!empty) ++annotation;
      } else if (cell && annotation == 0) {
        if (Is(r, "p", kTextNs) || Is(r, "h", kTextNs)) {
          if (cell->paragraphs++ > 0) cell->text += '\n';
        } else if (Is(r, "s", kTextNs)) {
          cell->text.append(static_cast<std::size_t>(Count(r, "c", kTextNs, 65535)), ' ');
        } else if (Is(r, "tab", kTextNs)) {
          cell->text += '\t';
        } else if (Is(r, "line-break", kTextNs)) {
          cell->text += '\n';
        }
      }
    } else if (type == XML_READER_TYPE_END_ELEMENT && inTable) {
      if (Is(r, "table", kTableNs)) break;
      if (Is(r, "annotation", kOfficeNs) && annotation > 0) {
        --annotation;
      } else if (cell && (Is(r, "table-cell", kTableNs) || Is(r, "covered-table-cell", kTableNs))) {
        finishCell();
      } else if (Is(r, "table-row", kTableNs)) {
        for (int k = 0; k < rowRepeat && row + k < Sheet::kMaxRows; ++k)
          for (ImportedCell c : rowCells) {
            c.row = row + k + 1;
            out.cells.push_back(std::move(c));
          }
        row += rowRepeat;
        rowCells.clear();
      }
    } else if ((type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
                type == XML_READER_TYPE_CDATA) && cell && annotation == 0 && cell->paragraphs > 0) {
      if (const xmlChar* v = xmlTextReaderConstValue(r)) cell->text += reinterpret_cast<const char*>(v);
    }
  }
  if (status < 0 || !tableSeen) return kSSFileDamaged;
  return kSSOk;
}

}  // namespace

bool LooksLikeOds(std::string_view bytes) {
  return bytes.size() > 38 + 39 && bytes.substr(30, 8) == "mimetype" &&
         bytes.substr(38).starts_with("application/vnd.oasis.opendocument.spreadsheet");
}

SSStatus ReadOds(std::string_view bytes, ImportedSheet& out) {
  out = ImportedSheet{};
  ZipPackage package;
  if (const SSStatus opened = package.Open(bytes); opened != kSSOk) return opened;
  return ReadOds(package, out);
}

SSStatus ReadOds(const ZipPackage& package, ImportedSheet& out) {
  out = ImportedSheet{};
  std::string xml;
  if (const SSStatus read = package.Read("content.xml", xml); read != kSSOk) return read;
  ImportedSheet sheet;
  const SSStatus status = ReadContent(xml, sheet);
  if (status != kSSOk) return status;
  out = std::move(sheet);
  return kSSOk;
}

}  // namespace lf
