/*
 * Translates formulas between OpenFormula and the sheet's own grammar, scanning the text from left
 * to right. Both directions track whether they are inside a quoted text, which is copied as it
 * stands; outside it the argument separator and the form of references change. Reading finds
 * references by their brackets, while writing takes their positions from the compiled formula,
 * which must belong to the same text.
 */
#include "platform/sheet/io/open_formula.h"

#include "platform/sheet/io/package_reader.h"

namespace lf {

std::string FormulaFromOpenFormula(std::string_view text) {
  if (text.substr(0, 3) == "of:") text.remove_prefix(3);
  if (text.empty() || text.front() != '=') return {};
  std::string out = "=";
  bool inString = false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char ch = text[i];
    // A doubled quote inside a text closes and reopens it, so the flag is right again after the
    // pair.
    if (inString) {
      out += ch;
      if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') {
      inString = true;
      out += ch;
    } else if (ch == ';') {
      out += ',';

    } else if (ch == '[') {
      const std::size_t close = text.find(']', i);
      if (close == std::string_view::npos) return {};
      std::string_view ref = text.substr(i + 1, close - i - 1);
      // "[.A1]", "[.A1:.B2]": a reference with a sheet's name before the point is to another sheet.
      std::string cells;
      std::size_t at = 0;
      while (at < ref.size()) {
        // Both ends of a range need their point: ".A1:.B2" gives "A1", then ":" and "B2".
        if (ref[at] != '.') return {};
        const std::size_t end = ref.find(':', at);
        cells += ref.substr(at + 1, (end == std::string_view::npos ? ref.size() : end) - at - 1);
        if (end == std::string_view::npos) break;
        cells += ':';
        at = end + 1;
      }
      out += cells;
      i = close;
    } else {
      out += ch;
    }
  }
  return TruthConstants(out);
}

std::string OpenFormulaText(std::string_view formula, const CompiledFormula& compiled) {
  std::string out = "of:";
  std::size_t ref = 0;
  bool inString = false;
  for (std::size_t i = 0; i < formula.size();) {
    // Refs must come in ascending order of begin, since ref only moves forward.
    if (!inString && ref < compiled.refs.size() && compiled.refs[ref].begin == i) {
      const RefToken& t = compiled.refs[ref++];
      std::string_view text = formula.substr(t.begin, t.end - t.begin);
      out += "[.";
      if (t.isRange) {
        const std::size_t colon = text.find(':');
        out += std::string(text.substr(0, colon)) + ":." + std::string(text.substr(colon + 1));
      } else {
        out += text;
      }
      out += "]";
      i = t.end;
      continue;
    }
    const char ch = formula[i++];
    if (ch == '"') inString = !inString;
    out += !inString && ch == ',' ? ';' : ch;
  }
  return out;
}

}  // namespace lf
