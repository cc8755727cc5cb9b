// Office Open XML workbooks: the first worksheet, its shared texts and the parts that lead to them. The
// worksheet and its texts are parsed in the pieces they unpack in, so that what a file may hold is
// bounded by what the sheet keeps (its cells, a cell's text), not by the size of a part.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sheet/cell_reference.h"
#include "platform/sheet/formula/formula.h"
#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/io/xlsx_reader.h"
#include "platform/sheet/io/xlsx_styles.h"
#include "platform/sheet/io/xlsx_xml.h"
#include "platform/sheet/io/xml_part.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/print_layout.h"
#include "platform/sheet/ss_status.h"
#include "util/number_text.h"
#include "util/text_util.h"

namespace lf {

namespace {

using xlsx::NamespaceOf;
using xlsx::Ns;
using xlsx::Whole;

bool True(std::string_view flag) { return flag == "1" || flag == "true"; }

// Every part's handler, on the parser with the prefixes resolved to these namespaces.
template <typename Derived>
using PartHandler = lf::PartHandler<Derived, Ns, NamespaceOf>;

struct Relationship {
  std::string id, type, target;
};

// The relationships of a part that are read: a workbook has far fewer, and a few bytes of markup make each.
constexpr std::size_t kMostRelationships = 1u << 16;

class RelationshipsHandler final : public PartHandler<RelationshipsHandler> {
 public:
  void Open(Ns ns, std::string_view name) {
    if (name != "Relationship" || ns != Ns::Package || Attribute("TargetMode") == "External") return;
    if (list.size() == kMostRelationships) return;
    list.push_back({std::string(Attribute("Id")), std::string(Attribute("Type")),
                    std::string(Attribute("Target"))});
    byId_.emplace(list.back().id, list.size() - 1);  // the first of an id counts
  }
  // The first of a type, by the last segment of its name ("…/worksheet"), which both namespaces share.
  const Relationship* OfType(std::string_view kind) const {
    for (const Relationship& r : list)
      if (r.type.size() > kind.size() && r.type.ends_with(kind) && r.type[r.type.size() - kind.size() - 1] == '/')
        return &r;
    return nullptr;
  }
  // Looked up for every sheet the workbook lists, which may be many.
  const Relationship* WithId(std::string_view id) const {
    const auto at = byId_.find(std::string(id));
    return at == byId_.end() ? nullptr : &list[at->second];
  }

  std::vector<Relationship> list;

 private:
  std::unordered_map<std::string, std::size_t> byId_;
};

// The workbook's first sheet that is a worksheet (a chart can come first), by the workbook's relationships.
class WorkbookHandler final : public PartHandler<WorkbookHandler> {
 public:
  explicit WorkbookHandler(const RelationshipsHandler& relations) : relations_(relations) {}

  void Open(Ns ns, std::string_view name) {
    if (ns != Ns::Main || name != "sheet" || worksheet) return;
    const Relationship* r = relations_.WithId(Attribute(Ns::Relation, "id"));
    if (!r || !r->type.ends_with("/worksheet")) return;
    worksheet = r;
    sheetName = Attribute("name");
  }

  const Relationship* worksheet = nullptr;
  std::string sheetName;

 private:
  const RelationshipsHandler& relations_;
};

// "_x0009_" and the like: a character XML cannot carry, escaped by its UTF-16 code ("_x005F_" for the
// underscore of a text that only looks like an escape).
std::string Unescape(std::string text) {
  auto hex = [&](std::size_t at) -> int {
    if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return -1;
    int code = 0;
    const auto [end, ec] = std::from_chars(text.data() + at + 2, text.data() + at + 6, code, 16);
    return ec == std::errc() && end == text.data() + at + 6 ? code : -1;
  };
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int code = hex(i);
    if (code < 0) {
      out += text[i];
      continue;
    }
    char32_t c = static_cast<char32_t>(code);
    i += 6;
    if (code >= 0xD800 && code <= 0xDBFF) {
      const int low = hex(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((static_cast<char32_t>(code) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
        i += 7;
      } else {
        c = 0xFFFD;
      }
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      c = 0xFFFD;
    }
    out += CodePointText(c);
  }
  return out;
}

// A sheet has no more cells than this, and so uses no more shared texts.
constexpr std::size_t kMaxSheetCells = static_cast<std::size_t>(Sheet::kMaxRows) * Sheet::kMaxCols;

// Adds bytes of text to total, or throws TooMuchText when that is more than the sheet can take.
void CountText(std::size_t& total, std::size_t bytes) {
  total += bytes;
  if (total > kMaxSheetText) throw TooMuchText{};
}

struct SharedText {
  std::string text;
  bool cut = false;
};

// The shared texts: each <si> is one, its runs joined; phonetic guides are not part of the text.
class StringsHandler final : public PartHandler<StringsHandler> {
 public:
  void Open(Ns ns, std::string_view name) {
    if (ns != Ns::Main) return;
    if (name == "si") {
      inItem_ = true;
      text_.clear();
      cut_ = false;
    } else if (name == "rPh") {
      ++phonetic_;
    } else if (name == "t") {
      inText_ = inItem_ && phonetic_ == 0;
    }
  }
  void Close(Ns ns, std::string_view name) {
    if (ns != Ns::Main) return;
    if (name == "si" && inItem_) {
      if (list.size() == kMaxSheetCells) throw TooMuchText{};
      SharedText item{Unescape(std::move(text_)), cut_};
      item.cut = CutCellText(item.text) || item.cut;
      CountText(total_, item.text.size());
      list.push_back(std::move(item));
      text_.clear();
      inItem_ = false;
    } else if (name == "rPh") {
      phonetic_ = std::max(0, phonetic_ - 1);
    } else if (name == "t") {
      inText_ = false;
    }
  }
  void characters(std::string_view text, bool) {
    if (inText_ && AppendCellText(text_, text)) cut_ = true;
  }

  std::vector<SharedText> list;

 private:
  std::string text_;
  std::size_t total_ = 0;
  bool inItem_ = false, inText_ = false, cut_ = false;
  int phonetic_ = 0;
};

// A column width as the file gives it (characters of the default font with its padding of 5 pixels, in
// units of a digit of 7 pixels), as the character count a user sets.
double CharactersOfWidth(double width) {
  const double pixels = std::floor(width * 7 + 0.5);
  return pixels < 12 ? pixels / 12 : (pixels - 5) / 7;
}

class SheetHandler final : public PartHandler<SheetHandler> {
 public:
  SheetHandler(const std::vector<SharedText>& strings, ImportedSheet& out) : strings_(strings), out_(out) {}

  void Open(Ns ns, std::string_view name) {
    if (ns != Ns::Main) return;
    if (!inData_) {
      if (name == "sheetData") inData_ = true;
      if (name == "col") Column();
      if (name == "pageMargins" || name == "pageSetup" || name == "printOptions") PageSetupPart(name);
      // The first view's gridlines, which show unless it says otherwise.
      if (name == "sheetView" && !out_.gridlines) {
        const std::string_view shown = Attribute("showGridLines");
        out_.gridlines = shown != "0" && shown != "false";
      }
      NoteLeftOut(name);
      return;
    }
    if (name == "row") {
      const std::string_view r = Attribute("r");
      row_ = r.empty() ? row_ + 1 : Whole(r, 0);
      if (row_ < 1) throw DamagedPart{};
      col_ = 0;
      Height();
    } else if (name == "c") {
      const std::string_view r = Attribute("r");
      if (r.empty()) {
        ++col_;
      } else if (!ReadFileCellName(r, row_, col_)) {
        throw DamagedPart{};
      }
      inCell_ = true;
      xf_ = Whole(Attribute("s"), 0);
      type_.assign(Attribute("t"));
      value_.clear();
      formula_.clear();
      sawFormula_ = cut_ = false;
      inline_.clear();
      phonetic_ = 0;
    } else if (!inCell_) {
      return;
    } else if (name == "v") {
      text_ = &value_;
    } else if (name == "f") {
      text_ = &formula_;
      sawFormula_ = true;
    } else if (name == "is") {
      inInline_ = true;
    } else if (name == "rPh") {
      ++phonetic_;
    } else if (name == "t" && inInline_ && phonetic_ == 0) {
      text_ = &inline_;
    }
  }

  void Close(Ns ns, std::string_view name) {
    if (ns != Ns::Main) return;
    if (name == "sheetData") {
      inData_ = false;
    } else if (name == "c" && inCell_) {
      Finish();
      inCell_ = inInline_ = false;
      text_ = nullptr;
    } else if (name == "v" || name == "f" || name == "t") {
      text_ = nullptr;
    } else if (name == "is") {
      inInline_ = false;
    } else if (name == "rPh") {
      phonetic_ = std::max(0, phonetic_ - 1);
    }
  }

  void characters(std::string_view text, bool) {
    if (text_ && AppendCellText(*text_, text)) cut_ = true;
  }

 private:
  // The sheet's page setup, from the three elements that carry it. Without printOptions a worksheet prints
  // neither gridlines nor headings.
  void PageSetupPart(std::string_view name) {
    if (!out_.page) out_.page = PageSetup{.gridlines = false, .headings = false};
    PageSetup& page = *out_.page;
    if (name == "pageMargins") {
      const std::pair<const char*, int*> margins[] = {{"left", &page.leftMargin},
                                                      {"right", &page.rightMargin},
                                                      {"top", &page.topMargin},
                                                      {"bottom", &page.bottomMargin}};
      for (const auto& [attribute, twips] : margins)
        if (const auto inches = ReadDecimal(Attribute(attribute)))
          *twips = static_cast<int>(std::clamp(*inches, 0.0, 10.0) * 1440 + 0.5);
    } else if (name == "pageSetup") {
      if (const std::string paper = PaperOfCode(Whole(Attribute("paperSize"), 0)); !paper.empty()) page.paper = paper;
      page.landscape = Attribute("orientation") == "landscape";
    } else {
      page.gridlines = True(Attribute("gridLines"));
      page.headings = True(Attribute("headings"));
    }
  }

  void Column() {
    const int first = Whole(Attribute("min"), 0), last = Whole(Attribute("max"), 0);
    const bool hidden = True(Attribute("hidden"));
    const auto width = ReadDecimal(Attribute("width"));
    if (first < 1 || last < first || !(hidden || (width && True(Attribute("customWidth"))))) return;
    const double characters = hidden ? 0 : std::clamp(CharactersOfWidth(*width), 0.0, 255.0);
    for (int col = first; col <= std::min(last, Sheet::kMaxCols); ++col) out_.columnWidths[col] = characters;
  }

  void Height() {
    const bool hidden = True(Attribute("hidden"));
    const auto points = ReadDecimal(Attribute("ht"));
    if (row_ > Sheet::kMaxRows || !(hidden || (points && True(Attribute("customHeight"))))) return;
    out_.rowHeights[row_] = hidden ? 0 : static_cast<int>(std::clamp(*points, 0.0, 409.0) * 20 + 0.5);
  }

  // The cell just read, handed on in the order of the file: where one place comes twice, the last counts.
  void Finish() {
    ImportedCell c;
    c.row = row_;
    c.col = col_;
    c.xf = xf_ > 0 ? xf_ : -1;  // a plain cell carries no format, which spares the reading of a large sheet
    using Kind = ImportedCell::Kind;
    Kind kind = Kind::Text;
    bool hasValue = !value_.empty();
    if (type_ == "s") {
      const int index = Whole(value_, -1);
      if (index >= 0 && static_cast<std::size_t>(index) < strings_.size()) {
        c.text = strings_[static_cast<std::size_t>(index)].text;
        c.textCut = strings_[static_cast<std::size_t>(index)].cut;
      }
    } else if (type_ == "str") {
      c.text = Unescape(value_);
      if (!formula_.empty() && c.text.size() > 1 && c.text.front() == '#' && CellErrorFromText(c.text) != CellError::None)
        kind = Kind::Error;
    } else if (type_ == "inlineStr") {
      c.text = Unescape(inline_);
      hasValue = true;
    } else if (type_ == "b") {
      kind = Kind::Boolean;
      c.number = ReadDecimal(value_).value_or(0) != 0 ? 1 : 0;
    } else if (type_ == "e") {
      kind = Kind::Error;
      c.text = value_;
    } else if (type_ == "d") {
      kind = Kind::Number;
      c.number = IsoDateSerial(value_);
    } else if (auto number = ReadDecimal(value_)) {
      kind = Kind::Number;
      c.number = *number;
    } else {
      c.text = value_;  // not a number after all: kept as the text it is
    }
    // A formula whose text the file left out (a shared one's followers) keeps its value.
    if (!formula_.empty()) {
      c.formula = TruthConstants(formula_.front() == '=' ? formula_ : "=" + formula_);
      c.kind = Kind::Formula;
      c.cachedKind = hasValue ? kind : Kind::Text;
      if (!hasValue) c.text.clear();
    } else if (hasValue) {
      c.kind = kind;
      c.formulaKeptAsValue = sawFormula_;
    } else if (xf_ > 0) {
      c.kind = Kind::Blank;  // a blank that only carries a format
    } else {
      return;
    }
    // A cell past the sheet's edge, which the format has room for, is counted for the user.
    if (!Sheet::ValidCell(c.row, c.col)) {
      if (c.kind != Kind::Blank) ++out_.cellsLeftOut;
      return;
    }
    c.textCut = c.textCut || cut_;
    CountText(textBytes_, c.text.size() + c.formula.size());
    out_.cells.push_back(std::move(c));
    HandOnCells(out_);
  }

  // The sheet's parts beside its cells that the sheet does not take.
  void NoteLeftOut(std::string_view name) {
    if (name == "mergeCell") out_.LeaveOut("merged cells");
    else if (name == "conditionalFormatting") out_.LeaveOut("conditional formats");
    else if (name == "legacyDrawing") out_.LeaveOut("comments");
    else if (name == "drawing") out_.LeaveOut("pictures and charts");
  }

  const std::vector<SharedText>& strings_;
  ImportedSheet& out_;
  std::size_t textBytes_ = 0;
  bool inData_ = false, inCell_ = false, inInline_ = false, sawFormula_ = false, cut_ = false;
  int row_ = 0, col_ = 0, phonetic_ = 0, xf_ = 0;
  std::string type_, value_, formula_, inline_;
  std::string* text_ = nullptr;
};

std::string Folder(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// A relationship's target as a part name: absolute from the package's root, or relative to the folder of
// the part that names it.
std::string PartName(std::string_view folder, std::string_view target) {
  std::string path = target.starts_with('/') ? std::string(target.substr(1)) : std::string(folder) + std::string(target);
  std::vector<std::string_view> segments;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
  }
  std::string name;
  for (std::string_view segment : segments) {
    if (!name.empty()) name += '/';
    name += segment;
  }
  return name;
}

SSStatus ReadRelationships(const ZipPackage& package, const std::string& part, RelationshipsHandler& out) {
  const std::string name = Folder(part) + "_rels/" + part.substr(Folder(part).size()) + ".rels";
  std::string xml;
  if (const SSStatus read = package.Read(name, xml); read != kSSOk) return read;
  ParsePart(xml, out);
  return kSSOk;
}

// The cell formats. A styles part that cannot be read costs the look only, which the note then says.
void ReadStyles(const ZipPackage& package, const std::string& bookPart, const RelationshipsHandler& relations,
                ImportedSheet& out) {
  const Relationship* styles = relations.OfType("styles");
  if (!styles) return;
  std::string xml;
  try {
    if (package.Read(PartName(Folder(bookPart), styles->target), xml) == kSSOk) {
      out.formats = ReadXlsxStyles(xml);
      return;
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
  } catch (const DamagedPart&) {
  } catch (const TooManyStyles&) {
  }
  out.formats.clear();
  out.LeaveOut("cell formats");
}

SSStatus ReadWorkbook(const ZipPackage& package, ImportedSheet& out) {
  RelationshipsHandler root;
  if (!package.Has("_rels/.rels")) return kSSFileUnknownFormat;
  if (const SSStatus read = ReadRelationships(package, "", root); read != kSSOk) return read;
  const Relationship* document = root.OfType("officeDocument");
  if (!document) return kSSFileUnknownFormat;
  const std::string bookPart = PartName("", document->target);

  std::string xml;
  if (const SSStatus read = package.Read(bookPart, xml); read != kSSOk) return read;
  RelationshipsHandler bookRelations;
  if (const SSStatus read = ReadRelationships(package, bookPart, bookRelations); read != kSSOk) return read;
  WorkbookHandler book(bookRelations);
  ParsePart(xml, book);
  const Relationship* sheetRelation = book.worksheet;
  if (!sheetRelation) return kSSFileDamaged;

  StringsHandler strings;
  if (const Relationship* shared = bookRelations.OfType("sharedStrings")) {
    if (const SSStatus read = ParsePackagePart(package, PartName(Folder(bookPart), shared->target), strings);
        read != kSSOk)
      return read;
  }

  ImportedSheet sheet;
  sheet.name = book.sheetName;
  ReadStyles(package, bookPart, bookRelations, sheet);
  SheetHandler cells(strings.list, sheet);
  if (const SSStatus read = ParsePackagePart(package, PartName(Folder(bookPart), sheetRelation->target), cells);
      read != kSSOk)
    return read;
  out = std::move(sheet);
  return kSSOk;
}

}  // namespace

SSStatus ReadXlsx(const ZipPackage& package, ImportedSheet& out) {
  out = ImportedSheet{};
  try {
    return ReadWorkbook(package, out);
  } catch (const std::bad_alloc&) {
    out = ImportedSheet{};
    return kSSOutOfMemory;
  } catch (const std::exception&) {
  } catch (const DamagedPart&) {
  } catch (const TooMuchText&) {
    out = ImportedSheet{};
    return kSSFileTooLarge;
  }
  out = ImportedSheet{};
  return kSSFileDamaged;
}

}  // namespace lf
