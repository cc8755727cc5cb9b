// The own copy: "LXCELLS1", a line "first-row first-col rows cols entry-bytes value-bytes", the cells as
// their entries (formulas as formulas) and as their values, both in clipboard text, then a sheet block whose
// cells from A1 carry the copied cells' formats.

#include "platform/sheet/io/clipboard_cells.h"

#include <charconv>
#include <cstdio>
#include <unordered_map>

#include "platform/sheet/io/sheet_block.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"
#include "util/text_util.h"

namespace lf {

namespace {

constexpr std::string_view kOwnMagic = "LXCELLS1\n";

struct OwnCopy {
  int firstRow = 1, firstCol = 1, rows = 0, cols = 0;
  std::string entries, values;
  Sheet formats;
};

bool ReadNumber(std::string_view& in, long long& value) {
  while (!in.empty() && in.front() == ' ') in.remove_prefix(1);
  const auto [end, error] = std::from_chars(in.data(), in.data() + in.size(), value);
  if (error != std::errc() || value < 0) return false;
  in.remove_prefix(static_cast<std::size_t>(end - in.data()));
  return true;
}

bool DecodeOwnCopy(std::string_view in, OwnCopy& copy) {
  if (!in.starts_with(kOwnMagic)) return false;
  in.remove_prefix(kOwnMagic.size());
  long long n[6];
  for (long long& value : n)
    if (!ReadNumber(in, value)) return false;
  if (in.empty() || in.front() != '\n') return false;
  in.remove_prefix(1);
  if (n[0] < 1 || n[0] > Sheet::kMaxRows || n[1] < 1 || n[1] > Sheet::kMaxCols || n[2] < 1 || n[2] > Sheet::kMaxRows || n[3] < 1 || n[3] > Sheet::kMaxCols)
    return false;
  if (n[4] > static_cast<long long>(in.size()) || n[5] > static_cast<long long>(in.size()) - n[4]) return false;
  copy.firstRow = static_cast<int>(n[0]);
  copy.firstCol = static_cast<int>(n[1]);
  copy.rows = static_cast<int>(n[2]);
  copy.cols = static_cast<int>(n[3]);
  copy.entries.assign(in.substr(0, static_cast<std::size_t>(n[4])));
  copy.values.assign(in.substr(static_cast<std::size_t>(n[4]), static_cast<std::size_t>(n[5])));
  in.remove_prefix(static_cast<std::size_t>(n[4] + n[5]));
  return DecodeSheetBlock(in, copy.formats) == kSSOk;
}

std::string EncodeOwnCopy(const Sheet& sheet, const CellRange& range) {
  Sheet formats;
  for (int row = range.firstRow; row <= range.lastRow; ++row)
    for (int col = range.firstCol; col <= range.lastCol; ++col)
      if (sheet.FormatIndex(row, col) != 0)
        formats.SetFormat(row - range.firstRow + 1, col - range.firstCol + 1, sheet.Format(row, col));
  const std::string entries = sheet.CopyText(range);
  const std::string values = sheet.CopyValuesText(range);
  std::string out(kOwnMagic);
  out += std::to_string(range.firstRow) + ' ' + std::to_string(range.firstCol) + ' ' +
         std::to_string(range.Rows()) + ' ' + std::to_string(range.Cols()) + ' ' + std::to_string(entries.size()) +
         ' ' + std::to_string(values.size()) + '\n';
  out += entries;
  out += values;
  std::string block;
  EncodeSheetBlock(formats, block);
  return out + block;
}

std::string HtmlColour(std::uint32_t bgr) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  return text;
}

std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    else if (c == '\n' || c == '\r') out += "<br>";
    else out += c;
  }
  return out;
}

const char* BorderCss(BorderStyle style) {
  switch (style) {
    case BorderStyle::None: return nullptr;
    case BorderStyle::Medium: return "2px solid";
    case BorderStyle::Thick: return "3px solid";
    case BorderStyle::Double: return "3px double";
    case BorderStyle::Dashed: return "1px dashed";
    case BorderStyle::Dotted: case BorderStyle::Hair: return "1px dotted";
    case BorderStyle::Thin: return "1px solid";
  }
  return nullptr;
}

std::string CellStyle(const CellFormat& f, CellType type) {
  std::string css = "font-family:'" + ReplaceAll(f.font.name, "'", "") + "';";
  css += "font-size:" + std::to_string(f.font.size / 20) + (f.font.size % 20 ? ".5" : "") + "pt;";
  if (f.font.bold) css += "font-weight:bold;";
  if (f.font.italic) css += "font-style:italic;";
  if (f.font.underline || f.font.strikeout)
    css += std::string("text-decoration:") + (f.font.underline ? "underline" : "") +
           (f.font.underline && f.font.strikeout ? " " : "") + (f.font.strikeout ? "line-through" : "") + ";";
  if (f.font.colour != 0) css += "color:" + HtmlColour(f.font.colour) + ";";
  switch (f.alignment.horizontal) {
    case HorizontalAlignment::Left: css += "text-align:left;"; break;
    case HorizontalAlignment::Centre: case HorizontalAlignment::CentreAcrossSelection: css += "text-align:center;"; break;
    case HorizontalAlignment::Right: css += "text-align:right;"; break;
    case HorizontalAlignment::Justify: css += "text-align:justify;"; break;
    default:
      if (type == CellType::Number) css += "text-align:right;";
      break;
  }
  css += f.alignment.vertical == VerticalAlignment::Top      ? "vertical-align:top;"
         : f.alignment.vertical == VerticalAlignment::Centre ? "vertical-align:middle;"
                                                             : "vertical-align:bottom;";
  if (f.pattern.pattern == 1) css += "background-color:" + HtmlColour(f.pattern.foreground) + ";";
  else if (f.pattern.pattern > 1) css += "background-color:" + HtmlColour(f.pattern.background) + ";";
  for (const BorderSide& side : BorderSides(f.border))
    if (const char* line = BorderCss(side.style))
      css += std::string("border-") + side.name + ":" + line + " " + HtmlColour(side.colour) + ";";
  if (!f.alignment.wordWrap) css += "white-space:nowrap;";
  return css;
}

}  // namespace

std::string CellsHtml(const Sheet& sheet, const CellRange& range) {
  std::string html =
      "<html><head><meta charset=\"utf-8\"></head><body><table style=\"border-collapse:collapse\">";
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    html += "<tr>";
    for (int col = range.firstCol; col <= range.lastCol; ++col) {
      html += "<td style=\"" + CellStyle(sheet.Format(row, col), sheet.Type(row, col)) + "\">";
      html += HtmlEscaped(sheet.DisplayText(row, col)) + "</td>";
    }
    html += "</tr>";
  }
  return html + "</table></body></html>";
}

ClipboardCells CopyCells(const Sheet& sheet, const CellRange& range) {
  return ClipboardCells{sheet.CopyShownText(range), CellsHtml(sheet, range), EncodeOwnCopy(sheet, range)};
}

int PasteCells(Sheet& sheet, int row, int col, const ClipboardCells& cells, bool valuesOnly) {
  OwnCopy copy;
  if (cells.own.empty() || !DecodeOwnCopy(cells.own, copy))
    return sheet.PasteText(row, col, cells.text, row, col, valuesOnly);
  int status = 0;
  sheet.BulkWrite([&] {
    status = sheet.PasteText(row, col, valuesOnly ? copy.values : copy.entries, copy.firstRow, copy.firstCol,
                             valuesOnly);
    if (status != 0 || valuesOnly) return;
    // The copied cells' formats, each distinct one added to this sheet once.
    std::unordered_map<int, int> added;
    for (int r = 0; r < copy.rows && row + r <= Sheet::kMaxRows; ++r)
      for (int c = 0; c < copy.cols && col + c <= Sheet::kMaxCols; ++c) {
        const int from = copy.formats.FormatIndex(r + 1, c + 1);
        auto [it, fresh] = added.try_emplace(from, 0);
        if (fresh) it->second = from == 0 ? 0 : sheet.AddFormat(copy.formats.FormatAt(from));
        sheet.SetFormatIndex(row + r, col + c, it->second);
      }
  });
  return status;
}

// The edit commands of the facade that go through the clipboard.

SSStatus SSEditCopy(Sheet& sheet, Ui& ui) {
  if (!ui.SetClipboardCells(CopyCells(sheet, FormatTarget(sheet)))) return kSSClipboardUnavailable;
  return kSSOk;
}

SSStatus SSEditCut(Sheet& sheet, Ui& ui) {
  const SSStatus status = SSEditCopy(sheet, ui);
  if (status != kSSOk) return status;
  sheet.ClearRange(sheet.Selection(), true, false);
  return kSSOk;
}

SSStatus PasteAtSelection(Sheet& sheet, const std::optional<ClipboardCells>& cells, bool valuesOnly) {
  if (!cells) return kSSClipboardUnavailable;
  if (cells->text.empty() && cells->own.empty()) return kSSClipboardEmpty;
  const CellRange target = sheet.Selection();
  return static_cast<SSStatus>(PasteCells(sheet, target.firstRow, target.firstCol, *cells, valuesOnly));
}

SSStatus SSEditPaste(Sheet& sheet, Ui& ui) { return PasteAtSelection(sheet, ui.ReadClipboardCells(), false); }
SSStatus SSEditPasteValues(Sheet& sheet, Ui& ui) { return PasteAtSelection(sheet, ui.ReadClipboardCells(), true); }

}  // namespace lf
