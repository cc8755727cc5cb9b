/*
 * Turns a lexicon's records into complete Json trees and its sheet into text written cell by cell
 * through a buffering writer. The writer keeps one entry in levels_ for each open object or array,
 * and afterKey_ while a key waits for its value; BeforeValue places commas and line breaks from
 * these two. Begin and End calls must therefore pair up, and a value inside an object needs a Key
 * call before it.
 */
#include "lexicon_json.h"

#include <ostream>
#include <string>

namespace lf {

namespace {

constexpr int kIndent = 2;
// A threshold, not a limit: the buffer is tested after a value or closing bracket has been added,
// so it can grow past 65536 bytes first.
constexpr std::size_t kFlushSize = 1 << 16;

// The replace handler substitutes invalid UTF-8, where the library's default would throw in the
// middle of the output. An indent of -1 gives a single line.
std::string Dumped(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

JsonStreamWriter::JsonStreamWriter(std::ostream& out) : out_(out) {}

// Writes whatever is left, so the stream must outlive the writer.
JsonStreamWriter::~JsonStreamWriter() { Flush(); }

void JsonStreamWriter::Flush() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

void JsonStreamWriter::NewLine(std::size_t depth) {
  buffer_ += '\n';
  buffer_.append(depth * kIndent, ' ');
}

// A value after a key stays on the key's line, and one at the top level needs no separator. Any
// other starts a new line, with a comma before it unless it is the level's first.
void JsonStreamWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (!level.empty) buffer_ += ',';
  level.empty = false;
  NewLine(levels_.size());
}

// A key takes the comma and line break that its value would have had; afterKey_ then stops the
// value from adding its own.
void JsonStreamWriter::Key(std::string_view key) {
  BeforeValue();
  buffer_ += Dumped(Json(std::string(key)), -1);
  buffer_ += ": ";
  afterKey_ = true;
}

// BeforeValue must run before the push, since the separator belongs to the enclosing level.
void JsonStreamWriter::Begin(char open) {
  BeforeValue();
  buffer_ += open;
  levels_.push_back({true});
}

// Needs an open level. It is popped before NewLine so that the bracket lines up with the line that
// opened it; an empty container closes at once, as "[]" or "{}".
void JsonStreamWriter::End(char close) {
  const bool empty = levels_.back().empty;
  levels_.pop_back();
  if (!empty) NewLine(levels_.size());
  buffer_ += close;
  if (buffer_.size() >= kFlushSize) Flush();
}

void JsonStreamWriter::BeginObject() { Begin('{'); }
void JsonStreamWriter::BeginArray() { Begin('['); }
void JsonStreamWriter::EndObject() { End('}'); }
void JsonStreamWriter::EndArray() { End(']'); }

void JsonStreamWriter::Value(const Json& value) {
  BeforeValue();
  if (!value.is_structured()) {
    buffer_ += Dumped(value, -1);
  } else {
    // A string in JSON holds no raw line break, so every line break of the dump is the layout's.
    const std::string text = Dumped(value, kIndent);
    // The dump is indented as if it stood at the top. Each break gets the current depth added:
    // with one level open, a member's own 2 blanks become 4.
    for (char c : text) {
      if (c == '\n')
        NewLine(levels_.size());
      else
        buffer_ += c;
    }
  }
  if (buffer_.size() >= kFlushSize) Flush();
}

Json DocumentJson(const DocumentRecord& document) {
  Json pages = Json::array();
  for (const WebPage& page : document.WebSettings.Pages) {
    Json contents = Json::array();
    for (int16 column : page.Contents) contents.push_back(column);
    pages.push_back(Json{{"New", page.New}, {"Filename", page.Filename}, {"Title", page.Title},
                         {"Contents", contents}});
  }
  return Json{{"State", document.State},
              {"Notes", document.Notes},
              {"Alphabet", document.Alphabet},
              {"ShowFirst", document.ShowFirst},
              {"WebSettings", Json{{"Path", document.WebSettings.Path},
                                   {"Pages", pages},
                                   {"MaxRows", document.WebSettings.MaxRows}}}};
}

// Json keeps insertion order, so the order of this list is the order in the output.
Json ColumnJson(const ColumnPropertyRecord& r) {
  Json gensym = Json::array();
  // Three plain values in braces make an array; the library makes an object only when every
  // element is a pair starting with a string, as in the list below.
  for (const auto& variable : r.GENSYM) gensym.push_back(Json{variable[0], variable[1], variable[2]});
  return Json{{"LOCATION", r.LOCATION},
              {"OwnerDocument", r.OwnerDocument},
              {"HEADING", r.HEADING},
              {"ACTIVETAB", r.ACTIVETAB},
              {"ANNOTATION", r.ANNOTATION},
              {"GENPATTERNS", r.GENPATTERNS},
              {"GENSYM", gensym},
              {"GENWORDCNT", r.GENWORDCNT},
              {"ExcludeDuplicates", r.ExcludeDuplicates},
              {"XFMSOURCE", r.XFMSOURCE},
              {"XFMITEMS", r.XFMITEMS},
              {"WordBoundarySymbol", r.WordBoundarySymbol},
              {"NullSymbol", r.NullSymbol},
              {"OperatorSymbol", r.OperatorSymbol},
              {"PhaseMarkerSymbol", r.PhaseMarkerSymbol},
              {"FMLFORMULAS", r.FMLFORMULAS},
              {"FMLLABELS", r.FMLLABELS},
              {"FMLWORDS", r.FMLWORDS},
              {"ConcatSymbol", r.ConcatSymbol},
              {"OriginSymbol", r.OriginSymbol},
              {"FMLPASTERESULTS", r.FMLPASTERESULTS}};
}

namespace {

void WriteCell(JsonStreamWriter& json, const Sheet& sheet, int row, int col) {
  json.BeginObject();
  json.Field("row", row);
  json.Field("col", col);
  // Tested before the type, because a formula cell's type describes its result; such a cell gets
  // both "formula" and "value".
  if (sheet.IsFormula(row, col)) {
    json.Field("formula", sheet.Formula(row, col));
    if (sheet.Type(row, col) == CellType::Number)
      json.Field("value", sheet.Number(row, col));
    else
      json.Field("value", sheet.Text(row, col));
  } else if (sheet.Type(row, col) == CellType::Number) {
    json.Field("number", sheet.Number(row, col));
  } else {
    json.Field("text", sheet.Text(row, col));
  }
  json.EndObject();
}

}  // namespace

void WriteSheetJson(JsonStreamWriter& json, const Sheet& sheet) {
  Json labels = Json::object();
  for (int col = 1; col <= Sheet::kMaxCols; ++col) {
    const std::string label = sheet.ColumnLabel(col);
    if (!label.empty()) labels[std::to_string(col)] = label;
  }
  json.BeginObject();
  json.Field("labels", labels);
  json.Key("cells");
  json.BeginArray();
  const int lastRow = sheet.LastRow();
  for (int row = 1; row <= lastRow; ++row) {
    const int lastCol = sheet.LastColForRow(row);
    for (int col = 1; col <= lastCol; ++col) {
      // A formula whose result is empty is still written, with its text as the value; only cells
      // holding neither are skipped.
      if (sheet.Type(row, col) == CellType::Empty && !sheet.IsFormula(row, col)) continue;
      WriteCell(json, sheet, row, col);
    }
  }
  json.EndArray();
  json.EndObject();
}

}  // namespace lf
