#include "wizards/web_pages.h"

#include <cmath>

#include "document/column_lists.h"
#include "document/errors.h"
#include "document/program_state.h"
#include "engine/language_description.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"
#include "util/alphabet_order.h"
#include "util/file_util.h"
#include "util/letters.h"
#include "util/text_util.h"

namespace lf {

namespace {

constexpr char kQuote = '"';
constexpr int kUnlimitedRows = 16384;

std::string Quoted(const std::string& text) { return kQuote + text + kQuote; }

std::string CreditLine(const ProgramState& state) {
  return "This language was developed using <A HREF=" + Quoted(kHomePageAddress) + ">" + state.AppTitle +
         "</A>.  You can download your own free copy.<P>";
}

// Text from the sheet, so that it shows as typed.
std::string EscapedText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else if (c == '&')
      escaped += "&amp;";
    else
      escaped += c;
  }
  return escaped;
}

// The letters a table's index jumps to: the lexicon's alphabet in its order, or A to Z without one. An
// anchor of the alphabet is named by the letter's place ("T2L12"), since a letter may be any text, "ch" or
// "ŋ"; "T2A" to "T2Z" stay as they were, and the table's digit keeps the names of a page apart.
class IndexLetters {
 public:
  IndexLetters(const std::string& alphabet, char digit) : alphabet_(alphabet), digit_(digit) {}

  int Count() const { return alphabet_.empty() ? 26 : static_cast<int>(alphabet_.Letters().size()); }
  std::string Shown(int place) const {
    return alphabet_.empty() ? std::string(1, static_cast<char>('A' + place))
                             : EscapedText(alphabet_.Letters()[static_cast<std::size_t>(place)]);
  }
  std::string Name(int place) const {
    std::string name = std::string("T") + digit_;
    return alphabet_.empty() ? name + static_cast<char>('A' + place) : name + "L" + std::to_string(place + 1);
  }
  // The place of the letter a word begins with; -1 for a word that begins with none of them.
  int PlaceOf(const std::string& word) const {
    if (!alphabet_.empty()) return alphabet_.FirstLetter(word);
    // The first letter as the user sees it: a with a mark that has no precomposed form is not A.
    const std::string letter = ToUpper(FirstLetters(word, 1));
    return letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z' ? letter[0] - 'A' : -1;
  }
  std::string Anchor(int place) const { return "<A NAME=" + Quoted(Name(place)) + "></A>"; }

 private:
  AlphabetOrder alphabet_;
  char digit_;
};

// The page files as they are being written: each finished page waits beside its target, and only when the
// last is finished are they all put in place, so a failed export leaves the pages of the one before whole.
class PageWriter {
 public:
  PageWriter(ProgramState& state, const std::string& folder) : state_(state), folder_(folder) {}

  void Start(const std::string& filename, const std::string& title) {
    path_ = folder_.ends_with("/") ? folder_ + filename : folder_ + "/" + filename;
    text_.clear();
    Line("<HTML>");
    Line("<HEAD>");
    Line("<META charset=\"utf-8\">");
    Line("<TITLE>" + title + "</TITLE>");
    Line("</HEAD>");
    Line("<BODY>");
    Line("<H1>" + title + "</H1>");
  }
  void Line(const std::string& line) { text_ += line + kCrLf; }
  bool Finish() {
    std::string error;
    int errorNumber = 0;
    if (!staged_.Stage(path_, text_, &error, &errorNumber)) return Report(errorNumber, error);
    finished_.push_back(path_);
    return true;
  }
  // Puts every finished page in place; written gets their paths in the order they were finished.
  bool Commit(std::vector<std::string>& written) {
    std::string error;
    int errorNumber = 0;
    if (!staged_.Commit(&error, &errorNumber)) return Report(errorNumber, error);
    written.insert(written.end(), finished_.begin(), finished_.end());
    return true;
  }

 private:
  bool Report(int errorNumber, const std::string& error) {
    ReportFileError(state_, errorNumber, error, kWebPageAction);
    return false;
  }

  ProgramState& state_;
  const std::string& folder_;
  StagedFiles staged_;
  std::vector<std::string> finished_;
  std::string path_;
  std::string text_;
};

// Whether page row r writes a file of its own: the main page always, a new page when its table is not skipped.
bool WritesPage(const WebExport& pages, std::size_t r) {
  return r == 0 || (pages.rows[r].New && !pages.columns[r - 1][0].empty());
}

struct ChosenColumn {
  std::string text;
  int column = 0;
  int record = 0;  // index in the column property list, 0 for "column n"
};

std::vector<ChosenColumn> ChosenColumns(const ProgramState& state, int document,
                                        const std::array<std::string, kTableColumns>& lists) {
  std::vector<ChosenColumn> chosen;
  for (const std::string& text : lists) {
    // The first empty list ends the table's columns: with a heading, an empty list and another
    // heading, only the first column is shown.
    if (text.empty()) break;
    ChosenColumn entry{text};
    if (text.starts_with("column ")) {
      entry.column = static_cast<int>(LeadingNumber(std::string_view(text).substr(7)));
    } else {
      entry.record = FindColumnRecordByHeading(state, document, text);
      if (entry.record != 0) entry.column = state.columns[static_cast<std::size_t>(entry.record - 1)].LOCATION;
    }
    chosen.push_back(entry);
  }
  return chosen;
}

// Every Maximum Rows choice but "Unlimited" samples the column evenly: step s, up to row u.
void RowSteps(const Sheet& sheet, int firstColumn, int maxRows, int& step, int& upper) {
  step = 1;
  upper = kUnlimitedRows;
  if (maxRows <= 0) return;
  // maxRows is a list position, where each step stands for 25 rows, so the product is the wanted
  // row count and the step spreads it over 2780 rows: position 4 gives 2780 / 100 = 27.8, rounded
  // to 28, and rows 1, 29, 57 and so on are taken.
  step = static_cast<int>(std::lround(2780.0 / (25.0 * maxRows)));
  for (int row = kUnlimitedRows; row >= 1; --row) {
    if (sheet.DisplayText(row, firstColumn).empty()) {
      upper = row - 1;
      return;
    }
  }
}

void WriteTable(ProgramState& state, int document, const Sheet& sheet, const WebExport& pages, int t,
                PageWriter& page, bool& ok) {
  const WebPageRow& row = pages.rows[static_cast<std::size_t>(t + 1)];
  const auto& lists = pages.columns[static_cast<std::size_t>(t)];
  if (lists[0].empty()) return;
  const char digit = static_cast<char>('2' + t);

  if (row.New) {
    page.Line("</BODY></HTML>");
    if (!page.Finish()) {
      ok = false;
      return;
    }
    page.Start(row.Filename, row.Title);
  } else {
    page.Line("<H1>" + row.Title + "</H1>");
  }

  const std::vector<ChosenColumn> chosen = ChosenColumns(state, document, lists);
  for (const ChosenColumn& column : chosen) {
    if (column.record == 0) continue;
    const ColumnPropertyRecord& record = state.columns[static_cast<std::size_t>(column.record - 1)];
    if (record.ANNOTATION.empty()) continue;
    page.Line("<H2>" + EscapedText(record.HEADING) + "</H2>");
    page.Line(NotesAsHtml(ExpandAnnotationText(record, SourceHeading(state, record))) + "<P>");
  }
  page.Line("<P>");
  const IndexLetters letters(state.Document(document).record.Alphabet, digit);
  std::string index;
  for (int place = 0; place < letters.Count(); ++place)
    index += "<A HREF=" + Quoted("#" + letters.Name(place)) + ">" + letters.Shown(place) + "</A> ";
  page.Line(index + "<P>");
  page.Line("<P>");
  page.Line("<TABLE>");
  std::string heading = "<TR>";
  for (const ChosenColumn& column : chosen) heading += "<TH>" + EscapedText(column.text) + "</TH>";
  page.Line(heading + "</TR>");

  int step = 1, upper = kUnlimitedRows;
  RowSteps(sheet, chosen[0].column, pages.maxRows, step, upper);
  // Each letter's anchor is written once: an unsorted column comes back to letters it has passed.
  int lastAnchored = -1;
  std::vector<bool> anchored(static_cast<std::size_t>(letters.Count()));
  auto anchorsUpTo = [&](int last) {
    std::string anchors;
    for (int a = lastAnchored + 1; a <= last; ++a) {
      if (anchored[static_cast<std::size_t>(a)]) continue;
      anchored[static_cast<std::size_t>(a)] = true;
      anchors += letters.Anchor(a);
    }
    return anchors;
  };
  for (int r = 1; r <= upper; r += step) {
    const std::string first = sheet.DisplayText(r, chosen[0].column);
    if (first.empty()) break;
    std::string line = "<TR>";
    for (std::size_t c = 0; c < chosen.size(); ++c) {
      const std::string text = c == 0 ? first : sheet.DisplayText(r, chosen[c].column);
      line += "<TD>";
      if (c == 0) {
        if (const int place = letters.PlaceOf(text); place >= 0) {
          line += anchorsUpTo(place);
          lastAnchored = place;
        }
      }
      line += EscapedText(text) + "</TD>";
    }
    page.Line(line + "</TR>");
  }
  const std::string rest = anchorsUpTo(letters.Count() - 1);
  page.Line(rest + "</TABLE>");
  if (row.New) {
    page.Line("<P>");
    page.Line(CreditLine(state));
  }
}

}  // namespace

// The position is what the settings store and what RowSteps multiplies by 25, so the order and
// spacing of the entries must stay in step with that formula.
const std::array<const char*, 9>& MaxRowsChoices() {
  static const std::array<const char*, 9> choices{"Unlimited", "25", "50", "75", "100", "125", "150", "175", "200"};
  return choices;
}

std::string StoredColumnChoice(const ProgramState& state, int document, int column) {
  // This check comes first because a column without a record has no index to subtract 1 from
  // below.
  if (ColumnListIndex(state, document, column) < 0) return {};
  const int index = FindColumnRecord(state, document, column);
  const std::string& heading = state.columns[static_cast<std::size_t>(index - 1)].HEADING;
  return heading.empty() ? "column " + std::to_string(column) : heading;
}

WebExport StoredWebExport(const ProgramState& state, int document) {
  const WebSettingsBlock& settings = state.documents[static_cast<std::size_t>(document - 1)].record.WebSettings;
  WebExport pages;
  pages.path = settings.Path;
  pages.maxRows = settings.MaxRows;
  for (std::size_t r = 0; r < pages.rows.size(); ++r) {
    pages.rows[r] = WebPageRow{settings.Pages[r].New != 0, settings.Pages[r].Filename, settings.Pages[r].Title};
    if (r == 0) continue;
    for (std::size_t j = 0; j < kTableColumns; ++j)
      pages.columns[r - 1][j] = StoredColumnChoice(state, document, settings.Pages[r].Contents[j]);
  }
  return pages;
}

void DeriveWebDefaults(const std::string& caption, WebExport& pages) {
  if (ToLower(caption).starts_with("lexicon")) return;
  const std::string base = StripExtension(FileNamePart(caption));
  if (pages.path.empty()) pages.path = DirectoryPart(caption);
  if (pages.rows[0].Filename.empty()) pages.rows[0].Filename = base + ".htm";
  if (pages.rows[0].Title.empty()) pages.rows[0].Title = Capitalize(base);
}

std::string NotesAsHtml(const std::string& notes) { return ReplaceAll(notes, kCrLf, std::string("<P>") + kCrLf); }

bool CheckWebPages(ProgramState& state, const WebExport& pages, int* pageRow) {
  auto refuse = [&](std::size_t r, const std::string& message) {
    if (pageRow) *pageRow = static_cast<int>(r);
    state.ui.MessageBox(message, kWebWizardTitle, MsgIcon::Information, MsgButtons::Ok);
    return false;
  };
  for (std::size_t r = 0; r < pages.rows.size(); ++r) {
    if (!WritesPage(pages, r)) continue;
    const std::string& name = pages.rows[r].Filename;
    // A page is a file in the folder: a name that leads out of it, or to the folder itself, is no page.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
      return refuse(r, "The file name of page " + std::to_string(r + 1) + " is not valid: " + name +
                           ".  A page's file name is a name in the folder of Path, without \"/\" or \"\\\".");
    for (std::size_t earlier = 0; earlier < r; ++earlier)
      if (WritesPage(pages, earlier) && pages.rows[earlier].Filename == name)
        return refuse(r, "Pages " + std::to_string(earlier + 1) + " and " + std::to_string(r + 1) +
                             " have the same file name: " + name + ".  Give each page a file name of its own.");
  }
  return true;
}

bool WriteWebPages(ProgramState& state, int document, const WebExport& pages, std::vector<std::string>& written) {
  if (!CheckWebPages(state, pages)) return false;
  const DocumentSlot& slot = state.Document(document);
  const Sheet& sheet = *slot.window->sheet;
  PageWriter page(state, pages.path);
  page.Start(pages.rows[0].Filename, pages.rows[0].Title);
  page.Line(NotesAsHtml(slot.record.Notes));
  page.Line("<P>");
  page.Line(CreditLine(state));
  for (std::size_t r = 1; r < pages.rows.size(); ++r) {
    const WebPageRow& row = pages.rows[r];
    if (row.New) page.Line("<H1><A HREF=" + Quoted(row.Filename) + ">" + row.Title + "</A></H1>");
  }
  bool ok = true;
  for (int t = 0; t < kTableCount && ok; ++t) WriteTable(state, document, sheet, pages, t, page, ok);
  if (!ok) return false;
  page.Line("</BODY>");
  page.Line("</HTML>");
  return page.Finish() && page.Commit(written);
}

}  // namespace lf
