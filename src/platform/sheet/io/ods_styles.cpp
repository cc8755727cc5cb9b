// Cell styles and their data styles, read back into the sheet's formats. A data style is a list of
// elements (a number with its places, literal texts, date and time parts) and, for a format of several
// sections, conditions that map a value to another data style: each becomes a section of a format code, as
// a worksheet writes it.

#include "platform/sheet/io/ods_styles.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/sheet/io/biff_palette.h"
#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/io/ods_number_style.h"
#include "util/number_text.h"

namespace lf {

namespace {

// Reads the integer at the front of text and ignores what follows it, so "90deg" gives 90. Text
// that is empty, starts with no number or overflows an int gives otherwise.
int Whole(std::string_view text, int otherwise) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end != text.data() ? value : otherwise;
}

// "#336699" as the sheet's 0x00BBGGRR.
std::optional<std::uint32_t> Colour(std::string_view text) {
  // Exactly seven characters are needed, and the end check below refuses a text whose hex digits
  // stop early.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  unsigned rgb = 0;
  const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
  if (ec != std::errc() || end != text.data() + 7) return std::nullopt;
  // Red and blue change places while green stays: "#336699" is read as 0x336699 and comes out as
  // 0x996633.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// A border as "0.75pt solid #000000": its line by width and kind, and its colour.
void ReadBorder(std::string_view text, BorderStyle& style, std::uint32_t& colour) {
  // An empty or "none" text leaves style and colour as the caller had them, so a side with no
  // attribute of its own keeps what the common border gave it.
  if (text.empty() || text == "none") return;
  double points = 0.75;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), points);
  // A text that starts with no number, such as "solid #000000", counts as 0.75 points, a thin
  // line.
  if (ec != std::errc()) points = 0.75;
  // Centimetres become points before the widths are compared: 0.05cm is about 1.42 points, which
  // makes a medium line.
  if (std::string_view(end, static_cast<std::size_t>(text.data() + text.size() - end)).starts_with("cm")) points *= 72 / 2.54;
  // The limits lie between the widths the writer uses: 0.75pt reads back as thin, 1.75pt as medium
  // and 2.5pt as thick.
  style = points < 1.25 ? BorderStyle::Thin : points < 2.25 ? BorderStyle::Medium : BorderStyle::Thick;
  // The kind of line, tested after the width, overrides it: "2.5pt double" is first thick and then
  // double.
  if (text.find("dashed") != std::string_view::npos) style = BorderStyle::Dashed;
  if (text.find("dotted") != std::string_view::npos) style = BorderStyle::Dotted;
  if (text.find("double") != std::string_view::npos) style = BorderStyle::Double;
  if (const std::size_t hash = text.find('#'); hash != std::string_view::npos)
    if (auto c = Colour(text.substr(hash, 7))) colour = *c;
}

// The most places of a number a format code here spells out, before or after its point.
constexpr int kMostPlaces = 30;
// A format code longer than this is no format: a worksheet's number format holds 255 characters.
constexpr std::size_t kLongestCode = 255;

// The clamp also covers a negative n, which would otherwise turn into a huge size; it gives an
// empty string.
std::string Repeated(char c, int n) { return std::string(static_cast<std::size_t>(std::clamp(n, 0, kMostPlaces)), c); }

// The integer digits of a number: zeros for the places that always show, "#" before them, grouped by
// thousands with a comma as worksheets write it ("#,##0"), texts embedded at their places from the right.
std::string IntegerDigits(int zeros, bool grouping, const std::vector<std::pair<int, std::string>>& embedded,
                          const std::function<std::string(std::string_view)>& literal) {
  // Places are counted from the right, 1 being the units. With one zero and grouping the places
  // grow to 4, and the loop writes "#," at place 4, "#" at 3 and 2, and "0" at 1: "#,##0".
  int places = std::max(zeros, 1);
  // The number is widened so that each embedded text finds its place: a "-" at position 4 with one
  // zero gives "-###0", the text standing before the fourth digit from the right.
  for (const auto& [position, text] : embedded) places = std::max(places, position);
  if (grouping) places = std::max(places, 4);
  std::string out;
  for (int k = places; k >= 1; --k) {
    for (const auto& [position, text] : embedded)
      if (position == k) out += literal(text);
    out += k <= zeros ? '0' : '#';
    if (grouping && k == 4) out += ',';
  }
  // Position 0 lies to the right of the units, which the loop above does not reach.
  for (const auto& [position, text] : embedded)
    if (position == 0) out += literal(text);
  if (zeros == 0 && !grouping && embedded.empty()) out = "#";
  return out;
}

// Turns a map's condition into the bracketed test of a format code: "value()>=100" gives "[>=100]"
// and "value()!=0" gives "[<>0]". A condition that does not start with "value()" gives an empty
// text.
std::string ConditionText(std::string_view condition) {
  std::string_view rest = condition;
  if (!rest.starts_with("value()")) return {};
  rest.remove_prefix(7);
  std::string out = "[";
  if (rest.starts_with("!=")) {
    out += "<>";
    rest.remove_prefix(2);
  }
  return out + std::string(rest) + "]";
}

}  // namespace

// Adds a fixed text to the open data style's code, bare where its characters stand for themselves
// and otherwise quoted or escaped.
void OdsCellStyles::Literal(std::string_view text) {
  if (!dataStyle_) return;
  const bool dateOrTime = dataStyle_->family == "date-style" || dataStyle_->family == "time-style";
  // The bare characters depend on the family: a point or a comma is plain between date parts, but
  // in a number's code it would be read as the decimal point or as grouping, so there it is
  // quoted.
  const std::string_view bare = dateOrTime ? " -/:.,()" : " -/():$+";
  bool plain = !text.empty() && text.find_first_not_of(bare) == std::string_view::npos;
  // A percentage's sign must stay bare, since a quoted one would only be shown and would not scale
  // the value by 100.
  if (dataStyle_->family == "percentage-style" && text == "%") plain = true;
  if (plain) {
    dataStyle_->code += text;
  } else if (text.find('"') == std::string_view::npos) {
    dataStyle_->code += "\"" + std::string(text) + "\"";
  } else {
    // A text that holds a quote cannot stand between quotes, so a backslash goes before each char:
    // a"b becomes \a\"b.
    for (char c : text) dataStyle_->code += std::string("\\") + c;
  }
}

// Starts a cell style or a data style, or hands the element to the one that is open. cellStyle_
// and dataStyle_ carry that state from call to call until Close clears them.
void OdsCellStyles::Open(OdsStyleNs ns, std::string_view name, const OdsAttribute& attribute) {
  if (ns == OdsStyleNs::Style && name == "style") {
    // Cleared before the family is checked, so that the properties of a column or row style, or of
    // one left out, do not land in the cell style before it.
    cellStyle_ = nullptr;
    if (attribute(OdsStyleNs::Style, "family") != "table-cell") return;
    const std::string_view styleName = attribute(OdsStyleNs::Style, "name");
    const std::string_view dataStyle = attribute(OdsStyleNs::Style, "data-style-name");
    const std::string_view parent = attribute(OdsStyleNs::Style, "parent-style-name");
    // A name already held takes no further room, as its entry is used again.
    if (!cellStyles_.contains(styleName) && !Room(cellStyles_.size(), styleName.size() + dataStyle.size() + parent.size())) {
      cellStylesLeftOut_ = true;
      return;
    }
    // The pointer kept below stays valid while more styles are added, because a std::map does not
    // move its elements.
    CellStyle& style = cellStyles_[std::string(styleName)];
    // A second style of the same name replaces the first whole and keeps none of its properties.
    style = CellStyle{};
    style.dataStyle = dataStyle;
    style.parent = parent;
    cellStyle_ = &style;
    return;
  }
  if (ns == OdsStyleNs::Number && name.ends_with("-style")) {
    dataStyle_ = nullptr;
    const std::string_view styleName = attribute(OdsStyleNs::Style, "name");
    // One left out makes the cells that name it lose their number format, which the note says.
    if (!dataStyles_.contains(styleName) && !Room(dataStyles_.size(), styleName.size())) return;
    DataStyle& style = dataStyles_[std::string(styleName)];
    style = DataStyle{};
    style.family = name;
    style.code = OdsLocaleTag(attribute(OdsStyleNs::Number, "language"), attribute(OdsStyleNs::Number, "country"));
    // A truth value shows TRUE or FALSE whatever its format.
    if (name == "boolean-style") style.code += "General";
    // Set anew for each data style; OpenDataStyleItem reads it when it meets the hours.
    elapsed_ = attribute(OdsStyleNs::Number, "truncate-on-overflow") == "false";
    dataStyle_ = &style;
    return;
  }
  // An open data style comes first, as both kinds hold a text-properties element: here it gives a
  // section's colour, in a cell style the font.
  if (dataStyle_) {
    OpenDataStyleItem(ns, name, attribute);
  } else if (cellStyle_) {
    OpenCellStyleProperty(ns, name, attribute);
  }
}

// Writes the attributes it knows straight into the open cell style's format. One that is absent or
// has another value mostly leaves the field as it was.
void OdsCellStyles::OpenCellStyleProperty(OdsStyleNs ns, std::string_view name, const OdsAttribute& attribute) {
  if (ns != OdsStyleNs::Style) return;
  CellFormat& f = cellStyle_->format;
  auto fo = [&](std::string_view n) { return attribute(OdsStyleNs::Fo, n); };
  auto style = [&](std::string_view n) { return attribute(OdsStyleNs::Style, n); };
  if (name == "table-cell-properties") {
    if (fo("wrap-option") == "wrap") f.alignment.wordWrap = true;
    const std::string_view v = style("vertical-align");
    if (v == "top") f.alignment.vertical = VerticalAlignment::Top;
    if (v == "middle") f.alignment.vertical = VerticalAlignment::Centre;
    const int angle = Whole(style("rotation-angle"), 0);
    if (angle == 90) f.alignment.orientation = TextOrientation::Upward;
    if (angle == 270) f.alignment.orientation = TextOrientation::Downward;
    if (style("direction") == "ttb") f.alignment.orientation = TextOrientation::VerticalLetters;
    // A null view means no attribute, which keeps the defaults, while a present "none" clears both
    // flags. "formula-hidden" gives an unlocked cell with a hidden formula.
    if (const std::string_view protect = style("cell-protect"); protect.data()) {
      f.locked = protect.find("protected") != std::string_view::npos;
      f.hidden = protect.find("hidden") != std::string_view::npos;
    }
    if (auto c = Colour(fo("background-color"))) f.pattern = {1, *c, 0xFFFFFF};
    // The common border goes first, so that the single sides read after it can override it.
    const std::string_view all = fo("border");
    ReadBorder(all, f.border.left, f.border.leftColour);
    ReadBorder(all, f.border.right, f.border.rightColour);
    ReadBorder(all, f.border.top, f.border.topColour);
    ReadBorder(all, f.border.bottom, f.border.bottomColour);
    ReadBorder(fo("border-left"), f.border.left, f.border.leftColour);
    ReadBorder(fo("border-right"), f.border.right, f.border.rightColour);
    ReadBorder(fo("border-top"), f.border.top, f.border.topColour);
    ReadBorder(fo("border-bottom"), f.border.bottom, f.border.bottomColour);
  } else if (name == "paragraph-properties") {
    const std::string_view a = fo("text-align");
    if (a == "start" || a == "left") f.alignment.horizontal = HorizontalAlignment::Left;
    if (a == "center") f.alignment.horizontal = HorizontalAlignment::Centre;
    if (a == "end" || a == "right") f.alignment.horizontal = HorizontalAlignment::Right;
    if (a == "justify") f.alignment.horizontal = HorizontalAlignment::Justify;
  } else if (name == "text-properties") {
    std::string_view family = fo("font-family");
    if (family.empty()) family = style("font-name");
    // Takes off one pair of matching quotes, so 'Arial' in quotes becomes Arial. The size check
    // keeps a lone quote from counting as its own partner.
    if (family.size() >= 2 && (family.front() == '\'' || family.front() == '"') && family.back() == family.front())
      family = family.substr(1, family.size() - 2);
    if (!family.empty()) f.font.name = std::string(family);
    // Sizes are held in twentieths of a point, rounded: "10pt" gives 200. Sizes in other units,
    // such as percentages, are ignored, as are those outside 0 to 1000 points.
    if (std::string_view size = fo("font-size"); size.ends_with("pt"))
      if (auto points = ReadDecimal(size.substr(0, size.size() - 2)); points && *points > 0 && *points < 1000)
        f.font.size = static_cast<int>(*points * 20 + 0.5);
    if (fo("font-weight") == "bold") f.font.bold = true;
    if (fo("font-style") == "italic") f.font.italic = true;
    if (const std::string_view u = style("text-underline-style"); !u.empty() && u != "none") f.font.underline = true;
    if (const std::string_view s = style("text-line-through-style"); !s.empty() && s != "none") f.font.strikeout = true;
    if (auto c = Colour(fo("color"))) f.font.colour = *c;
  }
}

// Adds one element to the open data style's code. Most parts are added at once; numbers and texts
// wait for Close, since their content comes after the opening tag.
void OdsCellStyles::OpenDataStyleItem(OdsStyleNs ns, std::string_view name, const OdsAttribute& attribute) {
  DataStyle& d = *dataStyle_;
  // What a format code cannot say is not built any further.
  if (!d.expressible) return;
  auto number = [&](std::string_view n, int otherwise) { return Whole(attribute(OdsStyleNs::Number, n), otherwise); };
  const bool isLong = attribute(OdsStyleNs::Number, "style") == "long";
  if (ns == OdsStyleNs::Style) {
    if (name == "map") {
      const std::string_view condition = attribute(OdsStyleNs::Style, "condition");
      const std::string_view section = attribute(OdsStyleNs::Style, "apply-style-name");
      // A format code has at most four sections.
      if (d.maps.size() > 3 || !Room(0, condition.size() + section.size()))
        d.expressible = false;
      else
        d.maps.emplace_back(condition, section);
    } else if (name == "text-properties") {
      // A section's colour, by its name in the palette formats know.
      static constexpr const char* kNames[] = {"[Black]", "[White]", "[Red]", "[Green]", "[Blue]", "[Yellow]", "[Magenta]", "[Cyan]"};
      // The names must stand in the order of the palette's first eight entries. The match is
      // exact, and any other colour is dropped without making the style inexpressible.
      if (auto c = Colour(attribute(OdsStyleNs::Fo, "color")))
        for (std::size_t k = 0; k < std::size(kNames); ++k)
          if (kBiffPalette[k] == *c) d.code = kNames[k] + d.code;
    }
    return;
  }
  if (ns != OdsStyleNs::Number) return;
  if (name == "number") {
    // A missing decimal-places reads as -1, which makes the number "General" with nothing left
    // pending for Close.
    const int decimals = std::min(number("decimal-places", -1), kMostPlaces);
    if (decimals < 0) {
      d.code += "General";
      return;
    }
    // Held back until the element closes, as embedded texts may follow inside it. Without
    // min-decimal-places all the decimals always show: 2 places give ".00", and with a minimum of
    // 0 they give ".##".
    number_ = {std::clamp(number("min-integer-digits", 0), 0, kMostPlaces), attribute(OdsStyleNs::Number, "grouping") == "true",
               decimals, std::clamp(number("min-decimal-places", decimals), 0, kMostPlaces), 0, {}};
    const std::string_view factor = attribute(OdsStyleNs::Number, "display-factor");
    // Counts the thousands by the length of the factor: "1000" adds one comma, "1000000" two and
    // "1" none.
    for (std::size_t k = 1; k + 2 < factor.size(); k += 3) ++number_->commas;
    return;
  }
  if (name == "embedded-text" && number_) {
    // Kept until Close, when the text that belongs at this position has been collected.
    embeddedPosition_ = std::clamp(number("position", 0), 0, kMostPlaces);
    pendingText_.clear();
    text_ = &pendingText_;
  } else if (name == "text" || name == "currency-symbol") {
    pendingText_.clear();
    text_ = &pendingText_;
  } else if (name == "text-content") {
    d.code += "@";
  } else if (name == "scientific-number") {
    const int decimals = number("decimal-places", 0);
    // At least one integer digit and one exponent digit are written: two decimals with the other
    // attributes missing give "0.00E+00".
    d.code += Repeated('0', std::max(number("min-integer-digits", 1), 1)) + (decimals > 0 ? "." + Repeated('0', decimals) : "") +
              "E+" + Repeated('0', std::max(number("min-exponent-digits", 2), 1));
  } else if (name == "fraction") {
    if (const std::string_view whole = attribute(OdsStyleNs::Number, "min-integer-digits"); whole.data())
      d.code += Whole(whole, 0) > 0 ? "0 " : "# ";
    d.code += Repeated('?', std::max(number("min-numerator-digits", 1), 1)) + "/";
    const std::string_view value = attribute(OdsStyleNs::Number, "denominator-value");
    d.code += value.empty() ? Repeated('?', std::max(number("min-denominator-digits", 1), 1)) : std::string(value);
  } else if (name == "year") {
    d.code += isLong ? "yyyy" : "yy";
  } else if (name == "month") {
    const bool textual = attribute(OdsStyleNs::Number, "textual") == "true";
    d.code += textual ? (isLong ? "mmmm" : "mmm") : (isLong ? "mm" : "m");
  } else if (name == "day") {
    d.code += isLong ? "dd" : "d";
  } else if (name == "day-of-week") {
    d.code += isLong ? "dddd" : "ddd";
  } else if (name == "hours") {
    // Only the first hours of a code get the brackets that let them run past 24; later ones are
    // written plain.
    d.code += elapsed_ && d.code.find('h') == std::string::npos ? (isLong ? "[hh]" : "[h]") : (isLong ? "hh" : "h");
  } else if (name == "minutes") {
    d.code += isLong ? "mm" : "m";
  } else if (name == "seconds") {
    const int decimals = number("decimal-places", 0);
    d.code += (isLong ? "ss" : "s") + (decimals > 0 ? "." + Repeated('0', decimals) : "");
  } else if (name == "am-pm") {
    d.code += "AM/PM";
  } else if (name != "boolean" && name != "fill-character") {
    d.expressible = false;  // quarters, weeks, eras: parts no format code here says
  }
  if (d.code.size() > kLongestCode) d.expressible = false;
}

// Ends what Open began: it clears the open style, or turns the collected text or number into code.
void OdsCellStyles::Close(OdsStyleNs ns, std::string_view name) {
  if (ns == OdsStyleNs::Style && name == "style") {
    cellStyle_ = nullptr;
  } else if (ns == OdsStyleNs::Number && dataStyle_) {
    if (name.ends_with("-style")) {
      dataStyle_ = nullptr;
    } else if (!dataStyle_->expressible) {
      // Clearing text_ makes Characters drop whatever still arrives for this style.
      text_ = nullptr;  // what a format code cannot say is built no further
      number_.reset();
    } else if (name == "embedded-text" && number_) {
      // The number of embedded texts is bounded too, because the length of the code is not checked
      // until the number closes.
      if (number_->embedded.size() < kLongestCode) number_->embedded.emplace_back(embeddedPosition_, pendingText_);
      else dataStyle_->expressible = false;
      text_ = nullptr;
    } else if (name == "text" || name == "currency-symbol") {
      text_ = nullptr;
      if (name == "text") {
        // The symbols listed here go in bare and any other in brackets, so "kr" becomes "[$kr]".
        // An empty symbol adds nothing.
        Literal(pendingText_);
      } else if (pendingText_ == "$" || pendingText_ == "\xE2\x82\xAC" || pendingText_ == "\xC2\xA3" ||
                 pendingText_ == "\xC2\xA5") {
        dataStyle_->code += pendingText_;
      } else if (!pendingText_.empty()) {
        dataStyle_->code += "[$" + pendingText_ + "]";
      }
    } else if (name == "number" && number_) {
      // Copied first, because the reset on the next line destroys the pending number.
      const PendingNumber n = *number_;
      number_.reset();
      auto literal = [](std::string_view text) {
        return text.find_first_not_of(" -/():$+") == std::string_view::npos ? std::string(text) : "\"" + std::string(text) + "\"";
      };
      std::string code = IntegerDigits(n.integerZeros, n.grouping, n.embedded, literal);
      // The places that always show are zeros and the rest "#": 3 decimals with a minimum of 1
      // give ".0##".
      if (n.decimals > 0) code += "." + Repeated('0', n.minDecimals) + Repeated('#', n.decimals - n.minDecimals);
      // The scaling commas come after the last digit: one zero, grouping, two decimals and a
      // factor of 1000 give "#,##0.00,".
      code += Repeated(',', n.commas);
      dataStyle_->code += code;
    }
    // The pointer is tested again, as closing the data style itself has just cleared it.
    if (dataStyle_ && dataStyle_->code.size() > kLongestCode) dataStyle_->expressible = false;
  }
}

// Character data may come in several pieces, so it is appended. At most one byte more than the
// longest code is kept, enough for an overlong text to fail the length check in Close.
void OdsCellStyles::Characters(std::string_view text) {
  // A literal longer than a format code is no part of one.
  if (text_) text_->append(text.substr(0, kLongestCode + 1 - std::min(text_->size(), kLongestCode + 1)));
}

// Builds the whole code of a data style, calling itself once for each section its conditions name.
// An unknown or inexpressible style, or such a section, gives nullopt for the whole.
std::optional<std::string> OdsCellStyles::NumberFormat(const std::string& name, int depth) const {
  const auto at = dataStyles_.find(name);
  if (at == dataStyles_.end() || !at->second.expressible || depth > 4) return std::nullopt;
  const DataStyle& d = at->second;
  if (d.maps.empty()) return d.code;
  // A format code has at most four sections, and a section has no conditions of its own: anything more
  // cannot be said as a code (and a file could make the sections call each other without end).
  if (d.maps.size() > 3 || depth > 0) return std::nullopt;
  // The sections the conditions map to, then this one for every other value; a condition that is the one a
  // section has by its place is left unsaid.
  static const std::vector<std::string> kDefaults[] = {{"value()>=0"}, {"value()>0", "value()<0"}};
  // The conditions are compared as exact text, one map against the first list and two against the
  // second. There is at least one map here, so the index is not negative.
  const bool defaults = d.maps.size() <= 2 && [&] {
    for (std::size_t k = 0; k < d.maps.size(); ++k)
      if (d.maps[k].first != kDefaults[d.maps.size() - 1][k]) return false;
    return true;
  }();
  std::string code;
  for (const auto& [condition, style] : d.maps) {
    auto section = NumberFormat(style, depth + 1);
    if (!section) return std::nullopt;
    // A map of "value()>=0" to a style "0.00", in a style whose own code is "-0.00", gives
    // "0.00;-0.00". With "value()>=100" the first section would start with "[>=100]".
    code += (defaults ? std::string() : ConditionText(condition)) + *section + ";";
  }
  return code + d.code;
}

int OdsCellStyles::FormatIndex(std::string_view styleName, std::vector<CellFormat>& formats) {
  if (styleName.empty()) return 0;
  // The index found on the first use is returned from then on, so each call must pass the same
  // formats.
  if (const auto at = indexes_.find(styleName); at != indexes_.end()) return at->second;
  const auto style = cellStyles_.find(styleName);
  // An unknown name is not remembered and gets the plain format.
  if (style == cellStyles_.end()) return 0;
  CellFormat f = style->second.format;
  if (!style->second.dataStyle.empty()) {
    // An empty code counts as lost as well, and the cell keeps its default number format.
    if (auto code = NumberFormat(style->second.dataStyle, 0); code && !code->empty())
      f.numberFormat = *code;
    else
      numberFormatsLost_ = true;
  }
  // The parent's properties are not merged in; the flag only records that a parent other than
  // "Default" was named.
  if (!style->second.parent.empty() && style->second.parent != "Default") namedStylesUsed_ = true;
  // Fills place 0 with the plain format first, so that no named style gets the index that means no
  // style.
  if (formats.empty()) formats.emplace_back();
  formats.push_back(f);
  const int index = static_cast<int>(formats.size()) - 1;
  indexes_.emplace(std::string(styleName), index);
  return index;
}

}  // namespace lf
