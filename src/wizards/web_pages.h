#pragma once
// The web pages of a lexicon: a main page with the notes, a credit line and links, and up to three tables
// of up to four columns each, with an index into the rows by the letters of the lexicon's alphabet (A to Z
// when it has none). Each table stays on the page before it
// or starts a page of its own.
//
// The pages are UTF-8 and say so in their head. A cell's text and a column heading are written with "<",
// ">" and "&" as entities, so a word like "a<b" shows as typed; the notes, titles and annotations are
// written as they stand, since users put markup there.

#include <array>
#include <string>
#include <vector>

namespace lf {

class ProgramState;

inline constexpr const char* kWebPageAction = "creating the web page";
inline constexpr const char* kWebWizardTitle = "Web Wizard";
inline constexpr const char* kHomePageAddress = "https://lexiforge.invalid/";
inline constexpr int kTableCount = 3;
inline constexpr int kTableColumns = 4;

// The Maximum Rows list, positions 0 to 8.
const std::array<const char*, 9>& MaxRowsChoices();

struct WebPageRow {
  bool New = false;
  std::string Filename;
  std::string Title;
};

// What one export writes. Row 0 is the main page; rows 1 to 3 hold the titles of tables 1 to 3.
// columns[t] are table t's four column list texts as chosen: a heading, "column n", or empty.
struct WebExport {
  std::string path;
  std::array<WebPageRow, 4> rows{};
  std::array<std::array<std::string, kTableColumns>, kTableCount> columns{};
  int maxRows = 0;
};

// The list text a stored column shows: the heading (or "column n") of a column with a record, empty for 0
// and for a column without a record, as the Web Wizard's lists select them.
std::string StoredColumnChoice(const ProgramState& state, int document, int column);

// The export as the document's stored web settings describe it.
WebExport StoredWebExport(const ProgramState& state, int document);

// For a lexicon with a file (a caption that does not begin with "Lexicon" in any letter case): an empty path
// becomes the file's folder, an empty main-page file name its base name + ".htm", an empty main-page title
// that base name capitalized. Letter case is kept, since file names here tell it apart.
void DeriveWebDefaults(const std::string& caption, WebExport& pages);

// The notes with every CR LF turned into "<P>" CR LF.
std::string NotesAsHtml(const std::string& notes);

// Whether every page the export writes has a file name of its own inside the folder (not empty, ".", ".."
// or holding a "/" or "\"); when not, tells the user which page and, in pageRow, gives its row (0 to 3).
bool CheckWebPages(ProgramState& state, const WebExport& pages, int* pageRow = nullptr);

// Writes the pages of the document's lexicon into pages.path, after CheckWebPages; written receives each
// file's path in the order they were finished. The pages are put in place together once all are written, so
// a failure, which is reported ("creating the web page"), leaves the pages there were before.
bool WriteWebPages(ProgramState& state, int document, const WebExport& pages, std::vector<std::string>& written);

}  // namespace lf
