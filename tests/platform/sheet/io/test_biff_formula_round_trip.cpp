// A property of the Excel 4 formula code: whatever the writer encodes decodes to a formula that gives the
// same value, over random formulas of the sheet's language on a small sheet.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/sheet/io/biff_formula.h"
#include "platform/sheet/sheet.h"

namespace lf {
namespace {

// Numbers, texts (one with a letter outside ASCII that Windows-1252 has), a truth value, an error and an
// empty cell in A1:C4, as formulas meet them.
void FillSample(Sheet& s) {
  s.SetNumber(1, 1, 0);
  s.SetNumber(2, 1, 1.5);
  s.SetNumber(3, 1, -2);
  s.SetNumber(4, 1, 40000);
  s.SetText(1, 2, "w1");
  s.SetText(2, 2, "W2");
  s.SetText(3, 2, "groß");
  // A text that looks like a number, so formulas reading B4 differ from ones reading a real 3 if a
  // type gets lost on the way.
  s.SetText(4, 2, "3");
  s.SetLogical(1, 3, true);
  // A failed ASSERT leaves only this helper, not the calling test, which would go on with C3
  // unset.
  ASSERT_EQ(s.SetFormula(2, 3, "=1/0"), 0);
  s.SetText(3, 3, "a b  c");
}

// Builds random formula text by recursive descent. Expression picks an atom, an operator,
// parentheses, a sign or percent, or a call, and passes a growing depth down to whatever it nests.
// It checks nothing, so a result may be refused by the sheet or evaluate to an error.
class FormulaMaker {
 public:
  explicit FormulaMaker(unsigned seed) : rng_(seed) {}

  std::string Make() { return "=" + Expression(0); }

 private:
  // Gives 0 to n - 1, both ends included, so n must be at least 1. Callers pass array lengths as
  // plain numbers: adding an entry without raising its count leaves the entry unused, and too high
  // a count reads past the end.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string Cell() {
    // D9 lies outside the filled sample and reads as empty. No entry here or in Range covers E5,
    // where the test puts the formula, as that would make it circular.
    static const char* cells[] = {"A1", "$A$2", "A$3", "$A4", "B1", "b2", "B3", "B4", "C1", "C2", "C3", "C4", "D9"};
    return cells[Pick(13)];
  }
  std::string Range() {
    static const char* ranges[] = {"A1:A4", "$A$1:$C$4", "B1:C4", "A2:A2", "C4:A1", "A1:D1"};
    return ranges[Pick(6)];
  }

  std::string Atom() {
    // Cases 4 to 7 fall to the default, so half of the atoms are cell references.
    switch (Pick(8)) {
      case 0: {
        // 65535 and 65536 sit on either side of the largest unsigned 16-bit integer.
        static const char* numbers[] = {"0", "1", "2", "3.5", "65535", "65536", "0.1", "1e-7", "123456789012"};
        return numbers[Pick(9)];
      }
      case 1: {
        // "12" and "TRUE" must come back as texts, not as a number and a truth value.
        static const char* texts[] = {"\"\"", "\"w1\"", "\"x\"", "\"groß\"", "\"say \"\"hi\"\"\"", "\"12\"", "\"TRUE\""};
        return texts[Pick(7)];
      }
      case 2: return Pick(2) ? "TRUE" : "FALSE";
      case 3: {
        static const char* errors[] = {"#N/A", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#NULL!"};
        return errors[Pick(7)];
      }
      default: return Cell();
    }
  }

  std::string Args(int depth, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      if (i) out += ',';
      out += Expression(depth + 1);
    }
    return out;
  }

  std::string Call(int depth) {
    switch (Pick(16)) {
      case 0: return (Pick(2) ? "SUM(" : "AVERAGE(") + Range() + (Pick(2) ? "," + Expression(depth + 1) : "") + ")";
      case 1: return (Pick(2) ? "COUNT(" : "COUNTA(") + Range() + ")";
      case 2: return (Pick(2) ? "MIN(" : "MAX(") + Args(depth, 1 + Pick(3)) + ")";
      case 3: {
        // The index runs from 1 to 3, which stays inside both the three columns and the four rows
        // of the table.
        std::string lookup = (Pick(2) ? "VLOOKUP(" : "HLOOKUP(") + Expression(depth + 1) + ",$A$1:$C$4," +
                             std::to_string(1 + Pick(3));
        switch (Pick(4)) {
          case 0: return lookup + ",TRUE)";
          case 1: return lookup + ",FALSE)";
          case 2: return lookup + "," + Expression(depth + 1) + ")";
          default: return lookup + ")";
        }
      }
      case 4: return "MATCH(" + Expression(depth + 1) + "," + (Pick(2) ? "B1:B4" : "A1:A4") + (Pick(2) ? ",0)" : ")");
      case 5: return "INDEX(" + Range() + "," + Args(depth, 1 + Pick(2)) + ")";
      case 6: return "IF(" + Args(depth, 2 + Pick(2)) + ")";
      // The middle argument is left empty, which must survive as an argument of its own.
      case 7: return "IF(" + Expression(depth + 1) + ",," + Expression(depth + 1) + ")";
      case 8: return (Pick(2) ? "AND(" : "OR(") + Args(depth, 1 + Pick(3)) + ")";
      case 9: return "CONCATENATE(" + Args(depth, 1 + Pick(3)) + (Pick(4) == 0 ? ",)" : ")");
      case 10: {
        static const char* one[] = {"LEN", "UPPER", "LOWER", "PROPER", "TRIM", "VALUE", "NOT", "ABS", "INT",
                                    "ISERROR", "ISNA", "ISBLANK", "ISNUMBER", "ISTEXT"};
        return std::string(one[Pick(14)]) + "(" + Expression(depth + 1) + ")";
      }
      case 11: {
        static const char* two[] = {"ROUND", "MOD", "EXACT", "REPT", "LEFT", "RIGHT", "SEARCH", "FIND"};
        return std::string(two[Pick(8)]) + "(" + Args(depth, 2) + ")";
      }
      case 12: return "MID(" + Args(depth, 3) + ")";
      case 13: return "SUBSTITUTE(" + Args(depth, 3 + Pick(2)) + ")";
      case 14: return "CHOOSE(" + Args(depth, 2 + Pick(2)) + ")";  // a file's function the sheet lacks
      default: return Pick(2) ? "NA()" : "TRUE()";
    }
  }

  std::string Expression(int depth) {
    // Ends the recursion: depths 0 to 3 may branch, and anything at depth 4 is an atom.
    if (depth > 3) return Atom();
    switch (Pick(7)) {
      case 0:
      case 1: return Atom();
      case 2: {
        static const char* ops[] = {"+", "-", "*", "/", "^", "&", "=", "<>", "<", "<=", ">", ">="};
        // The operands get no parentheses, so 1+2 joined to 3 by * reads 1+2*3 and gives 7, not 9.
        // Precedence is thus tested too.
        return Expression(depth + 1) + ops[Pick(12)] + Expression(depth + 1);
      }
      case 3: return "(" + Expression(depth + 1) + ")";
      case 4: return (Pick(2) ? "-" : "") + Expression(depth + 1) + (Pick(3) == 0 ? "%" : "");
      default: return Call(depth);
    }
  }

  std::mt19937 rng_;
};

// The kind is part of the result, so the text "3" and the number 3 compare as different.
std::string Shown(const Sheet& s, int row, int col) {
  switch (s.Type(row, col)) {
    case CellType::Error: return "error " + std::to_string(static_cast<int>(s.Error(row, col)));
    case CellType::Text: return "text " + s.Text(row, col);
    case CellType::Number: {
      char buf[40];
      // Seventeen significant digits tell any two doubles apart, so even a change in the last bit
      // shows.
      std::snprintf(buf, sizeof buf, "number %.17g", s.Number(row, col));
      return buf;
    }
    case CellType::Logical: return s.Number(row, col) != 0 ? "TRUE" : "FALSE";
    case CellType::Empty: return "empty";
  }
  return {};
}

TEST(Excel4Formula, WrittenFormulasGiveTheSameValueReadBack) {
  Sheet written, read;
  FillSample(written);
  FillSample(read);
  // The fixed seed repeats the same formulas from run to run with one build.
  FormulaMaker maker(20261222);
  int encoded = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string formula = maker.Make();
    if (written.SetFormula(5, 5, formula) != 0) continue;  // the maker's text may break a limit of the sheet
    std::string tokens, back;
    bool lossy = false;
    // The writer may refuse a formula, but one it accepts must not be marked lossy.
    if (!EncodeBiff4Formula(formula, tokens, &lossy)) continue;
    ++encoded;
    SCOPED_TRACE(formula);
    ASSERT_FALSE(lossy);
    bool invalid = false;
    ASSERT_TRUE(DecodeBiffFormula(tokens, 4, 1252, back, &invalid));
    ASSERT_EQ(read.SetFormula(5, 5, back), 0) << back;
    // Values are compared, not texts, so the decoder may spell a formula differently.
    ASSERT_EQ(Shown(read, 5, 5), Shown(written, 5, 5)) << back;
  }
  // The property says little unless most formulas are written; only names such as CONCATENATE with many
  // arguments or long texts are not.
  EXPECT_GT(encoded, 3000);
}

}  // namespace
}  // namespace lf
