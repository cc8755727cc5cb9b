// Excel 4 worksheets.
//
// Layout written: a bare BIFF4 record stream. BOF (0x0409, worksheet), CODEPAGE 1252 and the calculation
// settings, the page setup (PRINTHEADERS, PRINTGRIDLINES, the four margins, PAGESETUP), DEFAULTROWHEIGHT, the fonts (FONT 0x0231; index 4 is never used), number formats (FORMAT
// 0x041E, numbered by their order), 15 style XFs, the default cell XF 15 and one cell XF per format the
// cells use (XF 0x0443), STYLE "Normal", WINDOW1, DEFCOLWIDTH, COLINFO per column width, DIMENSIONS,
// ROW per row height, the cells in row order (LABEL, NUMBER, BOOLERR, FORMULA with its cached result, STRING after a formula
// with a text result), WINDOW2 and EOF. Texts are Windows-1252.

#include "platform/sheet/io/xls_writer.h"

#include <algorithm>
#include <vector>

#include "util/text_util.h"
#include "platform/sheet/io/biff_formula.h"
#include "platform/sheet/io/biff_records.h"
#include "platform/sheet/io/biff_palette.h"
#include "platform/sheet/io/byte_io.h"
#include "platform/sheet/print_layout.h"

namespace lf {

namespace {

constexpr unsigned kStyleXfs = 15;
constexpr unsigned kDefaultCellXf = 15;
// The most a LABEL record's body can carry after its prefix and length; a longer text is cut there and
// counted with the lossy cells. (Excel 4 itself showed 255 characters; other readers take the whole record.)
constexpr std::size_t kMaxText = 2080 - 8;

class RecordWriter {
 public:
  explicit RecordWriter(std::string& out) : w_(out) {}
  // Starts a record; the body follows through the writer it returns, and End() fills in its length.
  ByteWriter& Begin(unsigned id) {
    w_.U16(id);
    lengthAt_ = w_.Size();
    w_.U16(0);
    return w_;
  }
  void End() { w_.PatchU16(lengthAt_, static_cast<unsigned>(w_.Size() - lengthAt_ - 2)); }
  void U16Record(unsigned id, unsigned value) {
    Begin(id).U16(value);
    End();
  }

 private:
  ByteWriter w_;
  std::size_t lengthAt_ = 0;
};

// The nearest of the default palette's first eight colours (indexes 8..15); automatic for black.
unsigned PaletteIndex(std::uint32_t bgr) {
  unsigned best = 0;
  long bestDistance = -1;
  for (unsigned k = 0; k < 8; ++k) {
    long d = 0;
    for (int shift : {0, 8, 16}) {
      long a = (bgr >> shift) & 0xFF, b = (kBiffPalette[k] >> shift) & 0xFF;
      d += (a - b) * (a - b);
    }
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return kBiffPaletteFirst + best;
}

std::string Cp1252Limited(std::string_view utf8, bool& lossy) {
  int lost = 0;
  std::string bytes = Utf8ToWindows1252(utf8, &lost);
  if (lost > 0) lossy = true;
  if (bytes.size() > kMaxText) {
    bytes.resize(kMaxText);
    lossy = true;
  }
  return bytes;
}

}  // namespace

void EncodeExcel4(const Sheet& sheet, std::string& out, int& lossyCells, int& formulaAsValue) {
  lossyCells = 0;
  formulaAsValue = 0;
  out.clear();
  RecordWriter rec(out);

  // Fonts and number formats the sheet's formats use, and one cell XF per sheet format.
  std::vector<CellFont> fonts;
  std::vector<std::string> numberFormats{"General"};
  std::vector<unsigned> xfOfFormat(static_cast<std::size_t>(std::max(1, sheet.FormatCount())), kDefaultCellXf);
  struct Xf {
    unsigned font, numberFormat;
    CellFormat format;
  };
  std::vector<Xf> cellXfs;
  // The position of item in list, added when new; 0 (the default) once the list is full.
  auto indexIn = [](auto& list, const auto& item) -> std::size_t {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) return static_cast<std::size_t>(found - list.begin());
    if (list.size() >= 250) return 0;
    list.push_back(item);
    return list.size() - 1;
  };
  auto fontIndex = [&](const CellFont& f) -> unsigned {
    std::size_t k = indexIn(fonts, f);
    return static_cast<unsigned>(k < 4 ? k : k + 1);  // font 4 is never used
  };
  auto formatIndex = [&](const std::string& code) -> unsigned {
    return static_cast<unsigned>(indexIn(numberFormats, code));
  };
  fontIndex(sheet.FormatAt(0).font);
  cellXfs.push_back({0, 0, sheet.FormatAt(0)});
  xfOfFormat[0] = kDefaultCellXf;
  for (int k = 1; k < sheet.FormatCount() && cellXfs.size() < 3000; ++k) {
    const CellFormat& f = sheet.FormatAt(k);
    cellXfs.push_back({fontIndex(f.font), formatIndex(f.numberFormat), f});
    xfOfFormat[static_cast<std::size_t>(k)] = kDefaultCellXf + static_cast<unsigned>(cellXfs.size() - 1);
  }

  {
    ByteWriter& w = rec.Begin(biff::kBof4);
    w.U16(0x0400);
    w.U16(0x0010);
    w.U16(0);
    rec.End();
  }
  rec.U16Record(biff::kCodePage, 1252);
  rec.U16Record(biff::kCalcMode, 1);
  rec.U16Record(biff::kCalcCount, 100);
  rec.U16Record(biff::kRefMode, 1);
  rec.U16Record(biff::kIteration, 0);
  rec.Begin(biff::kDelta).F64(0.001);
  rec.End();
  rec.U16Record(biff::kSaveRecalc, 1);
  rec.U16Record(biff::kDateMode, 0);
  // The page setup: what prints, the margins in inches, the paper and its orientation.
  const PageSetup& page = sheet.Page();
  rec.U16Record(biff::kPrintHeaders, page.headings ? 1 : 0);
  rec.U16Record(biff::kPrintGridLines, page.gridlines ? 1 : 0);
  const std::pair<unsigned, int> margins[] = {{biff::kLeftMargin, page.leftMargin},
                                              {biff::kRightMargin, page.rightMargin},
                                              {biff::kTopMargin, page.topMargin},
                                              {biff::kBottomMargin, page.bottomMargin}};
  for (const auto& [id, twips] : margins) {
    rec.Begin(id).F64(twips / 1440.0);
    rec.End();
  }
  {
    ByteWriter& w = rec.Begin(biff::kPageSetup);
    w.U16(static_cast<unsigned>(PaperCode(page.paper)));
    w.U16(100);  // scale, per cent
    w.U16(1);    // first page number
    w.U16(1);    // fit to one page across and down, when fitting is chosen
    w.U16(1);
    w.U16(page.landscape ? 0 : 0x02);  // portrait flag; paper, scale and orientation are set
    rec.End();
  }
  {
    ByteWriter& w = rec.Begin(biff::kDefaultRowHeight);
    w.U16(0);
    w.U16(Sheet::kDefaultRowHeight);
    rec.End();
  }
  for (std::size_t k = 0; k < fonts.size(); ++k) {
    const CellFont& f = fonts[k];
    ByteWriter& w = rec.Begin(biff::kFont);
    w.U16(static_cast<unsigned>(std::clamp(f.size, 20, 409 * 20)));
    w.U16((f.bold ? 1u : 0u) | (f.italic ? 2u : 0u) | (f.underline ? 4u : 0u) | (f.strikeout ? 8u : 0u) |
          (f.outline ? 16u : 0u) | (f.shadow ? 32u : 0u));
    w.U16(f.colour == 0 ? 0x7FFF : PaletteIndex(f.colour));
    std::string name = Utf8ToWindows1252(f.name);
    if (name.size() > 255) name.resize(255);
    w.U8(static_cast<unsigned>(name.size()));
    w.Bytes(name);
    rec.End();
  }
  for (const std::string& code : numberFormats) {
    ByteWriter& w = rec.Begin(biff::kFormat);
    w.U16(0);
    std::string bytes = Utf8ToWindows1252(code);
    if (bytes.size() > 255) bytes.resize(255);
    w.U8(static_cast<unsigned>(bytes.size()));
    w.Bytes(bytes);
    rec.End();
  }
  auto writeXf = [&](unsigned font, unsigned numberFormat, const CellFormat& f, bool style, unsigned used) {
    ByteWriter& w = rec.Begin(biff::kXf4);
    w.U8(font);
    w.U8(numberFormat);
    unsigned type = (f.locked ? 1u : 0u) | (f.hidden ? 2u : 0u) | (style ? 4u : 0u) | ((style ? 0xFFFu : 0u) << 4);
    w.U16(type);
    const auto code = [](auto value) { return static_cast<int>(value); };
    unsigned align = static_cast<unsigned>(std::clamp(code(f.alignment.horizontal) - 1, 0, 6)) |
                     (f.alignment.wordWrap ? 8u : 0u) |
                     (static_cast<unsigned>(std::clamp(code(f.alignment.vertical) - 1, 0, 2)) << 4) |
                     (static_cast<unsigned>(std::clamp(code(f.alignment.orientation), 0, 3)) << 6);
    w.U8(align);
    w.U8(used);
    unsigned pattern = static_cast<unsigned>(std::clamp(f.pattern.pattern, 0, 18));
    unsigned fore = pattern ? PaletteIndex(f.pattern.foreground) : 24;
    unsigned back = pattern ? PaletteIndex(f.pattern.background) : 25;
    w.U16(pattern | (fore << 6) | (back << 11));
    w.U32(0);
    rec.End();
  };
  CellFormat defaults;
  for (unsigned k = 0; k < kStyleXfs; ++k) writeXf(0, 0, defaults, true, k == 0 ? 0x00 : 0xF4);
  for (const Xf& xf : cellXfs) writeXf(xf.font, xf.numberFormat, xf.format, false, 0xFC);
  {
    ByteWriter& w = rec.Begin(biff::kStyle);
    w.U16(0x8000);
    w.U8(0);
    w.U8(0xFF);
    rec.End();
  }
  {
    ByteWriter& w = rec.Begin(biff::kWindow1);
    for (unsigned v : {120u, 120u, 21900u, 13425u, 0u}) w.U16(v);
    rec.End();
  }
  rec.U16Record(biff::kDefColWidth, 8);
  for (int col = 1; col <= Sheet::kMaxCols; ++col) {
    if (!sheet.HasCustomColumnWidth(col)) continue;
    ByteWriter& w = rec.Begin(biff::kColInfo);
    w.U16(static_cast<unsigned>(col - 1));
    w.U16(static_cast<unsigned>(col - 1));
    w.U16(static_cast<unsigned>(std::clamp(sheet.ColumnWidth(col), 0, 0xFFFF)));
    w.U16(kDefaultCellXf);
    w.U16(sheet.ColumnWidth(col) == 0 ? 1 : 0);
    w.U16(0);
    rec.End();
  }
  // DIMENSIONS: filled in once the cells are written, from the cells really written.
  std::size_t dimensionsAt = out.size() + 4;
  {
    ByteWriter& w = rec.Begin(biff::kDimensions);
    for (int k = 0; k < 5; ++k) w.U16(0);
    rec.End();
  }
  for (int row = 1; row <= Sheet::kMaxRows; ++row) {
    if (!sheet.HasCustomRowHeight(row)) continue;
    ByteWriter& w = rec.Begin(biff::kRow);
    w.U16(static_cast<unsigned>(row - 1));
    w.U16(0);
    w.U16(0);
    w.U16(static_cast<unsigned>(std::clamp(sheet.RowHeight(row), 0, 0x7FFF)));
    w.U16(0);
    w.U16(0);
    w.U16(sheet.RowHeight(row) == 0 ? 0x0060 : 0x0040);  // height set by hand; hidden when 0
    w.U16(kDefaultCellXf);
    rec.End();
  }
  int lastRow = 0, lastCol = 0;

  sheet.ForEachCell([&](const CellView& c) {
    lastRow = std::max(lastRow, c.row);
    lastCol = std::max(lastCol, c.col);
    unsigned xf = c.formatIndex >= 0 && static_cast<std::size_t>(c.formatIndex) < xfOfFormat.size()
                      ? xfOfFormat[static_cast<std::size_t>(c.formatIndex)]
                      : kDefaultCellXf;
    auto prefix = [&](ByteWriter& w) {
      w.U16(static_cast<unsigned>(c.row - 1));
      w.U16(static_cast<unsigned>(c.col - 1));
      w.U16(xf);
    };
    bool lossy = false;
    std::string tokens;
    if (!c.formula.empty()) {
      if (c.compiled && c.formula.size() <= kLongestBiff4FormulaText && EncodeBiff4Formula(*c.compiled, tokens, &lossy)) {
        ByteWriter& w = rec.Begin(biff::kFormula);
        prefix(w);
        switch (c.type) {
          case CellType::Number: w.F64(c.number); break;
          case CellType::Text:
          case CellType::Empty:
            for (unsigned b : {0u, 0u, 0u, 0u, 0u, 0u, 0xFFu, 0xFFu}) w.U8(b);
            break;
          case CellType::Logical:
            for (unsigned b : {1u, 0u, c.number != 0 ? 1u : 0u, 0u, 0u, 0u, 0xFFu, 0xFFu}) w.U8(b);
            break;
          case CellType::Error:
            for (unsigned b : {2u, 0u, static_cast<unsigned>(c.error), 0u, 0u, 0u, 0xFFu, 0xFFu}) w.U8(b);
            break;
        }
        w.U16(0x0002);  // calculate on open
        w.U16(static_cast<unsigned>(tokens.size()));
        w.Bytes(tokens);
        rec.End();
        if (c.type == CellType::Text || c.type == CellType::Empty) {
          std::string bytes = Cp1252Limited(c.text, lossy);
          ByteWriter& s = rec.Begin(biff::kString);
          s.U16(static_cast<unsigned>(bytes.size()));
          s.Bytes(bytes);
          rec.End();
        }
        if (lossy) ++lossyCells;
        return;
      }
      ++formulaAsValue;
    }
    switch (c.type) {
      case CellType::Empty: {
        ByteWriter& w = rec.Begin(biff::kBlank);
        prefix(w);
        rec.End();
        break;
      }
      case CellType::Number: {
        ByteWriter& w = rec.Begin(biff::kNumber);
        prefix(w);
        w.F64(c.number);
        rec.End();
        break;
      }
      case CellType::Text: {
        std::string bytes = Cp1252Limited(c.text, lossy);
        ByteWriter& w = rec.Begin(biff::kLabel);
        prefix(w);
        w.U16(static_cast<unsigned>(bytes.size()));
        w.Bytes(bytes);
        rec.End();
        break;
      }
      case CellType::Logical:
      case CellType::Error: {
        ByteWriter& w = rec.Begin(biff::kBoolErr);
        prefix(w);
        bool logical = c.type == CellType::Logical;
        w.U8(logical ? (c.number != 0 ? 1u : 0u) : static_cast<unsigned>(c.error));
        w.U8(logical ? 0 : 1);
        rec.End();
        break;
      }
    }
    if (lossy) ++lossyCells;
  });

  {
    ByteWriter patch(out);
    patch.PatchU16(dimensionsAt + 2, static_cast<unsigned>(lastRow));
    patch.PatchU16(dimensionsAt + 6, static_cast<unsigned>(lastCol));
  }
  {
    const SheetView& v = sheet.View();
    unsigned flags = (v.gridlines ? 0x02u : 0u) | (v.rowHeadings || v.colHeadings ? 0x04u : 0u) | 0x10u |
                     0x20u | 0x80u;
    ByteWriter& w = rec.Begin(biff::kWindow2);
    w.U16(flags);
    w.U16(static_cast<unsigned>(sheet.TopRow() - 1));
    w.U16(static_cast<unsigned>(sheet.LeftCol() - 1));
    w.U32(0);
    rec.End();
  }
  rec.Begin(biff::kEof);
  rec.End();
}

}  // namespace lf
