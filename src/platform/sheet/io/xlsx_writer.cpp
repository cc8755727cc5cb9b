// Office Open XML workbooks through libxlsxwriter, which writes to a file: the workbook is made in a
// private temporary file and read back, so that the caller replaces the target atomically as for every
// other format. The library does not check its writes to its scratch files, so what it made is checked
// here before it is given.

#include "platform/sheet/io/xlsx_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/sheet/formula/formula.h"
#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/io/lookup_arguments.h"
#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/print_layout.h"
#include "platform/sheet/ss_status.h"
#include "util/file_util.h"

namespace lf {

namespace {

lxw_color_t Rgb(std::uint32_t bgr) {
  return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// Only what differs from a new workbook's default is set, so that plain cells stay plain.
lxw_format* MakeFormat(lxw_workbook* book, const CellFormat& f) {
  lxw_format* x = workbook_add_format(book);
  const CellFormat plain;
  // The name always, as the library's own default is another font than the sheet's.
  format_set_font_name(x, f.font.name.c_str());
  format_set_font_size(x, f.font.size / 20.0);
  if (f.font.bold) format_set_bold(x);
  if (f.font.italic) format_set_italic(x);
  if (f.font.underline) format_set_underline(x, LXW_UNDERLINE_SINGLE);
  if (f.font.strikeout) format_set_font_strikeout(x);
  if (f.font.colour != 0) format_set_font_color(x, Rgb(f.font.colour));
  static constexpr std::uint8_t kHorizontal[] = {LXW_ALIGN_NONE,    LXW_ALIGN_LEFT, LXW_ALIGN_CENTER,
                                                 LXW_ALIGN_RIGHT,   LXW_ALIGN_FILL, LXW_ALIGN_JUSTIFY,
                                                 LXW_ALIGN_CENTER_ACROSS};
  const int h = std::clamp(static_cast<int>(f.alignment.horizontal), 1, 7);
  if (h != 1) format_set_align(x, kHorizontal[h - 1]);
  if (f.alignment.vertical == VerticalAlignment::Top) format_set_align(x, LXW_ALIGN_VERTICAL_TOP);
  if (f.alignment.vertical == VerticalAlignment::Centre) format_set_align(x, LXW_ALIGN_VERTICAL_CENTER);
  if (f.alignment.wordWrap) format_set_text_wrap(x);
  switch (f.alignment.orientation) {
    case TextOrientation::Horizontal: break;
    case TextOrientation::VerticalLetters: format_set_rotation(x, 270); break;
    case TextOrientation::Upward: format_set_rotation(x, 90); break;
    case TextOrientation::Downward: format_set_rotation(x, -90); break;
  }
  auto border = [](BorderStyle s) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(s), 0, 7)); };
  if (f.border.left != BorderStyle::None) {
    format_set_left(x, border(f.border.left));
    format_set_left_color(x, Rgb(f.border.leftColour));
  }
  if (f.border.right != BorderStyle::None) {
    format_set_right(x, border(f.border.right));
    format_set_right_color(x, Rgb(f.border.rightColour));
  }
  if (f.border.top != BorderStyle::None) {
    format_set_top(x, border(f.border.top));
    format_set_top_color(x, Rgb(f.border.topColour));
  }
  if (f.border.bottom != BorderStyle::None) {
    format_set_bottom(x, border(f.border.bottom));
    format_set_bottom_color(x, Rgb(f.border.bottomColour));
  }
  if (f.pattern.pattern > 0) {
    format_set_pattern(x, static_cast<std::uint8_t>(std::clamp(f.pattern.pattern, 1, 18)));
    // For a solid fill the library writes its two colours the other way round (its background colour is
    // the fill's), so that the cell shows the sheet's foreground.
    const bool solid = f.pattern.pattern == 1;
    format_set_fg_color(x, Rgb(solid ? f.pattern.background : f.pattern.foreground));
    format_set_bg_color(x, Rgb(solid ? f.pattern.foreground : f.pattern.background));
  }
  if (f.numberFormat != plain.numberFormat) format_set_num_format(x, f.numberFormat.c_str());
  if (!f.locked) format_set_unlocked(x);
  if (f.hidden) format_set_hidden(x);
  return x;
}

// Whether an underscore at `at` starts a run the format reads as an escaped character ("_x0041_").
bool StartsEscape(std::string_view text, std::size_t at) {
  return text[at] == '_' && at + 7 <= text.size() && text[at + 1] == 'x' && text[at + 6] == '_' &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at) + 2, text.begin() + static_cast<std::ptrdiff_t>(at) + 6,
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// A text as the file holds it: "_x0041_" in a text is how the format escapes a character, so an
// underscore that starts such a run is itself escaped ("_x005F_"), which the library leaves to its caller.
std::string FileText(std::string_view text) {
  std::string out;
  XlsxCellText(text, out, std::string::npos);
  return out;
}

// A column width in the file's unit (characters of the default font) from 1/256 of a digit.
double WidthInCharacters(int width) { return width / 256.0; }

// Where the library's scratch files go: beside the target, whose disk is to hold the file anyway (a
// folder in memory is often far smaller than a full sheet's scratch files), else the temporary folder.
std::string ScratchFolder(const std::string& target) {
  const std::string folder = DirectoryPart(target).empty() ? std::string(".") : DirectoryPart(target);
  if (CanWriteDirectory(folder)) return folder;
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

// The library's messages go to the standard error stream, which the user must not see: it is sent
// elsewhere while the library works (the program has one thread), and its reasons are told by the caller.
class QuietErrorStream {
 public:
  QuietErrorStream() {
    std::fflush(stderr);
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);  // not handed to a program started meanwhile
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietErrorStream() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietErrorStream(const QuietErrorStream&) = delete;
  QuietErrorStream& operator=(const QuietErrorStream&) = delete;

 private:
  int saved_ = -1;
};

// The system's reason when a write to the library's file of the sheet's rows failed (a file-size limit,
// a full disk), which the stream remembers; 0 when all its writes went through. The rows still in its
// buffer are written now, and fail again for the same reason.
int RowFileError(lxw_worksheet* ws) {
  std::FILE* rows = ws->optimize_tmpfile;
  if (!rows) return 0;
  errno = 0;
  const bool flushed = std::fflush(rows) == 0;
  if (flushed && !std::ferror(rows)) return 0;
  return errno != 0 ? errno : EIO;
}

// Whether every XML part of the package unpacks whole and ends with its root element's end tag: the
// library copies its scratch files into the package without checking them, so a cut one leaves a part
// that is a valid zip member but no document.
bool PackageWhole(std::string_view bytes) {
  ZipPackage package;
  if (package.Open(bytes) != kSSOk) return false;
  for (const std::string& name : package.Names()) {
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    std::string head, tail;
    const SSStatus read = package.ReadPieces(name, [&](std::string_view piece) {
      if (head.size() < 512) head += piece.substr(0, 512 - head.size());
      tail += piece;
      if (tail.size() > 512) tail.erase(0, tail.size() - 512);
    });
    if (read != kSSOk) return false;
    // The root's name: the first element after the declaration.
    std::size_t open = head.find('<');
    while (open != std::string::npos && open + 1 < head.size() && (head[open + 1] == '?' || head[open + 1] == '!'))
      open = head.find('<', open + 1);
    if (open == std::string::npos) return false;
    const std::size_t nameEnd = head.find_first_of(" \t\r\n/>", open + 1);
    if (nameEnd == std::string::npos) return false;
    const std::string endTag = "</" + head.substr(open + 1, nameEnd - open - 1) + ">";
    const std::size_t last = tail.find_last_not_of(" \t\r\n");
    if (last == std::string::npos || !std::string_view(tail).substr(0, last + 1).ends_with(endTag)) return false;
  }
  return true;
}


}  // namespace

bool XlsxCellText(std::string_view text, std::string& out, std::size_t mostCharacters) {
  out.clear();
  if (text.size() <= mostCharacters && text.find("_x") == std::string_view::npos) {
    out.assign(text);
    return false;
  }
  out.reserve(std::min(text.size(), mostCharacters) + 6);
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size();) {
    // A whole character with its continuation bytes, or an underscore as its escape: never a part of either.
    const bool escape = StartsEscape(text, at);
    std::size_t next = at + 1;
    while (!escape && next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    const std::string_view piece = escape ? std::string_view("_x005F_") : text.substr(at, next - at);
    const std::size_t pieceCharacters = escape ? piece.size() : 1;
    if (characters + pieceCharacters > mostCharacters) return true;
    out += piece;
    characters += pieceCharacters;
    at = next;
  }
  return false;
}

bool EncodeXlsx(const Sheet& sheet, const std::string& target, std::string& out, int* systemError) {
  out.clear();
  int error = 0;
  auto fail = [&](int number) {
    if (systemError) *systemError = number;
    out.clear();
    return false;
  };
  std::string scratch = ScratchFolder(target);
  // The name tells whose scratch file it is, so that a later save of the same file can clear it away.
  const std::string prefix = ScratchPrefixBeside(scratch, FileNamePart(target), ".lexiforge-xlsx");
  RemoveLeftoverScratchFiles(scratch, prefix);
  ScratchFile file(scratch, prefix);
  if (file.path().empty()) return fail(file.error());
  QuietErrorStream quiet;
  // Each row is written out as soon as the next begins, its texts inline: no table of shared strings to
  // build, sort and write beside the sheet. Rows must therefore come in order, heights included.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = scratch.data();
  errno = 0;
  lxw_workbook* book = workbook_new_opt(file.path().c_str(), &options);
  if (!book) return fail(errno);
  lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
  if (!ws) {
    error = errno;
    workbook_close(book);
    return fail(error);
  }
  // How the sheet prints, and whether its gridlines show on screen.
  const PageSetup& page = sheet.Page();
  if (page.landscape) worksheet_set_landscape(ws);
  worksheet_set_paper(ws, static_cast<std::uint8_t>(PaperCode(page.paper)));
  worksheet_set_margins(ws, page.leftMargin / 1440.0, page.rightMargin / 1440.0, page.topMargin / 1440.0,
                        page.bottomMargin / 1440.0);
  // The library only ever turns either kind on, but for the call that hides both.
  worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
  if (const int shown = (sheet.View().gridlines ? LXW_SHOW_SCREEN_GRIDLINES : 0) | (page.gridlines ? LXW_SHOW_PRINT_GRIDLINES : 0))
    worksheet_gridlines(ws, static_cast<std::uint8_t>(shown));
  if (page.headings) worksheet_print_row_col_headers(ws);
  std::map<int, lxw_format*> formats;
  auto formatOf = [&](int index) -> lxw_format* {
    if (index <= 0) return nullptr;
    auto [at, added] = formats.try_emplace(index, nullptr);
    if (added) at->second = MakeFormat(book, sheet.FormatAt(index));
    return at->second;
  };
  for (int col = 1; col <= Sheet::kMaxCols; ++col) {
    if (!sheet.HasCustomColumnWidth(col)) continue;
    const int width = sheet.ColumnWidth(col);
    lxw_row_col_options hidden{};
    hidden.hidden = width == 0;
    worksheet_set_column_opt(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1),
                             WidthInCharacters(width), nullptr, width == 0 ? &hidden : nullptr);
  }
  std::vector<int> customRows;
  for (int row = 1; row <= Sheet::kMaxRows; ++row)
    if (sheet.HasCustomRowHeight(row)) customRows.push_back(row);
  std::size_t nextCustomRow = 0;
  auto setHeightsThrough = [&](int last) {
    for (; nextCustomRow < customRows.size() && customRows[nextCustomRow] <= last; ++nextCustomRow) {
      const int row = customRows[nextCustomRow];
      const int height = sheet.RowHeight(row);
      lxw_row_col_options hidden{};
      hidden.hidden = height == 0;
      // The library leaves out a height equal to its default of 15 points; a hair more is written, and
      // reads back as the same twentieths of a point.
      double points = height / 20.0;
      if (points == LXW_DEF_ROW_HEIGHT) points += 0.01;
      worksheet_set_row_opt(ws, static_cast<lxw_row_t>(row - 1), points, nullptr, height == 0 ? &hidden : nullptr);
    }
  };
  for (const auto& [name, range] : sheet.Names()) {
    std::string ref = "=Sheet1!" + WriteCellRef({range.firstRow, range.firstCol, true, true});
    if (range.lastRow != range.firstRow || range.lastCol != range.firstCol)
      ref += ":" + WriteCellRef({range.lastRow, range.lastCol, true, true});
    workbook_define_name(book, name.c_str(), ref.c_str());
  }
  sheet.ForEachCell([&](const CellView& c) {
    setHeightsThrough(c.row);
    const auto r = static_cast<lxw_row_t>(c.row - 1);
    const auto k = static_cast<lxw_col_t>(c.col - 1);
    lxw_format* fmt = formatOf(c.formatIndex);
    if (!c.formula.empty()) {
      const std::string text = WithExactLookupArgument(c.formula, ',', "FALSE", true);
      switch (c.type) {
        case CellType::Number:
        case CellType::Logical: worksheet_write_formula_num(ws, r, k, text.c_str(), fmt, c.number); break;
        case CellType::Error:
          worksheet_write_formula_str(ws, r, k, text.c_str(), fmt, std::string(CellErrorText(c.error)).c_str());
          break;
        case CellType::Text:
        case CellType::Empty: worksheet_write_formula_str(ws, r, k, text.c_str(), fmt, FileText(c.text).c_str()); break;
      }
      return;
    }
    switch (c.type) {
      case CellType::Empty: worksheet_write_blank(ws, r, k, fmt); break;
      case CellType::Number: worksheet_write_number(ws, r, k, c.number, fmt); break;
      case CellType::Text: {
        // The library refuses, and so drops, a text longer than a workbook cell holds: it is cut there.
        std::string text;
        XlsxCellText(c.text, text);
        worksheet_write_string(ws, r, k, text.c_str(), fmt);
        break;
      }
      case CellType::Logical: worksheet_write_boolean(ws, r, k, c.number != 0, fmt); break;
      case CellType::Error: {
        const std::string formula = "=" + std::string(CellErrorText(c.error));
        worksheet_write_formula_str(ws, r, k, formula.c_str(), fmt, std::string(CellErrorText(c.error)).c_str());
        break;
      }
    }
  });
  setHeightsThrough(Sheet::kMaxRows);
  error = RowFileError(ws);
  errno = 0;
  if (workbook_close(book) != LXW_NO_ERROR) return fail(error != 0 ? error : errno);
  if (error != 0) return fail(error);
  out = ReadWholeFile(file.path());
  if (out.empty() || !PackageWhole(out)) return fail(0);
  return true;
}

}  // namespace lf
