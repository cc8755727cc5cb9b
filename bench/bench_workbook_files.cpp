// Full sheets through the workbook formats: all 16,384 x 256 cells, each a 16-letter text, written as a
// LEX file, an Excel workbook and an OpenDocument spreadsheet and read back cell for cell. Each write and
// each read runs in a process of its own, so that its peak memory is its own: a workbook should open
// within the memory its LEX file needs. Two hostile files as well: a package of 256 KB holding one cell
// of 250 MB, and a 1 KB spreadsheet whose repeated row of repeated cells fills the sheet; each must stay
// under 500 MB and be read for what it is (the cell cut, the sheet full). And two files that give the same
// few bytes of markup over and over, which must take no more memory than a small sheet does.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "document/lex_file.h"
#include "document/program_state.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/ui/scripted_ui.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() / ("bench-workbook-" + std::to_string(::getpid()) + "-" + name);
}

struct ChildRun {
  bool ok = false;
  double seconds = 0;
  double peakMegabytes = 0;
};

// Runs work in a child process (true from it is success) and measures its time and peak memory.
ChildRun InChild(const std::function<bool()>& work) {
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(work() ? 0 : 1);
  int status = 0;
  struct rusage usage {};
  if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

// The text of a cell: 16 letters that differ from cell to cell, as real words do.
std::string CellText(int row, int col) {
  std::string text(16, 'a');
  unsigned value = static_cast<unsigned>(row) * 2654435761u + static_cast<unsigned>(col) * 40503u;
  for (char& c : text) {
    c = static_cast<char>('a' + value % 26);
    value = value * 1103515245u + 12345u;
  }
  return text;
}

void FillFullSheet(lf::Sheet& sheet) {
  sheet.SetAutoRecalc(false);
  for (int row = 1; row <= lf::Sheet::kMaxRows; ++row)
    for (int col = 1; col <= lf::Sheet::kMaxCols; ++col) sheet.SetText(row, col, CellText(row, col));
  sheet.SetAutoRecalc(true);
}

bool SameAsFull(const lf::Sheet& sheet) {
  for (int row = 1; row <= lf::Sheet::kMaxRows; ++row)
    for (int col = 1; col <= lf::Sheet::kMaxCols; ++col)
      if (sheet.Text(row, col) != CellText(row, col)) return false;
  return true;
}

struct Program {
  lf::ScriptedUi ui;
  lf::HeadlessWindows windows;
  lf::ProgramState state{ui, windows, lf::ProgramFolders{"/tmp", "/tmp", "/tmp", "/tmp"}};
  Program() { lf::CreateDocument(state); state.activeDocument = 1; }
  lf::Sheet& Sheet() { return *state.Document(1).window->sheet; }
};

bool WriteFull(const std::string& path, const std::string& format) {
  if (format == "lex") {
    Program program;
    FillFullSheet(program.Sheet());
    return lf::SaveLex(program.state, path);
  }
  lf::Sheet sheet;
  FillFullSheet(sheet);
  return (format == "xlsx" ? lf::SSWriteXlsx(sheet, path) : lf::SSWriteOds(sheet, path)) == 0;
}

bool ReadFull(const std::string& path, const std::string& format) {
  if (format == "lex") {
    Program program;
    return lf::ReadLex(program.state, path) && SameAsFull(program.Sheet());
  }
  lf::Sheet sheet;
  return lf::SSReadFile(sheet, path) == 0 && SameAsFull(sheet);
}

void FullSheetRoundTrip(benchmark::State& bench, const std::string& format) {
  const std::string path = Scratch("full." + format).string();
  ChildRun write, read;
  for (auto _ : bench) {
    write = InChild([&] { return WriteFull(path, format); });
    if (!write.ok) bench.SkipWithError("the full sheet could not be written");
    read = InChild([&] { return ReadFull(path, format); });
    if (!read.ok) bench.SkipWithError("the full sheet did not read back cell for cell");
  }
  std::error_code ec;
  bench.counters["file_MB"] = static_cast<double>(fs::file_size(path, ec)) / (1024.0 * 1024.0);
  bench.counters["write_s"] = write.seconds;
  bench.counters["write_peak_MB"] = write.peakMegabytes;
  bench.counters["read_s"] = read.seconds;
  bench.counters["read_peak_MB"] = read.peakMegabytes;
  fs::remove(path, ec);
}

void BM_FullSheetLex(benchmark::State& bench) { FullSheetRoundTrip(bench, "lex"); }
void BM_FullSheetXlsx(benchmark::State& bench) { FullSheetRoundTrip(bench, "xlsx"); }
void BM_FullSheetOds(benchmark::State& bench) { FullSheetRoundTrip(bench, "ods"); }
BENCHMARK(BM_FullSheetLex)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_FullSheetXlsx)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_FullSheetOds)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// A hostile file of the parts that parts() makes (in a child of its own, so that the reader's process does
// not hold them), read in another: it must open, and check must hold of the sheet.
void HostileFile(benchmark::State& bench, const std::function<std::vector<lf::PackagePart>()>& parts,
                 const std::string& extension, const std::function<bool(const lf::Sheet&)>& check) {
  const std::string path = Scratch("hostile." + extension).string();
  const ChildRun made = InChild([&] {
    std::string bytes;
    if (!lf::PackParts(parts(), bytes)) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
  });
  if (!made.ok) {
    bench.SkipWithError("the package could not be made");
    return;
  }
  ChildRun read;
  for (auto _ : bench) {
    read = InChild([&] {
      lf::Sheet sheet;
      return lf::SSReadFile(sheet, path) == 0 && check(sheet);
    });
    if (!read.ok) bench.SkipWithError("the file was not read for what it is");
  }
  std::error_code ec;
  bench.counters["file_KB"] = static_cast<double>(fs::file_size(path, ec)) / 1024.0;
  bench.counters["read_peak_MB"] = read.peakMegabytes;
  fs::remove(path, ec);
}

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A workbook of one sheet, its worksheet part's XML given, and its styles part's where there is one.
std::vector<lf::PackagePart> WorkbookParts(const std::string& sheet, const std::string& styles = {}) {
  constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  constexpr const char* kPkg = "http://schemas.openxmlformats.org/package/2006/relationships";
  const std::string stylesRelation =
      styles.empty() ? std::string() : std::string("<Relationship Id=\"r2\" Type=\"") + kRel + "/styles\" Target=\"styles.xml\"/>";
  std::vector<lf::PackagePart> parts = {
      {"_rels/.rels", std::string("<Relationships xmlns=\"") + kPkg + "\"><Relationship Id=\"r1\" Type=\"" + kRel +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel +
                              "\"><sheets><sheet name=\"Lex\" sheetId=\"1\" r:id=\"r1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", std::string("<Relationships xmlns=\"") + kPkg + "\"><Relationship Id=\"r1\" Type=\"" +
                                         kRel + "/worksheet\" Target=\"sheet.xml\"/>" + stylesRelation + "</Relationships>"},
      {"xl/sheet.xml", sheet, 9},
  };
  if (!styles.empty()) parts.push_back({"xl/styles.xml", styles, 9});
  return parts;
}

void BM_OneCellOf250Megabytes(benchmark::State& bench) {
  auto parts = [] {
    return WorkbookParts(std::string("<worksheet xmlns=\"") + kMain +
                         "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + std::string(250u << 20, 'x') +
                         "</t></is></c></row></sheetData></worksheet>");
  };
  HostileFile(bench, parts, "xlsx", [](const lf::Sheet& s) {
    return s.Text(1, 1).size() == 32767 && lf::SSLastReadTextsCut(s) == 1;
  });
}
BENCHMARK(BM_OneCellOf250Megabytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_RepeatedRowFillsTheSheet(benchmark::State& bench) {
  const std::string content =
      "<?xml version=\"1.0\"?><office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
      "<table:table table:name=\"Lex\"><table:table-row table:number-rows-repeated=\"1048576\">"
      "<table:table-cell table:number-columns-repeated=\"16384\" office:value-type=\"string\"><text:p>word</text:p>"
      "</table:table-cell></table:table-row></table:table></office:spreadsheet></office:body></office:document-content>";
  HostileFile(bench, [&]() -> std::vector<lf::PackagePart> {
        return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", 0}, {"content.xml", content, 9}};
      }, "ods", [](const lf::Sheet& s) {
                const std::uint64_t cells = std::uint64_t{1048576} * 16384 - std::uint64_t{16384} * 256;
                return s.Text(lf::Sheet::kMaxRows, lf::Sheet::kMaxCols) == "word" && lf::SSLastReadCellsLeftOut(s) == cells;
              });
}
BENCHMARK(BM_RepeatedRowFillsTheSheet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Markup repeated: text of a few bytes, over and over (n times each, the dot replaced by the count).
std::string Times(const std::string& markup, std::size_t n) {
  std::string out;
  out.reserve(markup.size() * n);
  const std::size_t dot = markup.find('.');
  for (std::size_t k = 0; k < n; ++k)
    out += dot == std::string::npos ? markup : markup.substr(0, dot) + std::to_string(k) + markup.substr(dot + 1);
  return out;
}

// A workbook of some hundred KB that gives every column its width 200,000 times, one cell its format ten
// million times, and lists a million fonts: it must open, its cell formats left out, within the memory a
// small sheet takes.
void BM_WorkbookMarkupGivenOverAndOver(benchmark::State& bench) {
  auto parts = [] {
    return WorkbookParts(std::string("<worksheet xmlns=\"") + kMain + "\"><cols>" +
                             Times("<col min=\"1\" max=\"256\" width=\"20\" customWidth=\"1\"/>", 200000) +
                             "</cols><sheetData><row r=\"2\">" + Times("<c r=\"B2\" s=\"1\"/>", 10000000) +
                             "<c r=\"C2\" t=\"inlineStr\"><is><t>word</t></is></c></row></sheetData></worksheet>",
                         std::string("<styleSheet xmlns=\"") + kMain + "\"><fonts>" + Times("<font/>", 1000000) +
                             "</fonts><cellXfs><xf/><xf fontId=\"1\"/></cellXfs></styleSheet>");
  };
  HostileFile(bench, parts, "xlsx", [](const lf::Sheet& s) {
    return s.Text(2, 3) == "word" && s.HasCustomColumnWidth(256) &&
           lf::SSLastReadLeftOut(s) == std::vector<std::string>{"cell formats"};
  });
}
BENCHMARK(BM_WorkbookMarkupGivenOverAndOver)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// An OpenDocument spreadsheet of a content part: its automatic styles, then its one table's rows.
std::vector<lf::PackagePart> SpreadsheetParts(const std::string& styles, const std::string& rows) {
  const std::string content =
      "<?xml version=\"1.0\"?><office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
      " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
      " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:automatic-styles>" +
      styles + "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"Lex\">" + rows +
      "</table:table></office:spreadsheet></office:body></office:document-content>";
  return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", 0}, {"content.xml", content, 9}};
}

// A spreadsheet of some MB that asks for a number of two thousand million digits and then lists a million
// cell styles, a million column styles and a million data styles: it must open, what it cannot keep named,
// the number shown with as many digits as a format code can have.
void BM_SpreadsheetStylesWithoutEnd(benchmark::State& bench) {
  // Made in the child that writes the file, as the reader's process must not hold it.
  HostileFile(bench, [] {
        return SpreadsheetParts(
            "<number:number-style style:name=\"far\"><number:number number:decimal-places=\"0\" "
            "number:min-integer-digits=\"2000000000\"/>"
            "</number:number-style><style:style style:name=\"big\" style:family=\"table-cell\" "
            "style:data-style-name=\"far\"/>" +
                Times("<style:style style:name=\"ce.\" style:family=\"table-cell\"><style:text-properties "
                      "fo:font-weight=\"bold\"/></style:style>", 1000000) +
                Times("<style:style style:name=\"co.\" style:family=\"table-column\"><style:table-column-properties "
                      "style:column-width=\"2in\"/></style:style>", 1000000) +
                Times("<number:number-style style:name=\"N.\"><number:number number:decimal-places=\"2\"/>"
                      "</number:number-style>", 1000000),
            "<table:table-row><table:table-cell table:style-name=\"big\" office:value-type=\"float\" "
            "office:value=\"1\"/></table:table-row>");
      }, "ods", [](const lf::Sheet& s) {
        return s.Number(1, 1) == 1 && s.DisplayText(1, 1) == std::string(29, '0') + "1" &&
               lf::SSLastReadLeftOut(s) == std::vector<std::string>{"cell formats", "column widths and row heights"};
      });
}
BENCHMARK(BM_SpreadsheetStylesWithoutEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A spreadsheet of some KB whose rows, each as high as a style says for the whole sheet, are opened 20,000
// deep inside one another (which no program writes): it must open in about the time a small sheet takes.
void BM_SpreadsheetRowsInsideRows(benchmark::State& bench) {
  HostileFile(bench, [] {
        return SpreadsheetParts("<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties "
                                "style:row-height=\"0.5in\"/></style:style>",
                                Times("<table:table-row table:style-name=\"ro1\" table:number-rows-repeated=\"16384\">", 20000) +
                                    "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>" +
                                    Times("</table:table-row>", 20000));
      }, "ods", [](const lf::Sheet& s) { return s.Number(1, 1) == 1 && s.HasCustomRowHeight(16384); });
}
BENCHMARK(BM_SpreadsheetRowsInsideRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
