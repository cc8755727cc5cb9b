/*
 * Converts cell positions, ranges and error values to text and back, keeping no state between
 * calls. Formula references are read through ReadReferenceEnd, which takes a prefix and returns
 * its length; ParseRangeReference requires such a prefix to fill each side of the colon. Within
 * that parser 0 stands for an absent row or column, which is how whole rows and columns are told
 * from cells. ReadFileCellName has its own letter loop because it must accept columns beyond the
 * sheet.
 */
#include "platform/sheet/cell_reference.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "util/text_util.h"

namespace lf {

namespace {

struct ErrorName {
  CellError error;
  std::string_view text;
};
constexpr ErrorName kErrorNames[] = {
    {CellError::Null, "#NULL!"}, {CellError::Div0, "#DIV/0!"}, {CellError::Value, "#VALUE!"},
    {CellError::Ref, "#REF!"},   {CellError::Name, "#NAME?"},  {CellError::Num, "#NUM!"},
    {CellError::NA, "#N/A"},
};

// Setting bit 0x20 folds upper case onto lower, and characters below 'a' wrap to large unsigned
// values, so one comparison checks both bounds whatever the locale.
bool IsAsciiLetter(char c) { return static_cast<unsigned>((static_cast<unsigned char>(c) | 0x20) - 'a') < 26u; }
bool IsDigit(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0') < 10u; }

}  // namespace

std::string_view CellErrorText(CellError error) {
  for (const auto& e : kErrorNames)
    if (e.error == error) return e.text;
  return {};
}

CellError CellErrorFromText(std::string_view text) {
  for (const auto& e : kErrorNames)
    if (EqualsIgnoringAsciiCase(e.text, text)) return e.error;
  return CellError::None;
}

CellError ReadErrorLiteral(std::string_view text, std::size_t& length) {
  for (const auto& e : kErrorNames) {
    // No literal is the start of another, so the table's order does not affect the match. When
    // none matches, length keeps the caller's value.
    if (text.size() >= e.text.size() && EqualsIgnoringAsciiCase(text.substr(0, e.text.size()), e.text)) {
      length = e.text.size();
      return e.error;
    }
  }
  return CellError::None;
}

std::string ColumnLetters(int col) {
  std::string letters;
  while (col > 0) {
    // The letters have no zero digit, hence the col - 1 here and in the division: 28 gives 'B' and
    // leaves 1, which gives 'A', so "AB"; 26 gives 'Z' and leaves 0.
    const int digit = (col - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + digit));
    col = (col - 1) / 26;
  }
  return letters;
}

int ColumnFromLetters(std::string_view letters) {
  // Two letters reach 702 at most, enough for the sheet's 256 columns and far from overflow.
  if (letters.empty() || letters.size() > 2) return 0;
  int col = 0;
  for (char ch : letters) {
    if (!IsAsciiLetter(ch)) return 0;
    col = col * 26 + ((static_cast<unsigned char>(ch) | 0x20) - 'a' + 1);
  }
  // "IV" is 9 * 26 + 22 = 256, the last column; "IW" is 257 and gives 0.
  return col <= kSheetCols ? col : 0;
}

std::string CellReference(int row, int col) { return ColumnLetters(col) + std::to_string(row); }

std::string RangeReference(const CellRange& range) {
  std::string text = CellReference(range.firstRow, range.firstCol);
  if (range.lastRow != range.firstRow || range.lastCol != range.firstCol)
    text += ":" + CellReference(range.lastRow, range.lastCol);
  return text;
}

void AppendCellRef(std::string& text, const CellRef& ref) {
  if (ref.absCol) text += '$';
  text += ColumnLetters(ref.col);
  if (ref.absRow) text += '$';
  // Rows of the sheet have at most five digits. to_chars writes no terminator, so the append is
  // bounded by the pointer it returns.
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, ref.row).ptr;
  text.append(digits, end);
}

std::string WriteCellRef(const CellRef& ref) {
  std::string text;
  AppendCellRef(text, ref);
  return text;
}

std::size_t ReadReferenceEnd(std::string_view text, CellRef& end) {
  std::size_t i = 0;
  end.absCol = i < text.size() && text[i] == '$';
  if (end.absCol) ++i;
  const std::size_t letters = i;
  while (i < text.size() && IsAsciiLetter(text[i])) ++i;
  end.col = 0;
  if (i > letters) {
    end.col = ColumnFromLetters(text.substr(letters, i - letters));
    // Letters that name no column fail the whole end instead of counting as an absent column, so
    // "XYZ1" is not read as a row.
    if (end.col == 0) return 0;
  }
  end.absRow = i < text.size() && text[i] == '$';
  if (end.absRow) ++i;
  const std::size_t digits = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  end.row = 0;
  if (i > digits) {
    // The length is checked before the digits are summed, so the row cannot overflow; leading
    // zeros count towards the five.
    if (i - digits > 5) return 0;
    for (std::size_t d = digits; d < i; ++d) end.row = end.row * 10 + (text[d] - '0');  // five digits at most
    if (end.row < 1 || end.row > kSheetRows) return 0;
  }
  // A lone "$" or an empty text has neither part and gives 0.
  return end.row != 0 || end.col != 0 ? i : 0;
}

namespace {
// One end that is the whole of text.
bool ReadWholeEnd(std::string_view text, int& row, int& col) {
  CellRef end;
  // A shorter length means trailing characters. Empty text needs its own test, since 0 would equal
  // its size.
  if (ReadReferenceEnd(text, end) != text.size() || text.empty()) return false;
  row = end.row;
  col = end.col;
  return true;
}
}  // namespace

std::optional<CellRange> ParseRangeReference(std::string_view reference) {
  const std::string text = TrimText(reference);
  if (text.empty()) return std::nullopt;
  const auto colon = text.find(':');
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  if (colon == std::string::npos) {
    if (!ReadWholeEnd(text, r1, c1) || r1 == 0 || c1 == 0) return std::nullopt;
    return CellRange{r1, c1, r1, c1};
  }
  if (!ReadWholeEnd(std::string_view(text).substr(0, colon), r1, c1) ||
      !ReadWholeEnd(std::string_view(text).substr(colon + 1), r2, c2))
    return std::nullopt;
  // Both ends must lack the same part: "B:D" passes, "B:D5" does not. Each end has at least one
  // part, so at most one of the two fillings below applies.
  if ((r1 == 0) != (r2 == 0) || (c1 == 0) != (c2 == 0)) return std::nullopt;
  if (c1 == 0) {  // "3:5", whole rows
    c1 = 1;
    c2 = kSheetCols;
  }
  if (r1 == 0) {  // "B:D", whole columns
    r1 = 1;
    r2 = kSheetRows;
  }
  // Corners may come in any order: "C5:A1" becomes A1:C5.
  return CellRange{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
}

bool ReadFileCellName(std::string_view name, int& row, int& col) {
  std::size_t at = 0;
  col = 0;
  // A fourth letter is read only so that "ABCD1" can be told from a three-letter column and
  // refused below.
  for (; at < name.size() && at < 4; ++at) {
    const char ch = name[at];
    if (ch >= 'A' && ch <= 'Z')
      col = col * 26 + (ch - 'A' + 1);
    else if (ch >= 'a' && ch <= 'z')
      col = col * 26 + (ch - 'a' + 1);
    else
      break;
  }
  if (at == 0 || at > 3) return false;
  const std::string_view digits = name.substr(at);
  if (digits.empty() || digits.size() > 7) return false;
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Seven characters fit an int. Comparing end refuses trailing characters, as in "B1x".
  row = ec == std::errc() && end == digits.data() + digits.size() ? value : 0;
  return row > 0;
}

bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  // The character functions need an unsigned char value, as a negative char would be undefined
  // behaviour.
  if (!std::isalpha(first) && first != '_') return false;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c) && c != '_' && c != '.') return false;
  }
  // Not a cell reference such as "AB12", nor a logical value.
  std::size_t letters = 0;
  while (letters < name.size() && std::isalpha(static_cast<unsigned char>(name[letters]))) ++letters;
  // The row is not bounded here, so "A99999" is refused as well, while "ABC12" passes because
  // three letters name no column.
  if (letters > 0 && letters < name.size() && ColumnFromLetters(name.substr(0, letters)) > 0) {
    bool digits = true;
    for (std::size_t i = letters; i < name.size(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) digits = false;
    if (digits) return false;
  }
  if (EqualsIgnoringAsciiCase(name, "TRUE") || EqualsIgnoringAsciiCase(name, "FALSE")) return false;
  return true;
}

}  // namespace lf
