#include "document/lex_file.h"

#include <cerrno>
#include <fstream>
#include <istream>
#include <optional>
#include <sstream>

#include "document/error_codes.h"
#include "document/errors.h"
#include "document/program_state.h"
#include "util/file_util.h"
#include "util/text_util.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"

namespace lf {

namespace {

// What a text field is called when the user has to be told about it: "the members of variable 3".
struct FieldName {
  const char* text;
  int number = 0;

  std::string Describe() const {
    std::string name = text;
    if (number > 0) name += " " + std::to_string(number);
    return name;
  }
};

// The field lists below are the one statement of both records' layout; the writer and the reader walk
// the same list, so the two cannot disagree on the order.

template <class Io, class Document>
void DocumentFields(Io& io, Document& d) {
  io.Text(d.State, {"the lexicon's state"});
  io.Text(d.Notes, {"the notes"});
  io.Int(d.ShowFirst);
  auto& web = d.WebSettings;
  io.Text(web.Path, {"the web page folder"});
  for (int p = 0; p < 6; ++p) {
    auto& page = web.Pages[static_cast<std::size_t>(p)];
    io.Int(page.New);
    io.Text(page.Filename, {"the file name of web page", p + 1});
    io.Text(page.Title, {"the title of web page", p + 1});
    for (auto& column : page.Contents) io.Int(column);
    io.Int(page.ReservedInt);
    io.Text(page.ReservedText, {"the reserved text of web page", p + 1});
  }
  io.Int(web.MaxRows);
  io.Text(d.Alphabet, {"the alphabet"});
  for (auto& value : d.ReservedInt) io.Int(value);
  for (int i = 0; i < 3; ++i)
    io.Text(d.ReservedText[static_cast<std::size_t>(i)], {"the lexicon's reserved text", i + 1});
}

template <class Io, class Record>
void ColumnFields(Io& io, Record& r) {
  io.Int(r.LOCATION);
  io.Int(r.OwnerDocument);
  io.Text(r.HEADING, {"the heading"});
  io.Int(r.ACTIVETAB);
  io.Text(r.ANNOTATION, {"the annotation"});
  io.Text(r.GENPATTERNS, {"the word patterns"});
  static constexpr const char* kGensymNames[3] = {"the letter code of variable", "the name of variable",
                                                  "the members of variable"};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 6; ++i)
      io.Text(r.GENSYM[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], {kGensymNames[j], i + 1});
  }
  io.Int(r.GENWORDCNT);
  io.Int(r.ExcludeDuplicates);
  for (auto& value : r.GenReservedInt) io.Int(value);
  for (auto& text : r.GenReservedText) io.Text(text, {"a reserved text"});
  io.Int(r.XFMSOURCE);
  io.Text(r.XFMITEMS, {"the sound changes"});
  io.Int(r.WordBoundarySymbol);
  io.Int(r.NullSymbol);
  io.Int(r.OperatorSymbol);
  io.Int(r.PhaseMarkerSymbol);
  for (auto& value : r.XfmReservedInt) io.Int(value);
  for (auto& text : r.XfmReservedText) io.Text(text, {"a reserved text"});
  io.Int(r.FMLFORMULAS);
  io.Int(r.FMLLABELS);
  io.Int(r.FMLWORDS);
  io.Int(r.ConcatSymbol);
  io.Int(r.OriginSymbol);
  io.Int(r.FMLPASTERESULTS);
  for (auto& value : r.FmlReservedInt) io.Int(value);
  for (auto& text : r.FmlReservedText) io.Text(text, {"a reserved text"});
}

class FieldWriter {
 public:
  explicit FieldWriter(std::string& out) : out_(out) {}

  void Int(int16 value) {
    auto bits = static_cast<std::uint16_t>(value);
    out_.push_back(static_cast<char>(bits & 0xFF));
    out_.push_back(static_cast<char>(bits >> 8));
  }

  void Text(const std::string& text, const FieldName& name) {
    if (text.size() > kMaxLexTextBytes) {
      if (tooLong_.empty()) {
        tooLong_ = name.Describe();
        tooLongBytes_ = text.size();
      }
      return;
    }
    Int(static_cast<int16>(static_cast<std::uint16_t>(text.size())));
    out_ += text;
  }

  // The first text that did not fit, empty when all did.
  const std::string& TooLong() const { return tooLong_; }
  std::size_t TooLongBytes() const { return tooLongBytes_; }

 private:
  std::string& out_;
  std::string tooLong_;
  std::size_t tooLongBytes_ = 0;
};

class FieldReader {
 public:
  explicit FieldReader(std::istream& in) : in_(in) {}

  // Bytes beyond the end of the file read as zero.
  void Int(int16& value) {
    unsigned char bytes[2] = {0, 0};
    if (in_.good()) {
      in_.read(reinterpret_cast<char*>(bytes), 2);
      if (in_.bad()) ioFailed_ = true;
      if (in_.gcount() != 2) ended_ = true;
    } else {
      ended_ = true;
    }
    value = static_cast<int16>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
  }

  // A text whose count lies beyond the end is empty; one whose bytes run past the end is damage. The count
  // is at most 65,535, so no file can make the reader allocate more than that for one text.
  void Text(std::string& text, const FieldName&) {
    int16 count = 0;
    Int(count);
    auto length = static_cast<std::size_t>(static_cast<std::uint16_t>(count));
    text.clear();
    if (length == 0) return;
    std::string bytes(length, '\0');
    std::streamsize got = 0;
    if (in_.good()) {
      in_.read(bytes.data(), static_cast<std::streamsize>(length));
      got = in_.gcount();
      if (in_.bad()) ioFailed_ = true;
    }
    if (static_cast<std::size_t>(got) != length) {
      damaged_ = true;
      ended_ = true;
      return;
    }
    text = Nfc(StoredTextToUtf8(bytes));  // a text written elsewhere may hold its letters decomposed
  }

  bool TakeDamage() {
    bool damaged = damaged_;
    damaged_ = false;
    return damaged;
  }
  bool IoFailed() const { return ioFailed_; }
  // A field lay wholly or partly beyond the end of the file.
  bool Ended() const { return ended_; }
  // Nothing is left to read.
  bool AtEnd() { return !in_.good() || in_.peek() == std::istream::traits_type::eof(); }

 private:
  std::istream& in_;
  bool damaged_ = false;
  bool ended_ = false;
  bool ioFailed_ = false;
};

// Counts the bytes of the shortest record a field list can give: two for every number and for every
// text's count.
struct FieldCounter {
  std::size_t bytes = 0;
  void Int(int16&) { bytes += 2; }
  void Text(std::string&, const FieldName&) { bytes += 2; }
};

std::size_t ShortestColumnRecordBytes() {
  FieldCounter counter;
  ColumnPropertyRecord record;
  ColumnFields(counter, record);
  return counter.bytes;
}

// The bytes from in's position to its end; nullopt when the stream cannot tell.
std::optional<std::uint64_t> BytesLeft(std::istream& in) {
  if (!in.good()) return 0;
  const std::streampos here = in.tellg();
  if (here < 0) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streampos end = in.tellg();
  in.clear();
  in.seekg(here);
  if (end < here || !in) return std::nullopt;
  return static_cast<std::uint64_t>(end - here);
}

std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

LexReadResult ReadLexProperties(std::istream& in, LexProperties& out, int maxRecords) {
  out = LexProperties{};
  FieldReader reader(in);
  auto failed = [](int number, std::string text) {
    return LexReadResult{LexReadOutcome::Failed, number, std::move(text)};
  };

  reader.Int(out.version);
  if (out.version > kLexFormatVersion) return {LexReadOutcome::NewerFormat, 0, {}};

  if (out.version == 1) {
    std::string ignored;
    reader.Text(ignored, {"the first text"});
    reader.Text(out.document.Notes, {"the notes"});
    reader.Int(out.document.ShowFirst);
    out.hasDocument = true;
  } else if (out.version == 2) {
    DocumentFields(reader, out.document);
    out.hasDocument = true;
  }
  // A damaged document record is not a column's damage: the file is not what it claims to be.
  if (reader.TakeDamage()) return failed(kErrBadFileFormat, "The lexicon's document record is cut off");

  int16 count = 0;
  reader.Int(count);
  if (reader.IoFailed()) return failed(kErrDeviceIo, ErrorText(kErrDeviceIo));
  if (count < 0) return failed(kErrBadFileFormat, "The file gives a negative number of column records");
  // A file of the program's own ends behind its last record; one that ends before has lost the rest. A
  // record that has not begun before the end, or cannot have in the bytes left, is not made at all.
  if (out.hasDocument && reader.Ended()) out.corrupted = true;
  int records = count;
  if (const auto left = BytesLeft(in)) {
    static const std::size_t shortest = ShortestColumnRecordBytes();
    const std::uint64_t begun = (*left + shortest - 1) / shortest;
    if (begun < static_cast<std::uint64_t>(records)) records = static_cast<int>(begun);
  }
  if (records > maxRecords) {
    return failed(kErrOverflow, "The file holds " + std::to_string(count) +
                                    " column records, more than the lexicons' column list can take");
  }

  out.columns.reserve(static_cast<std::size_t>(records));
  for (int i = 0; i < records && !reader.AtEnd(); ++i) {
    ColumnPropertyRecord& record = out.columns.emplace_back();
    ColumnFields(reader, record);
    bool damaged = reader.TakeDamage() || reader.Ended();
    // A column number that no sheet has cannot have been written by the program.
    if (record.LOCATION < 0 || record.LOCATION > Sheet::kMaxCols) damaged = true;
    if (damaged) out.corrupted = true;
  }
  if (static_cast<int>(out.columns.size()) < count) out.corrupted = true;
  if (reader.IoFailed()) return failed(kErrDeviceIo, ErrorText(kErrDeviceIo));
  return {};
}

bool WriteLexProperties(std::string& out, const DocumentRecord& document,
                        const std::vector<const ColumnPropertyRecord*>& columns, std::string* tooLong) {
  std::string bytes;
  FieldWriter writer(bytes);
  writer.Int(kLexFormatVersion);
  DocumentFields(writer, document);
  writer.Int(static_cast<int16>(columns.size()));
  // Which column the text that did not fit belongs to, if it is a column's.
  std::string where;
  bool located = !writer.TooLong().empty();
  for (const ColumnPropertyRecord* record : columns) {
    ColumnFields(writer, *record);
    if (!located && !writer.TooLong().empty()) {
      located = true;
      where = " of column " + std::to_string(record->LOCATION);
      if (!record->HEADING.empty() && writer.TooLong() != "the heading") where += " (" + record->HEADING + ")";
    }
  }
  if (!writer.TooLong().empty()) {
    if (tooLong) {
      *tooLong = Capitalized(writer.TooLong()) + where + ": " + std::to_string(writer.TooLongBytes()) +
                 " bytes, more than the " + std::to_string(kMaxLexTextBytes) +
                 " bytes a LEX file can keep in one text.  Shorten the text and save again; the file on disk "
                 "was not changed";
    }
    return false;
  }
  out += bytes;
  return true;
}

bool ReadLex(ProgramState& state, const std::string& path, const std::string& afterFailure) {
  const std::string action = "trying to open " + path;
  const int d = state.DocumentCount();
  if (d <= 0 || !state.Document(d).window) return false;
  Sheet& sheet = *state.Document(d).window->sheet;
  const int c0 = state.ColumnRecordCount();
  auto reason = [&](const std::string& text) {
    return afterFailure.empty() ? text : WithFinalPoint(text) + "  " + afterFailure;
  };

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int number = ErrorFromErrno(errno);
    ReportError(state, number, reason(ErrorText(number)), action);
    return false;
  }

  // The message names the file, which a bare spreadsheet error would not.
  SSStatus status = SSReadFromStream(sheet, in);
  if (status != kSSOk) {
    ReportError(state, status, reason(SheetStatusText(status)), action);
    return false;
  }

  LexProperties properties;
  LexReadResult result = ReadLexProperties(in, properties, 32767 - c0);
  in.close();

  DocumentRecord& record = state.Document(d).record;
  switch (result.outcome) {
    case LexReadOutcome::Failed:
      ReportError(state, result.errorNumber, reason(result.errorText), action);
      return false;
    case LexReadOutcome::NewerFormat:
      record = NewDocumentRecord();
      state.ui.MessageBox("This LEX file was created in the LEX " + std::to_string(properties.version) +
                              " format, defined after your version of this software was written.  Only the "
                              "lexical spreadsheet could be read in, without column properties.  To use this "
                              "file in its fullest, please download the latest version of " +
                              state.AppTitle + " at " + kDownloadLocation +
                              ".  If you are going to use it here, please Save As... another name, so that you "
                              "do not accidentally save over the original.",
                          "New File Format", MsgIcon::Information, MsgButtons::Ok);
      return true;
    case LexReadOutcome::Read:
      break;
  }

  if (properties.version == 1) {
    DocumentRecord fresh = NewDocumentRecord();
    fresh.Notes = properties.document.Notes;
    fresh.ShowFirst = properties.document.ShowFirst;
    record = std::move(fresh);
  } else if (properties.version == 2) {
    record = std::move(properties.document);
  }
  record.State.clear();

  for (auto& column : properties.columns) {
    column.OwnerDocument = static_cast<int16>(d);
    state.columns.push_back(std::move(column));
  }

  if (properties.corrupted) {
    state.ui.MessageBox("NOTE! The information in one or more columns has become corrupted.  Please contact "
                        "technical support at " +
                            state.SupportAddress + ".",
                        "File Open", MsgIcon::Information, MsgButtons::Ok);
  }
  return true;
}

bool SaveLex(ProgramState& state, const std::string& path) {
  if (!HasActiveLexicon(state)) return false;
  const std::string action = "trying to save " + path;
  const int d = ActiveDocumentNumber(state);
  Sheet& sheet = ActiveSheetHandle(state);

  std::ostringstream block;
  SSStatus status = SSWriteToStream(sheet, block);
  if (status != kSSOk) {
    ReportSheetError(state, status);
    return false;
  }
  std::string content = std::move(block).str();

  std::vector<const ColumnPropertyRecord*> columns;
  for (const auto& column : state.columns) {
    if (column.OwnerDocument == d && column.LOCATION != 0) columns.push_back(&column);
  }
  std::string tooLong;
  if (!WriteLexProperties(content, state.Document(d).record, columns, &tooLong)) {
    ReportError(state, kErrTextTooLong, tooLong, action);
    return false;
  }

  std::string reason;
  int errorNumber = 0;
  if (!WriteFileAtomically(path, content, &reason, &errorNumber)) {
    ReportFileError(state, errorNumber, reason, action);
    return false;
  }
  LexiconWindow& window = *state.Document(d).window;
  if (window.caption != path) {
    window.caption = path;
    state.windows.CaptionChanged(d);
  }
  return true;
}

}  // namespace lf
