#include "platform/sheet/io/lookup_arguments.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/sheet/formula/formula.h"

namespace lf {

namespace {

bool NamePart(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_' || ch == '.' || ch == '$';
}

// One call of VLOOKUP or HLOOKUP in a formula's text: where its arguments begin and end (the separators
// between them and the closing bracket), at its own level.
struct LookupCall {
  std::vector<std::size_t> separators;
  std::size_t close = 0;
};

// The end of the text constant that opens at `at` ("" inside it stands for one quote), or npos.
std::size_t StringEnd(std::string_view text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    if (i + 1 < text.size() && text[i + 1] == '"') {
      ++i;
      continue;
    }
    return i;
  }
  return std::string_view::npos;
}

// The call whose opening bracket is at `open`, or nothing when the text ends inside it.
std::optional<LookupCall> ReadCall(std::string_view text, std::size_t open) {
  LookupCall call;
  int depth = 0;
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '"') {
      i = StringEnd(text, i);
      if (i == std::string_view::npos) return std::nullopt;
    } else if (ch == '(' || ch == '[') {
      ++depth;
    } else if (ch == ')' || ch == ']') {
      if (depth == 0) {
        if (ch != ')') return std::nullopt;
        call.close = i;
        return call;
      }
      --depth;
    } else if ((ch == ',' || ch == ';') && depth == 0) {
      call.separators.push_back(i);
    }
  }
  return std::nullopt;
}

// Calls each lookup in the text, outermost first, with the position of its opening bracket.
template <typename Visit>
void ForEachLookup(std::string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      i = StringEnd(text, i);
      if (i == std::string_view::npos) return;
      continue;
    }
    if (i > 0 && NamePart(text[i - 1])) continue;
    if (!SameLetters(text.substr(i, 7), "VLOOKUP") && !SameLetters(text.substr(i, 7), "HLOOKUP")) continue;
    std::size_t open = i + 7;
    while (open < text.size() && text[open] == ' ') ++open;
    if (open >= text.size() || text[open] != '(') continue;
    if (auto call = ReadCall(text, open)) visit(open, *call);
  }
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The key argument's span when it is a text constant alone.
bool TextKey(std::string_view text, std::size_t open, const LookupCall& call, std::size_t& begin, std::size_t& end) {
  begin = open + 1;
  while (begin < call.separators[0] && text[begin] == ' ') ++begin;
  if (begin >= call.separators[0] || text[begin] != '"') return false;
  end = StringEnd(text, begin);
  if (end == std::string_view::npos || Trimmed(text.substr(end + 1, call.separators[0] - end - 1)) != "") return false;
  return true;
}

// Text edits, applied from the last to the first so that positions stay true.
struct Edit {
  std::size_t at, length;
  std::string text;
};
std::string Applied(std::string_view text, std::vector<Edit> edits) {
  std::string out(text);
  for (auto it = edits.rbegin(); it != edits.rend(); ++it) out.replace(it->at, it->length, it->text);
  return out;
}

// Whether a lookup of four arguments asks for the exact match (FALSE, FALSE() or 0), as ours always does.
bool ExactFourth(std::string_view formula, const LookupCall& call) {
  if (call.separators.size() != 3) return false;
  const std::string_view fourth = Trimmed(formula.substr(call.separators[2] + 1, call.close - call.separators[2] - 1));
  return SameLetters(fourth, "FALSE") || SameLetters(fourth, "FALSE()") || fourth == "0";
}

}  // namespace

std::string EscapedLookupKey(std::string_view key) {
  std::string out;
  for (char ch : key) {
    if (ch == '*' || ch == '?' || ch == '~') out += '~';
    out += ch;
  }
  return out;
}

std::string UnescapedLookupKey(std::string_view key) {
  std::string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] == '~' && i + 1 < key.size() && (key[i + 1] == '*' || key[i + 1] == '?' || key[i + 1] == '~')) ++i;
    out += key[i];
  }
  return out;
}

std::string WithExactLookupArgument(std::string_view formula, char separator, std::string_view exact,
                                    bool escapeWildcards) {
  std::vector<Edit> edits;
  ForEachLookup(formula, [&](std::size_t open, const LookupCall& call) {
    // A lookup written exact already gets its key escaped too, as reading takes the escapes off every one.
    const bool exactAlready = ExactFourth(formula, call);
    if (call.separators.size() != 2 && !exactAlready) return;
    std::size_t begin = 0, end = 0;
    if (escapeWildcards && TextKey(formula, open, call, begin, end)) {
      const std::string_view inside = formula.substr(begin + 1, end - begin - 1);
      if (inside.find_first_of("*?~") != std::string_view::npos) edits.push_back({begin + 1, inside.size(), EscapedLookupKey(inside)});
    }
    if (!exactAlready) edits.push_back({call.close, 0, std::string(1, separator) + std::string(exact)});
  });
  // Edits come outermost call first; a call inside another's arguments lies before the outer one's close.
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
  return Applied(formula, std::move(edits));
}

std::string WithoutExactLookupArgument(std::string_view formula) {
  std::vector<Edit> edits;
  ForEachLookup(formula, [&](std::size_t open, const LookupCall& call) {
    if (!ExactFourth(formula, call)) return;
    std::size_t begin = 0, end = 0;
    if (TextKey(formula, open, call, begin, end)) {
      const std::string_view inside = formula.substr(begin + 1, end - begin - 1);
      if (inside.find('~') != std::string_view::npos) edits.push_back({begin + 1, inside.size(), UnescapedLookupKey(inside)});
    }
    edits.push_back({call.separators[2], call.close - call.separators[2], ""});
  });
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
  return Applied(formula, std::move(edits));
}

}  // namespace lf
