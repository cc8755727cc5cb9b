/*
 * Checks the text of the formulas that BuildFormula makes from recipes such as "big+ness", and the
 * letters that Sheet gives to column numbers. Both only turn values into strings, so no lexicon is
 * opened.
 */
#include <gtest/gtest.h>

#include "engine/formulate.h"
#include "engine_test_support.h"
#include "platform/sheet/ss_api.h"

namespace lf {
namespace {

using testing::EngineTest;

// Labels in column 2 and words in column 4 give the range $B to $D and the index 4 - 2 + 1 = 3;
// columns 27 and 30 give $AA to $AD and 4. The origin "?" is not looked up but becomes the words
// column on the given row, D12.
TEST(BuildFormula, FormulaTexts) {
  FormulaSettings results;
  results.labelsColumn = 2;
  results.wordsColumn = 4;
  FormulaSettings etymologies = results;
  etymologies.mode = FormulateMode::Etymologies;
  FormulaSettings wide = results;
  wide.labelsColumn = 27;
  wide.wordsColumn = 30;
  const struct {
    const char* name;
    const char* recipe;
    // A reference, so the settings must be declared before the table and outlive it.
    const FormulaSettings& settings;
    const char* formula;
  } cases[] = {
      {"results", "big+ness", results, R"(VLOOKUP("big",$B$1:$D$16384,3) & VLOOKUP("ness",$B$1:$D$16384,3))"},
      {"etymologies", "big+ness", etymologies,
       R"(VLOOKUP("big",$B$1:$D$16384,3) & ", 'big' + " & VLOOKUP("ness",$B$1:$D$16384,3) & ", 'ness'")"},
      {"origin, results", "?+ness", results, R"(D12 & VLOOKUP("ness",$B$1:$D$16384,3))"},
      {"origin, etymologies", "?+ness", etymologies,
       R"(D12 & ", unknown origin + " & VLOOKUP("ness",$B$1:$D$16384,3) & ", 'ness'")"},
      // Joined to "", a lone element's empty word shows as nothing rather than 0.
      {"one element", "big", results, R"(VLOOKUP("big",$B$1:$D$16384,3) & "")"},
      {"origin alone", "?", results, R"(D12 & "")"},
      {"origin alone, etymologies", "?", etymologies, R"(D12 & ", unknown origin")"},
      {"elements are trimmed", " big + ness ", results,
       R"(VLOOKUP("big",$B$1:$D$16384,3) & VLOOKUP("ness",$B$1:$D$16384,3))"},
      {"origin last, etymologies", "big+?", etymologies,
       R"(VLOOKUP("big",$B$1:$D$16384,3) & ", 'big' + " & D12 & ", unknown origin")"},
      {"a double quote is doubled", R"(say"s+x)", etymologies,
       R"(VLOOKUP("say""s",$B$1:$D$16384,3) & ", 'say""s' + " & VLOOKUP("x",$B$1:$D$16384,3) & ", 'x'")"},
      {"columns past Z", "big+?", wide, R"(VLOOKUP("big",$AA$1:$AD$16384,4) & AD12)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BuildFormula(c.recipe, 12, c.settings), c.formula);
  }
}

// The names formulas give columns: A to Z, then AA, AB and so on; nothing for a column below 1.
TEST(FormulaColumnNames, LettersOfColumns) {
  // Letters count in 26s without a zero: IV is 9 * 26 + 22 = 256.
  const struct {
    int col;
    const char* name;
  } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {256, "IV"}, {0, ""}};
  for (const auto& c : cases) EXPECT_EQ(Sheet::ColumnLetters(c.col), c.name) << c.col;
}

}  // namespace
}  // namespace lf
