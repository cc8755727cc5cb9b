// Worksheet files (.xls) as other programs wrote them.
//
// Layout read here. BIFF2, BIFF3 and BIFF4 worksheets are a bare sequence of records (u16 id, u16 length,
// body), from a BOF (0x0009, 0x0209, 0x0409) to an EOF (0x000A). A BIFF4 workbook (BOF type 0x0100) holds
// worksheet substreams after its globals. BIFF5 and BIFF8 workbooks are the stream "Book" or "Workbook"
// of an OLE2 compound document: globals (CODEPAGE, the shared strings SST with CONTINUE records,
// BOUNDSHEET records giving each sheet's stream offset) and then one BOF..EOF substream per sheet. Cell
// records give row, column and format first; texts are 8-bit in the CODEPAGE's code page up to BIFF5 and
// UTF-16 or Latin-1 strings in BIFF8. A FORMULA record carries its cached result and its tokens; a text
// result follows in a STRING record. FONT and XF records (BIFF4, 5, 8) give the cells' fonts and alignment,
// WINDOW2 (BIFF3 on) whether the sheet's gridlines show on screen.

#include "platform/sheet/io/xls_reader.h"

#include <gsf/gsf.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sheet/io/biff_formula.h"
#include "platform/sheet/io/biff_records.h"
#include "platform/sheet/io/biff_palette.h"
#include "platform/sheet/io/byte_io.h"
#include "platform/sheet/io/code_page.h"
#include "platform/sheet/print_layout.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_status.h"

namespace lf {

namespace {

constexpr std::string_view kOle2Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// A workbook stream larger than this is refused rather than read into memory.
constexpr std::size_t kMaxStream = 256u << 20;

struct Record {
  unsigned id = 0;
  std::string_view body;
  std::size_t offset = 0;  // of the header in the stream
};

class RecordStream {
 public:
  explicit RecordStream(std::string_view data) : data_(data) {}
  // False at the end of the data; sets damaged when a record runs past it.
  bool Next(Record& r) {
    if (pos_ + 4 > data_.size()) {
      if (pos_ < data_.size()) damaged_ = true;
      return false;
    }
    ByteReader header(data_.substr(pos_, 4));
    r.offset = pos_;
    r.id = header.U16();
    std::size_t len = header.U16();
    if (pos_ + 4 + len > data_.size()) {
      damaged_ = true;
      return false;
    }
    r.body = data_.substr(pos_ + 4, len);
    pos_ += 4 + len;
    return true;
  }
  // The record after the current one, without moving on.
  bool Peek(Record& r) {
    std::size_t save = pos_;
    bool d = damaged_;
    bool ok = Next(r);
    pos_ = save;
    damaged_ = d;
    return ok;
  }
  bool Seek(std::size_t offset) {
    if (offset >= data_.size()) return false;
    pos_ = offset;
    return true;
  }
  bool Damaged() const { return damaged_; }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
  bool damaged_ = false;
};

bool IsBof(unsigned id) { return id == biff::kBof2 || id == biff::kBof3 || id == biff::kBof4 || id == biff::kBof; }

// A string of the shared string table, read across CONTINUE records: where the characters of a string
// go on in the next record, that record starts with a new flags byte.
class ChunkReader {
 public:
  explicit ChunkReader(std::vector<std::string_view> chunks) : chunks_(std::move(chunks)) {}
  bool Failed() const { return failed_; }
  bool AtEnd() {
    while (chunk_ < chunks_.size() && off_ >= chunks_[chunk_].size()) NextChunk();
    return chunk_ >= chunks_.size();
  }
  unsigned U8() {
    if (AtEnd()) {
      failed_ = true;
      return 0;
    }
    return static_cast<unsigned char>(chunks_[chunk_][off_++]);
  }
  unsigned U16() {
    unsigned lo = U8();
    return lo | (U8() << 8);
  }
  std::uint32_t U32() {
    std::uint32_t lo = U16();
    return lo | (static_cast<std::uint32_t>(U16()) << 16);
  }
  void Skip(std::size_t n) {
    while (n > 0 && !AtEnd()) {
      std::size_t take = std::min(n, chunks_[chunk_].size() - off_);
      off_ += take;
      n -= take;
    }
    if (n > 0) failed_ = true;
  }
  std::string UnicodeString() {
    unsigned count = U16();
    unsigned flags = U8();
    unsigned runs = (flags & 0x08) ? U16() : 0;
    std::uint32_t ext = (flags & 0x04) ? U32() : 0;
    bool wide = flags & 0x01;
    std::string utf8;
    unsigned done = 0;
    while (done < count && !failed_) {
      if (chunk_ >= chunks_.size()) {
        failed_ = true;
        break;
      }
      if (off_ >= chunks_[chunk_].size()) {
        NextChunk();
        if (chunk_ >= chunks_.size()) {
          failed_ = true;
          break;
        }
        wide = U8() & 0x01;  // the characters go on here, with their own width
        continue;
      }
      std::size_t avail = (chunks_[chunk_].size() - off_) / (wide ? 2 : 1);
      if (avail == 0) {  // half a character: damaged
        failed_ = true;
        break;
      }
      std::size_t take = std::min<std::size_t>(avail, count - done);
      std::string_view bytes = chunks_[chunk_].substr(off_, take * (wide ? 2 : 1));
      utf8 += wide ? Utf16LeToUtf8(bytes) : Latin1ToUtf8(bytes);
      off_ += bytes.size();
      done += static_cast<unsigned>(take);
    }
    Skip(static_cast<std::size_t>(runs) * 4);
    Skip(ext);
    return utf8;
  }

 private:
  void NextChunk() {
    ++chunk_;
    off_ = 0;
  }
  std::vector<std::string_view> chunks_;
  std::size_t chunk_ = 0, off_ = 0;
  bool failed_ = false;
};

double RkToDouble(std::uint32_t rk) {
  double v;
  if (rk & 0x02) {
    v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&v, &bits, sizeof v);
  }
  return (rk & 0x01) ? v / 100.0 : v;
}

class BiffReader {
 public:
  BiffReader(std::string_view stream, ImportedSheet& out) : records_(stream), out_(out) {
    // Room for as many cells as the stream could hold, at a cell record's smallest size.
    out_.cells.reserve(std::min<std::size_t>(stream.size() / 14, std::size_t{1} << 22));
  }

  SSStatus Read() {
    Record bof;
    if (!records_.Next(bof) || !IsBof(bof.id)) return kSSFileUnknownFormat;
    ByteReader b(bof.body);
    unsigned version = b.U16();
    unsigned type = b.U16();
    switch (bof.id) {
      case biff::kBof2: biff_ = 2; break;
      case biff::kBof3: biff_ = 3; break;
      case biff::kBof4: biff_ = 4; break;
      default: biff_ = (version == 0x0600 || (version != 0x0500 && bof.body.size() >= 16)) ? 8 : 5; break;
    }
    if (bof.id == biff::kBof2 || bof.id == biff::kBof3) type = 0x0010;  // the oldest BOFs are worksheets
    out_.biff = biff_;
    if (biff_ >= 5 && type == 0x0005) return ReadWorkbookGlobals();
    if (biff_ == 4 && type == 0x0100) return ReadBiff4Workbook();
    if (type != 0x0010) return kSSFileUnknownFormat;  // a chart or macro sheet on its own
    return ReadSheet();
  }

 private:
  SSStatus ReadWorkbookGlobals() {
    Record r;
    std::optional<std::size_t> firstSheet;
    while (records_.Next(r)) {
      if (r.id == biff::kEof) break;
      ByteReader b(r.body);
      switch (r.id) {
        case biff::kFilePass: return kSSFileEncrypted;
        case biff::kCodePage: codePage_ = static_cast<int>(b.U16()); break;
        case biff::kName2: ++names_; break;
        case biff::kFont2: Font(r); break;
        case biff::kXf8: Xf(r); break;
        case biff::kSst: {
          std::vector<std::string_view> chunks{r.body};
          Record next;
          while (records_.Peek(next) && next.id == biff::kContinue) {
            records_.Next(next);
            chunks.push_back(next.body);
          }
          if (!ReadSharedStrings(std::move(chunks))) return kSSFileDamaged;
          break;
        }
        case biff::kBoundSheet: {
          std::uint32_t offset = b.U32();
          b.U8();
          unsigned kind = b.U8();
          if (b.Failed()) return kSSFileDamaged;
          if (!firstSheet && kind == 0) {
            firstSheet = offset;
            out_.name = ShortText(b);
          }
          break;
        }
        default: break;
      }
    }
    if (records_.Damaged()) return kSSFileDamaged;
    out_.codePage = codePage_;
    if (!firstSheet) return kSSOk;  // a workbook without worksheets: an empty sheet
    Record bof;
    if (!records_.Seek(*firstSheet) || !records_.Next(bof) || bof.id != biff::kBof) return kSSFileDamaged;
    return ReadSheet();
  }

  SSStatus ReadBiff4Workbook() {
    Record r;
    while (records_.Next(r)) {
      if (r.id == biff::kFilePass) return kSSFileEncrypted;
      if (r.id == biff::kCodePage) codePage_ = static_cast<int>(ByteReader(r.body).U16());
      if (r.id == biff::kBof4) {
        ByteReader b(r.body);
        b.U16();
        if (b.U16() == 0x0010) return ReadSheet();
        if (!SkipSubstream()) return kSSFileDamaged;
      }
    }
    if (records_.Damaged()) return kSSFileDamaged;
    return kSSOk;
  }

  bool SkipSubstream() {
    Record r;
    int depth = 1;
    while (records_.Next(r)) {
      if (IsBof(r.id)) ++depth;
      if (r.id == biff::kEof && --depth == 0) return true;
    }
    return false;
  }

  // The page setup as the file's records give it; a worksheet without them prints neither gridlines nor
  // headings, with the margins a new sheet has.
  PageSetup& Page() {
    if (!out_.page) out_.page = PageSetup{.gridlines = false, .headings = false};
    return *out_.page;
  }
  static void Margin(ByteReader& b, int& twips) {
    const double inches = b.F64();
    if (!b.Failed() && inches >= 0 && inches <= 10) twips = static_cast<int>(inches * 1440 + 0.5);
  }

  // Fonts and cell formats. In the file's font numbering index 4 does not exist. A cell names its format,
  // and a format its font, by 16 bits at most: records past those a file can name are not kept.
  static constexpr std::size_t kNameable = std::size_t{1} << 16;
  void Font(const Record& r) {
    if (fonts_.size() >= kNameable) return;
    ByteReader b(r.body);
    CellFont f;
    f.size = static_cast<int>(b.U16());
    unsigned flags = b.U16();
    f.italic = flags & 0x02;
    f.strikeout = flags & 0x08;
    f.outline = flags & 0x10;
    f.shadow = flags & 0x20;
    unsigned colour = biff_ >= 3 ? b.U16() : 0x7FFF;
    if (biff_ >= 5) {
      f.bold = b.U16() >= 700;
      b.U16();
      f.underline = b.U8() != 0;
      b.Skip(3);
    } else {
      f.bold = flags & 0x01;
      f.underline = flags & 0x04;
    }
    f.name = ShortText(b);
    if (colour >= kBiffPaletteFirst && colour < kBiffPaletteFirst + 8)
      f.colour = kBiffPalette[colour - kBiffPaletteFirst];
    if (b.Failed() || f.size <= 0) f = CellFont{};
    if (fonts_.size() == 4) fonts_.push_back(CellFont{});  // the missing index 4
    fonts_.push_back(std::move(f));
  }

  void Xf(const Record& r) {
    if (out_.formats.size() >= kNameable) return;
    ByteReader b(r.body);
    CellFormat f;
    unsigned font, align;
    if (biff_ >= 5) {
      font = b.U16();
      b.U16();
      b.U16();
      align = b.U8();
      unsigned vertical = (align >> 4) & 0x07;
      f.alignment.vertical = static_cast<VerticalAlignment>(std::min(vertical, 2u) + 1);
      unsigned orientation = biff_ >= 8 ? 0 : b.U8() & 0x03;
      f.alignment.orientation = static_cast<TextOrientation>(orientation);
    } else {
      font = b.U8();
      b.U8();
      b.U16();
      align = b.U8();
      f.alignment.vertical = static_cast<VerticalAlignment>(std::min((align >> 4) & 0x03, 2u) + 1);
      f.alignment.orientation = static_cast<TextOrientation>((align >> 6) & 0x03);
    }
    if (b.Failed()) {
      out_.formats.emplace_back();
      return;
    }
    f.alignment.horizontal = static_cast<HorizontalAlignment>(std::min(align & 0x07, 6u) + 1);
    f.alignment.wordWrap = align & 0x08;
    if (font < fonts_.size()) f.font = fonts_[font];
    out_.formats.push_back(std::move(f));
  }

  bool ReadSharedStrings(std::vector<std::string_view> chunks) {
    ChunkReader c(std::move(chunks));
    c.U32();
    std::uint32_t unique = c.U32();
    if (c.Failed()) return false;
    for (std::uint32_t k = 0; k < unique && !c.AtEnd(); ++k) {
      sst_.push_back(c.UnicodeString());
      if (c.Failed()) return false;
    }
    return true;
  }

  std::string ByteText(std::string_view bytes) const { return CodePageToUtf8(bytes, codePage_); }

  // A text with an 8-bit character count (sheet and font names): in BIFF8 a flags byte follows the count.
  std::string ShortText(ByteReader& b) const {
    unsigned n = b.U8();
    if (biff_ < 8) return ByteText(b.Bytes(n));
    unsigned flags = b.U8();
    return (flags & 1) ? Utf16LeToUtf8(b.Bytes(2 * n)) : Latin1ToUtf8(b.Bytes(n));
  }

  // A BIFF8 string with a 16-bit character count (LABEL, STRING).
  std::string UnicodeText(ByteReader& b) {
    unsigned count = b.U16();
    unsigned flags = b.U8();
    if (flags & 0x08) b.U16();
    if (flags & 0x04) b.U32();
    return (flags & 1) ? Utf16LeToUtf8(b.Bytes(2 * count)) : Latin1ToUtf8(b.Bytes(count));
  }

  // The text of a LABEL or STRING record in this file's BIFF version: a count of 8 bits before BIFF3, of
  // 16 bits after, Unicode from BIFF8.
  std::string RecordText(ByteReader& b) {
    if (biff_ >= 8) return UnicodeText(b);
    if (biff_ == 2) return ByteText(b.Bytes(b.U8()));
    return ByteText(b.Bytes(b.U16()));
  }

  // Row and column of a cell record; false (and the record ignored) when the prefix is short. A cell
  // outside the sheet sets tooLarge_.
  bool CellPrefix(ByteReader& b, int& row, int& col) {
    row = static_cast<int>(b.U16());
    col = static_cast<int>(b.U16());
    if (biff_ == 2)
      b.Skip(3);
    else
      xf_ = static_cast<int>(b.U16());
    if (b.Failed()) return false;
    if (row >= Sheet::kMaxRows || col >= Sheet::kMaxCols) {
      tooLarge_ = true;
      return false;
    }
    return true;
  }

  void Add(int row, int col, ImportedCell::Kind kind, std::string text, double number) {
    ImportedCell c;
    c.row = row + 1;
    c.col = col + 1;
    c.kind = kind;
    c.text = std::move(text);
    c.number = number;
    c.xf = xf_;
    out_.cells.push_back(std::move(c));
  }

  void Formula(const Record& r) {
    ByteReader b(r.body);
    int row, col;
    if (!CellPrefix(b, row, col)) return;
    std::string_view result = b.Bytes(8);
    std::size_t tokenSize;
    if (biff_ == 2) {
      b.U8();
      tokenSize = b.U8();
    } else {
      b.U16();
      if (biff_ >= 5) b.U32();
      tokenSize = b.U16();
    }
    std::string_view tokens = b.Bytes(tokenSize);
    if (b.Failed()) {
      damaged_ = true;
      return;
    }
    ImportedCell c;
    c.row = row + 1;
    c.col = col + 1;
    c.xf = xf_;
    auto u = [&](int k) { return static_cast<unsigned char>(result[k]); };
    if (u(6) == 0xFF && u(7) == 0xFF) {
      switch (u(0)) {
        case 0:
          c.cachedKind = ImportedCell::Kind::Text;
          pendingString_ = out_.cells.size();
          break;
        case 1:
          c.cachedKind = ImportedCell::Kind::Boolean;
          c.number = u(2) ? 1 : 0;
          break;
        case 2:
          c.cachedKind = ImportedCell::Kind::Error;
          c.text = BiffErrorText(u(2));
          if (c.text.empty()) c.text = "#N/A";
          break;
        default: c.cachedKind = ImportedCell::Kind::Text; break;
      }
    } else {
      ByteReader v(result);
      c.cachedKind = ImportedCell::Kind::Number;
      c.number = v.F64();
    }
    bool invalid = false;
    if (DecodeBiffFormula(tokens, biff_, codePage_, c.formula, &invalid, names_)) {
      c.kind = ImportedCell::Kind::Formula;
    } else {
      c.kind = c.cachedKind;
      c.formulaKeptAsValue = true;
      if (invalid) damaged_ = true;
    }
    // A shared or array formula points at the cell whose record holds it; that record must exist.
    if (tokens.size() == 5 && (static_cast<unsigned char>(tokens[0]) == 0x01)) {
      ByteReader t(tokens.substr(1));
      unsigned r0 = t.U16(), c0 = t.U16();
      expPointers_.emplace_back(r0, biff_ >= 8 ? c0 : (c0 & 0xFF));
    }
    out_.cells.push_back(std::move(c));
  }

  SSStatus ReadSheet() {
    Record r;
    bool sawEof = false;
    while (records_.Next(r)) {
      if (r.id == biff::kEof) {
        sawEof = true;
        break;
      }
      if (IsBof(r.id)) {  // an embedded chart
        if (!SkipSubstream()) return kSSFileDamaged;
        continue;
      }
      ByteReader b(r.body);
      int row, col;
      std::size_t pending = pendingString_;
      pendingString_ = kNone;
      switch (r.id) {
        case biff::kFilePass: return kSSFileEncrypted;
        case biff::kCodePage: codePage_ = static_cast<int>(b.U16()); break;
        case biff::kName2:
        case biff::kName: ++names_; break;
        case biff::kFont:
          if (biff_ <= 4) Font(r);
          break;
        case biff::kXf4:
          if (biff_ == 4) Xf(r);
          break;
        case biff::kInteger2:
          if (biff_ == 2 && CellPrefix(b, row, col))
            Add(row, col, ImportedCell::Kind::Number, {}, static_cast<double>(b.U16()));
          break;
        case biff::kNumber2:
        case biff::kNumber:
          if (CellPrefix(b, row, col)) Add(row, col, ImportedCell::Kind::Number, {}, b.F64());
          break;
        case biff::kRk:
          if (CellPrefix(b, row, col)) Add(row, col, ImportedCell::Kind::Number, {}, RkToDouble(b.U32()));
          break;
        case biff::kMulRk: {  // several RK numbers in one row
          int r0 = static_cast<int>(b.U16());
          int c0 = static_cast<int>(b.U16());
          if (r0 >= Sheet::kMaxRows) {
            tooLarge_ = true;
            break;
          }
          while (b.Remaining() >= 8 && !b.Failed()) {
            xf_ = static_cast<int>(b.U16());
            double v = RkToDouble(b.U32());
            if (c0 >= Sheet::kMaxCols) {
              tooLarge_ = true;
              break;
            }
            Add(r0, c0++, ImportedCell::Kind::Number, {}, v);
          }
          break;
        }
        case biff::kLabel2:
        case biff::kLabel:
        case biff::kRString: {
          if (!CellPrefix(b, row, col)) break;
          std::string text = RecordText(b);
          if (b.Failed()) {
            damaged_ = true;
            break;
          }
          Add(row, col, ImportedCell::Kind::Text, std::move(text), 0);
          break;
        }
        case biff::kLabelSst: {
          if (!CellPrefix(b, row, col)) break;
          std::uint32_t index = b.U32();
          if (b.Failed() || index >= sst_.size()) {
            damaged_ = true;
            break;
          }
          Add(row, col, ImportedCell::Kind::Text, sst_[index], 0);
          break;
        }
        case biff::kBoolErr2:
        case biff::kBoolErr: {
          if (!CellPrefix(b, row, col)) break;
          unsigned value = b.U8();
          unsigned isError = b.U8();
          if (b.Failed()) break;
          if (isError) {
            std::string e = BiffErrorText(static_cast<int>(value));
            Add(row, col, ImportedCell::Kind::Error, e.empty() ? "#N/A" : e, 0);
          } else {
            Add(row, col, ImportedCell::Kind::Boolean, {}, value ? 1 : 0);
          }
          break;
        }
        case biff::kFormula2:
        case biff::kFormula3:
        case biff::kFormula: Formula(r); break;
        case biff::kArray:
        case biff::kSharedFormula:
        case biff::kTable: {  // shared, array and table formulas: they come between a FORMULA and its STRING
          pendingString_ = pending;
          unsigned r0 = b.U16();
          b.U16();
          unsigned c0 = b.U8();
          b.U8();
          if (b.Failed()) break;
          anchors_.emplace_back(r0, c0);
          // The formula itself, checked for damage only: the cells keep their cached values.
          if (r.id == biff::kArray)
            b.Skip(biff_ >= 5 ? 6 : 2);
          else if (r.id == biff::kSharedFormula)
            b.Skip(2);
          else
            break;
          std::string_view tokens = b.Bytes(b.U16());
          std::string ignored;
          bool invalid = false;
          if (b.Failed()) {
            damaged_ = true;
          } else if (!DecodeBiffFormula(tokens, biff_, codePage_, ignored, &invalid, names_) && invalid) {
            damaged_ = true;
          }
          break;
        }
        case biff::kString2:
        case biff::kString:
          if (pending != kNone) {
            std::string text = RecordText(b);
            if (b.Failed()) {
              damaged_ = true;
              break;
            }
            ImportedCell& c = out_.cells[pending];
            c.text = std::move(text);
          }
          break;
        case biff::kPrintHeaders: Page().headings = b.U16() != 0; break;
        case biff::kPrintGridLines: Page().gridlines = b.U16() != 0; break;
        case biff::kWindow2: {  // the sheet's window: whether its gridlines show
          const unsigned flags = b.U16();
          if (!b.Failed() && !out_.gridlines) out_.gridlines = (flags & 0x0002) != 0;
          break;
        }
        case biff::kLeftMargin: Margin(b, Page().leftMargin); break;
        case biff::kRightMargin: Margin(b, Page().rightMargin); break;
        case biff::kTopMargin: Margin(b, Page().topMargin); break;
        case biff::kBottomMargin: Margin(b, Page().bottomMargin); break;
        case biff::kPageSetup: {
          const unsigned paper = b.U16();
          b.Skip(8);  // scale, first page, fit across and down
          const unsigned flags = b.U16();
          // With fNoPls the paper and orientation were never set.
          if (b.Failed() || (flags & 0x04)) break;
          if (const std::string name = PaperOfCode(static_cast<int>(paper)); !name.empty()) Page().paper = name;
          Page().landscape = (flags & 0x02) == 0;
          break;
        }
        case biff::kColInfo: {
          unsigned first = b.U16(), last = b.U16(), width = b.U16();
          b.U16();
          bool hidden = b.U16() & 1;
          if (b.Failed()) break;
          for (unsigned k = first; k <= last && k < static_cast<unsigned>(Sheet::kMaxCols); ++k)
            out_.columnWidths[static_cast<int>(k) + 1] = hidden ? 0.0 : width / 256.0;
          break;
        }
        case biff::kColWidth2: {
          unsigned first = b.U8(), last = b.U8(), width = b.U16();
          if (b.Failed()) break;
          for (unsigned k = first; k <= last && k < static_cast<unsigned>(Sheet::kMaxCols); ++k)
            out_.columnWidths[static_cast<int>(k) + 1] = width / 256.0;
          break;
        }
        case biff::kRow2:
        case biff::kRow: {  // only its height is read
          unsigned rowIndex = b.U16();
          b.U16();
          b.U16();
          unsigned height = b.U16();
          if (b.Failed() || rowIndex >= static_cast<unsigned>(Sheet::kMaxRows) || (height & 0x8000)) break;
          out_.rowHeights[static_cast<int>(rowIndex) + 1] = static_cast<int>(height & 0x7FFF);
          break;
        }
        default: break;
      }
    }
    for (const auto& pointer : expPointers_)
      if (std::find(anchors_.begin(), anchors_.end(), pointer) == anchors_.end()) damaged_ = true;
    if (damaged_ || records_.Damaged() || !sawEof) return kSSFileDamaged;
    if (tooLarge_) return kSSFileTooLarge;
    out_.codePage = codePage_;
    return kSSOk;
  }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  RecordStream records_;
  ImportedSheet& out_;
  int biff_ = 0;
  int codePage_ = 1252;
  int names_ = 0;
  int xf_ = -1;  // of the cell record being read
  std::vector<CellFont> fonts_;
  std::vector<std::string> sst_;
  std::size_t pendingString_ = kNone;
  std::vector<std::pair<unsigned, unsigned>> expPointers_, anchors_;
  bool damaged_ = false;
  bool tooLarge_ = false;
};

void InitGsfOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    // A damaged container makes the library warn on standard error; the reader reports its own status.
    for (const char* domain : {"libgsf", "libgsf:msole", static_cast<const char*>(nullptr)})
      g_log_set_handler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                        [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
  });
}

// The container's allocation table, checked before any stream is trusted: every stream's sector chain
// must stay inside the file, end, be long enough for the stream, and no sector may belong to two chains
// (a damaged table makes one stream's bytes part of another).
bool CompoundDocumentIsSound(std::string_view d) {
  ByteReader h(d.substr(0, 512));
  h.Skip(30);
  unsigned sectorShift = h.U16();
  h.Skip(12);
  std::uint32_t fatSectors = h.U32();
  std::int32_t firstDir = h.I32();
  h.Skip(4);
  std::uint32_t miniCutoff = h.U32();
  std::int32_t firstMiniFat = h.I32();
  h.U32();
  std::int32_t firstDifat = h.I32();
  std::uint32_t difatSectors = h.U32();
  if (h.Failed() || (sectorShift != 9 && sectorShift != 12)) return false;
  const std::size_t sectorSize = std::size_t{1} << sectorShift;
  const std::size_t sectors = d.size() > sectorSize ? (d.size() - sectorSize) / sectorSize + 1 : 0;
  if (fatSectors > sectors || difatSectors > sectors) return false;
  auto sector = [&](std::size_t k) { return d.substr(sectorSize + k * sectorSize, sectorSize); };

  std::vector<std::int32_t> difat;
  for (int k = 0; k < 109; ++k) difat.push_back(h.I32());
  std::int32_t next = firstDifat;
  for (std::uint32_t k = 0; k < difatSectors && next >= 0; ++k) {
    if (static_cast<std::size_t>(next) >= sectors) return false;
    ByteReader r(sector(static_cast<std::size_t>(next)));
    for (std::size_t e = 0; e + 1 < sectorSize / 4; ++e) difat.push_back(r.I32());
    next = r.I32();
  }
  std::vector<std::int32_t> fat;
  for (std::uint32_t k = 0; k < fatSectors; ++k) {
    if (k >= difat.size() || difat[k] < 0 || static_cast<std::size_t>(difat[k]) >= sectors) return false;
    ByteReader r(sector(static_cast<std::size_t>(difat[k])));
    for (std::size_t e = 0; e < sectorSize / 4; ++e) fat.push_back(r.I32());
  }
  std::vector<unsigned char> owned(fat.size(), 0);
  // Walks one chain, marking its sectors; the number of sectors, or -1 when the chain is broken.
  auto walk = [&](std::int32_t start) -> long {
    long count = 0;
    std::int32_t s = start;
    while (s >= 0) {
      if (static_cast<std::size_t>(s) >= fat.size() || static_cast<std::size_t>(s) >= sectors || owned[s]) return -1;
      owned[static_cast<std::size_t>(s)] = 1;
      ++count;
      s = fat[static_cast<std::size_t>(s)];
    }
    return s == -2 ? count : -1;  // a chain ends with the end-of-chain mark
  };
  for (std::uint32_t k = 0; k < fatSectors; ++k)
    if (static_cast<std::size_t>(difat[k]) < owned.size()) owned[static_cast<std::size_t>(difat[k])] = 1;
  std::string directory;
  {
    std::int32_t s = firstDir;
    std::size_t guard = 0;
    while (s >= 0) {
      if (static_cast<std::size_t>(s) >= fat.size() || static_cast<std::size_t>(s) >= sectors || owned[s] ||
          ++guard > sectors)
        return false;
      owned[static_cast<std::size_t>(s)] = 1;
      directory.append(sector(static_cast<std::size_t>(s)));
      s = fat[static_cast<std::size_t>(s)];
    }
  }
  if (firstMiniFat >= 0 && walk(firstMiniFat) < 0) return false;
  for (std::size_t at = 0; at + 128 <= directory.size(); at += 128) {
    ByteReader e(std::string_view(directory).substr(at, 128));
    e.Skip(66);
    unsigned type = e.U8();
    e.Skip(116 - 67);
    std::int32_t start = e.I32();
    std::uint32_t size = e.U32();
    bool root = type == 5;
    if (type != 2 && !root) continue;
    if (!root && size < miniCutoff) continue;  // kept in the mini stream
    if (size == 0) continue;
    long count = walk(start);
    if (count < 0 || static_cast<std::uint64_t>(count) * sectorSize < size) return false;
  }
  return true;
}

// The workbook stream of a compound document; status when there is none or it cannot be read.
SSStatus WorkbookStream(std::string_view bytes, std::string& stream) {
  if (!CompoundDocumentIsSound(bytes)) return kSSFileDamaged;
  InitGsfOnce();
  GsfInput* input = gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                         static_cast<gsf_off_t>(bytes.size()), FALSE);
  if (!input) return kSSFileReadFailed;
  GError* error = nullptr;
  GsfInfile* ole = gsf_infile_msole_new(input, &error);
  g_object_unref(input);
  if (!ole) {
    if (error) g_error_free(error);
    return kSSFileDamaged;
  }
  SSStatus status = kSSFileUnknownFormat;
  int n = gsf_infile_num_children(ole);
  for (const char* wanted : {"Workbook", "Book"}) {
    for (int k = 0; k < n && status == kSSFileUnknownFormat; ++k) {
      const char* name = gsf_infile_name_by_index(ole, k);
      if (!name || g_ascii_strcasecmp(name, wanted) != 0) continue;
      GsfInput* child = gsf_infile_child_by_index(ole, k);
      if (!child) {
        status = kSSFileDamaged;
        break;
      }
      gsf_off_t size = gsf_input_size(child);
      if (size < 0) {
        status = kSSFileDamaged;
      } else if (static_cast<std::uint64_t>(size) > kMaxStream) {
        status = kSSFileTooLarge;
      } else {
        stream.resize(static_cast<std::size_t>(size));
        if (size == 0 || gsf_input_read(child, static_cast<std::size_t>(size),
                                        reinterpret_cast<guint8*>(stream.data())))
          status = kSSOk;
        else
          status = kSSFileDamaged;
      }
      g_object_unref(child);
    }
    if (status != kSSFileUnknownFormat) break;
  }
  g_object_unref(ole);
  return status;
}

}  // namespace

bool LooksLikeXls(std::string_view bytes) {
  if (bytes.substr(0, 8) == kOle2Signature) return true;
  ByteReader header(bytes);
  unsigned id = header.U16();
  unsigned len = header.U16();
  return !header.Failed() && IsBof(id) && len >= 4 && len <= 20;
}

SSStatus ReadXls(std::string_view bytes, ImportedSheet& out) {
  ImportedSheet sheet;
  std::string stream;
  std::string_view data = bytes;
  if (bytes.substr(0, 8) == kOle2Signature) {
    SSStatus s = WorkbookStream(bytes, stream);
    if (s != kSSOk) return s;
    data = stream;
  }
  BiffReader reader(data, sheet);
  SSStatus s = reader.Read();
  if (s != kSSOk) return s;
  out = std::move(sheet);
  return kSSOk;
}

}  // namespace lf
