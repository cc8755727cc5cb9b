// The worksheet reader against files other programs wrote: the probe's BIFF4 files (written without our
// writer), BIFF5 and BIFF8 versions of them made by another spreadsheet program, and real-world samples
// with the cells another reader found in them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

#include "platform/sheet/io/biff_formula.h"
#include "util/text_util.h"
#include "platform/sheet/io/code_page.h"
#include "platform/sheet/io/io_test_support.h"
#include "platform/sheet/io/xls_reader.h"
#include "platform/sheet/ss_status.h"

namespace lf {
namespace {

using Kind = ImportedCell::Kind;

std::map<std::pair<int, int>, ImportedCell> ByPosition(const ImportedSheet& sheet) {
  std::map<std::pair<int, int>, ImportedCell> cells;
  for (const auto& c : sheet.cells) cells[{c.row, c.col}] = c;
  return cells;
}

// The stored text forms the reader meets, decoded to UTF-8.
TEST(StoredTexts, DecodeToUtf8) {
  struct Case {
    const char* what;
    std::string (*decode)(std::string_view);
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {"UTF-16 letters", Utf16LeToUtf8, std::string("A\0\x4B\x01", 4), "A\xC5\x8B"},
      {"UTF-16 surrogate pair", Utf16LeToUtf8, std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
      {"UTF-16 lone surrogate", Utf16LeToUtf8, std::string("\x00\xD8" "A\0", 4), "\xEF\xBF\xBD" "A"},
      {"UTF-16 odd last byte dropped", Utf16LeToUtf8, std::string("A\0B", 3), "A"},
      {"Latin-1", Latin1ToUtf8, "\xE9\x80", "\xC3\xA9\xC2\x80"},
      {"Windows-1252", Windows1252ToUtf8, "\xE9\x80\x81", "\xC3\xA9\xE2\x82\xAC\xC2\x81"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.decode(c.bytes), c.utf8);
  }
}

ImportedSheet ReadFixture(const std::string& name, SSStatus expected = kSSOk) {
  ImportedSheet sheet;
  std::string bytes = test::ReadBytes(test::SheetFixture(name));
  EXPECT_FALSE(bytes.empty()) << name;
  EXPECT_TRUE(LooksLikeXls(bytes)) << name;
  EXPECT_EQ(ReadXls(bytes, sheet), expected) << name;
  return sheet;
}

struct ProbeCell {
  const char* ref;
  int row, col;
  Kind kind;
  const char* text;  // text value, or the formula
  double number;
  Kind cachedKind;
  const char* cachedText;
};

// The probe's cells as biff4_probe.py wrote them; the three-argument lookups of the file come back with
// the sheet's fourth argument TRUE, which says the same (sorted) lookup.
const ProbeCell kProbe[] = {
    {"A1", 1, 1, Kind::Text, "key", 0, Kind::Text, ""},
    {"D1", 1, 4, Kind::Text, "groß", 0, Kind::Text, ""},
    {"D2", 2, 4, Kind::Text, "heit", 0, Kind::Text, ""},
    {"A4", 4, 1, Kind::Formula,
     "=VLOOKUP(\"big\",$B$1:$D$16384,3,TRUE)&VLOOKUP(\"ness\",$B$1:$D$16384,3,TRUE)", 0, Kind::Text, "großheit"},
    {"F5", 5, 6, Kind::Number, "", 1.0, Kind::Number, ""},
    {"F6", 6, 6, Kind::Number, "", 2.5, Kind::Number, ""},
    {"F7 (RK integer)", 7, 6, Kind::Number, "", 3.0, Kind::Number, ""},
    {"F8 (RK hundredths)", 8, 6, Kind::Number, "", 4.25, Kind::Number, ""},
    {"F10", 10, 6, Kind::Formula, "=SUM(F5:F9)", 15.75, Kind::Number, ""},
    {"E12", 12, 5, Kind::Formula, "=D12&\", unknown origin + \"&VLOOKUP(\"ness\",$B$1:$D$16384,3,TRUE)", 0,
     Kind::Text, "root, unknown origin + heit"},
    {"A13", 13, 1, Kind::Formula, "=(F5+F6)*F7-F8/2", 8.375, Kind::Number, ""},
    {"A15 (wrong cached value kept as cached)", 15, 1, Kind::Formula, "=F5*100", 999, Kind::Number, ""},
    {"A16", 16, 1, Kind::Text, "???", 0, Kind::Text, ""},
    {"A17", 17, 1, Kind::Formula, "=D12&\"!\"", 0, Kind::Text, "stale"},
    {"A18", 18, 1, Kind::Formula, "=VLOOKUP(\"big\",$H$1:$J$16384,3,TRUE)", 0, Kind::Text, "BIG"},
};

TEST(XlsReader, ReadsTheBiff4ProbeWithFormulasAndCachedResults) {
  for (const char* file : {"xls/probe.xls", "xls/probe_vlookup_funcvar.xls", "xls/probe_minimal.xls"}) {
    SCOPED_TRACE(file);
    ImportedSheet sheet = ReadFixture(file);
    EXPECT_EQ(sheet.biff, 4);
    auto cells = ByPosition(sheet);
    EXPECT_EQ(cells.count({14, 1}), 0u) << "a BLANK is no cell";
    for (const auto& p : kProbe) {
      SCOPED_TRACE(p.ref);
      auto it = cells.find({p.row, p.col});
      ASSERT_NE(it, cells.end());
      const ImportedCell& c = it->second;
      EXPECT_EQ(c.kind, p.kind);
      if (p.kind == Kind::Text) {
        EXPECT_EQ(c.text, p.text);
      } else if (p.kind == Kind::Number) {
        EXPECT_EQ(c.number, p.number);
      } else {
        EXPECT_EQ(c.formula, p.text);
        EXPECT_EQ(c.cachedKind, p.cachedKind);
        if (p.cachedKind == Kind::Text) {
          EXPECT_EQ(c.text, p.cachedText);
        } else {
          EXPECT_EQ(c.number, p.number);
        }
      }
    }
  }
}

TEST(XlsReader, ProbeColumnWidthsComeFromColinfo) {
  ImportedSheet sheet = ReadFixture("xls/probe.xls");
  std::map<int, double> widths(sheet.columnWidths.begin(), sheet.columnWidths.end());
  EXPECT_EQ(widths[1], 20.0);
  EXPECT_EQ(widths[2], 12.0);
  EXPECT_EQ(widths[10], 12.0);
  EXPECT_EQ(widths.count(11), 0u);
}

// The same probe saved by another program as BIFF5 (Excel 95) and BIFF8 (Excel 97) inside OLE2: texts
// and numbers match, and the formulas decode in those token layouts.
TEST(XlsReader, ReadsBiff5AndBiff8FromCompoundDocuments) {
  for (auto [file, biff] : {std::pair{"xls/probe_biff5.xls", 5}, std::pair{"xls/probe_biff8.xls", 8}}) {
    SCOPED_TRACE(file);
    ImportedSheet sheet = ReadFixture(file);
    EXPECT_EQ(sheet.biff, biff);
    auto cells = ByPosition(sheet);
    EXPECT_EQ(cells[std::pair(1, 4)].text, "groß");
    EXPECT_EQ(cells[std::pair(2, 2)].text, "ness");
    EXPECT_EQ(cells[std::pair(8, 6)].number, 4.25);
    EXPECT_EQ(cells[std::pair(12, 4)].text, "root");
    const ImportedCell& sum = cells[std::pair(10, 6)];
    EXPECT_EQ(sum.kind, Kind::Formula);
    EXPECT_EQ(sum.formula, "=SUM(F5:F9)");
    EXPECT_EQ(sum.number, 15.75);
    const ImportedCell& arithmetic = cells[std::pair(13, 1)];
    EXPECT_EQ(arithmetic.formula, "=(F5+F6)*F7-F8/2");
    EXPECT_EQ(arithmetic.number, 8.375);
    const ImportedCell& concat = cells[std::pair(17, 1)];
    EXPECT_EQ(concat.formula, "=D12&\"!\"");
    EXPECT_EQ(concat.cachedKind, Kind::Text);
    EXPECT_EQ(concat.text, "root!");  // this program recalculated before saving
    const ImportedCell& lookup = cells[std::pair(4, 1)];
    EXPECT_EQ(lookup.formula,
              "=VLOOKUP(\"big\",$B$1:$D$16384,3,TRUE)&VLOOKUP(\"ness\",$B$1:$D$16384,3,TRUE)");
    EXPECT_EQ(lookup.text, "großheit");
  }
}

// Real-world files: the first sheet's cells must be those the other reader found.
TEST(XlsReader, MatchesTheFirstSheetOfRealWorldSamples) {
  const char* files[] = {"Formate",    "biff4_no_format_no_window2", "formula_test_names", "formula_test_sjmachin",
                         "issue20",    "namesdemo",                  "picture_in_cell",    "profiles",
                         "ragged",     "xf_class"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    auto expected = nlohmann::json::parse(test::ReadBytes(test::SheetFixture(std::string("xls/samples/expected/") + name + ".json")));
    ImportedSheet sheet = ReadFixture(std::string("xls/samples/") + name + ".xls");
    EXPECT_EQ(sheet.biff * 10, expected["biff_version"].get<int>());
    const auto& first = expected["sheets"][0];
    if (sheet.biff >= 5) {
      EXPECT_EQ(sheet.name, first["name"].get<std::string>());
    }
    auto cells = ByPosition(sheet);
    std::size_t found = 0;
    for (const auto& e : first["cells"]) {
      int row = e["row"], col = e["col"];
      SCOPED_TRACE(e.dump());
      auto it = cells.find({row, col});
      ASSERT_NE(it, cells.end());
      if (!(e.contains("text") && e["text"].get<std::string>().empty())) ++found;
      const ImportedCell& c = it->second;
      Kind kind = c.kind == Kind::Formula ? c.cachedKind : c.kind;
      if (e.contains("text")) {
        EXPECT_EQ(kind, Kind::Text);
        EXPECT_EQ(c.text, e["text"].get<std::string>());
      } else if (e.contains("number") || e.contains("date")) {
        EXPECT_EQ(kind, Kind::Number);
        double want = e.contains("number") ? e["number"].get<double>() : e["date"].get<double>();
        EXPECT_DOUBLE_EQ(c.number, want);
      } else if (e.contains("boolean")) {
        EXPECT_EQ(kind, Kind::Boolean);
        EXPECT_EQ(c.number != 0, e["boolean"].get<double>() != 0);
      } else if (e.contains("error")) {
        EXPECT_EQ(kind, Kind::Error);
      }
    }
    // Nothing beyond what the other reader found, except empty texts it leaves out.
    std::size_t nonEmpty = 0;
    for (const auto& c : sheet.cells) {
      Kind kind = c.kind == Kind::Formula ? c.cachedKind : c.kind;
      if (!(kind == Kind::Text && c.text.empty())) ++nonEmpty;
    }
    EXPECT_EQ(nonEmpty, found);
  }
}

TEST(XlsReader, DamagedContainerGivesAStatusAndChangesNothing) {
  // Its allocation table chains the mini stream into the workbook's sectors.
  ImportedSheet sheet;
  sheet.name = "untouched";
  EXPECT_EQ(ReadXls(test::ReadBytes(test::SheetFixture("xls/samples/corrupted_error.xls")), sheet), kSSFileDamaged);
  EXPECT_EQ(sheet.name, "untouched");
  EXPECT_TRUE(sheet.cells.empty());
}

TEST(XlsReader, ArrayFormulaOnANameKeepsItsCachedError) {
  // The one formula of this sample is an array formula whose tokens name a defined name; the sheet cannot
  // say that, so the cell keeps the error the file cached for it.
  ImportedSheet sheet = ReadFixture("xls/samples/invalid_formula.xls");
  auto cells = ByPosition(sheet);
  const ImportedCell& a1 = cells[std::pair(1, 1)];
  EXPECT_EQ(a1.kind, Kind::Error);
  EXPECT_EQ(a1.text, "#REF!");
}

TEST(XlsReader, FormulaTokensThatAreNoFormulaMarkTheFileDamaged) {
  // BIFF4 FORMULA at A1 whose tokens are a lone "+" (no operands).
  std::string bytes("\x09\x04\x06\x00\x00\x04\x10\x00\x00\x00", 10);
  bytes += std::string("\x06\x04\x13\x00\x00\x00\x00\x00\x0F\x00", 10) + std::string(8, '\0') +
           std::string("\x00\x00\x01\x00\x03", 5);
  bytes += std::string("\x0A\x00\x00\x00", 4);
  ImportedSheet sheet;
  EXPECT_EQ(ReadXls(bytes, sheet), kSSFileDamaged);
}

// Every prefix of a good file that ends before its end record is refused with nothing read, as a sheet
// block's is; none may crash or read past the end.
TEST(XlsReader, TruncatedFilesNeverCrash) {
  for (const char* name : {"xls/probe.xls", "xls/probe_biff8.xls"}) {
    std::string bytes = test::ReadBytes(test::SheetFixture(name));
    ImportedSheet whole;
    ASSERT_EQ(ReadXls(bytes, whole), kSSOk) << name;
    ASSERT_FALSE(whole.cells.empty()) << name;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(n) + " bytes");
      ImportedSheet sheet;
      ASSERT_NE(ReadXls(std::string_view(bytes).substr(0, n), sheet), kSSOk);
      EXPECT_TRUE(sheet.cells.empty());
    }
  }
}

// Hand-assembled BIFF2 and BIFF3 streams: their cell records carry three attribute bytes (BIFF2) and
// their function numbers are one byte.
std::string Record(unsigned id, const std::string& body) {
  std::string r;
  r += static_cast<char>(id & 0xFF);
  r += static_cast<char>(id >> 8);
  r += static_cast<char>(body.size() & 0xFF);
  r += static_cast<char>(body.size() >> 8);
  return r + body;
}

TEST(XlsReader, ReadsBiff2AndBiff3Worksheets) {
  const std::string three(3, '\0');
  const std::string biff2 =
      Record(0x0009, std::string("\x02\x00\x10\x00", 4)) + Record(0x0042, std::string("\x01\x80", 2)) +
      Record(0x0004, std::string("\x00\x00\x00\x00", 4) + three + "\x04gro\xDF") +
      Record(0x0002, std::string("\x01\x00\x00\x00", 4) + three + std::string("\x2A\x00", 2)) +
      Record(0x0003, std::string("\x02\x00\x00\x00", 4) + three + std::string("\x00\x00\x00\x00\x00\x00\x04\x40", 8)) +
      // C1 = LEN(A1) with a one-byte function number (32), cached 4
      Record(0x0006, std::string("\x00\x00\x02\x00", 4) + three +
                         std::string("\x00\x00\x00\x00\x00\x00\x10\x40", 8) + std::string("\x00\x06", 2) +
                         std::string("\x44\x00\xC0\x00\x41\x20", 6)) +
      Record(0x000A, "");
  const std::string biff3 =
      Record(0x0209, std::string("\x00\x00\x10\x00", 4)) +
      Record(0x0204, std::string("\x00\x00\x00\x00\x0F\x00", 6) + std::string("\x03\x00", 2) + "abc") +
      // B1 = UPPER(A1) (function 113 in one byte), cached text in a STRING record
      Record(0x0206, std::string("\x00\x00\x01\x00\x0F\x00", 6) + std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8) +
                         std::string("\x02\x00\x06\x00", 4) + std::string("\x44\x00\xC0\x00\x41\x71", 6)) +
      Record(0x0207, std::string("\x03\x00", 2) + "ABC") + Record(0x000A, "");
  {
    ImportedSheet sheet;
    ASSERT_EQ(ReadXls(biff2, sheet), kSSOk);
    EXPECT_EQ(sheet.biff, 2);
    auto cells = ByPosition(sheet);
    EXPECT_EQ(cells[std::pair(1, 1)].text, "groß");
    EXPECT_EQ(cells[std::pair(2, 1)].number, 42);
    EXPECT_EQ(cells[std::pair(3, 1)].number, 2.5);
    EXPECT_EQ(cells[std::pair(1, 3)].formula, "=LEN(A1)");
    EXPECT_EQ(cells[std::pair(1, 3)].number, 4);
  }
  {
    ImportedSheet sheet;
    ASSERT_EQ(ReadXls(biff3, sheet), kSSOk);
    EXPECT_EQ(sheet.biff, 3);
    auto cells = ByPosition(sheet);
    EXPECT_EQ(cells[std::pair(1, 2)].formula, "=UPPER(A1)");
    EXPECT_EQ(cells[std::pair(1, 2)].text, "ABC");
  }
}

// A BIFF4 workbook: globals, then worksheet substreams; the first worksheet is read, a chart before it
// is passed over.
TEST(XlsReader, ReadsTheFirstWorksheetOfABiff4Workbook) {
  auto bof = [](unsigned type) {
    return Record(0x0409, std::string("\x00\x04", 2) + static_cast<char>(type & 0xFF) + static_cast<char>(type >> 8) +
                              std::string(2, '\0'));
  };
  auto label = [](const std::string& text) {
    return Record(0x0204, std::string("\x00\x00\x00\x00\x0F\x00", 6) + static_cast<char>(text.size()) + '\0' + text);
  };
  const std::string eof = Record(0x000A, "");
  const std::string book = bof(0x0100) + Record(0x0042, std::string("\xE4\x04", 2)) +
                           Record(0x008F, std::string(6, '\0')) + bof(0x0020) + label("chart") + eof + bof(0x0010) +
                           label("first") + eof + bof(0x0010) + label("second") + eof + eof;
  ImportedSheet sheet;
  ASSERT_EQ(ReadXls(book, sheet), kSSOk);
  ASSERT_EQ(sheet.cells.size(), 1u);
  EXPECT_EQ(sheet.cells[0].text, "first");
}

// Records given over and over keep no more than the sheet holds: one width for each column, and no more
// cell formats than a cell's 16-bit index can name.
TEST(XlsReader, RecordsGivenOverAndOverKeepWhatTheSheetHolds) {
  std::string stream = Record(0x0409, std::string("\x00\x04\x10\x00\x00\x00", 6)) + Record(0x0042, std::string("\xE4\x04", 2));
  for (int k = 0; k < 70000; ++k) stream += Record(0x0443, std::string(12, '\0'));
  for (int k = 1; k <= 1000; ++k)
    stream += Record(0x007D, std::string("\x00\x00\xFF\x00", 4) + static_cast<char>(k % 200) + std::string("\x0A\x0F\x00\x00\x00", 5));
  stream += Record(0x0204, std::string("\x00\x00\x00\x00\xFF\xFF", 6) + std::string("\x01\x00", 2) + "w") + Record(0x000A, "");
  ImportedSheet sheet;
  ASSERT_EQ(ReadXls(stream, sheet), kSSOk);
  EXPECT_EQ(sheet.formats.size(), std::size_t{1} << 16);
  EXPECT_EQ(sheet.columnWidths.size(), 256u);
  EXPECT_EQ(sheet.columnWidths[256], (0x0A00 + 1000 % 200) / 256.0) << "the last width";
  ASSERT_EQ(sheet.cells.size(), 1u);
  EXPECT_EQ(sheet.cells[0].xf, 0xFFFF);
}

// A BIFF8 shared string table whose second string goes on in a CONTINUE record, where its characters
// switch from one byte to two.
TEST(XlsReader, SharedStringsAcrossContinueRecords) {
  const std::string bof8 = std::string("\x00\x06\x05\x00", 4) + std::string(12, '\0');
  std::string sst = std::string("\x02\x00\x00\x00\x02\x00\x00\x00", 8) + std::string("\x03\x00\x00", 3) + "abc" +
                    std::string("\x04\x00\x00", 3) + "d\xE9";
  std::string continued = std::string("\x01", 1) + std::string("f\0g\0", 4);
  std::string globals = Record(0x0809, bof8) + Record(0x00FC, sst) + Record(0x003C, continued);
  const std::size_t sheetAt = globals.size() + 4 + 11 + 4;  // after BOUNDSHEET (11 bytes) and EOF
  std::string boundsheet;
  for (int k = 0; k < 4; ++k) boundsheet += static_cast<char>((sheetAt >> (8 * k)) & 0xFF);
  boundsheet += std::string("\x00\x00\x03\x00", 4) + "Lex";  // visible worksheet, 3 one-byte characters
  globals += Record(0x0085, boundsheet);
  globals += Record(0x000A, "");
  ASSERT_EQ(globals.size(), sheetAt);
  std::string sheetBof = bof8;
  sheetBof[2] = 0x10;
  std::string stream = globals + Record(0x0809, sheetBof) +
                       Record(0x00FD, std::string("\x00\x00\x00\x00\x0F\x00\x00\x00\x00\x00", 10)) +
                       Record(0x00FD, std::string("\x01\x00\x00\x00\x0F\x00\x01\x00\x00\x00", 10)) + Record(0x000A, "");
  ImportedSheet sheet;
  ASSERT_EQ(ReadXls(stream, sheet), kSSOk);
  EXPECT_EQ(sheet.biff, 8);
  EXPECT_EQ(sheet.name, "Lex");
  auto cells = ByPosition(sheet);
  EXPECT_EQ(cells[std::pair(1, 1)].text, "abc");
  EXPECT_EQ(cells[std::pair(2, 1)].text, "défg");
  // A string index beyond the table is damage.
  std::string beyond = stream;
  beyond[beyond.size() - 4 - 14 + 10] = 0x05;
  EXPECT_EQ(ReadXls(beyond, sheet), kSSFileDamaged);
}

TEST(XlsReader, RecognisesWorksheetSignatures) {
  struct Case {
    const char* name;
    std::string bytes;
    bool xls;
  };
  const Case cases[] = {
      {"OLE2", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest", true},
      {"BIFF2 BOF", std::string("\x09\x00\x04\x00\x02\x00\x10\x00", 8), true},
      {"BIFF4 BOF", std::string("\x09\x04\x06\x00\x00\x04\x10\x00\x00\x00", 10), true},
      {"BIFF8 stream", std::string("\x09\x08\x10\x00\x00\x06\x10\x00", 8), true},
      {"text", "word\tgloss\r\n", false},
      {"too short", "\x09", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksLikeXls(c.bytes), c.xls) << c.name;
}

TEST(XlsReader, EncryptedWorkbookIsReportedAsProtected) {
  // A BIFF4 worksheet with a FILEPASS record after its BOF.
  std::string bytes("\x09\x04\x06\x00\x00\x04\x10\x00\x00\x00", 10);
  bytes += std::string("\x2F\x00\x04\x00\x01\x02\x03\x04", 8);
  bytes += std::string("\x0A\x00\x00\x00", 4);
  ImportedSheet sheet;
  EXPECT_EQ(ReadXls(bytes, sheet), kSSFileEncrypted);
}

TEST(XlsReader, CellsOutsideTheSheetAreRefused) {
  // BIFF4 NUMBER at row index 16384 (one past the sheet).
  std::string bytes("\x09\x04\x06\x00\x00\x04\x10\x00\x00\x00", 10);
  bytes += std::string("\x03\x02\x0E\x00\x00\x40\x00\x00\x0F\x00", 10) + std::string(8, '\0');
  bytes += std::string("\x0A\x00\x00\x00", 4);
  ImportedSheet sheet;
  EXPECT_EQ(ReadXls(bytes, sheet), kSSFileTooLarge);
}

}  // namespace
}  // namespace lf
