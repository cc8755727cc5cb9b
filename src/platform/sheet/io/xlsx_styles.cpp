// A workbook's styles part read into the sheet's cell formats. The part lists fonts, fills, borders and
// number formats once and combines them by index in each cell format ("xf"); colours given as a theme's
// or a palette's entry keep the sheet's default, as the sheet has neither.

#include "platform/sheet/io/xlsx_styles.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>

#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/io/xlsx_xml.h"
#include "platform/sheet/io/xml_part.h"
#include "util/number_text.h"

namespace lf {

namespace {

using xlsx::NamespaceOf;
using xlsx::Ns;
using xlsx::Whole;

// A flag element or attribute: present means on, unless its value says off.
bool On(std::string_view value) { return value.data() == nullptr || (value != "0" && value != "false"); }

// "FF336699" (alpha, red, green, blue) as the sheet's 0x00BBGGRR; nothing for another form.
bool ReadRgb(std::string_view argb, std::uint32_t& bgr) {
  // Eight digits lose their leading alpha pair, six are taken as they are. Any other length fails
  // the size test below, as does the empty text of a colour that has no rgb attribute.
  if (argb.size() == 8) argb.remove_prefix(2);
  unsigned rgb = 0;
  const auto [end, ec] = std::from_chars(argb.data(), argb.data() + argb.size(), rgb, 16);
  // The end test refuses a text that is hexadecimal only at its start, such as "33669G". On
  // failure bgr is left alone, so callers that ignore the result keep the default colour.
  if (argb.size() != 6 || ec != std::errc() || end != argb.data() + argb.size()) return false;
  // Swaps red and blue around the green in the middle: 0x336699 becomes 0x996633.
  bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  return true;
}

BorderStyle BorderOf(std::string_view style) {
  // Dash variants the sheet has no style for fall to a near one: those with one dot per dash count
  // as dashed, those with two as dotted.
  static constexpr std::pair<std::string_view, BorderStyle> kStyles[] = {
      {"thin", BorderStyle::Thin},     {"medium", BorderStyle::Medium}, {"dashed", BorderStyle::Dashed},
      {"dotted", BorderStyle::Dotted}, {"thick", BorderStyle::Thick},   {"double", BorderStyle::Double},
      {"hair", BorderStyle::Hair},     {"mediumDashed", BorderStyle::Dashed}, {"dashDot", BorderStyle::Dashed},
      {"mediumDashDot", BorderStyle::Dashed}, {"dashDotDot", BorderStyle::Dotted},
      {"mediumDashDotDot", BorderStyle::Dotted}, {"slantDashDot", BorderStyle::Dashed}};
  for (const auto& [name, value] : kStyles)
    if (style == name) return value;
  // Reached for a side without a style attribute as well as for an unlisted name.
  return BorderStyle::None;
}

// The fill patterns in the order of the sheet's pattern numbers (1 solid, 2 medium grey, ...).
int PatternOf(std::string_view type) {
  static constexpr std::string_view kPatterns[] = {
      "solid",      "mediumGray",     "darkGray",      "lightGray",  "darkHorizontal", "darkVertical",
      "darkDown",   "darkUp",         "darkGrid",      "darkTrellis", "lightHorizontal", "lightVertical",
      "lightDown",  "lightUp",        "lightGrid",     "lightTrellis", "gray125",       "gray0625"};
  // The position in the table is the number, so its order must not change: "solid" at 0 gives 1,
  // "gray0625" at 17 gives 18. An unlisted or absent type gives 0.
  for (std::size_t k = 0; k < std::size(kPatterns); ++k)
    if (type == kPatterns[k]) return static_cast<int>(k) + 1;
  return 0;
}

HorizontalAlignment HorizontalOf(std::string_view h) {
  if (h == "left") return HorizontalAlignment::Left;
  if (h == "center") return HorizontalAlignment::Centre;
  if (h == "right") return HorizontalAlignment::Right;
  if (h == "fill") return HorizontalAlignment::Fill;
  if (h == "justify" || h == "distributed") return HorizontalAlignment::Justify;
  if (h == "centerContinuous") return HorizontalAlignment::CentreAcrossSelection;
  return HorizontalAlignment::General;
}

// While parsing, list_ chooses which opener sees an element, and each opener adds an entry for the
// list's own element, then lets the child elements fill in the last entry. Indices are stored
// unchecked and resolved only in Formats().
class StylesHandler final : public PartHandler<StylesHandler, Ns, NamespaceOf> {
 public:
  void Open(Ns ns, std::string_view name) {
    if (ns != Ns::Main) return;
    // Only these five containers switch reading on. An xf under another parent, such as
    // cellStyleXfs, finds list_ empty and is skipped, which keeps positions in xfs_ equal to the
    // indices that cells use.
    if (name == "numFmts" || name == "fonts" || name == "fills" || name == "borders" || name == "cellXfs") {
      list_.assign(name);
      return;
    }
    if (list_ == "numFmts" && name == "numFmt") {
      Room(numberFormats_.size());
      // An id given twice keeps its last code.
      numberFormats_[Whole(Attribute("numFmtId"), -1)] = std::string(Attribute("formatCode"));
    } else if (list_ == "fonts") {
      OpenFont(name);
    } else if (list_ == "fills") {
      OpenFill(name);
    } else if (list_ == "borders") {
      OpenBorder(name);
    } else if (list_ == "cellXfs") {
      OpenXf(name);
    }
  }
  void Close(Ns ns, std::string_view name) {
    if (ns != Ns::Main) return;
    if (name == list_) list_.clear();
    // Stops a colour that belongs to no side, such as a diagonal's, from overwriting the side read
    // last. It also drops the pointer into borders_ before that vector can grow.
    if (name == "left" || name == "right" || name == "top" || name == "bottom") side_ = nullptr;
  }

  // The formats of the cells, their parts looked up by index now that every list is read.
  std::vector<CellFormat> Formats() const {
    std::vector<CellFormat> out;
    out.reserve(xfs_.size());
    for (const Xf& x : xfs_) {
      // Starts from the sheet's defaults, so an index outside its list simply leaves that part of
      // the format plain.
      CellFormat f;
      // The workbook's default font (the first) is the sheet's, whatever font the other program starts with.
      if (x.font > 0 && static_cast<std::size_t>(x.font) < fonts_.size()) f.font = fonts_[static_cast<std::size_t>(x.font)];
      // Unlike fonts, entry 0 of the fills and of the borders is applied.
      if (x.fill >= 0 && static_cast<std::size_t>(x.fill) < fills_.size()) f.pattern = fills_[static_cast<std::size_t>(x.fill)];
      if (x.border >= 0 && static_cast<std::size_t>(x.border) < borders_.size())
        f.border = borders_[static_cast<std::size_t>(x.border)];
      // The file's own code goes before the built-in one of the same number. An empty code falls
      // through to the built-in, and a number known to neither keeps the default format.
      if (const auto at = numberFormats_.find(x.numberFormat); at != numberFormats_.end() && !at->second.empty())
        f.numberFormat = at->second;
      else if (const std::string_view builtIn = BuiltInNumberFormat(x.numberFormat); !builtIn.empty())
        f.numberFormat = builtIn;
      f.alignment = x.alignment;
      f.locked = x.locked;
      f.hidden = x.hidden;
      out.push_back(std::move(f));
    }
    // The workbook's default format is the sheet's plain one.
    if (!out.empty()) out.front() = CellFormat{};
    return out;
  }

 private:
  struct Xf {
    // Index 0 stands in for an id the xf doesn't give, and a cell is locked unless a protection
    // element says otherwise.
    int font = 0, fill = 0, border = 0, numberFormat = 0;
    CellAlignment alignment;
    bool locked = true, hidden = false;
  };

  // Each list holds at most kMaxFileStyles entries: a few bytes of markup make each one.
  static void Room(std::size_t listed) {
    // Called before an entry is added, so the list stops at the limit exactly. The exception ends
    // the whole styles read, and ReadStyles in the workbook reader then goes on without formats.
    if (listed >= kMaxFileStyles) throw TooManyStyles{};
  }

  void OpenFont(std::string_view name) {
    if (name == "font") {
      Room(fonts_.size());
      fonts_.emplace_back();
      fonts_.back().size = 220;  // the format's default of 11 points
      return;
    }
    if (fonts_.empty()) return;
    CellFont& font = fonts_.back();
    // A null data() means the attribute is absent, which differs from an empty value: <b/> turns
    // bold on, <b val="0"/> turns it off.
    const std::string_view val = Attribute("val");
    if (name == "b") font.bold = On(val);
    else if (name == "i") font.italic = On(val);
    else if (name == "strike") font.strikeout = On(val);
    else if (name == "u") font.underline = val.data() == nullptr || val != "none";
    else if (name == "outline") font.outline = On(val);
    else if (name == "shadow") font.shadow = On(val);
    else if (name == "name" && !val.empty()) font.name = std::string(val);
    else if (name == "sz") {
      // Points become twentieths, rounded: 10.5 gives 210. A size out of range or unreadable
      // leaves the 220 set when the font opened.
      if (auto points = ReadDecimal(val); points && *points > 0 && *points < 1000) font.size = static_cast<int>(*points * 20 + 0.5);
    } else if (name == "color") {
      ReadRgb(Attribute("rgb"), font.colour);
    }
  }

  void OpenFill(std::string_view name) {
    if (name == "fill") {
      Room(fills_.size());
      fills_.emplace_back();
    } else if (fills_.empty()) {
      return;
    } else if (name == "patternFill") {
      fills_.back().pattern = PatternOf(Attribute("patternType"));
    } else if (name == "fgColor") {
      ReadRgb(Attribute("rgb"), fills_.back().foreground);
    } else if (name == "bgColor") {
      ReadRgb(Attribute("rgb"), fills_.back().background);
    }
  }

  void OpenBorder(std::string_view name) {
    if (name == "border") {
      Room(borders_.size());
      borders_.emplace_back();
      return;
    }
    if (borders_.empty()) return;
    CellBorder& b = borders_.back();
    if (name == "left" || name == "right" || name == "top" || name == "bottom") {
      BorderStyle& style = name == "left" ? b.left : name == "right" ? b.right : name == "top" ? b.top : b.bottom;
      // The colour comes as a child element of the side, so its destination is remembered until
      // the side closes.
      side_ = name == "left" ? &b.leftColour : name == "right" ? &b.rightColour : name == "top" ? &b.topColour : &b.bottomColour;
      style = BorderOf(Attribute("style"));
    } else if (name == "color" && side_) {
      ReadRgb(Attribute("rgb"), *side_);
    }
  }

  void OpenXf(std::string_view name) {
    if (name == "xf") {
      Room(xfs_.size());
      Xf x;
      x.font = Whole(Attribute("fontId"), 0);
      x.fill = Whole(Attribute("fillId"), 0);
      x.border = Whole(Attribute("borderId"), 0);
      x.numberFormat = Whole(Attribute("numFmtId"), 0);
      xfs_.push_back(x);
      return;
    }
    if (xfs_.empty()) return;
    Xf& x = xfs_.back();
    if (name == "alignment") {
      x.alignment.horizontal = HorizontalOf(Attribute("horizontal"));
      const std::string_view v = Attribute("vertical");
      // Bottom also takes in an absent attribute and the values the sheet doesn't tell apart, such
      // as "justify".
      x.alignment.vertical = v == "top" ? VerticalAlignment::Top : v == "center" ? VerticalAlignment::Centre : VerticalAlignment::Bottom;
      // On() reads an absent attribute as on, but wrapping is off by default, hence the test for
      // presence first.
      x.alignment.wordWrap = Attribute("wrapText").data() && On(Attribute("wrapText"));
      // Degrees upwards up to 90, 91 to 180 downwards, 255 letters stacked.
      const int rotation = Whole(Attribute("textRotation"), 0);
      // The sheet has only quarter turns, so slants go to the nearer one: 60 becomes upward, 30
      // stays horizontal, and 150, which is 60 degrees downwards, becomes downward.
      x.alignment.orientation = rotation == 255                  ? TextOrientation::VerticalLetters
                                : rotation >= 45 && rotation <= 90 ? TextOrientation::Upward
                                : rotation >= 135 && rotation <= 180 ? TextOrientation::Downward
                                                                   : TextOrientation::Horizontal;
    } else if (name == "protection") {
      // Each flag changes only when its attribute is present, so an element giving just "hidden"
      // leaves the cell locked.
      if (const std::string_view locked = Attribute("locked"); locked.data()) x.locked = On(locked);
      if (const std::string_view hidden = Attribute("hidden"); hidden.data()) x.hidden = On(hidden);
    }
  }

  std::string list_;  // the list being read ("fonts"), kept as the parser's text lasts only for its report
  std::map<int, std::string> numberFormats_;
  std::vector<CellFont> fonts_;
  std::vector<CellPattern> fills_;
  std::vector<CellBorder> borders_;
  std::vector<Xf> xfs_;
  std::uint32_t* side_ = nullptr;
};

}  // namespace

std::string_view BuiltInNumberFormat(int id) {
  switch (id) {
    case 0: return "General";
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    case 13: return "# ?\?/?\?";
    case 14: return "mm-dd-yy";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "m/d/yy h:mm";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mmss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    // The empty result tells Formats() to leave the number format at its default.
    default: return {};
  }
}

std::vector<CellFormat> ReadXlsxStyles(std::string_view xml) {
  StylesHandler handler;
  ParsePart(xml, handler);
  // Must follow the complete parse, since an xf may name entries of any list. The result keeps the
  // order of cellXfs, one format for each xf.
  return handler.Formats();
}

}  // namespace lf
