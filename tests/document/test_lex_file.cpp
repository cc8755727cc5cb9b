/*
 * Tests the LEX file format on two levels. The record tests run ReadLexProperties and
 * WriteLexProperties over byte strings, either built with Bytes or taken from hex fixtures, while
 * the whole-file tests run SaveLex and ReadLex on files under t.root. A file is a sheet block,
 * then a 16-bit version, a document record where the version has one, a 16-bit count and that many
 * column records. In the whole-file tests the columns of all windows share the list state.columns,
 * and OwnerDocument ties each record to its window. SaveLex and ReadLex take no window number and
 * work on the window opened last, so a test opens one first; it also announces an expected message
 * to t.ui before the call that shows it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "document/document_test_support.h"
#include "document/lex_file.h"
#include "document/program_state.h"
#include "document/test_lex_support.h"
#include "util/file_util.h"
#include "support/file_size_limit.h"
#include "support/test_state.h"

namespace lf {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The records the fixture one_column.hex spells out byte by byte.
DocumentRecord FixtureDocument() {
  // These values and the bytes of one_column.hex must change together, since the written record is
  // compared with the fixture byte for byte. State is stored in the file, but ReadLex clears it,
  // so the whole-file tests set State to empty in their copy before comparing.
  DocumentRecord d;
  d.State = "Dirty";
  d.Notes = "Hi\r\nthere";
  d.ShowFirst = 1;
  d.WebSettings.Path = "/w";
  d.WebSettings.Pages[0].New = 1;
  d.WebSettings.Pages[0].Filename = "a.htm";
  d.WebSettings.Pages[0].Title = "A";
  d.WebSettings.Pages[0].Contents = {1, 2, 0, 0, 0, 0};
  d.WebSettings.MaxRows = 3;
  d.ReservedInt = {7, 0, 0};
  return d;
}

// Fields not set here keep their defaults, and those defaults must match the fixture bytes too.
ColumnPropertyRecord FixtureColumn() {
  ColumnPropertyRecord r;
  r.LOCATION = 3;
  r.OwnerDocument = 1;
  r.HEADING = "Root";
  r.ACTIVETAB = 1;
  r.GENPATTERNS = "CV\r\nCVC";
  // Each variable holds three texts, and the third is the one error messages call its members. The
  // line break inside it shows that CR and LF pass through unchanged.
  r.GENSYM[0] = {"2", "C", "p\r\nt"};
  r.GENSYM[1] = {"21", "V", "a"};
  r.GENWORDCNT = 100;
  r.ExcludeDuplicates = 1;
  r.GenReservedInt = {11, 12, 13, 14, 15};
  r.GenReservedText = {"r1", "", ""};
  r.XFMSOURCE = 2;
  r.XFMITEMS = "a > e";
  r.WordBoundarySymbol = 2;
  r.NullSymbol = 15;
  r.OperatorSymbol = 29;
  r.PhaseMarkerSymbol = 14;
  r.XfmReservedInt = {-1, 0, 0, 0};
  r.FMLFORMULAS = 4;
  r.FMLLABELS = 5;
  r.FMLWORDS = 6;
  r.ConcatSymbol = 10;
  r.OriginSymbol = 30;
  r.FMLPASTERESULTS = 1;
  // Numbers are stored low byte first, so 0x1234 stands in the file as 34 12 and a swapped byte
  // order would show.
  r.FmlReservedInt = {0, 0, 0, 0, 0x1234};
  // One character but two bytes in UTF-8, so its length word must be 2: text lengths count bytes,
  // not characters.
  r.FmlReservedText = {"", "", "\xC3\xA9"};
  return r;
}

// Reads bytes that start at the version word, without a sheet block in front. A caller that looks
// only at the properties can leave out result. The count is a signed 16-bit number, so with the
// default of 32767 no count is over the limit; a test of the limit has to pass a smaller one.
LexProperties Read(const std::string& bytes, LexReadResult* result = nullptr, int maxRecords = 32767) {
  std::istringstream in(bytes);
  LexProperties properties;
  LexReadResult r = ReadLexProperties(in, properties, maxRecords);
  if (result) *result = r;
  return properties;
}

// Writer and reader are each held against the same fixed bytes, not against each other. A round
// trip alone would still pass if both made the same mistake, such as swapping two fields.
TEST(LexRecords, FixtureBytesAreWrittenAndReadFieldForField) {
  const std::string expected = HexFixture("lex/one_column.hex");
  DocumentRecord document = FixtureDocument();
  ColumnPropertyRecord column = FixtureColumn();

  std::string written;
  std::string tooLong;
  // Columns are handed over as pointers, so the records must outlive the call.
  ASSERT_TRUE(WriteLexProperties(written, document, {&column}, &tooLong));
  EXPECT_EQ(written, expected);

  LexReadResult result;
  LexProperties read = Read(expected, &result);
  EXPECT_EQ(result.outcome, LexReadOutcome::Read);
  EXPECT_EQ(read.version, 2);
  EXPECT_TRUE(read.hasDocument);
  EXPECT_EQ(read.document, document);
  // An assertion rather than an expectation, because the next line indexes the list and must not
  // run when it is empty.
  ASSERT_EQ(read.columns.size(), 1u);
  EXPECT_EQ(read.columns[0], column);
  EXPECT_FALSE(read.corrupted);
}

// The alphabet takes the text after MaxRows, which files written before it hold empty (so they open with
// none) and which builds before it read and write back as a reserved text.
TEST(LexRecords, TheAlphabetIsTheTextAfterMaxRows) {
  EXPECT_EQ(Read(HexFixture("lex/one_column.hex")).document.Alphabet, "");
  DocumentRecord document = FixtureDocument();
  document.Alphabet = "a b ch";
  ColumnPropertyRecord column = FixtureColumn();
  std::string written;
  std::string tooLong;
  ASSERT_TRUE(WriteLexProperties(written, document, {&column}, &tooLong));
  std::string expected = HexFixture("lex/one_column.hex");
  // MaxRows 3, an empty text with length 0, then 7, the first reserved number. The length 6 is
  // passed explicitly because the literal holds zero bytes, at which a plain C string would end.
  const std::string maxRowsThenEmpty("\x03\x00\x00\x00\x07\x00", 6);
  // The pattern has to occur only once in the fixture, or the replacement below could change some
  // other field.
  ASSERT_EQ(expected.find(maxRowsThenEmpty), expected.rfind(maxRowsThenEmpty));
  // The empty text becomes one of length 6: 03 00, 06 00, the six letters of "a b ch" and 07 00
  // make 12 bytes. The literal is split before the "a" because a hex escape takes in every hex
  // digit that follows it.
  expected.replace(expected.find(maxRowsThenEmpty), maxRowsThenEmpty.size(),
                   std::string("\x03\x00\x06\x00" "a b ch" "\x07\x00", 12));
  EXPECT_EQ(written, expected);
  EXPECT_EQ(Read(written).document.Alphabet, "a b ch");
}

// A version 1 file has a shorter document record, but its column records are read with the same
// fields.
TEST(LexRecords, VersionOneFileGivesNotesAndShowFirst) {
  LexReadResult result;
  LexProperties read = Read(HexFixture("lex/version1.hex"), &result);
  EXPECT_EQ(result.outcome, LexReadOutcome::Read);
  EXPECT_EQ(read.version, 1);
  EXPECT_EQ(read.document.Notes, "old");
  EXPECT_EQ(read.document.ShowFirst, 1);
  ASSERT_EQ(read.columns.size(), 1u);
  EXPECT_EQ(read.columns[0].LOCATION, 2);
  EXPECT_EQ(read.columns[0].HEADING, "Gloss");
  EXPECT_EQ(read.columns[0].OperatorSymbol, 29);
}

// Damage has three results. Column records that end early or carry an impossible column number are
// kept and set corrupted. A negative count, or a document text longer than the rest of the file,
// fails the read with error 321. A newer version stops the read before any column, without calling
// the file corrupted. Bytes after the last record are ignored.
TEST(LexRecords, DamagedAndOddFiles) {
  // The version word is part of doc, so a case that uses doc goes on with the record count.
  // Versions 0 and below have no document record, and there the count follows the version
  // directly.
  const std::string doc = Bytes().I16(2).Raw(NewDocumentBytes()).bytes;
  const std::string full = PlainColumnBytes(1, "One");
  struct Case {
    const char* name;
    std::string bytes;
    LexReadOutcome outcome;
    int errorNumber;
    // This and the next field are checked only when the read did not fail; in the failing cases
    // their values have no effect.
    std::size_t columns;
    bool corrupted;
  };
  // A record counts as begun once some of its bytes are there. With a count of 2, one full record
  // and 3 more bytes give two columns, the second with a whole LOCATION and half an OwnerDocument.
  // With a count of 3 and just one full record there is one column. The count 0x7F03 is a 3 whose
  // high byte was changed; it announces 32515 records, still below the default limit, and the read
  // ends with the two the bytes hold.
  const Case cases[] = {
      {"nothing behind the sheet", "", LexReadOutcome::Read, 0, 0, false},
      {"version 0 has no document record", Bytes().I16(0).I16(1).Raw(full).bytes, LexReadOutcome::Read, 0, 1, false},
      {"negative version has no document record", Bytes().I16(-4).I16(0).bytes, LexReadOutcome::Read, 0, 0, false},
      {"version 3", Bytes().I16(3).Raw(NewDocumentBytes()).I16(1).Raw(full).bytes, LexReadOutcome::NewerFormat, 0, 0,
       false},
      {"cut off between records: the ones not begun are not made", Bytes().Raw(doc).I16(3).Raw(full).bytes,
       LexReadOutcome::Read, 0, 1, true},
      {"cut off inside a record's numbers", Bytes().Raw(doc).I16(2).Raw(full).Raw(full.substr(0, 3)).bytes,
       LexReadOutcome::Read, 0, 2, true},
      {"cut off inside the last record's last number", Bytes().Raw(doc).I16(1).Raw(full.substr(0, full.size() - 1)).bytes,
       LexReadOutcome::Read, 0, 1, true},
      {"one changed byte in the count: as many records as the bytes can hold",
       Bytes().Raw(doc).I16(0x7F03).Raw(full).Raw(full).bytes, LexReadOutcome::Read, 0, 2, true},
      {"cut off before the count", doc, LexReadOutcome::Read, 0, 0, true},
      {"cut off inside the document record's numbers", doc.substr(0, 12), LexReadOutcome::Read, 0, 0, true},
      {"complete, with bytes after the last record", Bytes().Raw(doc).I16(1).Raw(full).Raw("tail").bytes,
       LexReadOutcome::Read, 0, 1, false},
      {"a text running past the end", Bytes().Raw(doc).I16(2).Raw(full).I16(1).I16(0).I16(40).Raw("short").bytes,
       LexReadOutcome::Read, 0, 2, true},
      {"a column number no sheet has", Bytes().Raw(doc).I16(1).Raw(PlainColumnBytes(300, "Far")).bytes,
       LexReadOutcome::Read, 0, 1, true},
      {"a negative column number", Bytes().Raw(doc).I16(1).Raw(PlainColumnBytes(-2, "")).bytes, LexReadOutcome::Read, 0,
       1, true},
      {"a negative record count", Bytes().Raw(doc).I16(-1).bytes, LexReadOutcome::Failed, 321, 0, false},
      {"the document record cut off in a text", Bytes().I16(2).Text("Dirty").I16(500).Raw("abc").bytes,
       LexReadOutcome::Failed, 321, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LexReadResult result;
    LexProperties read = Read(c.bytes, &result);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.errorNumber, c.errorNumber);
    if (c.outcome == LexReadOutcome::Failed) {
      EXPECT_FALSE(result.errorText.empty());
      // After a failure only the error is defined for the caller, so the properties are not looked
      // at.
      continue;
    }
    EXPECT_EQ(read.columns.size(), c.columns);
    EXPECT_EQ(read.corrupted, c.corrupted);
  }
}

// The count says 3, but after the first record only the numbers 7 and 9 follow. They fill LOCATION
// and OwnerDocument of the second record, its HEADING stays empty, and the third record is not
// made.
TEST(LexRecords, TruncatedRecordsKeepWhatWasThere) {
  const std::string doc = Bytes().I16(2).Raw(NewDocumentBytes()).bytes;
  LexProperties read = Read(Bytes().Raw(doc).I16(3).Raw(PlainColumnBytes(1, "One")).I16(7).I16(9).bytes);
  EXPECT_TRUE(read.corrupted);
  ASSERT_EQ(read.columns.size(), 2u);
  EXPECT_EQ(read.columns[0].HEADING, "One");
  EXPECT_EQ(read.columns[1].LOCATION, 7);
  EXPECT_EQ(read.columns[1].OwnerDocument, 9);
  EXPECT_EQ(read.columns[1].HEADING, "");
}

// The limit is inclusive: five records fail with error 6 when four are allowed and are read when
// five are. Version 0 keeps the file short, as the count comes right after the version.
TEST(LexRecords, MoreRecordsThanTheListCanTakeFail) {
  Bytes file = Bytes().I16(0).I16(5);
  for (int k = 1; k <= 5; ++k) file.Raw(PlainColumnBytes(k, ""));
  const std::string bytes = file.bytes;
  LexReadResult result;
  Read(bytes, &result, 4);
  EXPECT_EQ(result.outcome, LexReadOutcome::Failed);
  EXPECT_EQ(result.errorNumber, 6);
  Read(bytes, &result, 5);
  EXPECT_EQ(result.outcome, LexReadOutcome::Read);
}

// In UTF-8 the byte E9 must be followed by continuation bytes, and here a space follows, so the
// text is not UTF-8. As Windows-1252, E9 is é and 93 and 94 are the curly quotes, which come out
// in UTF-8 as C3 A9, E2 80 9C and E2 80 9D.
TEST(LexRecords, TextThatIsNotUtf8IsReadAsWindows1252) {
  LexProperties read = Read(Bytes().I16(1).Text("").Text("caf\xE9 \x93quoted\x94").I16(0).bytes);
  EXPECT_EQ(read.document.Notes, "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D");
}

TEST(LexRecords, TextsWrittenDecomposedAreReadComposed) {
  // a followed by a combining acute accent, as another program may write it.
  LexProperties read = Read(Bytes().I16(1).Text("").Text("pa\xCC\x81 \xC9\x9B\xCC\x83").I16(0).bytes);
  // The a and its accent join into the single character C3 A1. The open e with a tilde has no
  // single character in Unicode, so it stays as two, and composing must not drop its accent.
  EXPECT_EQ(read.document.Notes, "p\xC3\xA1 \xC9\x9B\xCC\x83");
}

TEST(LexRecords, LongestTextFitsAndOneByteMoreIsRefusedByName) {
  DocumentRecord document;
  ColumnPropertyRecord column;
  column.LOCATION = 2;
  column.HEADING = "Roots";
  // A text's length is stored in 16 bits, which makes 65535 bytes the longest that fits.
  column.ANNOTATION.assign(kMaxLexTextBytes, 'a');

  // The text already in out stands for the sheet block: the writer appends to it, and the read
  // below skips those five bytes.
  std::string out = "block";
  std::string tooLong;
  ASSERT_TRUE(WriteLexProperties(out, document, {&column}, &tooLong));
  LexProperties read = Read(out.substr(5));
  ASSERT_EQ(read.columns.size(), 1u);
  EXPECT_EQ(read.columns[0].ANNOTATION.size(), kMaxLexTextBytes);

  struct Case {
    const char* name;
    std::function<void(DocumentRecord&, ColumnPropertyRecord&)> lengthen;
    std::string named;
  };
  // Messages count variables and web pages from 1, so GENSYM[3] is variable 4 and Pages[1] is web
  // page 2. The annotation case needs only one more byte, because the record it gets already holds
  // 65535.
  const Case cases[] = {
      {"notes", [](DocumentRecord& d, ColumnPropertyRecord&) { d.Notes.assign(70000, 'n'); },
       "The notes: 70000 bytes, more than the 65535 bytes a LEX file can keep in one text."},
      {"annotation", [](DocumentRecord&, ColumnPropertyRecord& c) { c.ANNOTATION.push_back('a'); },
       "The annotation of column 2 (Roots): 65536 bytes"},
      {"variable", [](DocumentRecord&, ColumnPropertyRecord& c) { c.GENSYM[3][2].assign(65536, 'm'); },
       "The members of variable 4 of column 2 (Roots): 65536 bytes"},
      {"web page title", [](DocumentRecord& d, ColumnPropertyRecord&) { d.WebSettings.Pages[1].Title.assign(65536, 't'); },
       "The title of web page 2: 65536 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentRecord d;
    // Each case lengthens its own copy, so a text made too long in one case does not reach the
    // next.
    ColumnPropertyRecord r = column;
    c.lengthen(d, r);
    std::string before = "block";
    std::string message;
    EXPECT_FALSE(WriteLexProperties(before, d, {&r}, &message));
    // A refused write leaves the output as it was, with no part of the records appended. A caller
    // can therefore give up without cleaning up the buffer.
    EXPECT_EQ(before, "block");
    EXPECT_THAT(message, StartsWith(c.named));
  }
}

// Whole files through ReadLex and SaveLex.
class LexFile : public DocumentTest {
 protected:
  // Builds file content from a small sheet block and whatever bytes a test wants behind it, which
  // lets a test add records SaveLex would not write.
  std::string LexWithSheet(const std::string& tail) {
    Sheet sheet;
    sheet.SetText(1, 1, "kala");
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // escape before it.
    sheet.SetText(2, 1, "\xCA\x83" "a");
    return SheetBlock(sheet) + tail;
  }
};

// Even without columns, a file has the version, a document record and a count of 0. Saving also
// makes the path the window's caption.
TEST_F(LexFile, EmptyLexiconIsVersionDocumentAndZeroCount) {
  int d = NewWindow();
  SheetOf(d).SetText(1, 1, "word");
  const std::string path = t.root / "empty.lex";
  ASSERT_TRUE(SaveLex(state, path));
  EXPECT_EQ(ReadWholeFile(path), SheetBlock(SheetOf(d)) + Bytes().I16(2).Raw(NewDocumentBytes()).I16(0).bytes);
  EXPECT_EQ(state.Document(d).window->caption, path);
}

TEST_F(LexFile, SavesOnlyItsOwnPlacedColumnsInListOrder) {
  // The extra window keeps d from being 1, so the record owned by 1 below belongs to another
  // lexicon.
  NewWindow();
  int d = NewWindow();
  auto add = [&](int owner, int location, const std::string& heading) {
    ColumnPropertyRecord r;
    r.OwnerDocument = static_cast<int16>(owner);
    r.LOCATION = static_cast<int16>(location);
    r.HEADING = heading;
    state.columns.push_back(r);
  };
  // Of the four records, two are saved. The second has another owner, and the third has LOCATION
  // 0, which means it has no place on the sheet. The others keep their order in the list, so
  // column 3 comes before column 1 in the file.
  add(d, 3, "Third");
  add(1, 1, "Other lexicon");
  add(d, 0, "Never placed");
  add(d, 1, "First");
  const std::string path = t.root / "two.lex";
  ASSERT_TRUE(SaveLex(state, path));

  std::string file = ReadWholeFile(path);
  std::string block = SheetBlock(SheetOf(d));
  ASSERT_EQ(file.compare(0, block.size(), block), 0);
  // ReadLexProperties expects the version word first, so the sheet block is cut off before the
  // call.
  LexProperties read = Read(file.substr(block.size()));
  ASSERT_EQ(read.columns.size(), 2u);
  EXPECT_EQ(read.columns[0].HEADING, "Third");
  EXPECT_EQ(read.columns[1].HEADING, "First");
  EXPECT_EQ(read.columns[0].OwnerDocument, d);
}

TEST_F(LexFile, ReadAppendsRecordsForTheNewWindowOnly) {
  NewWindow();
  NewWindow();
  // These four records stand for columns of windows already open. Reading must add behind them and
  // change none, so the three new ones land at indexes 4 to 6.
  state.columns.resize(4);
  for (auto& r : state.columns) r.HEADING = "earlier";
  const auto before = state.columns;

  // From the fixture, substr(2, 178) takes only the document record: it skips the two version
  // bytes and stops before the count. A new count of 3 and three plain records follow.
  std::string tail = Bytes()
                         .I16(2)
                         .Raw(HexFixture("lex/one_column.hex").substr(2, 178))
                         .I16(3)
                         .Raw(PlainColumnBytes(1, "A"))
                         .Raw(PlainColumnBytes(2, "B"))
                         .Raw(PlainColumnBytes(3, "C"))
                         .bytes;
  const std::string path = t.root / "three.lex";
  t.root.Write("three.lex", LexWithSheet(tail));
  int d = NewWindow();
  ASSERT_TRUE(ReadLex(state, path));

  ASSERT_EQ(state.columns.size(), 7u);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), state.columns.begin()));
  for (int i = 4; i < 7; ++i) EXPECT_EQ(state.columns[static_cast<std::size_t>(i)].OwnerDocument, d);
  EXPECT_EQ(state.columns[6].HEADING, "C");
  EXPECT_EQ(SheetOf(d).Text(2, 1), "\xCA\x83" "a");
  DocumentRecord expected = FixtureDocument();
  // The fixture stores "Dirty", but a lexicon that has just been read starts with an empty State.
  expected.State = "";
  EXPECT_EQ(state.Document(d).record, expected);
}

TEST_F(LexFile, VersionOneGetsNewWebSettings) {
  t.root.Write("old.lex", LexWithSheet(HexFixture("lex/version1.hex")));
  int d = NewWindow();
  // Set beforehand to show that the read clears the window's old State. Version 1 has no web
  // settings, so these must come out as in a new document.
  state.Document(d).record.State = "Dirty";
  ASSERT_TRUE(ReadLex(state, t.root / "old.lex"));
  const DocumentRecord& record = state.Document(d).record;
  EXPECT_EQ(record.State, "");
  EXPECT_EQ(record.Notes, "old");
  EXPECT_EQ(record.ShowFirst, 1);
  EXPECT_EQ(record.WebSettings.Pages[0].New, 1);
  ASSERT_EQ(state.columns.size(), 1u);
  EXPECT_EQ(state.columns[0].OwnerDocument, d);
}

TEST_F(LexFile, NewerFormatKeepsTheSheetOnly) {
  t.root.Write("new.lex", LexWithSheet(Bytes().I16(3).Raw(NewDocumentBytes()).I16(1).Raw(PlainColumnBytes(1, "X")).bytes));
  int d = NewWindow();
  t.ui.ExpectMessage(
      "This LEX file was created in the LEX 3 format, defined after your version of this software was written.  "
      "Only the lexical spreadsheet could be read in, without column properties.  To use this file in its fullest, "
      "please download the latest version of Lexiforge at https://lexiforge.invalid/download.  If you are going to "
      "use it here, please Save As... another name, so that you do not accidentally save over the original.",
      "New File Format", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  // The read still returns true, because the sheet was loaded; only the document record and the
  // columns are left out.
  ASSERT_TRUE(ReadLex(state, t.root / "new.lex"));
  EXPECT_EQ(SheetOf(d).Text(1, 1), "kala");
  EXPECT_TRUE(state.columns.empty());

  // Saved again, it is a version 2 file without the newer properties.
  ASSERT_TRUE(SaveLex(state, t.root / "new.lex"));
  std::string file = ReadWholeFile(t.root / "new.lex");
  std::string block = SheetBlock(SheetOf(d));
  EXPECT_EQ(file.substr(block.size()), Bytes().I16(2).Raw(NewDocumentBytes()).I16(0).bytes);
}

TEST_F(LexFile, DamagedColumnsAreKeptAndReportedAfterReading) {
  // The second record has column 5 and owner 0, then a heading announced as 900 bytes of which 3
  // exist. It is kept with its number, and the read succeeds apart from the message.
  std::string tail = Bytes().I16(2).Raw(NewDocumentBytes()).I16(2).Raw(PlainColumnBytes(4, "Kept")).I16(5).I16(0).I16(900).Raw("cut").bytes;
  t.root.Write("damaged.lex", LexWithSheet(tail));
  NewWindow();
  t.ui.ExpectMessage(
      "NOTE! The information in one or more columns has become corrupted.  Please contact technical support at "
      "support@lexiforge.invalid.",
      "File Open", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
  ASSERT_TRUE(ReadLex(state, t.root / "damaged.lex"));
  ASSERT_EQ(state.columns.size(), 2u);
  EXPECT_EQ(state.columns[0].HEADING, "Kept");
  EXPECT_EQ(state.columns[1].LOCATION, 5);
}

// A saved lexicon cut off somewhere in its column records: read as far as the file goes, and the user hears
// that it is damaged.
TEST_F(LexFile, ASavedFileCutOffInItsRecordsIsReportedDamaged) {
  int d = NewWindow();
  SheetOf(d).SetText(1, 1, "kala");
  for (int location : {1, 2}) {
    ColumnPropertyRecord r;
    r.OwnerDocument = static_cast<int16>(d);
    r.LOCATION = static_cast<int16>(location);
    r.HEADING = "Column " + std::to_string(location);
    // Both records need the same size, because the record length is worked out below by halving.
    // Their headings differ only in one digit, so they are equally long.
    r.ANNOTATION = "a note of some length";
    state.columns.push_back(r);
  }
  ASSERT_TRUE(SaveLex(state, t.root / "whole.lex"));
  const std::string whole = ReadWholeFile(t.root / "whole.lex");
  // The records start after the sheet block, two bytes of version, the document record and two
  // bytes of count. NewDocumentBytes gives the right length only because this test leaves the
  // window's document record unchanged.
  const std::size_t recordsStart = SheetBlock(SheetOf(d)).size() + 2 + NewDocumentBytes().size() + 2;
  const std::size_t recordBytes = (whole.size() - recordsStart) / 2;
  struct Case {
    const char* name;
    std::size_t cut;  // bytes kept behind the start of the records
    std::size_t columns;
    std::string secondHeading;
  } cases[] = {
      {"inside the first heading", 8, 1, ""},
      {"between the records", recordBytes, 1, ""},
      {"inside the second record's annotation", recordBytes + 20, 2, "Column 2"},
      {"one byte short", 2 * recordBytes - 1, 2, "Column 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the previous pass read and keeps the two saved records, so new ones start at
    // index 2.
    state.columns.resize(2);
    const std::string path = t.root.Write("cut.lex", whole.substr(0, recordsStart + c.cut));
    int e = NewWindow();
    t.ui.ExpectMessage(
        "NOTE! The information in one or more columns has become corrupted.  Please contact technical support at "
        "support@lexiforge.invalid.",
        "File Open", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
    ASSERT_TRUE(ReadLex(state, path));
    EXPECT_EQ(SheetOf(e).Text(1, 1), "kala");
    ASSERT_EQ(state.columns.size(), 2 + c.columns);
    EXPECT_EQ(state.columns[2].LOCATION, 1);
    EXPECT_EQ(state.columns[2].OwnerDocument, e);
    if (c.columns == 2) {
      EXPECT_EQ(state.columns[3].HEADING, c.secondHeading);
    }
  }
  // The whole file says nothing.
  state.columns.resize(2);
  NewWindow();
  ASSERT_TRUE(ReadLex(state, t.root / "whole.lex"));
  EXPECT_EQ(state.columns.size(), 4u);
}

// A failed read returns false, shows one message made of the path and the error, and adds no
// records. A negative count is found only after the sheet and document record were read, so the
// list must not be touched before the records prove readable.
TEST_F(LexFile, FailuresLeaveTheColumnListAsItWas) {
  state.columns.resize(2);
  struct Case {
    const char* name;
    std::string content;  // empty: no file
    std::string message;
  };
  const Case cases[] = {
      {"negative count", LexWithSheet(Bytes().I16(2).Raw(NewDocumentBytes()).I16(-3).bytes),
       "ERROR 321: The file gives a negative number of column records."},
      {"missing file", "", "ERROR 53: File not found."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = t.root / (std::string(c.name) + ".lex");
    // With empty content no file is written, so ReadLex gets a path that does not exist.
    if (!c.content.empty()) t.root.Write(std::string(c.name) + ".lex", c.content);
    NewWindow();
    t.ui.ExpectMessage("An error occurred while trying to open " + path + ".  This action could not be completed.\r\r" +
                           c.message,
                       "Lexiforge", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
    EXPECT_FALSE(ReadLex(state, path));
    EXPECT_EQ(state.columns.size(), 2u);
  }
}

TEST_F(LexFile, UnreadableSheetBlockIsTheComponentsErrorAboutTheFile) {
  const std::string path = t.root.Write("garbage.lex", "this is not a sheet block at all");
  NewWindow();
  t.ui.ExpectMessage("An error occurred while trying to open " + path + ".  This action could not be completed.\r\r"
                     "ERROR 63: The file is not in a format the spreadsheet can read.  Try the backup.",
                     "Lexiforge", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
  // The optional last argument is advice from the caller, shown after the error text and two
  // spaces.
  EXPECT_FALSE(ReadLex(state, path, "Try the backup."));
  EXPECT_TRUE(state.columns.empty());
}

TEST_F(LexFile, SavedLexiconReadsBackWhole) {
  int d = NewWindow();
  SheetOf(d).SetText(3, 2, "tʃa");
  SheetOf(d).SetColumnLabel(2, "Root");
  state.Document(d).record = FixtureDocument();
  ColumnPropertyRecord column = FixtureColumn();
  column.OwnerDocument = static_cast<int16>(d);
  state.columns.push_back(column);
  ASSERT_TRUE(SaveLex(state, t.root / "whole.lex"));

  // The lexicon is read into a second window while the first stays open, so the list holds the
  // saved record at index 0 and the read one at index 1.
  int e = NewWindow();
  ASSERT_TRUE(ReadLex(state, t.root / "whole.lex"));
  EXPECT_EQ(SheetOf(e).Text(3, 2), "tʃa");
  EXPECT_EQ(SheetOf(e).ColumnLabel(2), "Root");
  DocumentRecord expected = FixtureDocument();
  expected.State = "";
  EXPECT_EQ(state.Document(e).record, expected);
  ASSERT_EQ(state.columns.size(), 2u);
  // The file holds the number of the window that saved it, which means nothing on a later read.
  // ReadLex sets the owner to the receiving window; every other field must match.
  column.OwnerDocument = static_cast<int16>(e);
  EXPECT_EQ(state.columns[1], column);
}

// Cell texts and column labels are in the sheet block, apart from the property records, so
// composing has to be checked for them separately. The o with its circumflex becomes the single
// character C3 B4.
TEST_F(LexFile, SheetTextsWrittenDecomposedAreReadComposed) {
  int d = NewWindow();
  SheetOf(d).SetText(1, 1, "pa\xCC\x81");
  SheetOf(d).SetColumnLabel(1, "Ro\xCC\x82t");
  ASSERT_TRUE(SaveLex(state, t.root / "decomposed.lex"));

  int e = NewWindow();
  ASSERT_TRUE(ReadLex(state, t.root / "decomposed.lex"));
  EXPECT_EQ(SheetOf(e).Text(1, 1), "p\xC3\xA1");
  EXPECT_EQ(SheetOf(e).ColumnLabel(1), "R\xC3\xB4t");
}

TEST_F(LexFile, TooLongTextLeavesTheFileOnDisk) {
  int d = NewWindow();
  const std::string path = t.root.Write("kept.lex", "the old file");
  // 70000 bytes do not fit the 16-bit length. The text is refused before the file is touched, so
  // the old content stays, and so does the caption, which changes only on a successful save.
  state.Document(d).record.Notes.assign(70000, 'x');
  t.ui.ExpectMessage("An error occurred while trying to save " + path +
                         ".  This action could not be completed.\r\rERROR 20002: The notes: 70000 bytes, more than "
                         "the 65535 bytes a LEX file can keep in one text.  Shorten the text and save again; the "
                         "file on disk was not changed.",
                     "Lexiforge", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
  EXPECT_FALSE(SaveLex(state, path));
  EXPECT_EQ(ReadWholeFile(path), "the old file");
  EXPECT_EQ(state.Document(d).window->caption, "Lexicon");
}

TEST_F(LexFile, FailedWriteLeavesOldFileAndBackups) {
  int d = NewWindow();
  // Gives the file far more content than the size limit below allows, so the write breaks off
  // partway.
  for (int row = 1; row <= 200; ++row) SheetOf(d).SetText(row, 1, "word number " + std::to_string(row));
  const std::string path = t.root.Write("lang/elvish.lex", "old lexicon");
  t.root.Write("lang/elvish.lx1", "old backup");
  t.ui.ExpectMessageText(AllOf(StartsWith("An error occurred while trying to save " + path + ".  "),
                               HasSubstr("ERROR 61: ")));
  {
    // The inner block ends the limit before the checks, so that it covers the save alone.
    FileSizeLimit limit(64);
    EXPECT_FALSE(SaveLex(state, path));
  }
  EXPECT_EQ(ReadWholeFile(path), "old lexicon");
  EXPECT_EQ(ReadWholeFile(t.root / "lang/elvish.lx1"), "old backup");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(t.root / "lang")) ++files;
  // Only the lexicon and its backup may be in the folder. A third entry would be a leftover of the
  // failed write, and a changed .lx1 would mean the backups were moved on before the new file was
  // complete.
  EXPECT_EQ(files, 2) << "a half-written file was left beside the lexicon";
  EXPECT_EQ(state.Document(d).window->caption, "Lexicon");
}

}  // namespace
}  // namespace lf
