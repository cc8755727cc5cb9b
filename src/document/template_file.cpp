#include "document/template_file.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <istream>

#include "document/error_codes.h"
#include "document/errors.h"
#include "document/program_state.h"
#include "util/alphabet_order.h"
#include "util/file_util.h"
#include "util/letters.h"
#include "util/text_util.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"

namespace lf {

namespace {

// Six variables with three parts each, the size of GENSYM.
constexpr std::size_t kGensymLines = 18;

// A line break of any kind becomes one "|": CR LF is the program's own, but a lone CR or LF written as
// it is would end the line early and turn the rest of the text into a line of its own.
std::string BarsForLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Takes both characters of a CR LF at once, so "a\r\nb" becomes "a|b" and not "a||b".
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out.push_back('|');
      ++i;
    } else if (c == '\r' || c == '\n') {
      out.push_back('|');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string NumberText(int value) {
  return (value < 0 ? std::string() : std::string(" ")) + std::to_string(value) + " ";
}

void NumberLine(std::string& out, const char* key, int16 value) {
  out += key;
  out += '=';
  out += NumberText(value);
  out += kCrLf;
}

void TextLine(std::string& out, const char* key, const std::string& value) {
  out += key;
  out += '=';
  out += BarsForLineBreaks(value);
  out += kCrLf;
}

// A text that the reader would not give back as it was written: the reader turns "|" into line breaks and
// drops blanks at both ends ("=" in a value is kept: the value is all that follows the key's "=").
// A heading is read back as it stands, bars included, so for a heading it is a line break that is lost.
bool LosesInTemplate(const std::string& text, bool heading = false) {
  if (text.find_first_of(heading ? "\r\n" : "|") != std::string::npos) return true;
  std::string bars = BarsForLineBreaks(text);
  return !bars.empty() && (bars.front() == ' ' || bars.back() == ' ');
}

// The first text of the records that a template cannot keep, described for the user; empty when none.
std::string FirstLosingText(const std::vector<const ColumnPropertyRecord*>& columns) {
  for (const ColumnPropertyRecord* r : columns) {
    std::string where = " of column " + std::to_string(r->LOCATION);
    // Tested before the heading is added to where, so a heading that fails is not itself quoted in
    // the message.
    if (LosesInTemplate(r->HEADING, true)) return "the heading" + where;
    where += r->HEADING.empty() ? std::string() : " (" + r->HEADING + ")";
    if (LosesInTemplate(r->ANNOTATION)) return "the annotation" + where;
    if (r->ACTIVETAB == kGenerate) {
      if (LosesInTemplate(r->GENPATTERNS)) return "the word patterns" + where;
      for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 3; ++j) {
          if (LosesInTemplate(r->GENSYM[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]))
            return "variable " + std::to_string(i + 1) + where;
        }
      }
    }
    if (r->ACTIVETAB == kTransform && LosesInTemplate(r->XFMITEMS)) return "the sound changes" + where;
  }
  return {};
}

// One line of a template split into key, text value and number value.
struct TemplateLine {
  std::string key;
  std::string text;
  double number = 0;
};

// The value is everything after the first "=": a category of sound changes (V=a e i) keeps its own "=".
TemplateLine ParseLine(const std::string& raw) {
  const std::string text = StoredTextToUtf8(raw);
  const auto equals = text.find('=');
  TemplateLine line;
  line.key = std::string(TrimBlanks(std::string_view(text).substr(0, equals)));
  if (equals != std::string::npos) {
    line.text = Nfc(TrimBlanks(std::string_view(text).substr(equals + 1)));
    line.number = LeadingNumber(line.text);
  }
  return line;
}

class TemplateReader {
 public:
  TemplateReader(ProgramState& state, int d, TemplateFailure& failure)
      : state_(state), d_(d), sheet_(*state.Document(d).window->sheet), failure_(failure) {}

  bool Line(const std::string& raw) {
    ++lineNumber_;
    TemplateLine line = ParseLine(raw);
    const std::string& key = line.key;
    if (key.empty()) return true;
    if (key == "NEWCOL") return NewColumn();

    if (record_ < 0) {
      if (!IsKnownKey(key)) return true;
      return Fail(kErrSubscript, key + " comes before the first NEWCOL line");
    }
    ColumnPropertyRecord& r = state_.columns[static_cast<std::size_t>(record_)];

    if (int16* number = NumberField(r, key)) {
      // Halves go to the even number, as every conversion of a stored number does.
      double rounded = std::nearbyint(line.number);
      if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return Fail(kErrOverflow, "the number " + line.text + " of " + key + " lies outside -32768 to 32767");
      *number = static_cast<int16>(rounded);
      return true;
    }
    if (key == "HEADING") return Heading(r, line.text);
    if (key == "ANNOTATION") r.ANNOTATION = ReplaceAll(line.text, "|", kCrLf);
    if (key == "GENPATTERNS") r.GENPATTERNS = ReplaceAll(line.text, "|", kCrLf);
    if (key == "XFMITEMS") r.XFMITEMS = ReplaceAll(line.text, "|", kCrLf);
    if (key == "GENSYM") return Gensym(r, line.text);
    if (key == "ROWS") return Rows(r, line.text);
    // Several lines add up, in order, so that a wizard script can build the alphabet from several answers.
    if (key == "ALPHABET") {
      std::string& alphabet = state_.Document(d_).record.Alphabet;
      alphabet = AlphabetOrder::Normalized(alphabet + " " + line.text);
    }
    return true;  // a key of a later version, or a comment
  }

 private:
  static bool IsKnownKey(const std::string& key) {
    static const char* const kKeys[] = {"LOCATION",    "HEADING",     "ANNOTATION", "ACTIVETAB",
                                        "GENPATTERNS", "GENWORDCNT",  "GENSYM",     "XFMSOURCE",
                                        "XFMITEMS",    "FMLFORMULAS", "FMLLABELS",  "FMLWORDS",
                                        "FMLPASTERESULTS", "ROWS",    "ALPHABET"};
    for (const char* known : kKeys)
      if (key == known) return true;
    return false;
  }

  // Gives Line a place to store the value, so the numeric keys share one rounding and range check;
  // null means the key is not numeric.
  static int16* NumberField(ColumnPropertyRecord& r, const std::string& key) {
    if (key == "LOCATION") return &r.LOCATION;
    if (key == "ACTIVETAB") return &r.ACTIVETAB;
    if (key == "GENWORDCNT") return &r.GENWORDCNT;
    if (key == "XFMSOURCE") return &r.XFMSOURCE;
    if (key == "FMLFORMULAS") return &r.FMLFORMULAS;
    if (key == "FMLLABELS") return &r.FMLLABELS;
    if (key == "FMLWORDS") return &r.FMLWORDS;
    if (key == "FMLPASTERESULTS") return &r.FMLPASTERESULTS;
    return nullptr;
  }

  bool NewColumn() {
    // The limit covers the columns of the lexicons together, as they share one list.
    if (state_.columns.size() >= 32767)
      return Fail(kErrOverflow, "the lexicons' column list cannot take another column");
    ColumnPropertyRecord& r = NewColumnRecord(state_);
    r.OwnerDocument = static_cast<int16>(d_);
    // Relies on NewColumnRecord adding at the end of the list. An index keeps its meaning when the
    // list grows, where a reference might not.
    record_ = static_cast<long>(state_.columns.size()) - 1;
    gensymCount_ = 0;
    return true;
  }

  bool Heading(ColumnPropertyRecord& r, const std::string& text) {
    // The record keeps the heading as the sheet's label can hold it, so the two agree.
    r.HEADING = std::string(FirstLetters(text, Sheet::kMaxLabel));
    SSSetColText(sheet_, r.LOCATION, r.HEADING);  // no column to label is no failure: the status is not needed
    return true;
  }

  bool Gensym(ColumnPropertyRecord& r, const std::string& text) {
    if (gensymCount_ >= kGensymLines) return Fail(kErrSubscript, "a column has only 18 GENSYM lines");
    // The variable advances every third line: the fifth line has count 4, giving a = 1 and b = 1,
    // the name of the second variable.
    std::size_t a = gensymCount_ / 3, b = gensymCount_ % 3;
    r.GENSYM[a][b] = ReplaceAll(text, "|", kCrLf);
    ++gensymCount_;
    return true;
  }

  bool Rows(const ColumnPropertyRecord& r, const std::string& text) {
    int col = r.LOCATION;
    // Both limits are checked before the first write, so a refused ROWS line leaves the sheet
    // untouched.
    if (col < 1 || col > SSMaxCol())
      return Fail(kErrSubscript, "ROWS is given for column " + std::to_string(col) + ", which the sheet does not have");
    std::vector<std::string> cells = SplitList(text, "|");
    if (cells.size() > static_cast<std::size_t>(SSMaxRow())) {
      return Fail(kErrSubscript, "ROWS gives " + std::to_string(cells.size()) + " cells, more than the " +
                                     std::to_string(SSMaxRow()) + " rows of a sheet");
    }
    int row = 0;
    sheet_.BulkWrite([&] {
      for (const std::string& cell : cells) sheet_.SetText(++row, col, cell);
    });
    // row now holds the number of the last cell written: "ROWS=a|b|c" leaves row 3 current.
    sheet_.SetCurrentCell(row, col);
    return true;
  }

  bool Fail(int number, const std::string& text) {
    failure_.errorNumber = number;
    failure_.errorText = "Line " + std::to_string(lineNumber_) + " of the template: " + text;
    return false;
  }

  ProgramState& state_;
  int d_;
  Sheet& sheet_;
  TemplateFailure& failure_;
  // -1 until the first NEWCOL line.
  long record_ = -1;
  std::size_t gensymCount_ = 0;
  int lineNumber_ = 0;
};

}  // namespace

std::string TemplateText(const std::vector<const ColumnPropertyRecord*>& columns, const std::string& alphabet) {
  std::string out;
  for (const ColumnPropertyRecord* r : columns) {
    out += "NEWCOL";
    out += kCrLf;
    NumberLine(out, "LOCATION", r->LOCATION);
    TextLine(out, "HEADING", r->HEADING);
    TextLine(out, "ANNOTATION", r->ANNOTATION);
    NumberLine(out, "ACTIVETAB", r->ACTIVETAB);
    switch (r->ACTIVETAB) {
      case kGenerate:
        TextLine(out, "GENPATTERNS", r->GENPATTERNS);
        NumberLine(out, "GENWORDCNT", r->GENWORDCNT);
        for (const auto& variable : r->GENSYM)
          for (const auto& part : variable) TextLine(out, "GENSYM", part);
        break;
      case kTransform:
        NumberLine(out, "XFMSOURCE", r->XFMSOURCE);
        TextLine(out, "XFMITEMS", r->XFMITEMS);
        break;
      case kFormulate:
        NumberLine(out, "FMLFORMULAS", r->FMLFORMULAS);
        NumberLine(out, "FMLLABELS", r->FMLLABELS);
        NumberLine(out, "FMLWORDS", r->FMLWORDS);
        NumberLine(out, "FMLPASTERESULTS", r->FMLPASTERESULTS);
        break;
      default:
        break;
    }
    out += kCrLf;
  }
  // Last, after a column: a reader that does not know the key passes over it there.
  if (!columns.empty() && !alphabet.empty()) TextLine(out, "ALPHABET", alphabet);
  return out;
}

bool ReadTemplateLines(ProgramState& state, int d, std::istream& in, TemplateFailure& failure) {
  TemplateReader reader(state, d, failure);
  std::string chunk;
  bool first = true;
  // Lines end in CR LF; a lone LF (files edited here) or a lone CR ends a line as well.
  while (std::getline(in, chunk, '\n')) {
    if (first && chunk.rfind("\xEF\xBB\xBF", 0) == 0) chunk.erase(0, 3);  // an editor's byte order mark
    first = false;
    // The CR of a CR LF goes first; left in, it would count as a line end of its own and add an
    // empty line after each real one.
    if (!chunk.empty() && chunk.back() == '\r') chunk.pop_back();
    std::size_t start = 0;
    while (true) {
      // Passes "a\rb" on as the two lines "a" and "b"; an empty chunk still reaches the reader
      // once, which keeps the line count right.
      std::size_t cr = chunk.find('\r', start);
      if (!reader.Line(chunk.substr(start, cr == std::string::npos ? std::string::npos : cr - start))) return false;
      if (cr == std::string::npos) break;
      start = cr + 1;
    }
  }
  // Tells a read error from the normal end of the file, as getline stops the loop for both.
  if (in.bad()) {
    failure.errorNumber = kErrDeviceIo;
    failure.errorText = ErrorText(kErrDeviceIo);
    return false;
  }
  return true;
}

bool ReadLmt(ProgramState& state, const std::string& path) {
  const std::string action = "trying to open " + path;
  const int d = state.DocumentCount();
  // TemplateReader dereferences the window and its sheet, so the slot must have a window by now.
  if (d <= 0 || !state.Document(d).window) return false;

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReportFileError(state, errno, {}, action);
    return false;
  }
  TemplateFailure failure;
  bool read = ReadTemplateLines(state, d, in, failure);
  in.close();
  if (!read) ReportError(state, failure.errorNumber, failure.errorText, action);
  return read;
}

bool SaveLmt(ProgramState& state, const std::string& path) {
  if (!HasActiveLexicon(state)) return false;
  const int d = ActiveDocumentNumber(state);
  std::vector<const ColumnPropertyRecord*> columns;
  for (const auto& column : state.columns)
    if (column.OwnerDocument == d) columns.push_back(&column);

  std::string reason;
  int errorNumber = 0;
  if (!WriteFileAtomically(path, TemplateText(columns, state.Document(d).record.Alphabet), &reason, &errorNumber)) {
    ReportFileError(state, errorNumber, reason, "trying to save " + path);
    return false;
  }

  // The template is written as the format allows; the user learns what it could not keep.
  std::string losing = FirstLosingText(columns);
  if (!losing.empty()) {
    state.ui.MessageBox("The template " + path + " was saved, but " + losing +
                            " cannot be kept exactly: a template file turns \"|\" into a line break, keeps a heading to "
                            "one line and drops blanks at either end.  Read back, that text will differ; the lexicon "
                            "itself is unchanged.",
                        state.AppTitle, MsgIcon::Information, MsgButtons::Ok);
  }
  return true;
}

}  // namespace lf
