/*
 * Turns a number into the text a cell shows under a worksheet format. FormatNumber picks a section
 * by the value's sign and hands FormatSection the magnitude. FormatSection reads the section
 * twice: the first pass collects a Pattern, from which Render makes the digits, and the second
 * sets those digits among the literals. Both passes have to step over quotes, escapes and brackets
 * alike, or the number would land in the wrong place. An empty string from FormatSection can mean
 * that the section cannot be drawn, and FormatNumber then decides whether to fall back to the
 * general format.
 */
#include "platform/sheet/number_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/sheet/formula/formula.h"
#include "util/number_text.h"

namespace lf {

bool IsGeneralWord(std::string_view s) {
  if (s.size() != 7) return false;
  const char* word = "general";
  for (std::size_t i = 0; i < 7; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
  return true;
}

// Quotes, escapes and brackets stay in the sections, because FormatSection interprets them later.
// There is at least one section, and empty ones are kept: "a;;b" gives three, the middle one
// empty.
std::vector<std::string> NumberFormatSections(std::string_view format) {
  std::vector<std::string> sections(1);
  bool quoted = false;
  int bracket = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quoted) {
      if (c == '"') quoted = false;
      sections.back() += c;
    } else if (c == '"') {
      quoted = true;
      sections.back() += c;
    } else if (c == '\\' && i + 1 < format.size()) {
      sections.back() += c;
      sections.back() += format[++i];
    } else if (c == '[') {
      ++bracket;
      sections.back() += c;
    } else if (c == ']') {
      // A stray "]" must not take the depth below zero, or later semicolons would no longer split.
      if (bracket > 0) --bracket;
      sections.back() += c;
    } else if (c == ';' && bracket == 0) {
      sections.emplace_back();
    } else {
      sections.back() += c;
    }
  }
  return sections;
}

namespace {

// Expects digits only, without a sign. A comma goes in wherever a multiple of three digits
// remains: "1234567" gets one with 6 left and one with 3 left, giving "1,234,567".
std::string Group(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// What the placeholders of one section ask for. A "?" counts as a "0", and a "#" before the point
// is not counted, as it demands no digit.
struct Pattern {
  int intZeros = 0;
  bool thousands = false;
  int fracZeros = 0, fracHashes = 0;
  bool decimalPoint = false;
  bool exponent = false, exponentPlus = false;
  int expDigits = 0;
};

// Expects a magnitude, since FormatSection writes the minus sign itself.
std::string Render(const Pattern& p, double v) {
  const int decimals = p.fracZeros + p.fracHashes;
  std::string exponentText;
  if (p.exponent) {
    // Scientific notation splits mantissa and exponent, rounding the mantissa to the places asked for.
    const std::string split = WriteDecimal(v, std::chars_format::scientific, decimals);
    const auto e = split.find('e');
    int exp = 0;
    // from_chars accepts a minus but no plus, so "e+03" is read from behind the plus and "e-05"
    // from its minus.
    std::from_chars(split.data() + e + (split[e + 1] == '+' ? 2 : 1), split.data() + split.size(), exp);
    std::string digits = std::to_string(std::abs(exp));
    while (static_cast<int>(digits.size()) < std::max(p.expDigits, 1)) digits.insert(digits.begin(), '0');
    exponentText = std::string("E") + (exp < 0 ? "-" : (p.exponentPlus ? "+" : "")) + digits;
    v = ReadDecimal(std::string_view(split).substr(0, e)).value_or(0);
  }
  // Halves round away from zero, as in worksheets (printf would round them to even).
  const double scale = std::pow(10.0, decimals);
  // The step to the next double rescues halves that binary arithmetic leaves just short: 1.005 *
  // 100 comes out slightly below 100.5, is nudged up to it and rounds to 1.01. From 1e15 on, the
  // scaled value is too coarse for this and WriteDecimal rounds alone.
  if (std::fabs(v) * scale < 1e15) v = std::floor(std::nextafter(v * scale, INFINITY) + 0.5) / scale;
  const std::string text = WriteDecimal(v, std::chars_format::fixed, decimals);
  std::string intPart = text, fracPart;
  if (const auto dot = text.find('.'); dot != std::string::npos) {
    intPart = text.substr(0, dot);
    fracPart = text.substr(dot + 1);
  }
  // Optional places lose their trailing zeros, required ones keep them: 1.5 under "0.0##" goes
  // from "1.500" to "1.5".
  while (static_cast<int>(fracPart.size()) > p.fracZeros && !fracPart.empty() && fracPart.back() == '0')
    fracPart.pop_back();
  // Without a required integer digit the lone zero goes, so 0.5 under "#.00" is ".50".
  if (intPart == "0" && p.intZeros == 0) intPart.clear();
  while (static_cast<int>(intPart.size()) < p.intZeros) intPart.insert(intPart.begin(), '0');
  // Grouping follows the padding so that the added zeros are grouped too: 12 under "0,000" becomes
  // "0012", then "0,012".
  if (p.thousands) intPart = Group(intPart);
  std::string out = intPart;
  // The point stays even when all optional places were dropped, so 3 under "0.##" is "3.".
  if (p.decimalPoint && (decimals > 0 || !fracPart.empty())) out += "." + fracPart;
  else if (p.decimalPoint && decimals == 0) out += ".";
  return out + exponentText;
}

// v is a magnitude, and minus asks for a sign in front of the whole text.
std::string FormatSection(const std::string& section, double v, bool minus) {
  // First pass: what the number part asks for, and whether the section is usable.
  Pattern p;
  int percents = 0;
  bool inNumber = false, seenNumber = false, afterPoint = false, general = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"') {
      const auto end = section.find('"', i + 1);
      i = end == std::string::npos ? section.size() : end;
      inNumber = false;
      continue;
    }
    if (c == '\\' || c == '_' || c == '*') {
      // The next character belongs to this one, so the "d" in "\d" is not taken for a date code.
      ++i;
      inNumber = false;
      continue;
    }
    if (c == '[') {
      // Brackets are passed over whole, or the "d" of "[Red]" would reject the section as a date.
      const auto end = section.find(']', i);
      i = end == std::string::npos ? section.size() : end;
      continue;
    }
    if (IsGeneralWord(std::string_view(section).substr(i, 7))) {
      // The general format as the number of a section, between the section's literals.
      general = true;
      inNumber = false;
      i += 6;
      continue;
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 's') return {};  // dates: not ours
    if (c == '%') ++percents;
    // Only the first run of placeholders shapes the number. In "0 0" the second zero is a literal,
    // so 5 shows as "5 0".
    if ((c == '0' || c == '#' || c == '?' || c == ',' || c == '.') && (!seenNumber || inNumber)) {
      inNumber = seenNumber = true;
      if (c == '.') {
        p.decimalPoint = afterPoint = true;
      } else if (c == ',') {
        if (!afterPoint) p.thousands = true;
      } else if (afterPoint) {
        if (c == '#') ++p.fracHashes;
        else ++p.fracZeros;
      } else if (c != '#') {
        ++p.intZeros;
      }
      continue;
    }
    if ((c == 'E' || c == 'e') && inNumber && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
      p.exponent = true;
      p.exponentPlus = section[i + 1] == '+';
      i += 2;
      while (i < section.size() && (section[i] == '0' || section[i] == '#')) {
        ++p.expDigits;
        ++i;
      }
      // Steps back onto the last exponent digit, because the loop moves on by one.
      --i;
      inNumber = false;
      continue;
    }
    inNumber = false;
  }
  if (p.fracZeros + p.fracHashes > 30) return {};
  // Scaling comes before rounding: 0.256 under "0%" becomes 25.6 and shows as "26%". The sign
  // itself is written by the second pass.
  for (int i = 0; i < percents && i < 10; ++i) v *= 100;
  // Scaling can overflow to infinity, and a huge value in fixed notation would run to hundreds of
  // digits. Exponent formats stay short, so only they may pass 1e300.
  if (!std::isfinite(v) || (!p.exponent && std::fabs(v) >= 1e300)) return {};
  const std::string number = general ? FormatGeneral(v) : seenNumber ? Render(p, v) : std::string();

  // Second pass: the literals around the number, in order.
  std::string out;
  // The minus precedes the literals too, so -5 under "$0" is "-$5".
  if (minus && (seenNumber || general)) out += '-';
  bool numberWritten = false;
  inNumber = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"') {
      const auto end = section.find('"', i + 1);
      out += section.substr(i + 1, (end == std::string::npos ? section.size() : end) - i - 1);
      i = end == std::string::npos ? section.size() : end;
      continue;
    }
    if (c == '\\' && i + 1 < section.size()) {
      out += section[++i];
      continue;
    }
    if (c == '_' && i + 1 < section.size()) {
      out += ' ';
      ++i;
      continue;
    }
    if (c == '*' && i + 1 < section.size()) {
      ++i;
      continue;
    }
    if (c == '[') {
      const auto end = section.find(']', i);
      i = end == std::string::npos ? section.size() : end;
      continue;
    }
    if (IsGeneralWord(std::string_view(section).substr(i, 7))) {
      if (!numberWritten) out += number;
      numberWritten = true;
      inNumber = false;
      i += 6;
      continue;
    }
    const bool placeholder = c == '0' || c == '#' || c == '?' || c == ',' || c == '.';
    const bool exponentStart = (c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-');
    // The first placeholder writes the entire number. The rest of its run, exponent included, is
    // skipped below.
    if (!numberWritten && (placeholder || exponentStart)) {
      out += number;
      numberWritten = true;
      inNumber = true;
      continue;
    }
    if (inNumber && (placeholder || exponentStart || c == '+' || c == '-')) continue;
    inNumber = false;
    if (c == '@') {
      out += FormatGeneral(v);
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

// With two or more sections a negative value goes to the second without a minus, since that
// section brings its own marking: -5 under "0;(0)" is "(5)". Zero has its own section only when
// there are three; otherwise it uses the first.
std::string FormatNumber(double value, std::string_view format) {
  if (format.empty() || IsGeneralWord(format) || !std::isfinite(value)) return FormatGeneral(value);
  const auto sections = NumberFormatSections(format);
  std::string result;
  if (value < 0 && sections.size() >= 2) result = FormatSection(sections[1], -value, false);
  else if (value == 0 && sections.size() >= 3) result = FormatSection(sections[2], 0, false);
  else result = FormatSection(sections[0], std::fabs(value), value < 0);
  if (result.empty() && !sections[0].empty()) {
    // A format this component cannot draw (dates, times) or that asks for nothing shows the number plainly.
    bool literalOnly = true;
    // A letter other than E in the first section brings in the general format, as in "yyyy".
    // Without one the empty text stands: "#" shows nothing for 0, and "0;;" hides -5.
    for (char c : sections[0])
      if (std::isalpha(static_cast<unsigned char>(c)) && c != 'E' && c != 'e') literalOnly = false;
    if (!literalOnly) return FormatGeneral(value);
  }
  return result;
}

}  // namespace lf
