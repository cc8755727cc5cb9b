// The sheet block in an open file, and the component's own file.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/sheet/io/byte_io.h"
#include "platform/sheet/io/io_test_support.h"
#include "platform/sheet/io/sheet_block.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"

namespace lf {
namespace {

// A sheet with something of every kind the block carries.
void Fill(Sheet& s) {
  s.SetText(1, 1, "ʃəŋ");
  s.SetText(1, 2, "big");
  s.SetNumber(1, 3, -2.5);
  s.SetLogical(2, 1, true);
  s.SetError(2, 2, CellError::Div0);
  // A2 to C2 is row 2, so this is C2: it joins A1 and B1 into "ʃəŋ-big", the text the round-trip
  // test expects after a read. A fatal assertion needs a function that returns void and leaves
  // only this function, not the calling test.
  ASSERT_EQ(s.SetFormula(2, 3, "=A1&\"-\"&B1"), 0);
  // B1 holds "big" and C1 holds -2.5, so the lookup in A3 finds row 1 and gives "-2.5" from the
  // second column of its range. Other values in row 1 would change the results the tests expect.
  ASSERT_EQ(s.SetFormula(3, 1, "=vlookup(\"big\",$B$1:$C$16384,2)"), 0);
  CellFormat bold;
  bold.font.name = "Doulos SIL";
  bold.font.size = 280;
  bold.font.bold = bold.font.italic = bold.font.shadow = true;
  bold.font.colour = 0x0000FF;
  bold.alignment = {HorizontalAlignment::CentreAcrossSelection, true, VerticalAlignment::Centre, TextOrientation::Downward};
  bold.border.bottom = BorderStyle::Double;
  bold.border.bottomColour = 0x00FF00;
  bold.pattern = {1, 0x123456, 0xABCDEF};
  bold.numberFormat = "0.00";
  bold.locked = false;
  s.SetFormat(1, 1, bold);
  s.SetFormat(400, 9, bold);  // a format on an empty cell
  s.SetColumnLabel(1, "Gloss");
  s.SetColumnLabel(256, std::string(50, 'x'));
  s.SetColumnWidth(2, 5120);
  s.SetColumnWidth(7, 0);
  s.SetRowHeight(3, 400);
  ASSERT_TRUE(s.DefineName("Roots", CellRange{1, 2, 16384, 3}));
  s.SetPrintArea(CellRange{1, 1, 20, 4});
  SheetView view;
  view.rowHeadings = false;
  view.gridlines = false;
  view.showSelections = ViewMode::Automatic;
  view.hScrollBar = ViewMode::Off;
  view.vScrollBar = ViewMode::On;
  s.SetView(view);
  PageSetup page;
  page.paper = "Letter";
  page.landscape = true;
  page.leftMargin = 720;
  page.bottomMargin = 2160;
  page.gridlines = false;
  page.headerFooter = true;
  s.SetPage(page);
  s.SetTopLeft(100, 3);
  s.SetCurrentCell(5, 4);
  s.SetSelection(CellRange{4, 3, 9, 6});
}

// Compares samples that match what Fill writes: rows 1, 2, 3 and 400 with columns 1 to 9 take in
// each of its cells, the format at (400, 9) too, and the cell count catches strays elsewhere.
// Whatever is added to Fill needs a check here, or its loss in the block goes unnoticed.
void ExpectSameSheet(const Sheet& a, const Sheet& b) {
  EXPECT_EQ(a.CellCount(), b.CellCount());
  for (int row : {1, 2, 3, 400})
    for (int col = 1; col <= 9; ++col) {
      SCOPED_TRACE(Sheet::CellReference(row, col));
      EXPECT_EQ(a.Type(row, col), b.Type(row, col));
      EXPECT_EQ(a.Text(row, col), b.Text(row, col));
      EXPECT_EQ(a.Formula(row, col), b.Formula(row, col));
      EXPECT_TRUE(a.Format(row, col) == b.Format(row, col));
    }
  for (int col : {1, 2, 3, 256}) EXPECT_EQ(a.ColumnLabel(col), b.ColumnLabel(col));
  for (int col : {1, 2, 7}) {
    EXPECT_EQ(a.ColumnWidth(col), b.ColumnWidth(col));
    EXPECT_EQ(a.HasCustomColumnWidth(col), b.HasCustomColumnWidth(col));
  }
  EXPECT_EQ(a.RowHeight(3), b.RowHeight(3));
  EXPECT_EQ(a.Names(), b.Names());
  EXPECT_EQ(a.PrintArea(), b.PrintArea());
  EXPECT_TRUE(a.Page() == b.Page());
  EXPECT_TRUE(a.View() == b.View());
  EXPECT_EQ(a.TopRow(), b.TopRow());
  EXPECT_EQ(a.LeftCol(), b.LeftCol());
  EXPECT_EQ(a.CurrentRow(), b.CurrentRow());
  EXPECT_EQ(a.CurrentCol(), b.CurrentCol());
  EXPECT_EQ(a.Selection(), b.Selection());
}

// The status is checked with EXPECT because a fatal assertion cannot stand in a function that
// returns a value; after a failed write the caller still gets the bytes that reached the stream.
std::string BlockOf(const Sheet& s) {
  std::ostringstream out;
  EXPECT_EQ(SSWriteToStream(s, out), kSSOk);
  return out.str();
}

TEST(SheetBlock, EverythingRoundTripsAndThePositionEndsBehindTheBlock) {
  Sheet original;
  Fill(original);
  std::stringstream file;
  file << "LEAD";
  ASSERT_EQ(SSWriteToStream(original, file), kSSOk);
  // Taken before the tail is added, so it marks the first byte behind the block. A reader that
  // runs ahead must come back to it, or whatever follows the block would be read from the wrong
  // place.
  const auto end = file.tellp();
  file << "TAIL";

  file.seekg(4);
  Sheet read;
  read.SetText(9, 9, "old content");
  ASSERT_EQ(SSReadFromStream(read, file), kSSOk);
  EXPECT_EQ(file.tellg(), end);
  char tail[4];
  file.read(tail, 4);
  EXPECT_EQ(std::string(tail, 4), "TAIL");

  ExpectSameSheet(original, read);
  EXPECT_TRUE(read.IsEmpty(9, 9)) << "reading replaces the whole sheet";
  EXPECT_EQ(read.Text(2, 3), "ʃəŋ-big");
  EXPECT_EQ(read.Text(3, 1), "-2.5");
  EXPECT_FALSE(read.Changed());
}

TEST(SheetBlock, ReadSheetRecalculatesItsFormulas) {
  Sheet original;
  original.SetText(1, 1, "root");
  ASSERT_EQ(original.SetFormula(1, 2, "=A1&\"s\""), 0);
  Sheet read;
  std::istringstream in(BlockOf(original));
  ASSERT_EQ(SSReadFromStream(read, in), kSSOk);
  EXPECT_EQ(read.Text(1, 2), "roots");
  // B1 goes from "roots" to "stems" only if the read has also rebuilt which cells depend on A1; a
  // stored result alone would pass the check before this one.
  read.SetText(1, 1, "stem");
  EXPECT_EQ(read.Text(1, 2), "stems") << "dependencies are live after a read";
}

TEST(SheetBlock, ReadKeepsTheSheetsObserverFileNameAndRecalculationMode) {
  struct Counter : SheetObserver {
    int selections = 0;
    void SelectionChanged() override { ++selections; }
  } counter;
  Sheet original;
  original.SetText(1, 1, "a");
  const std::string block = BlockOf(original);
  Sheet read;
  read.SetObserver(&counter);
  read.SetFileName("elvish.lex");
  read.SetAutoRecalc(false);
  std::istringstream in(block);
  ASSERT_EQ(SSReadFromStream(read, in), kSSOk);
  EXPECT_EQ(read.Observer(), &counter);
  EXPECT_EQ(read.FileName(), "elvish.lex");
  EXPECT_FALSE(read.AutoRecalc());
  // The read may itself report selection changes, so counting starts again here and the expected 1
  // belongs to SetCurrentCell alone.
  counter.selections = 0;
  read.SetCurrentCell(2, 2);
  EXPECT_EQ(counter.selections, 1);
}

TEST(SheetBlock, EmptySheetRoundTrips) {
  Sheet empty, read;
  read.SetNumber(3, 3, 1);
  std::istringstream in(BlockOf(empty));
  ASSERT_EQ(SSReadFromStream(read, in), kSSOk);
  EXPECT_EQ(read.CellCount(), 0u);
  EXPECT_EQ(read.LastRow(), 0);
}

TEST(SheetBlock, EveryTruncationIsRefusedAndLeavesSheetAndPosition) {
  Sheet original;
  Fill(original);
  const std::string block = BlockOf(original);
  for (std::size_t n = 0; n < block.size(); ++n) {
    SCOPED_TRACE(n);
    Sheet target;
    target.SetText(1, 1, "mine");
    // The two bytes in front make the starting position 2, which tells a reader that returns to
    // where it began from one that rewinds to the start of the stream.
    std::istringstream in("xy" + block.substr(0, n));
    in.seekg(2);
    SSStatus status = SSReadFromStream(target, in);
    ASSERT_NE(status, kSSOk);
    EXPECT_EQ(target.Text(1, 1), "mine");
    EXPECT_EQ(target.CellCount(), 1u);
    // tellg gives -1 while the stream is in a failed state, so this also demands that the error
    // from running into the end has been cleared.
    EXPECT_EQ(in.tellg(), 2);
  }
}

TEST(SheetBlock, DamageGivesItsStatus) {
  Sheet original;
  Fill(original);
  const std::string block = BlockOf(original);
  struct Case {
    const char* what;
    std::size_t offset;
    char value;
    SSStatus status;
  };
  // The version starts at byte 4, the length at 6 with its low byte first, and the payload at 10,
  // so 0x7F at offset 9 promises over two billion bytes. The check sum covers the payload alone:
  // the first three cases must be caught by checks on the header, the others because payload and
  // sum no longer agree.
  const Case cases[] = {
      {"magic", 0, 'X', kSSFileUnknownFormat},
      {"newer version", 4, 2, kSSFileNewerVersion},
      {"length beyond the data", 9, 0x7F, kSSFileDamaged},
      {"a byte of a section", 20, 0x55, kSSFileDamaged},
      {"a byte of a cell text", block.size() / 2, 0x01, kSSFileDamaged},
      {"the check sum", block.size() - 1, 0x00, kSSFileDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = block;
    // Makes sure the byte really changes: a check sum that already ends in 0x00 gets 0x40 there
    // instead. Otherwise the case would read an undamaged block and see kSSOk.
    if (damaged[c.offset] == c.value) damaged[c.offset] ^= 0x40;
    else damaged[c.offset] = c.value;
    Sheet target;
    target.SetNumber(2, 2, 7);
    std::istringstream in(damaged);
    EXPECT_EQ(SSReadFromStream(target, in), c.status);
    EXPECT_EQ(target.Number(2, 2), 7);
    EXPECT_EQ(target.CellCount(), 1u);
  }
}

// Payloads with a correct check sum but impossible contents: counts promising more than is there, cells
// outside the sheet or out of order, unknown cell kinds.
TEST(SheetBlock, ImpossibleContentsAreDamage) {
  // The sum always matches the payload, so a refusal must come from the contents. The length
  // counts the four bytes of the sum too: one cell of kind 1 takes 17 bytes, 21 with the count and
  // 27 with the section's tag and length, which gives 31.
  auto block = [](const std::string& payload) {
    std::string out;
    ByteWriter w(out);
    w.Bytes(kSheetBlockMagic);
    w.U16(kSheetBlockVersion);
    w.U32(static_cast<std::uint32_t>(payload.size() + 4));
    w.Bytes(payload);
    w.U32(SheetBlockChecksum(payload));
    return out;
  };
  // The body's length follows the tag, which lets a reader step over a tag it does not know, as
  // the case with tag 77 expects.
  auto section = [](unsigned tag, const std::string& body) {
    std::string out;
    ByteWriter w(out);
    w.U16(tag);
    w.U32(static_cast<std::uint32_t>(body.size()));
    w.Bytes(body);
    return out;
  };
  auto cell = [](unsigned row, unsigned col, unsigned kind, const std::string& rest) {
    std::string out;
    ByteWriter w(out);
    w.U16(row);
    w.U16(col);
    w.U32(0);
    w.U8(kind);
    w.Bytes(rest);
    return out;
  };
  // The count is passed apart from the body, so a case can promise more cells than it supplies.
  auto cells = [&](std::uint32_t count, const std::string& body) {
    std::string out;
    ByteWriter w(out);
    w.U32(count);
    w.Bytes(body);
    return section(2, out);
  };
  std::string number(8, '\0');
  // One format with these alignment and border codes, as the formats section holds it.
  auto formats = [&](unsigned horizontal, unsigned vertical, unsigned border) {
    std::string out;
    ByteWriter w(out);
    w.U32(1);
    w.Text32("Arial");
    w.I32(200);
    w.U8(0);
    w.U32(0);
    // Eight codes of one byte each. Only the first, third and fifth vary between cases, so a
    // different status can be traced to one of them.
    for (unsigned code : {horizontal, 0u, vertical, 0u, border, 0u, 0u, 0u}) w.U8(code);
    for (int i = 0; i < 4; ++i) w.U32(0);
    w.U8(0);
    w.U32(0);
    w.U32(0xFFFFFF);
    w.Text32("General");
    w.U8(1);
    return section(1, out);
  };
  struct Case {
    const char* what;
    std::string payload;
    SSStatus status;
  };
  // The code cases mark the edges of the accepted ranges: horizontal 7 passes and 8 does not,
  // border 7 passes and 8 does not, vertical 3 passes and 0 does not. Strings with zero bytes are
  // given their length, since they would otherwise end at the first zero; the formula's seven
  // bytes are a length of 3 and then "=+(".
  const Case cases[] = {
      {"a count of four billion cells", cells(0xFFFFFFFF, cell(1, 1, 1, number)), kSSFileDamaged},
      {"a text longer than the block", cells(1, cell(1, 1, 2, std::string("\xFF\xFF\xFF\x7F", 4))), kSSFileDamaged},
      {"row 0", cells(1, cell(0, 1, 1, number)), kSSFileDamaged},
      {"column 257", cells(1, cell(1, 257, 1, number)), kSSFileDamaged},
      {"cells out of order", cells(2, cell(2, 1, 1, number) + cell(1, 1, 1, number)), kSSFileDamaged},
      {"an unknown cell kind", cells(1, cell(1, 1, 9, number)), kSSFileDamaged},
      {"a formula that does not parse", cells(1, cell(1, 1, 5, std::string("\x03\0\0\0=+(", 7))),
       kSSFileDamaged},
      {"an unknown section is skipped", section(77, "later") + cells(1, cell(1, 1, 1, number)), kSSOk},
      {"known alignment and border codes", formats(7, 3, 7), kSSOk},
      {"an unknown horizontal alignment", formats(8, 3, 0), kSSFileDamaged},
      {"an unknown vertical alignment", formats(1, 0, 0), kSSFileDamaged},
      {"an unknown border style", formats(1, 3, 8), kSSFileDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sheet target;
    target.SetText(5, 5, "mine");
    std::istringstream in(block(c.payload));
    EXPECT_EQ(SSReadFromStream(target, in), c.status);
    // A successful read replaces the whole sheet, so E5 must then be empty; after a refusal it
    // must still hold its text.
    EXPECT_EQ(target.Text(5, 5), c.status == kSSOk ? "" : "mine");
  }
}

TEST(SheetBlock, CheckSumIsTheStandardCrc32) {
  EXPECT_EQ(SheetBlockChecksum("123456789"), 0xCBF43926u);
  EXPECT_EQ(SheetBlockChecksum(""), 0u);
  // The two inputs differ in one byte near the end, a change that a CRC-32 is certain to show.
  std::string longer(1000, 'a');
  longer[997] = 'b';
  EXPECT_NE(SheetBlockChecksum(longer), SheetBlockChecksum(std::string(1000, 'a')));
}

TEST(OwnFile, WritesAndReadsBackByPathAndSetsTheFileName) {
  test::TempFolder folder;
  Sheet original;
  Fill(original);
  const std::string path = folder.File("lexicon.vts");
  ASSERT_EQ(SSWriteFile(original, path), kSSOk);
  Sheet read;
  // Set beforehand so that the later check proves the read clears the flag. Unlike a read from a
  // stream, which keeps the sheet's file name, a read by path takes over the path.
  read.SetChanged(true);
  ASSERT_EQ(SSReadFile(read, path), kSSOk);
  ExpectSameSheet(original, read);
  EXPECT_EQ(read.FileName(), path);
  EXPECT_FALSE(read.Changed());
}

TEST(OwnFile, AFailedWriteReportsAndLeavesTheOldFile) {
  test::TempFolder folder;
  Sheet sheet;
  sheet.SetText(1, 1, "new");
  EXPECT_EQ(SSWriteFile(sheet, folder.File("missing/folder/x.vts")), kSSFileWriteFailed);
  EXPECT_EQ(SSWriteExcel4(sheet, folder.File("missing/folder/x.xls")), kSSFileWriteFailed);
  // A directory in the way of the rename: the write fails and the directory stays.
  std::filesystem::create_directories(folder.File("taken.vts/inside"));
  EXPECT_EQ(SSWriteFile(sheet, folder.File("taken.vts")), kSSFileWriteFailed);
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken.vts/inside")));
  // Counts the entries directly in the folder. The one expected is "taken.vts", so the failed
  // writes above must not have created the "missing" folder either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary left";
}

}  // namespace
}  // namespace lf
