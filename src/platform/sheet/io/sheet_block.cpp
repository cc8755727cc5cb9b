// The sheet block.
//
// Layout (little-endian): "LXSB", u16 version (1), u32 payload length, payload. The payload is a run of
// sections (u16 tag, u32 length, body) and ends with a u32 CRC-32 of everything before it in the payload.
// A reader skips sections it does not know, so a later writer may add some within the same version.
// Texts are UTF-8 with a u32 byte count; rows and columns are 1-based u16.
//   1 formats   u32 n; per format: font (name, i32 size, u8 flags, u32 colour), alignment (4 u8),
//               border (4 u8 styles, 4 u32 colours), pattern (u8, 2 u32), number format text, u8 flags
//   2 cells     u32 n; per cell: u16 row, u16 col, u32 format, u8 kind (0 format only, 1 number, 2 text,
//               3 logical, 4 error, 5 formula), then f64 / text / u8 / u8 / formula text
//   3 labels    u32 n; u16 col, text
//   4 widths    u32 n; u16 col, i32 width          5 heights  u32 n; u16 row, i32 height
//   6 names     u32 n; text, 4 u16 (first row, first col, last row, last col)
//   7 print     u8 present, 4 u16                  8 view     6 u8, u16 top row, u16 left col
//   9 cursor    u16 row, u16 col, 4 u16 selection
//  10 page      paper text, u8 landscape, 4 i32 margins in twips (left, right, top, bottom), u8 flags
//               (1 gridlines, 2 headings, 4 header and footer); readers before it skip it and print on A4

#include "platform/sheet/io/sheet_block.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/sheet/io/byte_io.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_status.h"
#include "util/text_util.h"

namespace lf {

namespace {

// These numbers are stored in the block, so an existing one cannot change its meaning without
// breaking blocks already written.
enum Tag : unsigned {
  kFormats = 1,
  kCells = 2,
  kLabels = 3,
  kWidths = 4,
  kHeights = 5,
  kNames = 6,
  kPrintArea = 7,
  kView = 8,
  kCursor = 9,
  kPage = 10
};
enum CellKind : unsigned { kFormatOnly = 0, kNumber = 1, kText = 2, kLogical = 3, kError = 4, kFormula = 5 };


// CRC-32 tables for eight bytes at a time: table[k][b] is the CRC of byte b followed by k zero bytes.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
// The first table holds the CRC step of each single byte, worked out bit by bit; each further
// table pushes the entry of the one before through one more zero byte.
CrcTables MakeCrcTables() {
  CrcTables t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  // Needs t[0] complete, as any of its entries may be looked up here.
  for (std::uint32_t n = 0; n < 256; ++n)
    for (std::size_t k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  return t;
}

// Writes a section's tag and a zero length, then fills in the real length when it goes out of
// scope. Everything written during its lifetime is the section's body, so the braces around each
// section in the encoder decide where it ends.
class Section {
 public:
  Section(ByteWriter& w, unsigned tag) : w_(w) {
    w_.U16(tag);
    at_ = w_.Size();
    w_.U32(0);
  }
  // The length leaves out its own four bytes: with at_ 2 and a size of 16, the body is 10 bytes.
  ~Section() { w_.PatchU32(at_, static_cast<std::uint32_t>(w_.Size() - at_ - 4)); }

 private:
  ByteWriter& w_;
  std::size_t at_;
};

void WriteRange(ByteWriter& w, const CellRange& r) {
  w.U16(static_cast<unsigned>(r.firstRow));
  w.U16(static_cast<unsigned>(r.firstCol));
  w.U16(static_cast<unsigned>(r.lastRow));
  w.U16(static_cast<unsigned>(r.lastCol));
}

// Reads all four numbers before judging them. A single cell passes, as first and last may be
// equal; a reversed range or one outside the sheet does not.
bool ReadRange(ByteReader& r, CellRange& range) {
  range.firstRow = static_cast<int>(r.U16());
  range.firstCol = static_cast<int>(r.U16());
  range.lastRow = static_cast<int>(r.U16());
  range.lastCol = static_cast<int>(r.U16());
  return !r.Failed() && Sheet::ValidCell(range.firstRow, range.firstCol) &&
         Sheet::ValidCell(range.lastRow, range.lastCol) && range.firstRow <= range.lastRow &&
         range.firstCol <= range.lastCol;
}

// A format carries no length of its own, so the order and width of the fields must match
// ReadFormat exactly; one byte more or less would shift every format after it.
void WriteFormat(ByteWriter& w, const CellFormat& f) {
  w.Text32(f.font.name);
  w.I32(f.font.size);
  w.U8((f.font.bold ? 1 : 0) | (f.font.italic ? 2 : 0) | (f.font.underline ? 4 : 0) | (f.font.strikeout ? 8 : 0) |
       (f.font.outline ? 16 : 0) | (f.font.shadow ? 32 : 0));
  w.U32(f.font.colour);
  w.U8(static_cast<unsigned>(f.alignment.horizontal));
  w.U8(f.alignment.wordWrap ? 1 : 0);
  w.U8(static_cast<unsigned>(f.alignment.vertical));
  w.U8(static_cast<unsigned>(f.alignment.orientation));
  for (BorderStyle style : {f.border.left, f.border.right, f.border.top, f.border.bottom})
    w.U8(static_cast<unsigned>(style));
  for (std::uint32_t c : {f.border.leftColour, f.border.rightColour, f.border.topColour, f.border.bottomColour})
    w.U32(c);
  w.U8(static_cast<unsigned>(f.pattern.pattern));
  w.U32(f.pattern.foreground);
  w.U32(f.pattern.background);
  w.Text32(f.numberFormat);
  w.U8((f.locked ? 1 : 0) | (f.hidden ? 2 : 0));
}

// Fills f before the codes are checked, so on false f may hold enum values that do not exist and
// must be dropped.
bool ReadFormat(ByteReader& r, CellFormat& f) {
  f.font.name = r.Text32();
  f.font.size = r.I32();
  unsigned flags = r.U8();
  f.font.bold = flags & 1;
  f.font.italic = flags & 2;
  f.font.underline = flags & 4;
  f.font.strikeout = flags & 8;
  f.font.outline = flags & 16;
  f.font.shadow = flags & 32;
  f.font.colour = r.U32();
  const unsigned horizontal = r.U8();
  f.alignment.wordWrap = r.U8() != 0;
  const unsigned vertical = r.U8();
  const unsigned orientation = r.U8();
  f.alignment.horizontal = static_cast<HorizontalAlignment>(horizontal);
  f.alignment.vertical = static_cast<VerticalAlignment>(vertical);
  f.alignment.orientation = static_cast<TextOrientation>(orientation);
  // Unknown codes are only noted here and while the borders are read; the verdict falls at the
  // end, together with the reader's state and the font size, which may be 0 to 8180.
  bool codesKnown = horizontal >= 1 && horizontal <= 7 && vertical >= 1 && vertical <= 3 && orientation <= 3;
  for (BorderStyle* style : {&f.border.left, &f.border.right, &f.border.top, &f.border.bottom}) {
    const unsigned code = r.U8();
    *style = static_cast<BorderStyle>(code);
    codesKnown = codesKnown && code <= 7;
  }
  f.border.leftColour = r.U32();
  f.border.rightColour = r.U32();
  f.border.topColour = r.U32();
  f.border.bottomColour = r.U32();
  f.pattern.pattern = static_cast<int>(r.U8());
  f.pattern.foreground = r.U32();
  f.pattern.background = r.U32();
  f.numberFormat = r.Text32();
  unsigned protection = r.U8();
  f.locked = protection & 1;
  f.hidden = protection & 2;
  return !r.Failed() && codesKnown && f.font.size >= 0 && f.font.size <= 409 * 20;
}

// A count read from the block may not promise more elements than the bytes left can hold.
bool PlausibleCount(const ByteReader& r, std::uint32_t count, std::size_t minElementSize) {
  // Multiplied in 64 bits so that a huge count cannot wrap round to a small product. With 100
  // bytes left and 9 bytes a cell, 11 cells pass and 12 do not. This keeps a false count from
  // starting a long loop.
  return static_cast<std::uint64_t>(count) * minElementSize <= r.Remaining();
}

// Fills sheet section by section and stops at the first damage, leaving what was set until then;
// the caller therefore passes a new sheet. Formats must come before the cells that use them: until
// a formats section is read, the map knows index 0 alone.
SSStatus ReadPayload(std::string_view payload, Sheet& sheet) {
  ByteReader r(payload);
  std::vector<int> formatMap{0};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pendingFormats;  // cell key, stored index
  while (!r.AtEnd()) {
    unsigned tag = r.U16();
    std::uint32_t length = r.U32();
    std::string_view body = r.Bytes(length);
    if (r.Failed()) return kSSFileDamaged;
    // Each section gets a reader over its own body, so a bad count inside cannot run into the next
    // section, and bytes a case leaves unread are passed over.
    ByteReader s(body);
    switch (tag) {
      case kFormats: {
        std::uint32_t n = s.U32();
        // A format takes at least 51 bytes even with both texts empty, so 40 is a loose lower
        // bound.
        if (!PlausibleCount(s, n, 40)) return kSSFileDamaged;
        formatMap.clear();
        for (std::uint32_t k = 0; k < n; ++k) {
          CellFormat f;
          if (!ReadFormat(s, f)) return kSSFileDamaged;
          // Cells name formats by their place in the block, while the sheet hands out its own
          // index; the map leads from one to the other.
          formatMap.push_back(sheet.AddFormat(f));
        }
        if (formatMap.empty()) formatMap.push_back(0);
        break;
      }
      case kCells: {
        std::uint32_t n = s.U32();
        if (!PlausibleCount(s, n, 9)) return kSSFileDamaged;
        // Rows and columns start at 1, so the first cell is always beyond 0, 0. After row 3,
        // column 5, the cells (3, 6) and (4, 1) are accepted, but (3, 4) and a second (3, 5) are
        // not.
        int lastRow = 0, lastCol = 0;
        for (std::uint32_t k = 0; k < n; ++k) {
          int row = static_cast<int>(s.U16());
          int col = static_cast<int>(s.U16());
          std::uint32_t format = s.U32();
          unsigned kind = s.U8();
          if (s.Failed() || !Sheet::ValidCell(row, col) || format >= formatMap.size()) return kSSFileDamaged;
          // Cells come in row order; a cell out of order or twice is damage.
          if (row < lastRow || (row == lastRow && col <= lastCol)) return kSSFileDamaged;
          lastRow = row;
          lastCol = col;
          switch (kind) {
            case kFormatOnly: break;
            case kNumber: sheet.SetNumber(row, col, s.F64()); break;
            case kText: sheet.SetText(row, col, Nfc(s.Text32())); break;
            case kLogical: sheet.SetLogical(row, col, s.U8() != 0); break;
            case kError: {
              auto e = static_cast<CellError>(s.U8());
              // An error code counts as known when it has a display text.
              if (CellErrorText(e).empty()) return kSSFileDamaged;
              sheet.SetError(row, col, e);
              break;
            }
            case kFormula: {
              std::string text = Nfc(s.Text32());
              if (s.Failed() || sheet.SetFormula(row, col, text) != 0) return kSSFileDamaged;
              break;
            }
            default: return kSSFileDamaged;
          }
          // Catches a value cut short, which the cases above may already have put into the sheet;
          // that does no harm, as the sheet is thrown away on damage.
          if (s.Failed()) return kSSFileDamaged;
          // Stored index 0 sets nothing, so the cell keeps the format a new sheet gives it. For a
          // cell of kind kFormatOnly this is the only effect.
          if (format != 0) sheet.SetFormatIndex(row, col, formatMap[format]);
        }
        break;
      }
      case kLabels: {
        std::uint32_t n = s.U32();
        if (!PlausibleCount(s, n, 6)) return kSSFileDamaged;
        for (std::uint32_t k = 0; k < n; ++k) {
          int col = static_cast<int>(s.U16());
          std::string label = Nfc(s.Text32());
          if (s.Failed() || col < 1 || col > Sheet::kMaxCols) return kSSFileDamaged;
          sheet.SetColumnLabel(col, label);
        }
        break;
      }
      case kWidths:
      case kHeights: {
        std::uint32_t n = s.U32();
        if (!PlausibleCount(s, n, 6)) return kSSFileDamaged;
        // Widths and heights share one record form; only the upper limit of the index and the
        // setter differ.
        int limit = tag == kWidths ? Sheet::kMaxCols : Sheet::kMaxRows;
        for (std::uint32_t k = 0; k < n; ++k) {
          int index = static_cast<int>(s.U16());
          std::int32_t size = s.I32();
          if (s.Failed() || index < 1 || index > limit || size < 0 || size > 0xFFFF) return kSSFileDamaged;
          if (tag == kWidths)
            sheet.SetColumnWidth(index, size);
          else
            sheet.SetRowHeight(index, size);
        }
        break;
      }
      case kNames: {
        std::uint32_t n = s.U32();
        if (!PlausibleCount(s, n, 12)) return kSSFileDamaged;
        for (std::uint32_t k = 0; k < n; ++k) {
          std::string name = s.Text32();
          CellRange range;
          if (!ReadRange(s, range) || !sheet.DefineName(name, range)) return kSSFileDamaged;
        }
        break;
      }
      case kPrintArea: {
        bool present = s.U8() != 0;
        CellRange range;
        // The range follows only when the flag is set; without a print area the body is the flag
        // alone.
        if (present) {
          if (!ReadRange(s, range)) return kSSFileDamaged;
          sheet.SetPrintArea(range);
        }
        // Still needed when no range is read: an empty body fails on the flag itself.
        if (s.Failed()) return kSSFileDamaged;
        break;
      }
      case kView: {
        SheetView v;
        v.rowHeadings = s.U8() != 0;
        v.colHeadings = s.U8() != 0;
        v.gridlines = s.U8() != 0;
        // Elements of a braced list are evaluated from left to right, so the three reads keep the
        // order of the file. The raw numbers are kept for the range check below.
        const unsigned modes[] = {s.U8(), s.U8(), s.U8()};
        v.showSelections = static_cast<ViewMode>(modes[0]);
        v.hScrollBar = static_cast<ViewMode>(modes[1]);
        v.vScrollBar = static_cast<ViewMode>(modes[2]);
        int top = static_cast<int>(s.U16());
        int left = static_cast<int>(s.U16());
        if (s.Failed() || modes[0] > 2 || modes[1] > 2 || modes[2] > 2 || !Sheet::ValidCell(top, left))
          return kSSFileDamaged;
        sheet.SetView(v);
        sheet.SetTopLeft(top, left);
        break;
      }
      case kCursor: {
        int row = static_cast<int>(s.U16());
        int col = static_cast<int>(s.U16());
        CellRange selection;
        if (!ReadRange(s, selection) || !Sheet::ValidCell(row, col)) return kSSFileDamaged;
        sheet.SetCurrentCell(row, col);
        sheet.SetSelection(selection);  // keeps the current cell when it lies inside
        break;
      }
      case kPage: {
        PageSetup page;
        page.paper = s.Text32();
        page.landscape = s.U8() != 0;
        for (int* margin : {&page.leftMargin, &page.rightMargin, &page.topMargin, &page.bottomMargin}) {
          *margin = s.I32();
          // At 1440 twips to the inch, a margin may be 0 to 10 inches.
          if (*margin < 0 || *margin > 10 * 1440) return kSSFileDamaged;
        }
        const unsigned flags = s.U8();
        if (s.Failed()) return kSSFileDamaged;
        page.gridlines = flags & 1;
        page.headings = flags & 2;
        page.headerFooter = flags & 4;
        sheet.SetPage(page);
        break;
      }
      default: break;  // a section of a later writer
    }
  }
  return kSSOk;
}

}  // namespace

// Takes eight bytes a round with one table lookup for each, then the rest singly. The first byte
// of a round has seven more behind it and so uses t[7], the last uses t[0]. The result is the same
// as going byte by byte; an empty payload gives 0.
std::uint32_t SheetBlockChecksum(std::string_view payload) {
  static const CrcTables t = MakeCrcTables();
  std::uint32_t c = 0xFFFFFFFFu;
  const auto* p = reinterpret_cast<const unsigned char*>(payload.data());
  std::size_t n = payload.size();
  for (; n >= 8; n -= 8, p += 8) {
    // Put together byte by byte, so neither the machine's byte order nor the alignment of the data
    // matters. The cast keeps the top byte from being shifted into the sign bit of an int.
    std::uint32_t lo = c ^ (p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
        t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  // The 0 to 7 bytes left over: of 20 bytes, two rounds take 16 and this loop the last 4.
  for (; n > 0; --n, ++p) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Appends the block to whatever out already holds. Lengths and counts not known beforehand are
// written as 0 and patched later, the innermost first and the payload length last.
void EncodeSheetBlock(const Sheet& sheet, std::string& out) {
  out.reserve(out.size() + 4096 + sheet.CellCount() * 24);
  ByteWriter w(out);
  w.Bytes(kSheetBlockMagic);
  w.U16(kSheetBlockVersion);
  std::size_t lengthAt = w.Size();
  w.U32(0);
  std::size_t payloadStart = w.Size();
  {
    // Formats are written in index order, so a cell's format index serves unchanged as its stored
    // index. The section comes before the cells because the reader resolves their formats as it
    // goes.
    Section section(w, kFormats);
    w.U32(static_cast<std::uint32_t>(sheet.FormatCount()));
    for (int k = 0; k < sheet.FormatCount(); ++k) WriteFormat(w, sheet.FormatAt(k));
  }
  {
    Section section(w, kCells);
    std::size_t countAt = w.Size();
    w.U32(0);
    std::uint32_t count = 0;
    // The visit must go by row, then column, with each cell once, or the reader will take the
    // block for damaged.
    sheet.ForEachCell([&](const CellView& c) {
      ++count;
      w.U16(static_cast<unsigned>(c.row));
      w.U16(static_cast<unsigned>(c.col));
      w.U32(static_cast<std::uint32_t>(c.formatIndex));
      // Only the text of a formula is stored, not its result, which the decoder calculates again.
      if (!c.formula.empty()) {
        w.U8(kFormula);
        w.Text32(c.formula);
        return;
      }
      switch (c.type) {
        // An empty cell has no value to write but may still carry a format.
        case CellType::Empty: w.U8(kFormatOnly); break;
        case CellType::Number:
          w.U8(kNumber);
          w.F64(c.number);
          break;
        case CellType::Text:
          w.U8(kText);
          w.Text32(c.text);
          break;
        case CellType::Logical:
          w.U8(kLogical);
          w.U8(c.number != 0 ? 1 : 0);
          break;
        case CellType::Error:
          w.U8(kError);
          w.U8(static_cast<unsigned>(c.error));
          break;
      }
    });
    // Patched with the number of records really written, which is what the reader loops over.
    w.PatchU32(countAt, count);
  }
  {
    Section section(w, kLabels);
    // Collected first, so that the count can go ahead of the labels.
    std::vector<std::pair<int, std::string>> labels;
    for (int col = 1; col <= Sheet::kMaxCols; ++col) {
      std::string label = sheet.ColumnLabel(col);
      if (!label.empty()) labels.emplace_back(col, std::move(label));
    }
    w.U32(static_cast<std::uint32_t>(labels.size()));
    for (const auto& [col, label] : labels) {
      w.U16(static_cast<unsigned>(col));
      w.Text32(label);
    }
  }
  // Widths and heights: only the ones set, each after its column or row.
  auto writeSizes = [&w](unsigned tag, int last, auto isSet, auto size) {
    Section section(w, tag);
    std::size_t countAt = w.Size();
    w.U32(0);
    std::uint32_t count = 0;
    for (int k = 1; k <= last; ++k)
      if (isSet(k)) {
        ++count;
        w.U16(static_cast<unsigned>(k));
        w.I32(size(k));
      }
    // Runs before the section closes at the end of the lambda. With no size set, the section is
    // still written, with a count of 0.
    w.PatchU32(countAt, count);
  };
  writeSizes(
      kWidths, Sheet::kMaxCols, [&](int col) { return sheet.HasCustomColumnWidth(col); },
      [&](int col) { return sheet.ColumnWidth(col); });
  writeSizes(
      kHeights, Sheet::kMaxRows, [&](int row) { return sheet.HasCustomRowHeight(row); },
      [&](int row) { return sheet.RowHeight(row); });
  {
    Section section(w, kNames);
    auto names = sheet.Names();
    w.U32(static_cast<std::uint32_t>(names.size()));
    for (const auto& [name, range] : names) {
      w.Text32(name);
      WriteRange(w, range);
    }
  }
  {
    Section section(w, kPrintArea);
    auto area = sheet.PrintArea();
    w.U8(area ? 1 : 0);
    if (area) WriteRange(w, *area);
  }
  {
    Section section(w, kView);
    const SheetView& v = sheet.View();
    w.U8(v.rowHeadings ? 1 : 0);
    w.U8(v.colHeadings ? 1 : 0);
    w.U8(v.gridlines ? 1 : 0);
    w.U8(static_cast<unsigned>(v.showSelections));
    w.U8(static_cast<unsigned>(v.hScrollBar));
    w.U8(static_cast<unsigned>(v.vScrollBar));
    w.U16(static_cast<unsigned>(sheet.TopRow()));
    w.U16(static_cast<unsigned>(sheet.LeftCol()));
  }
  {
    Section section(w, kPage);
    const PageSetup& page = sheet.Page();
    w.Text32(page.paper);
    w.U8(page.landscape ? 1 : 0);
    for (int margin : {page.leftMargin, page.rightMargin, page.topMargin, page.bottomMargin}) w.I32(margin);
    w.U8((page.gridlines ? 1 : 0) | (page.headings ? 2 : 0) | (page.headerFooter ? 4 : 0));
  }
  {
    Section section(w, kCursor);
    w.U16(static_cast<unsigned>(sheet.CurrentRow()));
    w.U16(static_cast<unsigned>(sheet.CurrentCol()));
    WriteRange(w, sheet.Selection());
  }
  // Taken only after the last section has closed, as closing patches its length and the checksum
  // must cover the final bytes. The view is not used once the checksum is appended, since out may
  // move its buffer then.
  std::string_view payload(out.data() + payloadStart, out.size() - payloadStart);
  w.U32(SheetBlockChecksum(payload));
  // The length counts the checksum too: 100 bytes of sections give 104.
  w.PatchU32(lengthAt, static_cast<std::uint32_t>(out.size() - payloadStart));
}

// Reads one block from the start of bytes, which may go on after it. The header, the checksum and
// then the sections are checked in turn; sheet and consumed change only on success.
SSStatus DecodeSheetBlock(std::string_view bytes, Sheet& sheet, std::size_t* consumed) {
  ByteReader header(bytes);
  if (header.Bytes(4) != kSheetBlockMagic) return kSSFileUnknownFormat;
  unsigned version = header.U16();
  std::uint32_t length = header.U32();
  if (header.Failed()) return kSSFileDamaged;
  // Tested before the length and checksum, so that a block of a later version is reported as newer
  // and not as damaged.
  if (version > kSheetBlockVersion) return kSSFileNewerVersion;
  // The payload holds at least its 4 checksum bytes; a smaller length would wrap round in the
  // subtractions below.
  if (version == 0 || length < 4 || length > kSheetBlockMaxPayload || length > header.Remaining())
    return kSSFileDamaged;
  // With a length of 104, the sections are the first 100 bytes after the header and the checksum
  // the last 4.
  std::string_view payload = bytes.substr(kSheetBlockHeader, length - 4);
  ByteReader sum(bytes.substr(kSheetBlockHeader + length - 4, 4));
  if (sum.U32() != SheetBlockChecksum(payload)) return kSSFileDamaged;

  // Everything goes into a new sheet first, so that a damaged block leaves the caller's sheet as it was.
  Sheet fresh;
  // Formulas may refer to cells or names that are read later, so recalculation waits until the
  // whole payload is in.
  fresh.SetAutoRecalc(false);
  SSStatus status = ReadPayload(payload, fresh);
  if (status != kSSOk) return status;
  // The block holds neither of these two settings, so they are carried over from the caller's
  // sheet before the swap.
  fresh.SetAutoRecalc(sheet.AutoRecalc());
  fresh.SetFileName(sheet.FileName());
  fresh.Recalculate();
  // Comes after filling and recalculating, so that a sheet just loaded does not count as changed.
  fresh.SetChanged(false);
  sheet.SwapContents(fresh);
  // Tells the caller where the data after the block begins; null when it does not need to know.
  if (consumed) *consumed = kSheetBlockHeader + length;
  return kSSOk;
}

}  // namespace lf
