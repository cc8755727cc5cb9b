// The spreadsheet component's files on a lexicon-sized sheet: 16,384 rows by 8 columns of short texts.
// Targets: sheet block written and read back under 50 ms; an Excel 4 file written and read back under
// 100 ms; XLSX and ODS each written and read back under 300 ms. For comparison, LibreOffice 7.4 on the
// same machine, pinned to one core, converted each of the two lexicon files to CSV in about 2.0 s,
// 0.5 to 0.7 s more than a file of one cell (soffice --headless --convert-to csv, its start included).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/ss_api.h"

namespace {

void FillShortTexts(lf::Sheet& sheet) {
  sheet.SetAutoRecalc(false);
  for (int row = 1; row <= lf::Sheet::kMaxRows; ++row)
    for (int col = 1; col <= 8; ++col) sheet.SetText(row, col, "w" + std::to_string(row * 8 + col));
  sheet.SetAutoRecalc(true);
}

void BM_SheetBlockWriteRead(benchmark::State& state) {
  lf::Sheet sheet;
  FillShortTexts(sheet);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::stringstream file;
    if (lf::SSWriteToStream(sheet, file) != 0) state.SkipWithError("write failed");
    bytes = file.str().size();
    lf::Sheet read;
    if (lf::SSReadFromStream(read, file) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(read.LastRow());
  }
  state.counters["block_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SheetBlockWriteRead)->Unit(benchmark::kMillisecond);

int WriteExcel4(lf::Sheet& s, const std::string& p) { return lf::SSWriteExcel4(s, p); }
int WriteXlsx(lf::Sheet& s, const std::string& p) { return lf::SSWriteXlsx(s, p); }
int WriteOds(lf::Sheet& s, const std::string& p) { return lf::SSWriteOds(s, p); }

// A 16,384 x 8 sheet written to a file of the given extension and read back.
template <typename Write>
void WriteRead(benchmark::State& state, const char* extension, Write write, void (*fill)(lf::Sheet&) = FillShortTexts) {
  lf::Sheet sheet;
  fill(sheet);
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lf-bench-" + std::to_string(::getpid()) + "." + extension)).string();
  for (auto _ : state) {
    if (write(sheet, path) != 0) state.SkipWithError("write failed");
    lf::Sheet read;
    if (lf::SSReadFile(read, path) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(read.LastRow());
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

// The two halves of WriteRead apart, to see which one a change moves.
template <typename Write>
void WriteOnly(benchmark::State& state, const char* extension, Write write) {
  lf::Sheet sheet;
  FillShortTexts(sheet);
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lf-bench-" + std::to_string(::getpid()) + "-w." + extension)).string();
  for (auto _ : state)
    if (write(sheet, path) != 0) state.SkipWithError("write failed");
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

template <typename Write>
void ReadOnly(benchmark::State& state, const char* extension, Write write) {
  lf::Sheet sheet;
  FillShortTexts(sheet);
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lf-bench-" + std::to_string(::getpid()) + "-r." + extension)).string();
  if (write(sheet, path) != 0) state.SkipWithError("write failed");
  for (auto _ : state) {
    lf::Sheet read;
    if (lf::SSReadFile(read, path) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(read.LastRow());
  }
  std::filesystem::remove(path);
}

void BM_Excel4WriteRead(benchmark::State& state) {
  WriteRead(state, "xls", WriteExcel4);
}
BENCHMARK(BM_Excel4WriteRead)->Unit(benchmark::kMillisecond);

void BM_XlsxWriteRead(benchmark::State& state) {
  WriteRead(state, "xlsx", WriteXlsx);
}
BENCHMARK(BM_XlsxWriteRead)->Unit(benchmark::kMillisecond);

void BM_XlsxWrite(benchmark::State& state) {
  WriteOnly(state, "xlsx", WriteXlsx);
}
BENCHMARK(BM_XlsxWrite)->Unit(benchmark::kMillisecond);

void BM_XlsxRead(benchmark::State& state) {
  ReadOnly(state, "xlsx", WriteXlsx);
}
BENCHMARK(BM_XlsxRead)->Unit(benchmark::kMillisecond);

void BM_OdsWriteRead(benchmark::State& state) {
  WriteRead(state, "ods", WriteOds);
}
BENCHMARK(BM_OdsWriteRead)->Unit(benchmark::kMillisecond);

// Numbers, each column in a number format of its own: the data styles and the shown text of every number.
void FillFormattedNumbers(lf::Sheet& sheet) {
  sheet.SetAutoRecalc(false);
  const char* formats[8] = {"0.00", "#,##0", "0.0%", "$#,##0.00;($#,##0.00)", "yyyy-mm-dd", "h:mm", "0.00E+00", "@"};
  for (int col = 1; col <= 8; ++col) {
    lf::CellFormat format;
    format.numberFormat = formats[col - 1];
    const int index = sheet.AddFormat(format);
    for (int row = 1; row <= lf::Sheet::kMaxRows; ++row) {
      sheet.SetNumber(row, col, row * 8.25 + col);
      sheet.SetFormatIndex(row, col, index);
    }
  }
  sheet.SetAutoRecalc(true);
}

void BM_OdsFormattedNumbersWriteRead(benchmark::State& state) {
  WriteRead(state, "ods", WriteOds, FillFormattedNumbers);
}
BENCHMARK(BM_OdsFormattedNumbersWriteRead)->Unit(benchmark::kMillisecond);

void BM_OdsWrite(benchmark::State& state) {
  WriteOnly(state, "ods", WriteOds);
}
BENCHMARK(BM_OdsWrite)->Unit(benchmark::kMillisecond);

void BM_OdsRead(benchmark::State& state) {
  ReadOnly(state, "ods", WriteOds);
}
BENCHMARK(BM_OdsRead)->Unit(benchmark::kMillisecond);

}  // namespace
