// Office Open XML workbooks: the first worksheet, its shared texts and the parts that lead to them, read
// with liborcus's SAX parser. (The library's full importer builds far more than a lexicon needs and
// takes inline texts as empty cells. Its parser alone is used, behind a quick scan that keeps from it the
// malformed parts on which it would stop the program.)

#include <orcus/sax_parser.hpp>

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

#include "platform/sheet/formula.h"
#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/ss_status.h"
#include "util/number_text.h"
#include "util/text_util.h"

namespace lf {

namespace {

// A part that parses as XML but not as what the workbook says it is.
struct Damaged {};

// The namespaces read here, transitional (as every common program writes) or strict alike.
enum class Ns { Other, Main, Relation, Package };

Ns NamespaceOf(std::string_view uri) {
  if (uri == "http://schemas.openxmlformats.org/spreadsheetml/2006/main" ||
      uri == "http://purl.oclc.org/ooxml/spreadsheetml/main")
    return Ns::Main;
  if (uri == "http://schemas.openxmlformats.org/officeDocument/2006/relationships" ||
      uri == "http://purl.oclc.org/ooxml/officeDocument/relationships")
    return Ns::Relation;
  if (uri == "http://schemas.openxmlformats.org/package/2006/relationships") return Ns::Package;
  return Ns::Other;
}

// The namespace prefixes the open elements declare. A look-up is by hash, as a hostile part may declare
// a great many.
class Prefixes {
 public:
  void Declare(std::string_view prefix, std::string_view uri, int depth) {
    auto at = byPrefix_.find(prefix);
    if (at == byPrefix_.end()) at = byPrefix_.emplace(std::string(prefix), std::vector<Ns>()).first;
    at->second.push_back(NamespaceOf(uri));
    declared_.push_back({&at->second, depth});
  }
  // Forgets what the element at this depth declared, as it closes.
  void Leave(int depth) {
    for (; !declared_.empty() && declared_.back().depth >= depth; declared_.pop_back()) declared_.back().scopes->pop_back();
  }
  Ns Of(std::string_view prefix) const {
    const auto at = byPrefix_.find(prefix);
    return at == byPrefix_.end() || at->second.empty() ? Ns::Other : at->second.back();
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  struct Declared {
    std::vector<Ns>* scopes;  // the prefix's entry, which stays where it is as the map grows
    int depth;
  };
  std::unordered_map<std::string, std::vector<Ns>, Hash, std::equal_to<>> byPrefix_;
  std::vector<Declared> declared_;
};

// The attributes of the element being opened: the parser reports them before the element itself.
class Attributes {
 public:
  void Add(const orcus::sax::parser_attribute& a) {
    if (count_ == slots_.size()) slots_.emplace_back();
    Slot& slot = slots_[count_++];
    slot.prefix = a.ns;
    slot.name = a.name;
    // A value with entities in it lives in the parser's buffer only until the next one.
    slot.copied = a.transient;
    if (a.transient)
      slot.copy.assign(a.value);
    else
      slot.value = a.value;
  }
  void Clear() { count_ = 0; }
  // The attribute without a prefix (empty when it is not there), or with one that prefixOk accepts.
  std::string_view Get(std::string_view name) const {
    return Find(name, [](std::string_view prefix) { return prefix.empty(); });
  }
  template <typename PrefixOk>
  std::string_view Find(std::string_view name, PrefixOk prefixOk) const {
    for (std::size_t k = 0; k < count_; ++k)
      if (slots_[k].name == name && prefixOk(slots_[k].prefix))
        return slots_[k].copied ? std::string_view(slots_[k].copy) : slots_[k].value;
    return {};
  }

 private:
  struct Slot {
    std::string_view prefix, name, value;
    std::string copy;
    bool copied = false;
  };
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

bool True(std::string_view flag) { return flag == "1" || flag == "true"; }

int Whole(std::string_view text, int otherwise) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : otherwise;
}

// A handler for one part, on liborcus's plain SAX parser: it resolves namespace prefixes, checks that
// each end tag closes the element open and that the root closes (a cut-off file does not), and gathers
// each element's attributes for Derived::Open(ns, name).
template <typename Derived>
class PartHandler : public orcus::sax_handler {
 public:
  void start_declaration(std::string_view) { declaration_ = true; }
  void end_declaration(std::string_view) { declaration_ = false; }
  void attribute(const orcus::sax::parser_attribute& a) {
    if (declaration_) return;
    if (a.ns.empty() && a.name == "xmlns")
      prefixes_.Declare({}, a.value, depth_ + 1);
    else if (a.ns == "xmlns")
      prefixes_.Declare(a.name, a.value, depth_ + 1);
    else
      attributes_.Add(a);
  }
  void start_element(const orcus::sax::parser_element& e) {
    ++depth_;
    open_.emplace_back(e.ns, e.name);
    static_cast<Derived*>(this)->Open(prefixes_.Of(e.ns), e.name);
    attributes_.Clear();
  }
  void end_element(const orcus::sax::parser_element& e) {
    if (open_.empty() || open_.back() != std::pair(e.ns, e.name)) throw Damaged{};
    open_.pop_back();
    static_cast<Derived*>(this)->Close(prefixes_.Of(e.ns), e.name);
    prefixes_.Leave(depth_);
    if (--depth_ == 0) closed_ = true;
  }
  void Open(Ns, std::string_view) {}
  void Close(Ns, std::string_view) {}
  bool Closed() const { return closed_; }

 protected:
  std::string_view RelationAttribute(std::string_view name) const {
    return attributes_.Find(name, [this](std::string_view prefix) { return prefixes_.Of(prefix) == Ns::Relation; });
  }

  Attributes attributes_;

 private:
  Prefixes prefixes_;
  std::vector<std::pair<std::string_view, std::string_view>> open_;
  int depth_ = 0;
  bool declaration_ = false, closed_ = false;
};

// Whether each "&" starts a reference XML knows without a document type: "&amp;", "&#233;", "&#xE9;".
bool ReferencesWellFormed(std::string_view xml) {
  for (std::size_t at = xml.find('&'); at != std::string_view::npos; at = xml.find('&', at + 1)) {
    const std::size_t end = xml.find(';', at);
    if (end == std::string_view::npos || end - at > 10) return false;
    const std::string_view name = xml.substr(at + 1, end - at - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") continue;
    const bool hex = name.starts_with("#x");
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (!name.starts_with('#') || digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [hex](char c) { return hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)); }))
      return false;
  }
  return true;
}

// Whether every markup construct the text opens is closed again: tags and declarations (with their
// quoted values), comments and character data, and no document type; with no NUL and no
// malformed reference. The parser asserts, and so stops the program, when it runs past the end of a part
// inside one of them (a reference it does not know it reads on past the closing quote); this scan, far
// cheaper than a parse, keeps such parts from it.
bool MarkupClosed(std::string_view xml) {
  if (xml.find('\0') != std::string_view::npos || !ReferencesWellFormed(xml)) return false;
  const char* at = xml.data();
  const char* const end = at + xml.size();
  auto skipPast = [&](std::string_view close) {
    const std::size_t found = std::string_view(at, static_cast<std::size_t>(end - at)).find(close);
    if (found == std::string_view::npos) return false;
    at += found + close.size();
    return true;
  };
  while ((at = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at))))) {
    const std::string_view rest(at, static_cast<std::size_t>(end - at));
    if (rest.size() > 1 && rest[1] == '!') {
      if (rest.starts_with("<!--")) {
        at += 4;
        if (!skipPast("-->")) return false;
      } else if (rest.starts_with("<![CDATA[")) {
        at += 9;
        if (!skipPast("]]>")) return false;
      } else {
        return false;  // a document type: no part of a workbook has one
      }
    } else {
      // A tag, or a declaration ("<?xml … ?>", whose values the parser reads as a tag's): up to its ">",
      // past any quoted values.
      const bool declaration = rest.size() > 1 && rest[1] == '?';
      for (++at;; ++at) {
        if (at == end) return false;
        if (*at == '>') break;
        if (*at == '"' || *at == '\'') {
          at = static_cast<const char*>(std::memchr(at + 1, *at, static_cast<std::size_t>(end - at - 1)));
          if (!at) return false;
        }
      }
      if (declaration && at[-1] != '?') return false;
      ++at;
    }
  }
  // Nothing but blanks after the last markup: a part cut off in a text is no part.
  const std::size_t last = xml.find_last_not_of(" \t\r\n");
  return last == std::string_view::npos || xml[last] == '>';
}

template <typename Handler>
void Parse(const std::string& xml, Handler& handler) {
  if (!MarkupClosed(xml)) throw Damaged{};
  orcus::sax_parser<Handler> parser(xml.data(), xml.size(), handler);
  parser.parse();
  if (!handler.Closed()) throw Damaged{};
}

struct Relationship {
  std::string id, type, target;
};

class RelationshipsHandler final : public PartHandler<RelationshipsHandler> {
 public:
  void Open(Ns ns, std::string_view name) {
    if (name != "Relationship" || ns != Ns::Package || attributes_.Get("TargetMode") == "External") return;
    list.push_back({std::string(attributes_.Get("Id")), std::string(attributes_.Get("Type")),
                    std::string(attributes_.Get("Target"))});
  }
  // The first of a type, by the last segment of its name ("…/worksheet"), which both namespaces share.
  const Relationship* OfType(std::string_view kind) const {
    for (const Relationship& r : list)
      if (r.type.size() > kind.size() && r.type.ends_with(kind) && r.type[r.type.size() - kind.size() - 1] == '/')
        return &r;
    return nullptr;
  }
  const Relationship* WithId(std::string_view id) const {
    for (const Relationship& r : list)
      if (r.id == id) return &r;
    return nullptr;
  }

  std::vector<Relationship> list;
};

class WorkbookHandler final : public PartHandler<WorkbookHandler> {
 public:
  void Open(Ns ns, std::string_view name) {
    if (ns != Ns::Main || name != "sheet") return;
    sheets.push_back({std::string(attributes_.Get("name")), std::string(RelationAttribute("id"))});
  }

  struct SheetEntry {
    std::string name, relationship;
  };
  std::vector<SheetEntry> sheets;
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

// The shared texts: each <si> is one, its runs joined; phonetic guides are not part of the text.
class StringsHandler final : public PartHandler<StringsHandler> {
 public:
  void Open(Ns ns, std::string_view name) {
    if (ns != Ns::Main) return;
    if (name == "si") {
      inItem_ = true;
      text_.clear();
    } else if (name == "rPh") {
      ++phonetic_;
    } else if (name == "t") {
      inText_ = inItem_ && phonetic_ == 0;
    }
  }
  void Close(Ns ns, std::string_view name) {
    if (ns != Ns::Main) return;
    if (name == "si" && inItem_) {
      list.push_back(Unescape(std::move(text_)));
      text_.clear();
      inItem_ = false;
    } else if (name == "rPh") {
      phonetic_ = std::max(0, phonetic_ - 1);
    } else if (name == "t") {
      inText_ = false;
    }
  }
  void characters(std::string_view text, bool) {
    if (inText_) text_ += text;
  }

  std::vector<std::string> list;

 private:
  std::string text_;
  bool inItem_ = false, inText_ = false;
  int phonetic_ = 0;
};

// "B12": column 2, row 12. False for anything else.
bool ReadCellReference(std::string_view ref, int& row, int& col) {
  std::size_t at = 0;
  col = 0;
  for (; at < ref.size() && at < 4; ++at) {
    const char ch = ref[at];
    if (ch >= 'A' && ch <= 'Z')
      col = col * 26 + (ch - 'A' + 1);
    else if (ch >= 'a' && ch <= 'z')
      col = col * 26 + (ch - 'a' + 1);
    else
      break;
  }
  if (at == 0 || at > 3) return false;
  const std::string_view digits = ref.substr(at);
  if (digits.empty() || digits.size() > 7) return false;
  row = Whole(digits, 0);
  return row > 0;
}

// A column width as the file gives it (characters of the default font with its padding of 5 pixels, in
// units of a digit of 7 pixels), as the character count a user sets.
double CharactersOfWidth(double width) {
  const double pixels = std::floor(width * 7 + 0.5);
  return pixels < 12 ? pixels / 12 : (pixels - 5) / 7;
}

class SheetHandler final : public PartHandler<SheetHandler> {
 public:
  SheetHandler(const std::vector<std::string>& strings, ImportedSheet& out) : strings_(strings), out_(out) {}

  void Open(Ns ns, std::string_view name) {
    if (ns != Ns::Main) return;
    if (!inData_) {
      if (name == "sheetData") inData_ = true;
      if (name == "col") Column();
      return;
    }
    if (name == "row") {
      const std::string_view r = attributes_.Get("r");
      row_ = r.empty() ? row_ + 1 : Whole(r, 0);
      if (row_ < 1) throw Damaged{};
      col_ = 0;
      Height();
    } else if (name == "c") {
      const std::string_view r = attributes_.Get("r");
      if (r.empty()) {
        ++col_;
      } else if (!ReadCellReference(r, row_, col_)) {
        throw Damaged{};
      }
      inCell_ = true;
      type_.assign(attributes_.Get("t"));
      value_.clear();
      formula_.clear();
      inline_.clear();
      phonetic_ = 0;
    } else if (!inCell_) {
      return;
    } else if (name == "v") {
      text_ = &value_;
    } else if (name == "f") {
      text_ = &formula_;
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
    if (text_) text_->append(text);
  }

  // The cells in order of rows and columns, the last of any that the file gave twice.
  void Done() {
    if (sorted_) return;
    auto position = [](const ImportedCell& c) { return std::pair(c.row, c.col); };
    std::stable_sort(out_.cells.begin(), out_.cells.end(),
                     [&](const ImportedCell& a, const ImportedCell& b) { return position(a) < position(b); });
    std::vector<ImportedCell> kept;
    kept.reserve(out_.cells.size());
    for (ImportedCell& c : out_.cells) {
      if (!kept.empty() && position(kept.back()) == position(c))
        kept.back() = std::move(c);
      else
        kept.push_back(std::move(c));
    }
    out_.cells = std::move(kept);
  }

 private:
  void Column() {
    const int first = Whole(attributes_.Get("min"), 0), last = Whole(attributes_.Get("max"), 0);
    const bool hidden = True(attributes_.Get("hidden"));
    const auto width = ReadDecimal(attributes_.Get("width"));
    if (first < 1 || last < first || !(hidden || (width && True(attributes_.Get("customWidth"))))) return;
    const double characters = hidden ? 0 : std::clamp(CharactersOfWidth(*width), 0.0, 255.0);
    for (int col = first; col <= std::min(last, Sheet::kMaxCols); ++col) out_.columnWidths.emplace_back(col, characters);
  }

  void Height() {
    const bool hidden = True(attributes_.Get("hidden"));
    const auto points = ReadDecimal(attributes_.Get("ht"));
    if (row_ > Sheet::kMaxRows || !(hidden || (points && True(attributes_.Get("customHeight"))))) return;
    out_.rowHeights.emplace_back(row_, hidden ? 0 : static_cast<int>(std::clamp(*points, 0.0, 409.0) * 20 + 0.5));
  }

  void Finish() {
    if (!Sheet::ValidCell(row_, col_)) return;
    ImportedCell c;
    c.row = row_;
    c.col = col_;
    using Kind = ImportedCell::Kind;
    Kind kind = Kind::Text;
    bool hasValue = !value_.empty();
    if (type_ == "s") {
      const int index = Whole(value_, -1);
      if (index >= 0 && static_cast<std::size_t>(index) < strings_.size()) c.text = strings_[static_cast<std::size_t>(index)];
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
    } else {
      return;  // a blank that only carries a format
    }
    if (!out_.cells.empty() && std::pair(out_.cells.back().row, out_.cells.back().col) >= std::pair(c.row, c.col))
      sorted_ = false;
    out_.cells.push_back(std::move(c));
  }

  const std::vector<std::string>& strings_;
  ImportedSheet& out_;
  bool inData_ = false, inCell_ = false, inInline_ = false, sorted_ = true;
  int row_ = 0, col_ = 0, phonetic_ = 0;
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
  Parse(xml, out);
  return kSSOk;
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
  WorkbookHandler book;
  Parse(xml, book);
  RelationshipsHandler bookRelations;
  if (const SSStatus read = ReadRelationships(package, bookPart, bookRelations); read != kSSOk) return read;

  // The first sheet that is a worksheet (a chart can come first).
  const WorkbookHandler::SheetEntry* first = nullptr;
  const Relationship* sheetRelation = nullptr;
  for (const auto& entry : book.sheets) {
    const Relationship* r = bookRelations.WithId(entry.relationship);
    if (r && r->type.ends_with("/worksheet")) {
      first = &entry;
      sheetRelation = r;
      break;
    }
  }
  if (!first) return kSSFileDamaged;

  StringsHandler strings;
  if (const Relationship* shared = bookRelations.OfType("sharedStrings")) {
    if (const SSStatus read = package.Read(PartName(Folder(bookPart), shared->target), xml); read != kSSOk) return read;
    Parse(xml, strings);
  }

  if (const SSStatus read = package.Read(PartName(Folder(bookPart), sheetRelation->target), xml); read != kSSOk)
    return read;
  ImportedSheet sheet;
  sheet.name = first->name;
  SheetHandler cells(strings.list, sheet);
  Parse(xml, cells);
  cells.Done();
  out = std::move(sheet);
  return kSSOk;
}

}  // namespace

SSStatus ReadXlsx(const ZipPackage& package, ImportedSheet& out) {
  out = ImportedSheet{};
  try {
    return ReadWorkbook(package, out);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
  } catch (const Damaged&) {
  }
  out = ImportedSheet{};
  return kSSFileDamaged;
}

}  // namespace lf
