/*
 * Turns a spreadsheet number format into the OpenDocument data style elements that express it.
 * OdsDataStyle splits the format into sections, and a SectionParser reads each one into a Section:
 * a list of items in writing order plus the digit counts of its one number. AppendStyle then
 * writes each Section as an element, the last under the requested name and the earlier ones under
 * derived names that the last reaches through conditions. All sections are parsed before any is
 * written, so a format with one inexpressible section yields an empty string and not half a style.
 * OdsLocaleTag goes the other way for locales, from language and country back to a format's tag,
 * using the same table.
 */
#include "platform/sheet/io/ods_number_style.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sheet/io/biff_palette.h"
#include "platform/sheet/io/ods_xml.h"
#include "platform/sheet/number_format.h"
#include "util/number_text.h"

namespace lf {

namespace {

// The order matters: ResolveMinutes and Classify test ranges such as Number to General, Year to
// DayOfWeek and Hours to AmPm. A new kind has to go inside the range it belongs to, or outside
// them all.
enum class Kind {
  Text, Number, Scientific, Fraction, General, Currency, TextContent,
  Year, Month, Day, DayOfWeek, Hours, Minutes, Seconds, AmPm
};

// One piece of a section in the order it is shown. The number is a single item here, with its
// details kept in Digits.
struct Item {
  Kind kind;
  std::string text;  // a literal, or the currency symbol
  int letters = 0;   // how long a date or time code is ("mmm" 3)
  int decimals = 0;  // the places of a fraction of a second
};

// What the placeholders of a section's one number ask for.
struct Digits {
  // Places count every integer placeholder, zeros only the "0" ones that force a digit: "#,##0"
  // has four places and one zero. The decimal pair below works the same way.
  int integerPlaces = 0, integerZeros = 0;
  bool grouping = false;
  int decimalPlaces = 0, decimalZeros = 0;
  int thousandsDivisors = 0;
  int exponentDigits = 0;
  int numerator = 0, denominatorDigits = 0;
  std::string denominatorValue;
  bool wholePart = false;
  // Literals inside the integer part, each with the integer places written before it.
  std::vector<std::pair<int, std::string>> embedded;
};

// The kind of data style a section becomes; Classify picks it and ElementOf names its element.
enum class Family { Number, Percentage, Currency, Date, Time, Text };

struct Section {
  std::vector<Item> items;
  Digits digits;
  std::optional<std::uint32_t> colour;
  std::string condition;  // "value()<0", from a "[<0]" in the format
  // Both point into kLocales and are set together, so a test of language covers country too.
  const char* language = nullptr;  // from a locale tag ("[$-407]"): month and day names, separators
  const char* country = nullptr;
  bool elapsed = false;
  Family family = Family::Number;
};

// The locales that worksheets tag formats with most, by their number (the low 16 bits of the tag).
struct Locale {
  unsigned id;
  const char* language;
  const char* country;
};
// Spanish for Spain is listed twice: a tag with either number finds it, while OdsLocaleTag, which
// takes the first match, gives 40A.
constexpr Locale kLocales[] = {
    {0x0404, "zh", "TW"}, {0x0405, "cs", "CZ"}, {0x0406, "da", "DK"}, {0x0407, "de", "DE"}, {0x0408, "el", "GR"},
    {0x0409, "en", "US"}, {0x040A, "es", "ES"}, {0x040B, "fi", "FI"}, {0x040C, "fr", "FR"}, {0x040E, "hu", "HU"},
    {0x0410, "it", "IT"}, {0x0411, "ja", "JP"}, {0x0412, "ko", "KR"}, {0x0413, "nl", "NL"}, {0x0414, "nb", "NO"},
    {0x0415, "pl", "PL"}, {0x0416, "pt", "BR"}, {0x0419, "ru", "RU"}, {0x041D, "sv", "SE"}, {0x041F, "tr", "TR"},
    {0x0804, "zh", "CN"}, {0x0807, "de", "CH"}, {0x0809, "en", "GB"}, {0x080A, "es", "MX"}, {0x080C, "fr", "BE"},
    {0x0816, "pt", "PT"}, {0x0C07, "de", "AT"}, {0x0C09, "en", "AU"}, {0x0C0A, "es", "ES"}, {0x0C0C, "fr", "CA"},
    {0x1009, "en", "CA"}, {0x100C, "fr", "CH"}};

bool IsPlaceholder(char c) { return c == '0' || c == '#' || c == '?'; }

// The length of the UTF-8 character at i, taken from its lead byte and cut to what is left, so
// that a character broken off at the end cannot carry the position past the text.
std::size_t CharLength(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  return std::min(n, s.size() - i);
}

// Only the text is lowered, so word must be given in lower case; i must not be past the end, as
// the subtraction is unsigned.
bool StartsWithNoCase(std::string_view s, std::size_t i, std::string_view word) {
  if (s.size() - i < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
  return true;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Reads one section from left to right. An object serves for one Parse, which moves the result
// out, and it only views the text, so the string must outlive it.
class SectionParser {
 public:
  explicit SectionParser(std::string_view text) : s_(text) {}

  std::optional<Section> Parse() {
    // Each Step moves i_ forward, which ends the loop; a construct with no counterpart clears ok_
    // and ends it early.
    for (i_ = 0; i_ < s_.size() && ok_;) Step();
    if (!ok_) return std::nullopt;
    // Commas that close the section have no later item to settle them: "0,," arrives here with two
    // pending and divides by a million.
    if (pendingCommas_ > 0) out_.digits.thousandsDivisors += pendingCommas_;
    // This must come before Classify: an "m" still taken for a month would make "h:mm" a date
    // instead of a time.
    ResolveMinutes();
    if (!Classify()) return std::nullopt;
    return std::move(out_);
  }

 private:
  // Takes one construct off the text. Quoted and escaped characters are tested first so that they
  // cannot act as codes, and whole words such as "am/pm" are taken at once, or their "m" would be
  // read as a month.
  void Step() {
    const char c = s_[i_];
    if (c == '"') {
      const auto end = s_.find('"', i_ + 1);
      // A quote that is not closed takes the rest of the section as literal text.
      AddText(s_.substr(i_ + 1, (end == std::string_view::npos ? s_.size() : end) - i_ - 1));
      i_ = end == std::string_view::npos ? s_.size() : end + 1;
    } else if (c == '\\' && i_ + 1 < s_.size()) {
      const std::size_t n = CharLength(s_, i_ + 1);
      AddText(s_.substr(i_ + 1, n));
      i_ += 1 + n;
    } else if (c == '_' && i_ + 1 < s_.size()) {
      AddText(" ");  // room as wide as the next character: a blank comes closest
      i_ += 1 + CharLength(s_, i_ + 1);
    } else if (c == '*' && i_ + 1 < s_.size()) {
      i_ += 1 + CharLength(s_, i_ + 1);  // a fill to the cell's width has no counterpart
    } else if (c == '[') {
      Bracket();
    } else if (StartsWithNoCase(s_, i_, "general")) {
      Add({Kind::General, {}});
      i_ += 7;
    } else if (StartsWithNoCase(s_, i_, "am/pm")) {
      Add({Kind::AmPm, {}});
      i_ += 5;
    } else if (StartsWithNoCase(s_, i_, "a/p")) {
      Add({Kind::AmPm, {}});
      i_ += 3;
    } else if (std::string_view("ymdhsYMDHS").find(c) != std::string_view::npos) {
      DateCode();
    } else if (IsPlaceholder(c)) {
      Placeholder(c);
      ++i_;
    } else if (c == ',' && NumberIsLast()) {
      ++pendingCommas_;
      ++i_;
    } else if (c == '.') {
      Point();
    } else if ((c == 'E' || c == 'e') && NumberIsLast() && i_ + 1 < s_.size() && (s_[i_ + 1] == '+' || s_[i_ + 1] == '-')) {
      // The number stays the last item, so the placeholders after the sign go to the exponent:
      // "0.00E+00" ends with two decimal places and two exponent digits.
      Number().kind = Kind::Scientific;
      FinishCommas();
      inExponent_ = true;
      i_ += 2;
    } else if (c == '/' && NumberIsLast() && Number().kind == Kind::Number && !afterPoint_) {
      Fraction();
    } else if (c == '%') {
      // The sign itself remains a literal in the output; the count only decides the family and
      // lets Classify refuse a second one.
      ++percents_;
      AddText("%");
      ++i_;
    } else if (c == '@') {
      Add({Kind::TextContent, {}});
      ++i_;
    } else if (c == '$') {
      Add({Kind::Currency, "$"});
      ++i_;
    } else {
      const std::size_t n = CharLength(s_, i_);
      const std::string_view ch = s_.substr(i_, n);
      // The UTF-8 bytes of the euro, pound and yen signs. Whether the item stays a currency symbol
      // is settled in Classify, once the whole section is known.
      if (ch == "\xE2\x82\xAC" || ch == "\xC2\xA3" || ch == "\xC2\xA5") Add({Kind::Currency, std::string(ch)});
      else AddText(ch);
      i_ += n;
    }
  }

  // A new item after the number settles the commas before it as divisors, so they are counted
  // first.
  void Add(Item item) {
    FinishCommas();
    out_.items.push_back(std::move(item));
  }

  // Joins neighbouring literals as they come, so "\a\b" makes one item and not two.
  void AddText(std::string_view text) {
    FinishCommas();
    if (text.empty()) return;
    if (!out_.items.empty() && out_.items.back().kind == Kind::Text) out_.items.back().text += text;
    else out_.items.push_back({Kind::Text, std::string(text)});
  }

  // Commas after the last digit divide the number by a thousand each.
  void FinishCommas() {
    out_.digits.thousandsDivisors += pendingCommas_;
    pendingCommas_ = 0;
  }

  // True while nothing has been added since the number, which is when a comma, an exponent or a
  // fraction bar can still belong to it.
  bool NumberIsLast() const { return number_ >= 0 && static_cast<std::size_t>(number_) + 1 == out_.items.size(); }
  Item& Number() { return out_.items[static_cast<std::size_t>(number_)]; }

  // Counts one placeholder for the number, starting it if need be. For "000-00-0000" the hyphens
  // are first added as text items, then moved into embedded as (3, "-") and (5, "-") when digits
  // resume, and integerPlaces ends at 9.
  void Placeholder(char c) {
    Digits& d = out_.digits;
    if (number_ < 0) {
      number_ = static_cast<int>(out_.items.size());
      Add({Kind::Number, {}});
    } else if (!NumberIsLast()) {
      // Digits again after literals: the literals stand inside the integer part ("000-00-0000").
      if (afterPoint_ || inExponent_ || Number().kind != Kind::Number) {
        // Literals between decimal or exponent digits, or digits after a finished fraction, cannot
        // be expressed, so the format is given up.
        ok_ = false;
        return;
      }
      for (auto k = static_cast<std::size_t>(number_) + 1; k < out_.items.size(); ++k) {
        if (out_.items[k].kind != Kind::Text) {
          ok_ = false;
          return;
        }
        d.embedded.emplace_back(d.integerPlaces, out_.items[k].text);
      }
      // Dropping the moved literals makes the number the last item again. The run counts restart
      // so that Fraction can tell the numerator's places from those before the blank.
      out_.items.resize(static_cast<std::size_t>(number_) + 1);
      runPlaces_ = runZeros_ = 0;
    }
    if (Number().kind == Kind::Fraction) {
      ok_ = false;
      return;
    }
    if (inExponent_) {
      ++d.exponentDigits;
    } else if (afterPoint_) {
      ++d.decimalPlaces;
      if (c == '0') ++d.decimalZeros;
      // A comma between decimal digits neither groups nor divides, so it is dropped.
      pendingCommas_ = 0;
    } else {
      // A comma with an integer digit after it groups thousands, as in "#,##0"; only those with no
      // digit after them divide.
      if (pendingCommas_ > 0) d.grouping = true;
      pendingCommas_ = 0;
      ++d.integerPlaces;
      ++runPlaces_;
      if (c == '0') ++d.integerZeros, ++runZeros_;
    }
  }

  // A point has three readings: a fraction of a second after a seconds code ("ss.00" gives two
  // decimals), the decimal point of the number, or a plain literal as in "d.m.yyyy".
  void Point() {
    if (!out_.items.empty() && out_.items.back().kind == Kind::Seconds && i_ + 1 < s_.size() && s_[i_ + 1] == '0') {
      for (++i_; i_ < s_.size() && s_[i_] == '0'; ++i_) ++out_.items.back().decimals;
      return;
    }
    const bool digitFollows = i_ + 1 < s_.size() && IsPlaceholder(s_[i_ + 1]);
    if (NumberIsLast() && !afterPoint_ && !inExponent_ && Number().kind == Kind::Number) {
      // Commas right before the point divide too: "0,.0" shows 1500 as 1.5. Left pending, they
      // would be dropped at the first decimal digit.
      FinishCommas();
      afterPoint_ = true;
    } else if (number_ < 0 && digitFollows) {
      // A number may begin with its point: ".00" has no integer places and two decimals.
      number_ = static_cast<int>(out_.items.size());
      Add({Kind::Number, {}});
      afterPoint_ = true;
    } else {
      AddText(".");
    }
    ++i_;
  }

  // "# ?/?" or "?/8": the placeholders just written are the numerator, those before the blank the whole part.
  void Fraction() {
    Digits& d = out_.digits;
    FinishCommas();
    d.numerator = runPlaces_;
    d.integerPlaces -= runPlaces_;
    d.integerZeros -= runZeros_;
    d.wholePart = d.integerPlaces > 0;
    std::erase_if(d.embedded, [&](const auto& e) { return e.first >= d.integerPlaces; });
    Number().kind = Kind::Fraction;
    ++i_;
    while (i_ < s_.size() && IsPlaceholder(s_[i_])) ++d.denominatorDigits, ++i_;
    if (d.denominatorDigits == 0)
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])) &&
             (s_[i_] != '0' || !d.denominatorValue.empty()))
        d.denominatorValue += s_[i_++];
    // A bar with neither placeholders nor a number after it has no denominator to write, so the
    // section fails.
    if (d.denominatorDigits == 0 && d.denominatorValue.empty()) ok_ = false;
  }

  // A run of one letter in either case is one code, and its length later chooses the short, long
  // or textual form. Each "m" starts out as a month, for ResolveMinutes to correct.
  void DateCode() {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[i_])));
    int letters = 0;
    while (i_ < s_.size() && std::tolower(static_cast<unsigned char>(s_[i_])) == letter) ++letters, ++i_;
    const Kind kind = letter == 'y'   ? Kind::Year
                      : letter == 'm' ? Kind::Month
                      : letter == 'd' ? (letters >= 3 ? Kind::DayOfWeek : Kind::Day)
                      : letter == 'h' ? Kind::Hours
                                      : Kind::Seconds;
    Add({kind, {}, letters});
  }

  // Reads a colour, a condition, a currency symbol with its locale, or an elapsed time code. A
  // bracket that is none of these adds nothing to the output and does not fail the section.
  void Bracket() {
    const auto end = s_.find(']', i_);
    const std::string_view inside = s_.substr(i_ + 1, (end == std::string_view::npos ? s_.size() : end) - i_ - 1);
    i_ = end == std::string_view::npos ? s_.size() : end + 1;
    // Only the comparisons use the lowered copy; the currency symbol is taken from inside, so that
    // "CHF" keeps its capitals.
    const std::string lower = Lower(inside);
    static constexpr std::string_view kColourNames[] = {"black", "white", "red", "green", "blue", "yellow", "magenta", "cyan"};
    for (std::size_t k = 0; k < std::size(kColourNames); ++k)
      if (lower == kColourNames[k]) out_.colour = kBiffPalette[k];
    for (std::string_view prefix : {"color", "colour"})
      if (lower.starts_with(prefix) && lower.size() > prefix.size()) {
        const auto n = ReadDecimal(std::string_view(lower).substr(prefix.size()));
        // The range is checked before the casts, so the conversion to int cannot overflow.
        // "[Color3]" takes the same palette entry as "[Red]", the third.
        if (n && *n >= 1 && *n <= 8 && *n == static_cast<int>(*n)) out_.colour = kBiffPalette[static_cast<int>(*n) - 1];
      }
    if (!lower.empty() && (lower[0] == '<' || lower[0] == '>' || lower[0] == '=')) {
      Condition(lower);
    } else if (!lower.empty() && lower[0] == '$') {
      // "[$€-407]": a currency symbol, then the locale it belongs to; "[$-409]" names the locale only.
      const std::size_t dash = inside.find('-');
      // The "$" comes first, so a dash is at position 1 or later: "[$-409]" gives an empty symbol,
      // and without a dash everything after the "$" is the symbol.
      const std::string_view symbol = inside.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1);
      if (!symbol.empty()) Add({Kind::Currency, std::string(symbol)});
      if (dash != std::string_view::npos) LocaleTag(inside.substr(dash + 1));
    } else if (lower == "h" || lower == "hh" || lower == "m" || lower == "mm" || lower == "s" || lower == "ss") {
      out_.elapsed = true;
      const Kind kind = lower[0] == 'h' ? Kind::Hours : lower[0] == 'm' ? Kind::Minutes : Kind::Seconds;
      // Bracketed minutes are added as Minutes at once, so "[mm]" does not depend on its
      // neighbours as a bare "mm" does.
      Add({kind, {}, static_cast<int>(lower.size())});
    }
  }

  // A tag that is not wholly hexadecimal, or whose number is not in the table, leaves the section
  // without a language and does not fail it.
  void LocaleTag(std::string_view hex) {
    unsigned id = 0;
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), id, 16);
    if (ec != std::errc() || end != hex.data() + hex.size()) return;
    for (const Locale& locale : kLocales)
      if (locale.id == (id & 0xFFFF)) {
        out_.language = locale.language;
        out_.country = locale.country;
      }
  }

  // Rewrites a bracket's test as a style condition: "<>5" becomes "value()!=5" and "<=100" becomes
  // "value()<=100". A test without a finite number fails the section, as its values could not be
  // told apart.
  void Condition(std::string_view text) {
    std::size_t opLength = 1;
    if (text.starts_with("<=") || text.starts_with(">=") || text.starts_with("<>")) opLength = 2;
    std::string op(text.substr(0, opLength));
    if (op == "<>") op = "!=";
    const auto value = ReadDecimal(text.substr(opLength));
    if (!value || !std::isfinite(*value)) {
      ok_ = false;
      return;
    }
    out_.condition = "value()" + op + OdsNumber(*value);
  }

  // "m" is minutes right after hours or right before seconds, and the month otherwise.
  void ResolveMinutes() {
    auto& items = out_.items;
    auto isCode = [](Kind k) { return k >= Kind::Year && k <= Kind::Seconds; };
    for (std::size_t k = 0; k < items.size(); ++k) {
      // Three or more letters are month names or their initials, so only "m" and "mm" can mean
      // minutes.
      if (items[k].kind != Kind::Month || items[k].letters > 2) continue;
      // The search passes over literals and other items that are not date or time codes: in "h:mm"
      // the code before is hours, in "mm:ss" the code after is seconds, while "d/m" finds neither
      // and stays a month.
      std::size_t before = k, after = k + 1;
      while (before > 0 && !isCode(items[before - 1].kind)) --before;
      while (after < items.size() && !isCode(items[after].kind)) ++after;
      if ((before > 0 && items[before - 1].kind == Kind::Hours) || (after < items.size() && items[after].kind == Kind::Seconds))
        items[k].kind = Kind::Minutes;
    }
  }

  // Decides the section's family and refuses mixtures that one data style cannot hold: a date with
  // a number, two numbers, two percent signs. It then adapts the currency symbols to the family.
  bool Classify() {
    bool date = false, time = false, number = false, text = false, currency = false;
    int numbers = 0;
    for (const Item& item : out_.items) {
      date |= item.kind >= Kind::Year && item.kind <= Kind::DayOfWeek;
      time |= item.kind >= Kind::Hours && item.kind <= Kind::AmPm;
      numbers += item.kind >= Kind::Number && item.kind <= Kind::General;
      number = numbers > 0;
      text |= item.kind == Kind::TextContent;
      currency |= item.kind == Kind::Currency;
    }
    if (static_cast<int>(date || time) + static_cast<int>(number) + static_cast<int>(text) > 1 || percents_ > 1 || numbers > 1) return false;
    // The order settles overlaps: "d/m/yyyy h:mm" is a date that also shows a time, and "$0%" is a
    // percentage with a literal "$".
    out_.family = text ? Family::Text
                  : date ? Family::Date
                  : time ? Family::Time
                  : percents_ > 0 ? Family::Percentage
                  : currency ? Family::Currency
                             : Family::Number;
    // Only a currency style has a symbol of its own, and only one; elsewhere a symbol is a literal.
    bool symbolWritten = false;
    for (Item& item : out_.items)
      if (item.kind == Kind::Currency) {
        if (out_.family != Family::Currency || symbolWritten) item.kind = Kind::Text;
        symbolWritten = true;
      }
    // Literals next to each other after that become one.
    std::vector<Item> merged;
    for (Item& item : out_.items) {
      if (item.kind == Kind::Text && !merged.empty() && merged.back().kind == Kind::Text) merged.back().text += item.text;
      else merged.push_back(std::move(item));
    }
    out_.items = std::move(merged);
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  bool ok_ = true;
  Section out_;
  int number_ = -1;  // the item of the number, once there is one
  bool afterPoint_ = false, inExponent_ = false;
  // pendingCommas_ holds commas since the last digit whose meaning is still open. The two run
  // counts cover the integer placeholders since the last literal, which become the numerator if a
  // "/" follows.
  int pendingCommas_ = 0, runPlaces_ = 0, runZeros_ = 0, percents_ = 0;
};

constexpr std::string_view kDataStyleNamespace = "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0";

// Starts with a blank, so that calls can be strung together right after an element's name.
std::string Attribute(const char* name, int value) {
  return std::string(" number:") + name + "=\"" + std::to_string(value) + "\"";
}

void AppendNumber(std::string& out, const Item& item, const Digits& d) {
  const bool grouping = d.grouping;
  switch (item.kind) {
    case Kind::Number: {
      out += "<number:number";
      out += Attribute("decimal-places", d.decimalPlaces);
      // Written only when some places are optional: "0.0#" has two decimal places, of which one is
      // always shown.
      if (d.decimalZeros < d.decimalPlaces) out += Attribute("min-decimal-places", d.decimalZeros);
      out += Attribute("min-integer-digits", d.integerZeros);
      if (grouping) out += " number:grouping=\"true\"";
      if (d.thousandsDivisors > 0) {
        std::string factor = "1";
        // Each divisor adds three zeros, so two commas give 1000000. The count stops at five,
        // which keeps the factor within a 1 and fifteen zeros.
        for (int k = 0; k < std::min(d.thousandsDivisors, 5); ++k) factor += "000";
        out += " number:display-factor=\"" + factor + "\"";
      }
      if (d.embedded.empty()) {
        out += "/>";
        return;
      }
      out += ">";
      // A position counts the integer places to the right of the literal, while embedded holds
      // those to its left. "000-00-0000" gives 9 - 5 = 4 and then 9 - 3 = 6, ascending because the
      // list is walked backwards.
      for (auto at = d.embedded.rbegin(); at != d.embedded.rend(); ++at) {
        out += "<number:embedded-text" + Attribute("position", d.integerPlaces - at->first) + ">";
        AppendXmlEscaped(out, at->second);
        out += "</number:embedded-text>";
      }
      out += "</number:number>";
      return;
    }
    case Kind::Scientific:
      out += "<number:scientific-number" + Attribute("decimal-places", d.decimalPlaces) +
             Attribute("min-integer-digits", d.integerZeros) + Attribute("min-exponent-digits", d.exponentDigits);
      if (grouping) out += " number:grouping=\"true\"";
      out += "/>";
      return;
    case Kind::Fraction:
      out += "<number:fraction";
      // Leaving the attribute out says that there is no whole part, so "?/?" can show 7/2 where "#
      // ?/?" shows 3 1/2.
      if (d.wholePart) out += Attribute("min-integer-digits", d.integerZeros);
      out += Attribute("min-numerator-digits", d.numerator);
      if (d.denominatorValue.empty()) {
        out += Attribute("min-denominator-digits", d.denominatorDigits);
      } else {
        out += Attribute("min-denominator-digits", static_cast<int>(d.denominatorValue.size()));
        out += " number:denominator-value=\"" + d.denominatorValue + "\"";
      }
      if (grouping) out += " number:grouping=\"true\"";
      out += "/>";
      return;
    default:
      // The general format inside a section: as many places as the number needs.
      out += "<number:number" + Attribute("min-integer-digits", 1) + "/>";
  }
}

// Writes one item as its element. One Digits is enough for the whole section because Classify lets
// through no more than one number.
void AppendItem(std::string& out, const Item& item, const Digits& digits) {
  auto element = [&](const char* name, bool isLong, std::string extra = {}) {
    out += std::string("<number:") + name + (isLong ? " number:style=\"long\"" : "") + extra + "/>";
  };
  switch (item.kind) {
    case Kind::Text:
      out += "<number:text>";
      AppendXmlEscaped(out, item.text);
      out += "</number:text>";
      break;
    case Kind::Number:
    case Kind::Scientific:
    case Kind::Fraction:
    case Kind::General: AppendNumber(out, item, digits); break;
    case Kind::Currency:
      out += "<number:currency-symbol>";
      AppendXmlEscaped(out, item.text);
      out += "</number:currency-symbol>";
      break;
    case Kind::TextContent: out += "<number:text-content/>"; break;
    case Kind::Year: element("year", item.letters > 2); break;
    case Kind::Month:
      // One letter gives the short number, two the long one with its leading zero, three the short
      // name and four the long name.
      element("month", item.letters == 2 || item.letters == 4, item.letters >= 3 ? " number:textual=\"true\"" : "");
      break;
    case Kind::Day: element("day", item.letters >= 2); break;
    case Kind::DayOfWeek: element("day-of-week", item.letters >= 4); break;
    case Kind::Hours: element("hours", item.letters >= 2); break;
    case Kind::Minutes: element("minutes", item.letters >= 2); break;
    case Kind::Seconds:
      element("seconds", item.letters >= 2, item.decimals > 0 ? Attribute("decimal-places", item.decimals) : "");
      break;
    case Kind::AmPm: out += "<number:am-pm/>"; break;
  }
}

const char* ElementOf(Family family) {
  switch (family) {
    case Family::Number: return "number-style";
    case Family::Percentage: return "percentage-style";
    case Family::Currency: return "currency-style";
    case Family::Date: return "date-style";
    case Family::Time: return "time-style";
    case Family::Text: return "text-style";
  }
  return "number-style";
}

// A condition and the name of the style that takes over when a value meets it.
struct Map {
  std::string condition, style;
};

// Writes one complete style. The order is that of the OpenDocument schema: text properties, then
// the content, then the maps.
void AppendStyle(std::string& out, const Section& s, std::string_view name, const std::vector<Map>& maps) {
  const char* element = ElementOf(s.family);
  // The namespace is declared here, not on the document: one more declaration there slows down every
  // element of the table for the XML reader.
  out += std::string("<number:") + element + " xmlns:number=\"" + std::string(kDataStyleNamespace) + "\" style:name=\"";
  AppendXmlEscaped(out, name);
  out += "\"";
  if (s.language) out += std::string(" number:language=\"") + s.language + "\" number:country=\"" + s.country + "\"";
  // Keeps hours, minutes or seconds from wrapping: with "[h]:mm", thirty hours show as 30:00 and
  // not 6:00.
  if (s.elapsed && (s.family == Family::Time || s.family == Family::Date)) out += " number:truncate-on-overflow=\"false\"";
  out += ">";
  if (s.colour) out += "<style:text-properties fo:color=\"" + OdsColour(*s.colour) + "\"/>";
  for (const Item& item : s.items) AppendItem(out, item, s.digits);
  for (const Map& map : maps) {
    out += "<style:map style:condition=\"";
    AppendXmlEscaped(out, map.condition);
    out += "\" style:apply-style-name=\"";
    AppendXmlEscaped(out, map.style);
    out += "\"/>";
  }
  out += std::string("</number:") + element + ">";
}

}  // namespace

// German for Germany gives "[$-407]", without the leading zero; a pair that is not in the table
// gives an empty string.
std::string OdsLocaleTag(std::string_view language, std::string_view country) {
  // The first locale of that language and country in the table, as the writer reads a tag to it.
  for (const Locale& locale : kLocales)
    if (language == locale.language && country == locale.country) {
      char hex[8];
      const auto [end, ec] = std::to_chars(hex, hex + sizeof hex, locale.id, 16);
      // to_chars writes no closing null, so the string is built from the two ends.
      std::string tag(hex, ec == std::errc() ? end : hex);
      for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return "[$-" + tag + "]";
    }
  return {};
}

// Returns the style elements for a format, or an empty string when it is general, has more than
// four sections or holds something that cannot be expressed; a caller has to be ready for that.
std::string OdsDataStyle(std::string_view format, std::string_view name) {
  if (format.empty() || IsGeneralWord(format)) return {};
  const std::vector<std::string> texts = NumberFormatSections(format);
  if (texts.size() > 4) return {};
  std::vector<Section> sections;
  for (const std::string& text : texts) {
    auto section = SectionParser(text).Parse();
    if (!section) return {};
    sections.push_back(std::move(*section));
  }
  // A fourth section is for texts, which keep their own look here; texts have no part in the others.
  if (sections.size() == 4) sections.pop_back();
  if (sections.size() > 1)
    for (const Section& s : sections)
      if (s.family == Family::Text) return {};

  // The first sections apply to positive and to negative numbers unless they name a condition of their own;
  // the last is the one cells refer to and takes every other value.
  static constexpr const char* kDefaultConditions[2][2] = {{"value()>=0", ""}, {"value()>0", "value()<0"}};
  std::string out;
  std::vector<Map> maps;
  const std::size_t last = sections.size() - 1;
  // For three sections such as "0;-0;0.0" with the name "N1", this writes N1P0 for values above
  // zero and N1P1 for those below, and N1 itself then takes zero. With two sections N1P0 takes
  // zero as well, and N1 the negative numbers. A single section skips the loop and gets no maps.
  for (std::size_t k = 0; k < last; ++k) {
    const std::string styleName = std::string(name) + "P" + std::to_string(k);
    AppendStyle(out, sections[k], styleName, {});
    std::string condition = sections[k].condition;
    // At most three sections are left here, so last is 1 or 2 and picks the row for two or three
    // sections.
    if (condition.empty()) condition = kDefaultConditions[last - 1][k];
    if (condition.empty()) continue;
    maps.push_back({condition, styleName});
  }
  AppendStyle(out, sections[last], name, maps);
  return out;
}

}  // namespace lf
