// The exported pages as a real browser reads them: headless Chromium builds each page's document, and the
// test looks for the IPA text, the table rows and a target for every index link in it. Skipped where
// Chromium is not installed (./scripts/setup.sh --tests installs it).

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "document/program_state.h"
#include "support/test_state.h"
#include "wizards/web_pages.h"

namespace lf {
namespace {

// Exports a small lexicon as web pages, has headless Chromium load each page, and searches the
// HTML of the document it built. Finding the browser comes first, since without one the test is
// skipped before any lexicon is created. The export hands back the paths it wrote, and each path
// goes through the browser dump and then through pattern matching that pairs index links with
// anchor names. The dumps run one after another and share a profile folder under the test's
// temporary root.
std::string Browser() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (std::filesystem::exists(path)) return path;
  return {};
}

// The document the browser built from the file, as HTML.
std::string DumpDom(const std::string& browser, const std::string& profile, const std::string& file) {
  // The time limit ends a browser that hangs. Error output is dropped so that stdout carries the
  // document alone. The paths stand in single quotes, so they must not contain one themselves.
  const std::string command = "timeout 120 " + browser + " --headless --no-sandbox --disable-gpu --user-data-dir='" +
                              profile + "' --dump-dom 'file://" + file + "' 2>/dev/null";
  std::string dom;
  // If the pipe cannot be opened the result stays empty, which the caller reports as a page with
  // no document.
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) dom.append(buffer.data(), n);
    ::pclose(pipe);
  }
  return dom;
}

// The pattern needs one capture group, whose text is what gets collected. Repeated matches
// collapse into one entry, so the set's size counts distinct names.
std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.insert((*it)[1].str());
  return found;
}

TEST(WebPagesInABrowser, ShowTheIpaTextRowsAndIndexTargets) {
  const std::string browser = Browser();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed; ./scripts/setup.sh --tests installs it";
  TestState t;
  ProgramState& state = t.state;
  ASSERT_TRUE(CreateDocument(state));
  state.activeDocument = 1;
  state.Document(1).record.Notes = "Sounds: ʃ, ŋ and ɛ̃.";
  Sheet& sheet = ActiveSheetHandle(state);
  const std::vector<std::string> words{"ʃaŋ", "apple", "banana", "dog", "ŋɛ̃", "zed"};
  for (std::size_t r = 0; r < words.size(); ++r) {
    // Sheet rows and columns count from 1 while the vector counts from 0: words[5], "zed", lands
    // in row 6 beside "gloss 6".
    sheet.SetText(static_cast<int>(r) + 1, 1, words[r]);
    sheet.SetText(static_cast<int>(r) + 1, 2, "gloss " + std::to_string(r + 1));
  }
  WebExport pages;
  pages.path = t.root.path().string();
  pages.rows[0] = {true, "index.htm", "Elvish"};
  // This row is switched off and has no file name, which is why two files are expected rather than
  // three.
  pages.rows[1] = {false, "", "On the main page"};
  pages.rows[2] = {true, "words.htm", "Words"};
  pages.columns[0] = {"column 1", "column 2", "", ""};
  pages.columns[1] = {"column 1", "", "", ""};
  std::vector<std::string> written;
  ASSERT_TRUE(WriteWebPages(state, 1, pages, written));
  ASSERT_EQ(written.size(), 2u);

  for (const std::string& page : written) {
    const std::string dom = DumpDom(browser, t.root / "profile", page);
    ASSERT_FALSE(dom.empty()) << "the browser built no document for " << page;
    EXPECT_NE(dom.find("ʃaŋ"), std::string::npos) << page;
    EXPECT_NE(dom.find("ŋɛ̃"), std::string::npos) << page;
    EXPECT_NE(dom.find(">zed</td>"), std::string::npos) << page;
    const std::set<std::string> links = Matches(dom, "href=\"#(T[0-9][A-Z])\"");
    const std::set<std::string> targets = Matches(dom, "name=\"(T[0-9][A-Z])\"");
    // One distinct link per letter A to Z.
    EXPECT_EQ(links.size(), 26u) << page;
    for (const std::string& link : links) EXPECT_TRUE(targets.count(link)) << page << ": no target for #" << link;
  }
  // The glosses are in column 2, which the first column set alone names, so they are looked for in
  // the first page and not in both.
  const std::string main = DumpDom(browser, t.root / "profile", written[0]);
  EXPECT_NE(main.find("Sounds: ʃ, ŋ and ɛ̃."), std::string::npos);
  EXPECT_NE(main.find("<td>gloss 6</td>"), std::string::npos);
}

}  // namespace
}  // namespace lf
