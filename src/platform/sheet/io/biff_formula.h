#pragma once
// Formulas in worksheet files: token arrays (reverse Polish, as BIFF stores them) turned into the sheet's
// formula text, and the sheet's compiled formulas turned into BIFF4 tokens.

#include <string>
#include <string_view>

namespace lf {

struct CompiledFormula;

// The BIFF generation whose token layout applies: 2, 3, 4, 5 (also 7) or 8.
// Decodes a cell formula's tokens into formula text with its leading "=". False when the tokens hold
// something the sheet's formulas cannot say (shared formulas, names, other sheets, unknown functions);
// the caller then keeps the cached value. *invalid is set when the tokens are not a formula at all
// (unknown tokens, too few operands, bytes missing): a damaged record.
// nameCount, when not negative, is the number of defined names the file has: a token naming one beyond
// them is damage.
bool DecodeBiffFormula(std::string_view tokens, int biff, int codePage, std::string& formula,
                       bool* invalid = nullptr, int nameCount = -1);

// Encodes a compiled formula as BIFF4 tokens. False when the formula uses something an Excel 4 worksheet
// cannot hold; *lossy is set when a string constant lost characters that Windows-1252 cannot hold.
bool EncodeBiff4Formula(const CompiledFormula& formula, std::string& tokens, bool* lossy);
// The same for formula text (with or without the leading "="), compiled as the sheet compiles it; longer
// texts than this are refused, since their tokens could not fit a record anyway.
inline constexpr std::size_t kLongestBiff4FormulaText = 4096;
bool EncodeBiff4Formula(std::string_view formula, std::string& tokens, bool* lossy);

// The text of an error value's code in a file (0x2A "#N/A"); empty when unknown.
std::string BiffErrorText(int code);

}  // namespace lf
