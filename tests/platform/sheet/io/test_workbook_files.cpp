// Office Open XML workbooks and OpenDocument spreadsheets: written and read back here, converted by
// another spreadsheet program (where it is installed) and read back, and damaged files refused.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/sheet/formula/formula.h"
#include "platform/sheet/io/io_test_support.h"
#include "platform/sheet/io/lookup_arguments.h"
#include "platform/sheet/io/ods_reader.h"
#include "platform/sheet/io/open_formula.h"
#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/io/xlsx_writer.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"
#include "util/file_util.h"

namespace lf {
namespace {

void FillIpaLexicon(Sheet& s) {
  s.SetText(1, 1, "w1");
  s.SetText(1, 2, "ʃəŋ");
  s.SetText(2, 1, "w2");
  s.SetText(2, 2, "tʰa˥˩ ŋ͡m");
  s.SetText(3, 1, "w3");
  s.SetText(3, 2, "  two  blanks\tand a tab");
  s.SetText(4, 1, "w4");
  s.SetText(4, 2, "a <b> & \"c\"");
  s.SetNumber(1, 3, 1.5);
  s.SetNumber(2, 3, 1e-7);
  s.SetNumber(3, 3, 123456789012.0);
  s.SetLogical(5, 3, true);
  // The sheet's exact lookup, its key in another letter case; the other program must find it too.
  ASSERT_EQ(s.SetFormula(6, 1, "=VLOOKUP(\"W2\",$A$1:$B$4,2)&\"!\""), 0);
  ASSERT_EQ(s.SetFormula(7, 1, "=SUM(C1:C3)*2"), 0);
  ASSERT_EQ(s.SetFormula(8, 1, "=IF(C1>1,\"big, really\",\"small\")"), 0);
  ASSERT_EQ(s.SetFormula(9, 1, "=LEN(B1)>2"), 0);
  s.SetText(10, 2, "id_x0041_ is not an escape");
  s.SetText(12, 5, "far away");
  s.SetColumnWidth(2, 20 * 256);
  s.SetRowHeight(2, 480);
  CellFormat bold;
  bold.font.bold = true;
  bold.alignment.horizontal = HorizontalAlignment::Centre;
  s.SetFormat(1, 1, bold);
  // Shown with separators, which must not change the number that is read back.
  CellFormat grouped;
  grouped.numberFormat = "#,##0.00";
  s.SetFormat(3, 3, grouped);
}

void ExpectSameCells(const Sheet& back, const Sheet& sheet, bool formulas) {
  for (int row = 1; row <= 12; ++row)
    for (int col = 1; col <= 5; ++col) {
      SCOPED_TRACE(Sheet::CellReference(row, col));
      EXPECT_EQ(back.Type(row, col), sheet.Type(row, col));
      EXPECT_EQ(back.Text(row, col), sheet.Text(row, col));
      // The other program may write a truth value as the formula "=TRUE()".
      if (formulas || sheet.IsFormula(row, col)) {
        EXPECT_EQ(back.Formula(row, col), sheet.Formula(row, col));
      }
    }
}

struct Format {
  const char* extension;
  SSStatus (*write)(const Sheet&, const std::string&, int*);
};
const Format kFormats[] = {{"xlsx", SSWriteXlsx}, {"ods", SSWriteOds}};

// The sheet written in the format and read back into back; false when either failed.
bool ThroughFile(const Sheet& sheet, const Format& format, Sheet& back) {
  test::TempFolder folder;
  const std::string path = folder.File(std::string("sheet.") + format.extension);
  return format.write(sheet, path, nullptr) == kSSOk && SSReadFile(back, path) == kSSOk;
}

TEST(WorkbookFile, EveryTextNumberAndFormulaReadsBack) {
  Sheet sheet;
  FillIpaLexicon(sheet);
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.extension);
    test::TempFolder folder;
    const std::string path = folder.File(std::string("lexicon.") + format.extension);
    ASSERT_EQ(format.write(sheet, path, nullptr), kSSOk);
    Sheet back;
    back.SetText(20, 20, "old");
    ASSERT_EQ(SSReadFile(back, path), kSSOk);
    ExpectSameCells(back, sheet, true);
    EXPECT_TRUE(back.IsEmpty(20, 20)) << "the old contents are replaced";
    EXPECT_EQ(back.FileName(), path);
  }
}

// The process's file-size limit lowered while this lives, as `ulimit -f` lowers it: a write past it fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    IgnoreFileSizeSignal();
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

// What the standard error stream gets while this lives.
class ErrorStreamCapture {
 public:
  explicit ErrorStreamCapture(const std::string& path) : path_(path) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~ErrorStreamCapture() { Stop(); }
  std::string Stop() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
    }
    return test::ReadBytes(path_);
  }

 private:
  std::string path_;
  int saved_ = -1;
};

// The names in folder other than those given.
std::vector<std::string> OtherFiles(const test::TempFolder& folder, const std::vector<std::string>& known) {
  std::vector<std::string> others;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  return others;
}

// The library writes the sheet's rows to a scratch file without checking the writes: under a file-size
// limit that cuts that file, or the package itself, the save fails with the system's reason, the old file
// stays as it was, no scratch file is left, and none of the library's own lines reach the user.
TEST(WorkbookFile, AWorkbookCutByAFileSizeLimitIsNeverGivenAsSaved) {
  Sheet sheet;
  for (int row = 1; row <= 16384; ++row)
    for (int col = 1; col <= 4; ++col) sheet.SetText(row, col, "word" + std::to_string(row % 100));
  const struct {
    const char* what;
    rlim_t limit;
  } cases[] = {{"the rows' scratch file cut, the package small enough", 1u << 20},
               {"the package itself too large", 64u << 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const std::string path = folder.File("lexicon.xlsx");
    test::WriteBytes(path, "the old file");
    ErrorStreamCapture errors(folder.File("stderr.txt"));
    int systemError = 0;
    SSStatus status;
    {
      FileSizeLimit limit(c.limit);
      status = SSWriteXlsx(sheet, path, &systemError);
    }
    EXPECT_EQ(errors.Stop(), "");
    EXPECT_EQ(status, kSSFileWriteFailed);
    EXPECT_EQ(systemError, EFBIG);
    EXPECT_TRUE(test::ReadBytes(path) == "the old file") << "the old file is replaced";
    EXPECT_EQ(OtherFiles(folder, {"lexicon.xlsx", "stderr.txt"}), std::vector<std::string>());
  }
  // Without the limit the same sheet is saved and opens again.
  test::TempFolder folder;
  const std::string path = folder.File("lexicon.xlsx");
  ASSERT_EQ(SSWriteXlsx(sheet, path, nullptr), kSSOk);
  Sheet back;
  ASSERT_EQ(SSReadFile(back, path), kSSOk);
  EXPECT_EQ(back.Text(16384, 4), "word84");
}

// A text longer than an Excel workbook's cell holds, which the library would drop, is written cut after
// its 32,767th character; an OpenDocument spreadsheet keeps it whole, and reading it cuts it there.
TEST(WorkbookFile, ATextLongerThanACellHoldsIsCutNotLost) {
  std::string longText;
  for (int k = 0; k < 40000; ++k) longText += "\xC9\x99";  // ə
  Sheet sheet;
  sheet.SetText(1, 1, longText);
  sheet.SetText(2, 1, std::string(kMaxCellCharacters, 'x'));
  EXPECT_EQ(SSLongTextCells(sheet), 1);
  const std::string cut = longText.substr(0, 2 * kMaxCellCharacters);
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.extension);
    Sheet back;
    ASSERT_TRUE(ThroughFile(sheet, format, back));
    EXPECT_TRUE(back.Text(1, 1) == cut) << back.Text(1, 1).size() << " bytes";
    EXPECT_EQ(back.Text(2, 1), sheet.Text(2, 1));
    EXPECT_EQ(SSLastReadTextsCut(back), std::string(format.extension) == "ods" ? 1 : 0);
  }
}

// An underscore run the format reads as an escape ("_x0041_") is written escaped itself, which makes the
// text longer in the file: a text that fits a cell only unescaped is cut to fit, never dropped, and the
// save's count of cut texts includes it.
TEST(WorkbookFile, ATextThatOutgrowsACellOnlyEscapedIsCutNotLost) {
  const std::string text = "_x0041_" + std::string(kMaxCellCharacters - 7, 'y');
  Sheet sheet;
  sheet.SetText(1, 1, text);
  EXPECT_EQ(SSLongTextCells(sheet), 1);
  ASSERT_EQ(std::string(kFormats[0].extension), "xlsx");
  Sheet back;
  ASSERT_TRUE(ThroughFile(sheet, kFormats[0], back));
  // The escape takes six characters more than the one it stands for.
  EXPECT_TRUE(back.Text(1, 1) == text.substr(0, kMaxCellCharacters - 6)) << back.Text(1, 1).size() << " bytes";
}

// A save killed while the library wrote left its scratch file beside the target: the next save of that
// file removes it, and only it; a scratch file another save holds, or one of another file or program,
// stays.
TEST(WorkbookFile, TheNextSaveClearsTheScratchFilesAKilledSaveLeft) {
  test::TempFolder folder;
  const std::vector<std::string> others = {".lexicon.xlsx.other-Ab12Cd", ".notes.xlsx.lexiforge-xlsx-Ab12Cd",
                                           "lexicon.xlsx.lexiforge-xlsx-Ab12Cd", ".lexicon.xlsx.lexiforge-xlsx-Ab12",
                                           ".lexicon.xlsx.lexiforge-xlsx-held01"};
  for (const std::string& name : others) test::WriteBytes(folder.File(name), "x");
  test::WriteBytes(folder.File(".lexicon.xlsx.lexiforge-xlsx-Left01"), "x");
  test::WriteBytes(folder.File(".lexicon.xlsx.lexiforge-xlsx-Left02"), "x");
  std::filesystem::create_directory(folder.File(".lexicon.xlsx.lexiforge-xlsx-Dir001"));
  const int held = open(folder.File(".lexicon.xlsx.lexiforge-xlsx-held01").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  Sheet sheet;
  sheet.SetText(1, 1, "w");
  ASSERT_EQ(SSWriteXlsx(sheet, folder.File("lexicon.xlsx"), nullptr), kSSOk);
  close(held);
  std::vector<std::string> expected = others;
  expected.push_back(".lexicon.xlsx.lexiforge-xlsx-Dir001");
  std::vector<std::string> left = OtherFiles(folder, {"lexicon.xlsx"});
  std::sort(left.begin(), left.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

// Every file the sheet writes goes to a scratch file beside its target first: a target whose name is as
// long as the file system allows saves all the same, and leaves nothing else behind.
TEST(WorkbookFile, AnyFileNameTheSystemTakesSaves) {
  const struct {
    const char* extension;
    std::function<SSStatus(Sheet&, const std::string&)> write;
  } writers[] = {
      {"xlsx", [](Sheet& s, const std::string& path) { return SSWriteXlsx(s, path, nullptr); }},
      {"ods", [](Sheet& s, const std::string& path) { return SSWriteOds(s, path, nullptr); }},
      {"xls", [](Sheet& s, const std::string& path) { return SSWriteExcel4(s, path, nullptr); }},
      {"vts", [](Sheet& s, const std::string& path) { return SSWriteFile(s, path, nullptr); }},
  };
  Sheet sheet;
  sheet.SetText(1, 1, "w");
  for (const auto& writer : writers) {
    for (const std::size_t bytes : {240u, 255u}) {
      std::string name;
      while (name.size() + 3 + std::strlen(writer.extension) <= bytes) name += "\xC9\x99";  // ə
      name += std::string(bytes - 1 - std::strlen(writer.extension) - name.size(), 'x') + "." + writer.extension;
      ASSERT_EQ(name.size(), bytes);
      SCOPED_TRACE(std::string(writer.extension) + ", " + std::to_string(bytes) + " bytes");
      test::TempFolder folder;
      ASSERT_EQ(writer.write(sheet, folder.File(name)), kSSOk);
      Sheet back;
      ASSERT_EQ(SSReadFile(back, folder.File(name)), kSSOk);
      EXPECT_EQ(back.Text(1, 1), "w");
      EXPECT_EQ(OtherFiles(folder, {name}), std::vector<std::string>{});
    }
  }
}

TEST(WorkbookFile, OdsPackageStartsWithItsStoredType) {
  Sheet sheet;
  sheet.SetText(1, 1, "x");
  std::string bytes;
  ASSERT_TRUE(EncodeOds(sheet, bytes));
  // A local header (30 bytes) naming "mimetype", method 0 (stored), then the type itself.
  ASSERT_GT(bytes.size(), 38u + 46u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_EQ(bytes[8], 0);
  EXPECT_EQ(bytes[9], 0);
  EXPECT_EQ(bytes.substr(30, 8), "mimetype");
  EXPECT_EQ(bytes.find("application/vnd.oasis.opendocument.spreadsheet"), 38u);
}

TEST(WorkbookFile, OpenFormulaBothWays) {
  struct Case {
    const char* ours;
    const char* open;
  };
  const Case cases[] = {
      {"=SUM(A1:B2,3)", "of:=SUM([.A1:.B2];3)"},
      {"=VLOOKUP(\"a,b;\",$A$1:$B$4,2,FALSE)", "of:=VLOOKUP(\"a,b;\";[.$A$1:.$B$4];2;FALSE)"},
      {"=D1&\"-\"&UPPER(C2)", "of:=[.D1]&\"-\"&UPPER([.C2])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ours);
    auto compiled = ParseFormula(c.ours);
    ASSERT_TRUE(compiled);
    EXPECT_EQ(OpenFormulaText(c.ours, *compiled), c.open);
    EXPECT_EQ(FormulaFromOpenFormula(c.open), c.ours);
  }
  EXPECT_EQ(FormulaFromOpenFormula("of:=[$Other.A1]+1"), "") << "another sheet's cell";
  EXPECT_EQ(FormulaFromOpenFormula("of:=[.A1"), "");
  EXPECT_EQ(FormulaFromOpenFormula("of:=IF(TRUE();\"FALSE()\";ISTRUE())"), "=IF(TRUE,\"FALSE()\",ISTRUE())");
}

// Three arguments mean the exact lookup here and the sorted one in the workbook formats: the files get
// the fourth argument that says exact, a text key its wildcards escaped, and read back as written.
TEST(WorkbookFile, LookupsAreWrittenAsTheSheetEvaluatesThem) {
  struct Case {
    const char* ours;
    const char* xlsx;
  };
  const Case cases[] = {
      {"=VLOOKUP(\"big\",$B$1:$D$16384,3) & VLOOKUP(\"ness\",$B$1:$D$16384,3)",
       "=VLOOKUP(\"big\",$B$1:$D$16384,3,FALSE) & VLOOKUP(\"ness\",$B$1:$D$16384,3,FALSE)"},
      {"=hlookup(A1,A1:C3,2)", "=hlookup(A1,A1:C3,2,FALSE)"},
      {"=VLOOKUP(VLOOKUP(\"a\",A1:B2,2),A1:B2,LEN(\",\"))", "=VLOOKUP(VLOOKUP(\"a\",A1:B2,2,FALSE),A1:B2,LEN(\",\"),FALSE)"},
      {"=VLOOKUP(\"a*b?~\",A1:B2,2)", "=VLOOKUP(\"a~*b~?~~\",A1:B2,2,FALSE)"},
      {"=VLOOKUP(\"VLOOKUP(x,y,z)\",A1:B2,2)&\"\"\"\"", "=VLOOKUP(\"VLOOKUP(x,y,z)\",A1:B2,2,FALSE)&\"\"\"\""},
      {"=VLOOKUP(1,A1:B2,2,TRUE)", "=VLOOKUP(1,A1:B2,2,TRUE)"},
      {"=MYVLOOKUP(1,A1:B2,2)+SUM(A1:A2)", "=MYVLOOKUP(1,A1:B2,2)+SUM(A1:A2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ours);
    EXPECT_EQ(WithExactLookupArgument(c.ours, ',', "FALSE", true), c.xlsx);
    EXPECT_EQ(WithoutExactLookupArgument(c.xlsx), c.ours);
  }
  EXPECT_EQ(WithoutExactLookupArgument("=VLOOKUP(\"k~x\",A1:B2,2, 0 )"), "=VLOOKUP(\"k~x\",A1:B2,2)");
  // A lookup the user wrote exact has its key escaped too, so that reading it back gives the same key.
  EXPECT_EQ(WithExactLookupArgument("=VLOOKUP(\"x~*\",A1:B2,2,FALSE)", ',', "FALSE", true),
            "=VLOOKUP(\"x~~~*\",A1:B2,2,FALSE)");
  EXPECT_EQ(WithoutExactLookupArgument(WithExactLookupArgument("=VLOOKUP(\"x~*\",A1:B2,2,0)", ';', "0", true)),
            "=VLOOKUP(\"x~*\",A1:B2,2)");
  EXPECT_EQ(WithoutExactLookupArgument("=VLOOKUP(A1,A1:B2,2,FALSE())"), "=VLOOKUP(A1,A1:B2,2)");
  EXPECT_EQ(WithoutExactLookupArgument("=VLOOKUP(A1,A1:B2,2,A3)"), "=VLOOKUP(A1,A1:B2,2,A3)");

  // Through the files, as the other programs read them.
  Sheet sheet;
  sheet.SetText(1, 1, "a*b");
  sheet.SetText(1, 2, "found");
  ASSERT_EQ(sheet.SetFormula(3, 1, "=VLOOKUP(\"A*B\",A1:B2,2)"), 0);
  test::TempFolder folder;
  auto part = [&](SSStatus (*write)(const Sheet&, const std::string&, int*), const char* file, const char* name) {
    std::string xml;
    ZipPackage package;
    if (write(sheet, folder.File(file), nullptr) != kSSOk || package.Open(test::ReadBytes(folder.File(file))) != kSSOk ||
        package.Read(name, xml) != kSSOk)
      return std::string();
    return xml;
  };
  EXPECT_NE(part(SSWriteXlsx, "keys.xlsx", "xl/worksheets/sheet1.xml").find("VLOOKUP(\"A~*B\",A1:B2,2,FALSE)"),
            std::string::npos);
  const std::string content = part(SSWriteOds, "keys.ods", "content.xml");
  EXPECT_NE(content.find("of:=VLOOKUP(&quot;A~*B&quot;;[.A1:.B2];2;0)"), std::string::npos);
  EXPECT_NE(content.find("table:case-sensitive=\"false\""), std::string::npos);
}

// A formatted lexicon keeps its look through the file: fonts, alignment, borders, fills, protection and
// number formats, a formatted blank cell included.
TEST(WorkbookFile, CellFormatsReadBack) {
  std::vector<CellFormat> looks(6);
  looks[0].font = {"DejaVu Serif", 240, true, true, true, true, 0x0000C0};
  looks[1].alignment = {HorizontalAlignment::Centre, true, VerticalAlignment::Top, TextOrientation::Upward};
  looks[1].numberFormat = "0.00%";
  looks[2].border.left = BorderStyle::Thin;
  looks[2].border.leftColour = 0x0000FF;
  looks[2].border.bottom = BorderStyle::Double;
  looks[2].pattern = {1, 0xCCFFFF, 0xFFFFFF};
  looks[2].numberFormat = "#,##0.00";
  looks[3].alignment.horizontal = HorizontalAlignment::Right;
  looks[3].alignment.orientation = TextOrientation::Downward;
  looks[3].font.italic = true;
  looks[3].numberFormat = "yyyy-mm-dd";
  looks[4].numberFormat = "@";
  looks[4].locked = false;
  looks[5].font.bold = true;  // on a blank cell
  Sheet sheet;
  for (std::size_t k = 0; k < looks.size(); ++k) {
    const int row = static_cast<int>(k) + 1;
    if (k < 5) sheet.SetNumber(row, 1, 45366.25);
    sheet.SetText(row, 2, "plain");
    sheet.SetFormat(row, 1, looks[k]);
  }
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.extension);
    Sheet back;
    ASSERT_TRUE(ThroughFile(sheet, format, back));
    EXPECT_TRUE(SSLastReadLeftOut(back).empty());
    for (int row = 1; row <= static_cast<int>(looks.size()); ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(back.Format(row, 1), sheet.Format(row, 1));
      EXPECT_EQ(back.Format(row, 2), CellFormat{});
      EXPECT_EQ(back.Text(row, 1), sheet.Text(row, 1));
    }
  }
}

// A number format goes into an OpenDocument file as a data style and comes back as the same format code.
TEST(WorkbookFile, OdsNumberFormatsReadBackAsTheirCodes) {
  const char* formats[] = {"0.00", "0.0%", "#,##0.00", "$#,##0.00;($#,##0.00)", "0.00E+00", "yyyy-mm-dd",
                           "d mmm yyyy h:mm", "[$-407]d. mmmm yyyy", "h:mm AM/PM", "[h]:mm", "# ?/?",
                           "000-00-0000", "0;-0;\"none\"", "[>=100]\"big \"0;0.0", "@", "[Red]0.0;[Blue]-0.0",
                           "#,##0,", "mmmm d, yyyy", "hh:mm:ss.00"};
  Sheet sheet;
  int row = 1;
  for (const char* code : formats) {
    CellFormat f;
    f.numberFormat = code;
    sheet.SetNumber(row, 1, 1.5);
    sheet.SetFormat(row++, 1, f);
  }
  test::TempFolder folder;
  ASSERT_EQ(SSWriteOds(sheet, folder.File("codes.ods")), kSSOk);
  Sheet back;
  ASSERT_EQ(SSReadFile(back, folder.File("codes.ods")), kSSOk);
  EXPECT_TRUE(SSLastReadLeftOut(back).empty());
  for (int k = 1; k < row; ++k) EXPECT_EQ(back.Format(k, 1).numberFormat, formats[k - 1]);
}

TEST(WorkbookFile, DamagedFileIsRefusedAndTheSheetKept) {
  Sheet sheet;
  FillIpaLexicon(sheet);
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.extension);
    test::TempFolder folder;
    const std::string path = folder.File(std::string("lexicon.") + format.extension);
    ASSERT_EQ(format.write(sheet, path, nullptr), kSSOk);
    const std::string bytes = test::ReadBytes(path);
    std::string flipped = bytes;
    for (std::size_t i = 200; i < flipped.size(); i += 7) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    // A central directory entry that claims 2 GB of packed bytes in a file of a few kilobytes.
    std::string falseSize = bytes;
    const std::size_t entry = falseSize.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(entry, std::string::npos);
    falseSize.replace(entry + 20, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    for (const std::string& damaged :
         {bytes.substr(0, bytes.size() / 2), flipped, std::string("PK\x03\x04", 4), falseSize}) {
      test::WriteBytes(path, damaged);
      Sheet target;
      target.SetText(1, 1, "kept");
      const SSStatus status = SSReadFile(target, path);
      EXPECT_NE(status, kSSOk);
      EXPECT_EQ(target.Text(1, 1), "kept");
    }
  }
}

// Another spreadsheet program opens what we write and converts it to the other format; reading its files
// back gives the same cells, so both directions are checked at once.
TEST(WorkbookFile, LibreOfficeConvertsOurFilesWithTheSameCells) {
  if (!test::HasLibreOffice())
    GTEST_SKIP() << "soffice is not installed (package libreoffice-calc-nogui); the check is skipped";
  Sheet sheet;
  FillIpaLexicon(sheet);
  test::TempFolder folder;
  ASSERT_EQ(SSWriteXlsx(sheet, folder.File("ours.xlsx")), kSSOk);
  ASSERT_EQ(SSWriteOds(sheet, folder.File("ours.ods")), kSSOk);
  for (const auto& [source, target] : {std::pair{"ours.xlsx", "ods"}, std::pair{"ours.ods", "xlsx"}}) {
    SCOPED_TRACE(source);
    ASSERT_TRUE(test::ConvertWithLibreOffice(folder, source, target));
    Sheet back;
    ASSERT_EQ(SSReadFile(back, folder.File(std::string("out/ours.") + target)), kSSOk);
    ExpectSameCells(back, sheet, false);
    // Its files keep our look as it writes it.
    EXPECT_TRUE(back.Format(1, 1).font.bold);
    EXPECT_EQ(back.Format(1, 1).alignment.horizontal, HorizontalAlignment::Centre);
    EXPECT_EQ(back.Format(3, 3).numberFormat, "#,##0.00");
    EXPECT_EQ(back.Format(2, 2).font, back.Format(12, 5).font) << "plain cells share one font";
    if (std::string_view(target) != "ods") continue;
    // The other program measures a width in its own font, but keeps the wide column wide, the tall row
    // tall, and no width past the last cell.
    EXPECT_GT(back.ColumnWidth(2), back.ColumnWidth(3) + 5 * 256);
    EXPECT_FALSE(back.HasCustomColumnWidth(6));
    EXPECT_FALSE(back.HasCustomColumnWidth(Sheet::kMaxCols));
    EXPECT_EQ(back.RowHeight(2), 480);
    EXPECT_FALSE(back.HasCustomRowHeight(3));
  }
}

// The other program shows numbers in our number formats: its text export writes each cell as shown. A
// format no data style expresses shows the number in the general format, and a truth value stays one.
TEST(WorkbookFile, LibreOfficeShowsOdsNumbersInTheirFormats) {
  if (!test::HasLibreOffice())
    GTEST_SKIP() << "soffice is not installed (package libreoffice-calc-nogui); the check is skipped";
  struct Shown {
    double value;
    const char* format;
    const char* text;
  };
  const Shown cells[] = {
      {3.14159, "0.00", "3.14"},
      {0.125, "0.0%", "12.5%"},
      {1234.5, "#,##0.00", "1,234.50"},
      {-5, "$#,##0.00;($#,##0.00)", "($5.00)"},
      {5, "$#,##0.00;($#,##0.00)", "$5.00"},
      {12345.678, "0.00E+00", "1.23E+04"},
      {45366, "yyyy-mm-dd", "2024-03-15"},
      {45366.25, "d mmm yyyy h:mm", "15 Mar 2024 6:00"},
      {45366, "[$-407]d. mmmm yyyy", "15. M\xC3\xA4rz 2024"},
      {0.6041666667, "h:mm AM/PM", "2:30 PM"},
      {1.5, "[h]:mm", "36:00"},
      {3.5, "# ?/?", "3 1/2"},
      {123456789, "000-00-0000", "123-45-6789"},
      {0, "0;-0;\"none\"", "none"},
      {150, "[>=100]\"big \"0;0.0", "big 150"},
      {42, "@", "42"},
      {1.5, "0 yyyy", "1.5"},
  };
  Sheet sheet;
  int row = 1;
  for (const Shown& c : cells) {
    CellFormat f;
    f.numberFormat = c.format;
    sheet.SetNumber(row, 1, c.value);
    sheet.SetFormat(row++, 1, f);
  }
  sheet.SetLogical(row, 1, true);
  sheet.SetFormat(row, 1, sheet.Format(1, 1));
  test::TempFolder folder;
  ASSERT_EQ(SSWriteOds(sheet, folder.File("formats.ods")), kSSOk);
  ASSERT_TRUE(test::ConvertWithLibreOffice(folder, "formats.ods", "csv:Text - txt - csv (StarCalc):9,34,76,1"));
  std::istringstream csv(test::ReadBytes(folder.File("out/formats.csv")));
  std::string line;
  std::vector<std::string> shown;
  while (std::getline(csv, line)) shown.push_back(test::SplitDelimited(line, '\t')[0]);
  ASSERT_EQ(shown.size(), std::size(cells) + 1);
  for (std::size_t k = 0; k < std::size(cells); ++k) EXPECT_EQ(shown[k], cells[k].text) << cells[k].format;
  EXPECT_EQ(shown.back(), "TRUE") << "a truth value in the format " << cells[0].format;
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

// A page setup the defaults would not give: Letter, landscape, other margins, no gridlines, headings.
PageSetup LetterLandscape() {
  PageSetup page;
  page.paper = "Letter";
  page.landscape = true;
  page.leftMargin = 720;
  page.rightMargin = 1440;
  page.topMargin = 2160;
  page.bottomMargin = 360;
  page.gridlines = false;
  page.headings = true;
  return page;
}

// Whether the gridlines show on screen is the sheet's view, which each worksheet format keeps, whether or
// not they print.
TEST(WorkbookFile, TheScreenGridlinesSurviveTheWorksheetFormats) {
  for (const bool gridlines : {false, true})
    for (const bool printed : {false, true}) {
      Sheet sheet;
      sheet.SetText(1, 1, "kata");
      SheetView view = sheet.View();
      view.gridlines = gridlines;
      sheet.SetView(view);
      PageSetup page = sheet.Page();
      page.gridlines = printed;
      sheet.SetPage(page);
      test::TempFolder folder;
      ASSERT_EQ(SSWriteExcel4(sheet, folder.File("excel4.xls")), kSSOk);
      ASSERT_EQ(SSWriteXlsx(sheet, folder.File("workbook.xlsx")), kSSOk);
      ASSERT_EQ(SSWriteOds(sheet, folder.File("open.ods")), kSSOk);
      for (const char* name : {"excel4.xls", "workbook.xlsx", "open.ods"}) {
        SCOPED_TRACE(std::string(name) + (gridlines ? ", shown" : ", hidden") + (printed ? ", printed" : ""));
        Sheet back;
        ASSERT_EQ(SSReadFile(back, folder.File(name)), kSSOk);
        EXPECT_EQ(back.View(), view);
        EXPECT_EQ(back.Page(), page);
      }
    }
}

TEST(WorkbookFile, ThePageSetupSurvivesTheWorksheetFormats) {
  Sheet sheet;
  sheet.SetText(1, 1, "kata");
  sheet.SetPage(LetterLandscape());
  test::TempFolder folder;
  ASSERT_EQ(SSWriteExcel4(sheet, folder.File("excel4.xls")), kSSOk);
  ASSERT_EQ(SSWriteXlsx(sheet, folder.File("workbook.xlsx")), kSSOk);
  ASSERT_EQ(SSWriteOds(sheet, folder.File("open.ods")), kSSOk);
  for (const char* name : {"excel4.xls", "workbook.xlsx", "open.ods"}) {
    SCOPED_TRACE(name);
    Sheet back;
    ASSERT_EQ(SSReadFile(back, folder.File(name)), kSSOk);
    EXPECT_EQ(back.Page(), LetterLandscape());
  }
  // Another spreadsheet program reads our page setup and writes it into its own workbook.
  if (!test::HasLibreOffice()) GTEST_SKIP() << "soffice is not installed; the other program's reading is not checked";
  for (const char* name : {"excel4.xls", "open.ods"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(test::ConvertWithLibreOffice(folder, name, "xlsx"));
    Sheet converted;
    ASSERT_EQ(SSReadFile(converted, folder.File("out/" + StripExtension(name) + ".xlsx")), kSSOk);
    const PageSetup page = converted.Page();
    EXPECT_EQ(page.paper, "Letter");
    EXPECT_TRUE(page.landscape);
    EXPECT_EQ(page.leftMargin, 720);
    EXPECT_EQ(page.topMargin, 2160);
    EXPECT_FALSE(page.gridlines);
    EXPECT_TRUE(page.headings);
  }
}

}  // namespace
}  // namespace lf
