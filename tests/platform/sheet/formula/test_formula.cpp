#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/sheet/formula/formula.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"

namespace lf {
namespace {

// A small lexicon: labels in B, words in D, as the formulate command's lookups expect; numbers in A.
class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet.SetNumber(1, 1, 10);
    sheet.SetNumber(2, 1, 20);
    sheet.SetText(3, 1, "abc");
    sheet.SetNumber(5, 1, -2.5);
    const char* labels[] = {"big", "ness", "Big", "small", "5"};
    const char* words[] = {"mor", "eth", "second", "tin", "five"};
    for (int i = 0; i < 5; ++i) {
      sheet.SetText(i + 1, 2, labels[i]);
      sheet.SetText(i + 1, 4, words[i]);
    }
    sheet.SetNumber(6, 2, 5);  // the number 5, beside the text "5" above it
    sheet.SetText(6, 4, "number five");
    // A sorted table for the approximate lookups.
    for (int i = 0; i < 4; ++i) {
      sheet.SetNumber(i + 1, 6, (i + 1) * 10);
      sheet.SetText(i + 1, 7, std::string(1, static_cast<char>('p' + i)));
    }
  }
  Sheet sheet;
};

TEST_F(FormulaTest, ValuesOfFormulas) {
  struct Case {
    const char* formula;
    const char* shown;
    CellType type;
  };
  const Case cases[] = {
      // Numbers, arithmetic, precedence.
      {"=1+2*3", "7", CellType::Number},
      {"=(1+2)*3", "9", CellType::Number},
      {"=2^3^2", "64", CellType::Number},
      {"=-2^2", "4", CellType::Number},
      {"=10-2-3", "5", CellType::Number},
      {"=8/2/2", "2", CellType::Number},
      {"=10-2*3-1", "3", CellType::Number},      // back to a looser operator after a tighter one
      {"=2*3+4^2/8&1", "81", CellType::Text},    // every level in one chain
      {"=1+1=2", "TRUE", CellType::Logical},     // comparison looser than arithmetic
      {"=1+2&3", "33", CellType::Text},          // concatenation looser than addition
      {"=1&2=\"12\"", "TRUE", CellType::Logical},  // comparison looser than concatenation
      {"=7/2", "3.5", CellType::Number},
      {"=0.1+0.2", "0.3", CellType::Number},
      {"=1e20*10", "1E+21", CellType::Number},
      {"=50%", "0.5", CellType::Number},
      {"=A1+A2", "30", CellType::Number},
      {"=$A$1*$A2", "200", CellType::Number},
      {"=A4+1", "1", CellType::Number},
      {"=A4", "0", CellType::Number},
      {"=\"3\"+1", "4", CellType::Number},
      // Texts, quotes, concatenation.
      {"=\"say \"\"hi\"\"\"", "say \"hi\"", CellType::Text},
      {"=\"\"", "", CellType::Text},
      {"=A3&\"-\"&A1", "abc-10", CellType::Text},
      {"=A4&\"x\"", "x", CellType::Text},
      {"=1&2", "12", CellType::Text},
      {"=TRUE&\"\"", "TRUE", CellType::Text},
      // Comparisons: texts ignore case; numbers before texts.
      {"=\"ABC\"=A3", "TRUE", CellType::Logical},
      {"=A1<A2", "TRUE", CellType::Logical},
      {"=A1<>10", "FALSE", CellType::Logical},
      {"=5<\"a\"", "TRUE", CellType::Logical},
      {"=\"b\">=\"A\"", "TRUE", CellType::Logical},
      {"=A4=0", "TRUE", CellType::Logical},
      {"=A4=\"\"", "TRUE", CellType::Logical},
      {"=A4=FALSE", "TRUE", CellType::Logical},       // an empty cell takes the other side's kind
      {"=A4<\"a\"", "TRUE", CellType::Logical},
      {"=TRUE>\"z\"", "TRUE", CellType::Logical},  // logical values after texts
      // Error values.
      {"=1/0", "#DIV/0!", CellType::Error},
      {"=A3+1", "#VALUE!", CellType::Error},
      {"=NOSUCH(1)", "#NAME?", CellType::Error},
      {"=nowhere", "#NAME?", CellType::Error},
      {"=SQRT(-1)", "#NUM!", CellType::Error},
      {"=#REF!+1", "#REF!", CellType::Error},
      {"=(1/0)&\"x\"", "#DIV/0!", CellType::Error},
      {"=NA()", "#N/A", CellType::Error},
      {"=A1:A2", "#VALUE!", CellType::Error},
      {"=A2:A2", "20", CellType::Number},
      {"=IF(TRUE,A1:A1)", "10", CellType::Number},
      // Functions, in any letter case.
      {"=sum(A1:A5)", "27.5", CellType::Number},
      {"=Sum(A1,A2,5)", "35", CellType::Number},
      {"=SUM(B1:B6)", "5", CellType::Number},  // texts in ranges do not count
      {"=COUNT(A1:A5)", "3", CellType::Number},
      {"=COUNTA(A1:A5)", "4", CellType::Number},
      {"=AVERAGE(A1:A2)", "15", CellType::Number},
      {"=AVERAGE(A4)", "#DIV/0!", CellType::Error},
      {"=MIN(A1:A5)", "-2.5", CellType::Number},
      {"=MAX(A1:A5,100)", "100", CellType::Number},
      {"=ROUND(2.345,2)", "2.35", CellType::Number},
      {"=ROUND(-2.5,0)", "-3", CellType::Number},
      {"=ROUND(1234,-2)", "1200", CellType::Number},
      {"=IF(A1>5,\"big\",\"small\")", "big", CellType::Text},
      {"=IF(A1>50,\"big\")", "FALSE", CellType::Logical},
      {"=IF(FALSE,1/0,2)", "2", CellType::Number},
      {"=IF(A3,1,2)", "#VALUE!", CellType::Error},
      {"=AND(A1>5,A2>5)", "TRUE", CellType::Logical},
      {"=OR(A1>50,A2>50)", "FALSE", CellType::Logical},
      {"=NOT(A1>5)", "FALSE", CellType::Logical},
      {"=LEN(\"\xC9\x99\xC9\x99x\")", "3", CellType::Number},  // characters, not bytes
      {"=LEFT(\"\xC9\x99" "bc\",2)", "\xC9\x99" "b", CellType::Text},
      {"=RIGHT(\"abc\")", "c", CellType::Text},
      {"=RIGHT(\"abc\",9)", "abc", CellType::Text},
      {"=LEFT(\"abc\",-1)", "#VALUE!", CellType::Error},
      {"=MID(\"lexicon\",2,3)", "exi", CellType::Text},
      {"=MID(\"lexicon\",0,3)", "#VALUE!", CellType::Error},
      {"=UPPER(\"\xC3\xA9t\xC3\xA9\")", "\xC3\x89T\xC3\x89", CellType::Text},
      {"=LOWER(\"ABC\")", "abc", CellType::Text},
      {"=PROPER(\"the o'neil BAND\")", "The O'Neil Band", CellType::Text},
      {"=TRIM(\"  a   b  \")", "a b", CellType::Text},
      {"=CONCATENATE(\"a\",1,TRUE)", "a1TRUE", CellType::Text},
      {"=ISERROR(1/0)", "TRUE", CellType::Logical},
      {"=ISERROR(1)", "FALSE", CellType::Logical},
      {"=ISNA(VLOOKUP(\"zzz\",$B$1:$D$6,3))", "TRUE", CellType::Logical},
      {"=ISNA(1/0)", "FALSE", CellType::Logical},
      {"=MOD(-7,3)", "2", CellType::Number},
      {"=SUBSTITUTE(\"banana\",\"an\",\"o\")", "booa", CellType::Text},
      {"=SEARCH(\"N\",\"banana\")", "3", CellType::Number},
      {"=FIND(\"N\",\"banana\")", "#VALUE!", CellType::Error},
      {"=REPT(\"ab\",3)", "ababab", CellType::Text},
      {"=REPT(\"ab\",100000)", "#VALUE!", CellType::Error},
      {"=EXACT(\"a\",\"A\")", "FALSE", CellType::Logical},
      // Lookups: the first row whose key matches ignoring case; texts and numbers kept apart.
      {"=VLOOKUP(\"big\",$B$1:$D$16384,3)", "mor", CellType::Text},
      {"=VLOOKUP(\"BIG\",$B$1:$D$16384,3)", "mor", CellType::Text},
      {"=VLOOKUP(\"ness\",B1:D6,1)", "ness", CellType::Text},
      {"=VLOOKUP(5,$B$1:$D$6,3)", "number five", CellType::Text},
      {"=VLOOKUP(\"5\",$B$1:$D$6,3)", "five", CellType::Text},
      {"=VLOOKUP(\"none\",$B$1:$D$6,3)", "#N/A", CellType::Error},
      {"=VLOOKUP(\"big\",$B$1:$D$6,4)", "#REF!", CellType::Error},
      {"=VLOOKUP(\"big\",$B$1:$D$6,0)", "#VALUE!", CellType::Error},
      {"=VLOOKUP(\"small\",$B$1:$C$6,2)", "0", CellType::Number},  // an empty result cell shows 0
      {"=VLOOKUP(25,$F$1:$G$4,2,TRUE)", "q", CellType::Text},
      {"=VLOOKUP(40,$F$1:$G$4,2,TRUE)", "s", CellType::Text},
      {"=VLOOKUP(5,$F$1:$G$4,2,TRUE)", "#N/A", CellType::Error},
      {"=VLOOKUP(25,$F$1:$G$4,2,FALSE)", "#N/A", CellType::Error},
      {"=HLOOKUP(20,$F$1:$G$4,1)", "#N/A", CellType::Error},
      {"=HLOOKUP(10,$F$1:$G$4,2)", "20", CellType::Number},
      {"=MATCH(\"SMALL\",B1:B6,0)", "4", CellType::Number},
      {"=MATCH(25,F1:F4)", "2", CellType::Number},  // the last not greater, in ascending order
      {"=MATCH(40,F1:F4,1)", "4", CellType::Number},
      {"=MATCH(5,F1:F4)", "#N/A", CellType::Error},
      {"=MATCH(25,F1:F4,-1)", "#N/A", CellType::Error},  // the range is not descending
      {"=INDEX(D1:D6,2)", "eth", CellType::Text},
      // The formulate command's forms.
      {"=VLOOKUP(\"big\",$B$1:$D$16384,3) & VLOOKUP(\"ness\",$B$1:$D$16384,3)", "moreth", CellType::Text},
      {"=VLOOKUP(\"big\",$B$1:$D$16384,3) & \", 'big' + \" & VLOOKUP(\"ness\",$B$1:$D$16384,3) & \", 'ness'\"",
       "mor, 'big' + eth, 'ness'", CellType::Text},
      {"=D2 & \", unknown origin + \" & VLOOKUP(\"ness\",$B$1:$D$16384,3) & \", 'ness'\"",
       "eth, unknown origin + eth, 'ness'", CellType::Text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    ASSERT_EQ(sheet.SetFormula(10, 10, c.formula), 0);
    EXPECT_EQ(sheet.Text(10, 10), c.shown);
    EXPECT_EQ(sheet.Type(10, 10), c.type);
    EXPECT_EQ(sheet.Formula(10, 10), c.formula);  // the text exactly as set
  }
}

TEST_F(FormulaTest, FormulaWithoutEqualsSignIsStoredWithIt) {
  const std::string formula = "VLOOKUP(\"big\",$B$1:$D$16384,3) & VLOOKUP(\"ness\",$B$1:$D$16384,3)";
  ASSERT_EQ(sheet.SetFormula(12, 5, formula), 0);
  EXPECT_EQ(sheet.Formula(12, 5), "=" + formula);
  EXPECT_EQ(sheet.EntryText(12, 5), "=" + formula);
  EXPECT_EQ(sheet.Text(12, 5), "moreth");
  int type = 0;
  SSGetTypeRC(sheet, 12, 5, type);
  EXPECT_EQ(type, -2);
}

TEST_F(FormulaTest, BadFormulasChangeNothing) {
  sheet.SetText(10, 10, "keep");
  const char* bad[] = {
      "=1+",          "=(1",        "=\"open",     "=SUM(1,",       "=1 2",      "=A1:",
      "=IF(1)",       "=LEN(1,2)",  "=A0",         "=A16385",       "=1A",      "=$",
      "=VLOOKUP(1,2)", "=1+*2",     "=)",          "=#WHAT",        "=A1::A2",   "=TRUE()()",
  };
  for (const char* formula : bad) {
    SCOPED_TRACE(formula);
    EXPECT_EQ(sheet.SetFormula(10, 10, formula), kSSFormulaSyntax);
    EXPECT_EQ(sheet.SetEntry(10, 10, formula), kSSFormulaSyntax);
    EXPECT_EQ(sheet.Text(10, 10), "keep");
    EXPECT_FALSE(sheet.IsFormula(10, 10));
  }
  EXPECT_EQ(SSErrorNumberToText(kSSFormulaSyntax), "The formula contains an error");
  // Deep nesting is refused rather than risking the stack.
  std::string deep = "=" + std::string(600, '(') + "1" + std::string(600, ')');
  EXPECT_EQ(sheet.SetFormula(10, 10, deep), kSSFormulaSyntax);
}

// Each refused formula is told in a sentence naming what stopped it; one that parses has nothing to tell.
TEST(FormulaProblemTest, SaysWhereAndWhyAFormulaStops) {
  const struct {
    const char* formula;
    const char* problem;
  } cases[] = {
      {"=A3&", "The formula =A3& ends where a value was expected after &."},
      {"=1+", "The formula =1+ ends where a value was expected after +."},
      {"=A1 <> ", "The formula =A1 <>  ends where a value was expected after <>."},
      {"=1+*2", "The formula =1+*2 has * where a value was expected after +."},
      {"=)", "The formula =) has ) where a value was expected after =."},
      {"=SUM(A1", "The formula =SUM(A1 ends before the ) that closes SUM(."},
      {"=SUM(A1 B1)", "The formula =SUM(A1 B1) has B1 where a comma or the ) that closes SUM( was expected."},
      {"=SUM(1,", "The formula =SUM(1, ends where a value was expected after ,."},
      {"=(1", "The formula =(1 ends before the ) that closes (."},
      {"=(1 2)", "The formula =(1 2) has 2 where the ) that closes ( was expected."},
      {"=1 2", "The formula =1 2 has 2 where an operator or the end of the formula was expected."},
      {"=A1)", "The formula =A1) has a ) that closes no (."},
      {"=\"open", "The formula =\"open ends inside a text: its closing \" is missing."},
      {"=\"a\"\"b", "The formula =\"a\"\"b ends inside a text: its closing \" is missing."},
      {"=1e999", "The formula =1e999 has the number 1e999, which is too large."},
      {"=#WHAT", "The formula =#WHAT has #WHAT, which is not an error value such as #N/A or #REF!."},
      {"=A1:", "The formula =A1: has the range A1: without a cell to end it."},
      {"=A16385", "The formula =A16385 has A16385, which is neither a cell of the sheet nor a name."},
      {"=$", "The formula =$ has $, which is neither a cell of the sheet nor a name."},
      {"=len(1,2)", "The formula =len(1,2) gives LEN 2 arguments; LEN takes 1 argument."},
      {"=IF(1)", "The formula =IF(1) gives IF 1 argument; IF takes 2 to 3 arguments."},
      {"=SUM()", "The formula =SUM() gives SUM 0 arguments; SUM takes at least 1 argument."},
      // What parses: a name the sheet may define later is a formula, and shows #NAME? until then.
      {"=A1B", ""},
      {"=SUM(A1:B2)&\"x\"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(FormulaProblem(c.formula), c.problem);
    EXPECT_EQ(ParseFormula(c.formula).has_value(), *c.problem == '\0');
  }
  // A long formula is quoted by its beginning.
  EXPECT_EQ(FormulaProblem("=" + std::string(600, '(') + "1" + std::string(600, ')')),
            "The formula =" + std::string(59, '(') + "... is nested too deeply.");
}

TEST_F(FormulaTest, CircularReferencesBecomeErrorsAndNeverHang) {
  ASSERT_EQ(sheet.SetFormula(20, 1, "=A21+1"), 0);
  ASSERT_EQ(sheet.SetFormula(21, 1, "=A20+1"), 0);
  EXPECT_EQ(sheet.Text(20, 1), "#REF!");
  EXPECT_EQ(sheet.Text(21, 1), "#REF!");
  ASSERT_EQ(sheet.SetFormula(22, 1, "=SUM(A1:A30)"), 0);  // includes itself
  EXPECT_EQ(sheet.Type(22, 1), CellType::Error);
  ASSERT_EQ(sheet.SetFormula(23, 1, "=A23"), 0);
  EXPECT_EQ(sheet.Text(23, 1), "#REF!");
  // A cycle through a lookup's key column: every cell on it shows the error, even where a lookup would
  // pass over an erroneous key.
  sheet.SetText(7, 4, "seven");
  ASSERT_EQ(sheet.SetFormula(7, 2, "=LOWER(E1)"), 0);
  ASSERT_EQ(sheet.SetFormula(1, 5, "=VLOOKUP(\"ness\",$B$1:$D$16384,3)"), 0);
  EXPECT_EQ(sheet.Text(1, 5), "#REF!");
  EXPECT_EQ(sheet.Text(7, 2), "#REF!");
  sheet.SetText(7, 2, "x");
  EXPECT_EQ(sheet.Text(1, 5), "eth");
  // Breaking the cycle brings the values back.
  sheet.SetNumber(21, 1, 5);
  EXPECT_EQ(sheet.Text(20, 1), "6");
  sheet.ClearCell(22, 1);
  sheet.SetNumber(23, 1, 1);
  EXPECT_EQ(sheet.Text(23, 1), "1");
}

// The Excel 4 files have no CONCATENATE and write it as a chain of "&": both give the same value for the
// same operands, the first error among them included, even where a later operand is the cell itself.
TEST_F(FormulaTest, ConcatenationOperatorAndFunctionAgree) {
  const char* operands[] = {"1/0,A30", "\"a\",1/0", "A30,1/0", "#N/A,#VALUE!", "\"x\",A1,TRUE", "B1,D2"};
  for (const char* args : operands) {
    SCOPED_TRACE(args);
    std::string chain = args;
    for (std::size_t comma = chain.find(','); comma != std::string::npos; comma = chain.find(',', comma))
      chain.replace(comma, 1, "&");
    ASSERT_EQ(sheet.SetFormula(30, 1, std::string("=CONCATENATE(") + args + ")"), 0);
    const std::string function = sheet.Text(30, 1);
    ASSERT_EQ(sheet.SetFormula(30, 1, "=" + chain), 0);
    EXPECT_EQ(sheet.Text(30, 1), function);
  }
  ASSERT_EQ(sheet.SetFormula(30, 1, "=1/0&A30"), 0);
  EXPECT_EQ(sheet.Text(30, 1), "#DIV/0!");
}

TEST_F(FormulaTest, LongChainsAndLongCyclesEvaluate) {
  Sheet chain;
  chain.SetNumber(1, 1, 1);
  for (int row = 2; row <= 16384; ++row) chain.SetFormula(row, 1, "=A" + std::to_string(row - 1) + "+1");
  EXPECT_EQ(chain.Text(16384, 1), "16384");
  chain.SetNumber(1, 1, 100);  // one change runs down the whole chain
  EXPECT_EQ(chain.Text(16384, 1), "16483");
  chain.SetFormula(1, 1, "=A16384");  // now a cycle 16,384 cells long
  EXPECT_EQ(chain.Text(1, 1), "#REF!");
  EXPECT_EQ(chain.Text(8000, 1), "#REF!");
  // The same chain written in bulk, backwards, and calculated once.
  Sheet bulk;
  bulk.SetAutoRecalc(false);
  for (int row = 16384; row >= 2; --row) bulk.SetFormula(row, 1, "=A" + std::to_string(row - 1) + "*1+1");
  bulk.SetNumber(1, 1, 0);
  EXPECT_EQ(bulk.EvaluationCount(), 0u);
  bulk.Recalculate();
  EXPECT_EQ(bulk.Text(16384, 1), "16383");
  EXPECT_EQ(bulk.EvaluationCount(), 16383u);
}

TEST_F(FormulaTest, SettingACellRecomputesExactlyItsDependants) {
  ASSERT_EQ(sheet.SetFormula(1, 10, "=VLOOKUP(\"big\",$B$1:$D$16384,3) & VLOOKUP(\"ness\",$B$1:$D$16384,3)"), 0);
  ASSERT_EQ(sheet.SetFormula(2, 10, "=VLOOKUP(\"small\",$B$1:$D$16384,3)"), 0);
  ASSERT_EQ(sheet.SetFormula(3, 10, "=J1&\"!\""), 0);
  ASSERT_EQ(sheet.SetFormula(4, 10, "=SUM(A1:A3)"), 0);
  const auto before = sheet.EvaluationCount();

  sheet.SetText(1, 4, "MOR");  // the word for big: J1 and J3 only
  EXPECT_EQ(sheet.EvaluationCount() - before, 2u);
  EXPECT_EQ(sheet.Text(3, 10), "MOReth!");

  const auto afterWord = sheet.EvaluationCount();
  sheet.SetText(10, 4, "unrelated");  // nothing reads D10
  sheet.SetText(6, 6, "x");           // nor F6
  EXPECT_EQ(sheet.EvaluationCount(), afterWord);

  sheet.SetNumber(2, 1, 1);  // in SUM's range
  EXPECT_EQ(sheet.EvaluationCount() - afterWord, 1u);
  EXPECT_EQ(sheet.Text(4, 10), "11");

  // A new label earlier in the table takes over the lookup: first match wins, case ignored.
  const auto afterSum = sheet.EvaluationCount();
  sheet.SetText(1, 2, "SMALL");
  EXPECT_EQ(sheet.Text(2, 10), "MOR");
  EXPECT_EQ(sheet.Text(1, 10), "secondeth");  // "Big" in row 3 is now the first big
  EXPECT_EQ(sheet.Text(3, 10), "secondeth!");
  EXPECT_EQ(sheet.EvaluationCount() - afterSum, 3u);

  // Removing the label makes the lookup fail, putting it back repairs it.
  sheet.ClearCell(2, 2);
  EXPECT_EQ(sheet.Text(1, 10), "#N/A");
  sheet.SetText(2, 2, "Ness");
  EXPECT_EQ(sheet.Text(1, 10), "secondeth");
}

TEST_F(FormulaTest, LookupKeysMadeByFormulas) {
  // A label that is itself a formula: the index must follow its value.
  ASSERT_EQ(sheet.SetFormula(8, 2, "=\"com\"&\"pound\""), 0);
  sheet.SetText(8, 4, "kal");
  ASSERT_EQ(sheet.SetFormula(1, 12, "=VLOOKUP(\"compound\",$B$1:$D$16384,3)"), 0);
  EXPECT_EQ(sheet.Text(1, 12), "kal");
  ASSERT_EQ(sheet.SetFormula(8, 2, "=\"other\""), 0);
  EXPECT_EQ(sheet.Text(1, 12), "#N/A");
  ASSERT_EQ(sheet.SetFormula(8, 2, "=LOWER(\"COMPOUND\")"), 0);
  EXPECT_EQ(sheet.Text(1, 12), "kal");
  // Words built from words: a compound's word is itself a lookup.
  sheet.SetText(9, 2, "bigness");
  ASSERT_EQ(sheet.SetFormula(9, 4, "=VLOOKUP(\"big\",$B$1:$D$16384,3) & VLOOKUP(\"ness\",$B$1:$D$16384,3)"), 0);
  ASSERT_EQ(sheet.SetFormula(2, 12, "=VLOOKUP(\"bigness\",$B$1:$D$16384,3) & \"a\""), 0);
  EXPECT_EQ(sheet.Text(2, 12), "moretha");
  sheet.SetText(2, 4, "ith");
  EXPECT_EQ(sheet.Text(2, 12), "moritha");
}

TEST_F(FormulaTest, BulkWritingEvaluatesOnlyOnRecalculate) {
  sheet.SetAutoRecalc(false);
  const auto before = sheet.EvaluationCount();
  for (int row = 1; row <= 100; ++row) ASSERT_EQ(sheet.SetFormula(row, 11, "=VLOOKUP(\"big\",$B$1:$D$16384,3)"), 0);
  sheet.SetText(1, 4, "new");
  EXPECT_EQ(sheet.EvaluationCount(), before);
  EXPECT_EQ(sheet.Text(1, 11), "");
  sheet.Recalculate();
  EXPECT_EQ(sheet.Text(100, 11), "new");
  sheet.SetAutoRecalc(true);
  sheet.SetText(1, 4, "newer");
  EXPECT_EQ(sheet.Text(50, 11), "newer");
}

TEST_F(FormulaTest, DefinedNamesInFormulas) {
  ASSERT_EQ(sheet.SetFormula(1, 12, "=SUM(Amounts)"), 0);
  EXPECT_EQ(sheet.Text(1, 12), "#NAME?");
  ASSERT_TRUE(sheet.DefineName("Amounts", {1, 1, 2, 1}));
  EXPECT_EQ(sheet.Text(1, 12), "30");
  ASSERT_EQ(sheet.SetFormula(2, 12, "=VLOOKUP(\"ness\",lexicon,3)"), 0);
  ASSERT_TRUE(sheet.DefineName("LEXICON", {1, 2, 6, 4}));
  EXPECT_EQ(sheet.Text(2, 12), "eth");
  // Names changed while recalculation is off take effect with the next change.
  sheet.SetAutoRecalc(false);
  ASSERT_TRUE(sheet.DefineName("Amounts", {1, 1, 1, 1}));
  sheet.SetAutoRecalc(true);
  sheet.SetText(2, 4, "ith");
  EXPECT_EQ(sheet.Text(1, 12), "10");
  EXPECT_EQ(sheet.Text(2, 12), "ith");
}

// Moving references without parsing must leave exactly what parsing the rewritten text gives.
TEST(FormulaMove, InPlaceMatchesRewritingAndParsing) {
  struct Case {
    const char* formula;
    int atRow, rows, atCol, cols;  // lines from at on move by rows (cols); a deleted line loses its references
    const char* moved;             // the formula as the user then reads it
  };
  const Case cases[] = {
      {"=A1+B2", 2, 1, 1, 0, "=A1+B3"},
      // spaces in a range, a longer row
      {"=VLOOKUP(\"A1\",$B$1 : $D$16384,3) & A9 & \"A9\"", 2, 1, 1, 0,
       "=VLOOKUP(\"A1\",$B$1 : $D$16384,3) & A10 & \"A9\""},
      {"=SUM($B$1:$D$16384)&A10", 2, -1, 1, 0, "=SUM($B$1:$D$16383)&A9"},  // shorter row; a range shrinks
      {"=SUM(B9:A2)+$C$3", 3, 2, 1, 0, "=SUM(B11:A2)+$C$5"},               // a range written backwards
      {"=Z5*AA5+Y5", 1, 0, 26, 1, "=AA5*AB5+Y5"},                          // column letters grow
      {"=A2+1", 2, -1, 1, 0, "=#REF!+1"},                                  // the reference is lost
      {"=LEN(\"x\")", 1, 5, 1, 0, "=LEN(\"x\")"},                          // no references
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    auto moveLine = [](int& line, int at, int count, int max) {
      if (line < at || count == 0) return true;
      if (count < 0 && line < at - count) return false;
      line = std::min(line + count, max);
      return true;
    };
    MoveReference move = [&](CellRef& first, CellRef& last, bool isRange) {
      if (!moveLine(first.row, c.atRow, c.rows, Sheet::kMaxRows) || !moveLine(first.col, c.atCol, c.cols, Sheet::kMaxCols))
        return false;
      if (!isRange) {
        last = first;
        return true;
      }
      return moveLine(last.row, c.atRow, c.rows, Sheet::kMaxRows) && moveLine(last.col, c.atCol, c.cols, Sheet::kMaxCols);
    };
    auto compiled = ParseFormula(c.formula);
    ASSERT_TRUE(compiled);
    const std::string rewritten = RewriteReferences(c.formula, *compiled, move);
    EXPECT_EQ(rewritten, c.moved);
    std::string text = c.formula;
    CompiledFormula inPlace = *compiled;
    if (rewritten.find("#REF!") != std::string::npos) {
      EXPECT_FALSE(MoveReferencesInPlace(text, inPlace, move));
      EXPECT_EQ(text, c.formula);
      EXPECT_EQ(inPlace.refs.size(), compiled->refs.size());
      for (std::size_t k = 0; k < inPlace.refs.size(); ++k) EXPECT_EQ(inPlace.refs[k].first, compiled->refs[k].first);
      continue;
    }
    ASSERT_TRUE(MoveReferencesInPlace(text, inPlace, move));
    EXPECT_EQ(text, rewritten);
    auto parsed = ParseFormula(rewritten);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(inPlace.refs.size(), parsed->refs.size());
    for (std::size_t k = 0; k < parsed->refs.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(inPlace.refs[k].begin, parsed->refs[k].begin);
      EXPECT_EQ(inPlace.refs[k].end, parsed->refs[k].end);
      EXPECT_EQ(inPlace.refs[k].first, parsed->refs[k].first);
      EXPECT_EQ(inPlace.refs[k].last, parsed->refs[k].last);
      EXPECT_EQ(inPlace.refs[k].isRange, parsed->refs[k].isRange);
    }
    ASSERT_EQ(inPlace.nodes.size(), parsed->nodes.size());
    for (std::size_t k = 0; k < parsed->nodes.size(); ++k) EXPECT_EQ(inPlace.nodes[k].op, parsed->nodes[k].op);
  }
}

// A formula moved in place, as a sort moves it, is what moving its text and parsing that gives, also when
// a reference is pushed off the sheet and must become "#REF!".
TEST(FormulaMove, MovedInPlaceAsParsedAfterMoving) {
  struct Case {
    const char* formula;
    int rows, cols;
    const char* moved;
  };
  const Case cases[] = {
      {"=UPPER(A3)&$A$1&B3:C4", -2, 0, "=UPPER(A1)&$A$1&B1:C2"},
      {"=A1+B$1", 0, 3, "=D1+E$1"},
      {"=A2+1", -2, 0, "=#REF!+1"},          // pushed off the top
      {"=SUM(A1:B2)", 0, -1, "=SUM(#REF!)"},  // a range pushed off the left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    auto compiled = ParseFormula(c.formula);
    ASSERT_TRUE(compiled);
    const std::string expected = MoveFormula(c.formula, *compiled, c.rows, c.cols);
    EXPECT_EQ(expected, c.moved);
    auto parsed = ParseFormula(expected);
    ASSERT_TRUE(parsed);
    std::string text = c.formula;
    ASSERT_TRUE(MoveFormulaInPlace(text, *compiled, c.rows, c.cols));
    EXPECT_EQ(text, expected);
    ASSERT_EQ(compiled->refs.size(), parsed->refs.size());
    for (std::size_t k = 0; k < parsed->refs.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(compiled->refs[k].first, parsed->refs[k].first);
      EXPECT_EQ(compiled->refs[k].last, parsed->refs[k].last);
      EXPECT_EQ(compiled->refs[k].begin, parsed->refs[k].begin);
      EXPECT_EQ(compiled->refs[k].end, parsed->refs[k].end);
    }
    ASSERT_EQ(compiled->nodes.size(), parsed->nodes.size());
    for (std::size_t k = 0; k < parsed->nodes.size(); ++k) EXPECT_EQ(compiled->nodes[k].op, parsed->nodes[k].op);
  }
}

// A sheet skips recalculation when it holds no formulas, so it must notice every way a formula goes and
// comes: the formula that is left, or the one added afterwards, still recalculates.
TEST(FormulaCount, FormulasLeftOrAddedAfterOthersWentStillRecalculate) {
  struct Case {
    const char* name;
    void (*remove)(Sheet&);  // takes away the formulas in B1:B3
    int shift;               // how far rows 5 and 10 move up
  };
  const Case cases[] = {
      {"cleared", [](Sheet& s) { for (int r = 1; r <= 3; ++r) s.ClearCell(r, 2); }, 0},
      {"overwritten", [](Sheet& s) { for (int r = 1; r <= 3; ++r) s.SetText(r, 2, "x"); }, 0},
      {"range cleared", [](Sheet& s) { s.ClearRange(CellRange{1, 1, 3, 2}, true, false); }, 0},
      {"rows deleted", [](Sheet& s) { ASSERT_EQ(s.DeleteCells(CellRange{1, 1, 3, Sheet::kMaxCols}, ShiftKind::WholeRows), 0); }, 3},
      {"cells shifted over them", [](Sheet& s) { ASSERT_EQ(s.DeleteCells(CellRange{1, 2, 3, 2}, ShiftKind::CellsRight), 0); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet sheet;
    sheet.SetNumber(5, 1, 2);
    for (int r = 1; r <= 3; ++r) ASSERT_EQ(sheet.SetFormula(r, 2, "=A5*2"), 0);
    ASSERT_EQ(sheet.SetFormula(10, 1, "=A5*3"), 0);
    c.remove(sheet);
    const int five = 5 - c.shift, ten = 10 - c.shift;
    ASSERT_FALSE(sheet.IsFormula(1, 2));
    ASSERT_TRUE(sheet.IsFormula(ten, 1));
    sheet.SetAutoRecalc(false);
    sheet.SetNumber(five, 1, 7);
    sheet.Recalculate();
    EXPECT_EQ(sheet.Text(ten, 1), "21");
    // Every formula gone, then a new one written while recalculation is off.
    sheet.ClearCell(ten, 1);
    ASSERT_EQ(sheet.SetFormula(1, 3, "=A" + std::to_string(five) + "+1"), 0);
    sheet.Recalculate();
    EXPECT_EQ(sheet.Text(1, 3), "8");
  }
}

}  // namespace
}  // namespace lf
