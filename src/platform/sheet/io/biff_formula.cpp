/*
 * Translates formulas between the token streams of BIFF spreadsheet files and the sheet's own
 * formula text. Reading runs the tokens through a stack of text fragments, joining them with as
 * few added brackets as precedence allows, until one fragment is left. Writing goes the other way:
 * the text is parsed, the resulting tree is walked from its root, and operands are written before
 * their operator. VLookup and HLookup are rewritten in both directions, because three arguments
 * mean the sorted lookup in a file and the exact one in the sheet. The output argument for the
 * formula or the tokens is filled only on success.
 */
#include "platform/sheet/io/biff_formula.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "util/number_text.h"
#include "util/text_util.h"
#include "platform/sheet/formula/formula.h"
#include "platform/sheet/io/byte_io.h"
#include "platform/sheet/io/code_page.h"
#include "platform/sheet/io/lookup_arguments.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/formula/function_table.h"

namespace lf {

namespace {

// A 0-based cell as formula text ("$A$1").
std::string CellText(int row0, int col0, bool rowRelative, bool colRelative) {
  // The file counts from 0 and flags what is relative; CellRef counts from 1 and flags what is
  // absolute. Hence the added ones and the negations.
  return WriteCellRef(CellRef{row0 + 1, col0 + 1, !rowRelative, !colRelative});
}

// A number as formula text: the shortest form that reads back as the same double.
std::string FormulaNumberText(double value) {
  if (value == std::floor(value) && std::fabs(value) < 1e15) return WriteDecimal(value, std::chars_format::fixed, 0);
  std::string text;
  // Fifteen digits are enough for 0.1, but 0.1 + 0.2 reads back correctly only at 17, as
  // 0.30000000000000004. Seventeen digits identify any double, so the loop need go no further.
  for (int precision = 15; precision <= 17; ++precision) {
    text = WriteDecimal(value, std::chars_format::general, precision);
    if (ReadDecimal(text) == value) break;
  }
  return text;
}

std::string QuoteString(std::string_view text) {
  std::string s = "\"";
  for (char c : text) {
    // A quote inside the text is doubled, as formula text requires.
    if (c == '"') s += '"';
    s += c;
  }
  s += '"';
  return s;
}

// ---------------------------------------------------------------- decoding

// Binding strength of what an operand's text ends with, so the decoder brackets only where needed.
enum Prec { kCompare = 1, kConcat, kAdd, kMul, kPower, kUnary, kPercent, kAtom };

// A piece of finished formula text on the decoder's stack, with the strength of its outermost
// operator.
struct Operand {
  std::string text;
  int prec;
};

// A stack machine over the token stream: operand tokens push text, operator and function tokens
// replace the topmost entries by one combined entry. A step that returns false ends the run. Bad()
// is for streams that make no sense; a plain false is for content the sheet cannot take over, and
// the caller can tell the two apart through Invalid().
class Decoder {
 public:
  Decoder(std::string_view tokens, int biff, int codePage, int nameCount)
      : in_(tokens), biff_(biff), codePage_(codePage), nameCount_(nameCount) {}

  bool Invalid() const { return invalid_ || in_.Failed(); }

  bool Run(std::string& formula) {
    while (!in_.AtEnd()) {
      if (!Step()) return false;
      // The reader is tested after each step as well, and the limit on the stack bounds the memory
      // a long stream of operands can use.
      if (in_.Failed() || stack_.size() > 4096) return false;
    }
    // A complete formula leaves exactly one operand; none, or several without an operator to join
    // them, means a malformed stream.
    if (stack_.size() != 1) return Bad();
    formula = "=" + stack_.back().text;
    return true;
  }

 private:
  bool Bad() {
    invalid_ = true;
    return false;
  }

  bool Push(std::string text, int prec) {
    stack_.push_back({std::move(text), prec});
    return true;
  }

  // The right operand was pushed last, so it comes off first. It is bracketed at equal strength
  // too, because operators group from the left: 1-(2-3) keeps its brackets while (1-2)-3 becomes
  // 1-2-3.
  bool Binary(const char* op, int prec) {
    if (stack_.size() < 2) return Bad();
    Operand right = std::move(stack_.back());
    stack_.pop_back();
    Operand left = std::move(stack_.back());
    stack_.pop_back();
    std::string l = left.prec < prec ? "(" + left.text + ")" : left.text;
    std::string r = right.prec <= prec ? "(" + right.text + ")" : right.text;
    return Push(l + op + r, prec);
  }

  // Rewrites the top entry in place. An operand of equal strength stays bare, as in --1, and a
  // weaker one is bracketed, as in -(1+2) or (-5)%.
  bool Unary(const char* op, bool postfix, int prec) {
    if (stack_.empty()) return Bad();
    Operand& top = stack_.back();
    std::string t = top.prec < prec ? "(" + top.text + ")" : top.text;
    top.text = postfix ? t + op : op + t;
    top.prec = prec;
    return true;
  }

  bool Call(const SheetFunction& f, int argc) {
    if (argc < 0 || static_cast<std::size_t>(argc) > stack_.size()) return Bad();
    // The arguments are the topmost entries, the first one deepest. The lookup changes below add
    // or remove at the end only, so `first` stays right and the loop can run to the end of the
    // stack.
    std::size_t first = stack_.size() - static_cast<std::size_t>(argc);
    bool lookup = f.fn == Fn::VLookup || f.fn == Fn::HLookup;
    if (lookup && argc == 3) {
      // Three arguments in a file mean the sorted lookup; the sheet says that with a fourth TRUE.
      stack_.push_back({"TRUE", kAtom});
      ++argc;
    } else if (lookup && argc == 4 && stack_.back().text == "FALSE") {
      stack_.pop_back();  // the exact lookup is what three arguments mean in the sheet
      --argc;
      // A text key's wildcard escapes, which the sheet's exact lookup does not read, are undone.
      Operand& key = stack_[first];
      // Only a key that is a single string literal is touched; a joined text such as "a"&"b" also
      // begins with a quote but has the weaker kConcat.
      if (key.prec == kAtom && key.text.size() >= 2 && key.text.front() == '"') key.text = UnescapedLookupKey(key.text);
    }
    std::string text = f.name;
    text += '(';
    for (std::size_t k = first; k < stack_.size(); ++k) {
      if (k != first) text += ',';
      text += stack_[k].text;
    }
    text += ')';
    stack_.resize(first);
    return Push(std::move(text), kAtom);
  }

  // Row and column of a cell reference in this generation's layout, as sheet indices (0-based).
  bool ReadRef(int& row, int& col, bool& rowRel, bool& colRel) {
    // From BIFF8 on the row fills its whole word and the relative flags sit in the column word.
    // Before that the flags take the top two bits of the row word: 0xC004 with column 0 is row
    // index 4, both parts relative, so "A5".
    if (biff_ >= 8) {
      row = static_cast<int>(in_.U16());
      unsigned c = in_.U16();
      col = static_cast<int>(c & 0xFF);
      rowRel = (c & 0x8000) != 0;
      colRel = (c & 0x4000) != 0;
    } else {
      unsigned r = in_.U16();
      col = static_cast<int>(in_.U8());
      row = static_cast<int>(r & 0x3FFF);
      rowRel = (r & 0x8000) != 0;
      colRel = (r & 0x4000) != 0;
    }
    return !in_.Failed();
  }

  // Both rows come before both columns in the stream, so the corners cannot be read with two calls
  // of ReadRef.
  bool ReadArea(std::string& text) {
    int r1, r2, c1, c2;
    bool rr1, rr2, cr1, cr2;
    if (biff_ >= 8) {
      r1 = static_cast<int>(in_.U16());
      r2 = static_cast<int>(in_.U16());
      unsigned a = in_.U16(), b = in_.U16();
      c1 = a & 0xFF;
      c2 = b & 0xFF;
      rr1 = a & 0x8000;
      cr1 = a & 0x4000;
      rr2 = b & 0x8000;
      cr2 = b & 0x4000;
      // Whole columns of a larger sheet end at the last row this sheet has.
      if (r1 == 0 && r2 == 0xFFFF) r2 = Sheet::kMaxRows - 1;
    } else {
      unsigned a = in_.U16(), b = in_.U16();
      c1 = static_cast<int>(in_.U8());
      c2 = static_cast<int>(in_.U8());
      r1 = a & 0x3FFF;
      r2 = b & 0x3FFF;
      rr1 = a & 0x8000;
      cr1 = a & 0x4000;
      rr2 = b & 0x8000;
      cr2 = b & 0x4000;
    }
    // This returns a plain false, so an area reaching beyond the sheet's size counts as something
    // the sheet cannot hold and not as a malformed stream.
    if (in_.Failed() || r1 >= Sheet::kMaxRows || r2 >= Sheet::kMaxRows || c1 >= Sheet::kMaxCols || c2 >= Sheet::kMaxCols) return false;
    text = CellText(r1, c1, rr1, cr1) + ":" + CellText(r2, c2, rr2, cr2);
    return true;
  }

  bool ReadString(std::string& text) {
    // The count is in characters. In BIFF8 a flag byte follows, and its lowest bit says that each
    // character takes two bytes.
    unsigned n = in_.U8();
    if (biff_ >= 8) {
      unsigned flags = in_.U8();
      if (flags & 1)
        text = Utf16LeToUtf8(in_.Bytes(2 * n));
      else
        text = Latin1ToUtf8(in_.Bytes(n));
    } else {
      text = CodePageToUtf8(in_.Bytes(n), codePage_);
    }
    return !in_.Failed();
  }

  // Reads one token and applies it to the stack. Each case has to consume exactly its token's
  // data, since the next byte is taken as the next token's id.
  bool Step() {
    unsigned id = in_.U8();
    if (in_.Failed()) return false;
    switch (id) {
      case 0x03: return Binary("+", kAdd);
      case 0x04: return Binary("-", kAdd);
      case 0x05: return Binary("*", kMul);
      case 0x06: return Binary("/", kMul);
      case 0x07: return Binary("^", kPower);
      case 0x08: return Binary("&", kConcat);
      case 0x09: return Binary("<", kCompare);
      case 0x0A: return Binary("<=", kCompare);
      case 0x0B: return Binary("=", kCompare);
      case 0x0C: return Binary(">=", kCompare);
      case 0x0D: return Binary(">", kCompare);
      case 0x0E: return Binary("<>", kCompare);
      case 0x11:  // a range spanned by two references
        // Joining at kPercent leaves plain references bare and brackets anything weaker; the
        // result then counts as an atom, so later operators add no brackets around the range.
        if (!Binary(":", kPercent)) return false;
        stack_.back().prec = kAtom;
        return true;
      case 0x12: return Unary("+", false, kUnary);
      case 0x13: return Unary("-", false, kUnary);
      case 0x14: return Unary("%", true, kPercent);
      case 0x15:
        if (stack_.empty()) return Bad();
        // Brackets stored in the file are kept, and the result becomes an atom so that Binary and
        // Unary do not add a second pair.
        stack_.back().text = "(" + stack_.back().text + ")";
        stack_.back().prec = kAtom;
        return true;
      // An argument left out takes part as an empty text, so Call writes nothing between its
      // commas.
      case 0x16: return Push("", kAtom);
      case 0x17: {
        std::string s;
        return ReadString(s) && Push(QuoteString(s), kAtom);
      }
      case 0x19: return Attribute();
      case 0x1C: {
        std::string e = BiffErrorText(static_cast<int>(in_.U8()));
        return !e.empty() && Push(e, kAtom);
      }
      case 0x1D: return Push(in_.U8() ? "TRUE" : "FALSE", kAtom);
      case 0x1E: return Push(std::to_string(in_.U16()), kAtom);
      case 0x1F: {
        double v = in_.F64();
        if (!std::isfinite(v)) return false;
        // A negative constant begins with a minus sign and so binds like a negation: -5 followed
        // by a percent token becomes (-5)%.
        return Push(FormulaNumberText(v), v < 0 ? kUnary : kAtom);
      }
      default: break;
    }
    // Tokens that exist but that the sheet's formulas cannot say: shared and table formulas, spaces and
    // unions of ranges, external sheets.
    if (id == 0x01 || id == 0x02 || id == 0x0F || id == 0x10 || id == 0x18 || id == 0x1A || id == 0x1B)
      return false;
    if (id < 0x20 || id > 0x7F) return Bad();
    // The operand tokens come in three classes that differ in the upper bits only. Folding them
    // together lets one case serve all three: 0x44 and 0x64 both become 0x24.
    switch ((id & 0x1F) | 0x20) {
      case 0x21: {  // function with a fixed argument count
        int index = biff_ <= 3 ? static_cast<int>(in_.U8()) : static_cast<int>(in_.U16());
        const SheetFunction* f = FunctionOfFileIndex(index);
        if (!f || in_.Failed()) return false;
        // A token of this kind carries no argument count, so the count has to come from the
        // function table.
        int argc = f->fileMinArgs;
        if (!f->FixedArgs()) {
          // Only the lookups changed from fixed to variable; a fixed form of them means three arguments.
          if (f->fn != Fn::VLookup && f->fn != Fn::HLookup) return false;
          argc = 3;
        }
        return Call(*f, argc);
      }
      case 0x22: {  // function with its argument count
        int argc = static_cast<int>(in_.U8() & 0x7F);
        int index = biff_ <= 3 ? static_cast<int>(in_.U8()) : static_cast<int>(in_.U16() & 0x7FFF);
        const SheetFunction* f = FunctionOfFileIndex(index);
        if (!f || in_.Failed()) return false;
        return Call(*f, argc);
      }
      case 0x24: {
        int row, col;
        bool rr, cr;
        if (!ReadRef(row, col, rr, cr) || row >= Sheet::kMaxRows || col >= Sheet::kMaxCols) return false;
        return Push(CellText(row, col, rr, cr), kAtom);
      }
      case 0x25: {
        std::string text;
        return ReadArea(text) && Push(text, kAtom);
      }
      case 0x26:
      case 0x27:
      case 0x28:  // markers in front of a sub-expression that follows as ordinary tokens
        // Only the marker's own data is skipped; the tokens of the sub-expression are then decoded
        // in the ordinary way.
        in_.Skip(biff_ == 2 ? 5 : 6);
        return !in_.Failed();
      case 0x29:
        in_.Skip(biff_ == 2 ? 1 : 2);
        return !in_.Failed();
      case 0x2A:
        // A deleted reference still has data of the usual size, 4 bytes from BIFF8 on and 3
        // before, as in ReadRef. The area below likewise takes 8 or 6, as in ReadArea.
        in_.Skip(biff_ >= 8 ? 4 : 3);
        return !in_.Failed() && Push("#REF!", kAtom);
      case 0x2B:
        in_.Skip(biff_ >= 8 ? 8 : 6);
        return !in_.Failed() && Push("#REF!", kAtom);
      case 0x23: {
        // Names fail either way, but an index outside 1 to nameCount_ also marks the stream as
        // malformed. A negative nameCount_ turns this test off.
        if (biff_ >= 3 && nameCount_ >= 0) {
          unsigned index = in_.U16();
          if (!in_.Failed() && (index == 0 || index > static_cast<unsigned>(nameCount_))) return Bad();
        }
        return false;  // defined names are not carried over
      }
      case 0x20: case 0x2C: case 0x2D: case 0x2E: case 0x2F: case 0x39: case 0x3A: case 0x3B:
      case 0x3C: case 0x3D:
        return false;  // arrays, names, relative (shared) and 3-D references
      default:
        return Bad();
    }
  }

  bool Attribute() {
    unsigned options = in_.U8();
    unsigned data = biff_ == 2 ? in_.U8() : in_.U16();
    if (in_.Failed()) return false;
    if (options & 0x04) {  // CHOOSE: a jump table follows
      // The table has one entry more than `data` says: with 3 in BIFF4 that is 4 entries of 2
      // bytes, so 8 bytes are skipped. Left unread, they would be taken for tokens.
      in_.Skip(static_cast<std::size_t>(data + 1) * (biff_ == 2 ? 1 : 2));
      return !in_.Failed();
    }
    // This is the short form of a sum with one argument, so the top entry is wrapped as
    // "SUM(...)".
    if (options & 0x10) return Call(FunctionOf(Fn::Sum), 1);
    return true;  // volatile, IF, skip, spaces: display only
  }

  ByteReader in_;
  int biff_;
  int codePage_;
  // Operands not yet used up, the latest at the back.
  std::vector<Operand> stack_;
  int nameCount_;
  bool invalid_ = false;
};

// ---------------------------------------------------------------- encoding

// The sheet's compiled formula written out in reverse Polish order, brackets and empty arguments as the
// text had them.
class Encoder {
 public:
  // The writer appends to the same string that `out_` refers to, which lets EmitCall note a
  // position in it and cut back to there. `lossy` may be null.
  Encoder(const CompiledFormula& formula, std::string& out, bool* lossy)
      : f_(formula), out_(out), w_(out), lossy_(lossy) {}

  // Writes a node and then one bracket token for each pair the text had around it.
  // `referenceWanted` says whether the surrounding call takes a cell as a reference or as its
  // value.
  bool Emit(std::uint32_t index, bool referenceWanted) {
    const FormulaNode& n = f_.nodes[index];
    if (!EmitBare(n, referenceWanted)) return false;
    for (int k = 0; k < n.parens; ++k) w_.U8(0x15);
    return true;
  }

 private:
  // The reverse of what ReadRef takes apart for files before BIFF8: B5 without dollar signs gives
  // 4 with both flags set, 0xC004.
  static unsigned RowField(const CellRef& ref) {
    return static_cast<unsigned>(ref.row - 1) | (ref.absCol ? 0 : 0x4000) | (ref.absRow ? 0 : 0x8000);
  }

  bool EmitBare(const FormulaNode& n, bool referenceWanted) {
    switch (n.op) {
      case Op::Number:
        // Whole numbers from 0 to 65535 fit the short token with a 16-bit value; others, such as
        // 70000 or 0.5, are written as a double.
        if (n.number >= 0 && n.number <= 65535 && n.number == std::floor(n.number)) {
          w_.U8(0x1E);
          w_.U16(static_cast<unsigned>(n.number));
        } else {
          w_.U8(0x1F);
          w_.F64(n.number);
        }
        return true;
      case Op::String: {
        if (n.b == 1) {  // an argument left empty
          w_.U8(0x16);
          return true;
        }
        return EmitString(f_.strings[n.a]);
      }
      case Op::Logical:
        w_.U8(0x1D);
        w_.U8(n.number != 0 ? 1 : 0);
        return true;
      case Op::Error:
      case Op::BadRef:
        w_.U8(0x1C);
        // An error node keeps its error code in `argc`.
        w_.U8(static_cast<unsigned>(n.op == Op::BadRef ? CellError::Ref : static_cast<CellError>(n.argc)));
        return true;
      case Op::Cell: {
        const RefToken& t = f_.refs[n.a];
        // 0x24 hands over the reference itself, 0x44 the value of the cell. The decoder reads both
        // as the same text.
        w_.U8(referenceWanted ? 0x24 : 0x44);
        w_.U16(RowField(t.first));
        w_.U8(static_cast<unsigned>(t.first.col - 1));
        return true;
      }
      case Op::Range: {
        const RefToken& t = f_.refs[n.a];
        w_.U8(0x25);
        w_.U16(RowField(t.first));
        w_.U16(RowField(t.last));
        w_.U8(static_cast<unsigned>(t.first.col - 1));
        w_.U8(static_cast<unsigned>(t.last.col - 1));
        return true;
      }
      case Op::Name: return false;  // defined names are not written into the file
      case Op::Neg:
      case Op::Percent:
        if (!Emit(n.a, false)) return false;
        w_.U8(n.op == Op::Neg ? 0x13 : 0x14);
        return true;
      case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::Pow: case Op::Concat:
      case Op::Eq: case Op::Ne: case Op::Lt: case Op::Le: case Op::Gt: case Op::Ge:
        // The left operand has to come first, since the reader takes the topmost entry as the
        // right one. Operators work on values, so neither side is asked for as a reference.
        if (!Emit(n.a, false) || !Emit(n.b, false)) return false;
        w_.U8(BinaryToken(n.op));
        return true;
      case Op::Call: return EmitCall(n);
    }
    return false;
  }

  bool EmitString(std::string_view text) {
    int lost = 0;
    std::string bytes = Utf8ToWindows1252(text, &lost);
    // The flag is only ever set, not cleared, so one lost character anywhere in the formula marks
    // the whole, and the caller must start it at false.
    if (lost > 0 && lossy_) *lossy_ = true;
    // The length is stored in a single byte, so a longer text makes the whole formula fail; it is
    // not cut short.
    if (bytes.size() > 255) return false;
    w_.U8(0x17);
    w_.U8(static_cast<unsigned>(bytes.size()));
    w_.Bytes(bytes);
    return true;
  }

  static unsigned BinaryToken(Op op) {
    switch (op) {
      case Op::Add: return 0x03;
      case Op::Sub: return 0x04;
      case Op::Mul: return 0x05;
      case Op::Div: return 0x06;
      case Op::Pow: return 0x07;
      case Op::Concat: return 0x08;
      case Op::Lt: return 0x09;
      case Op::Le: return 0x0A;
      case Op::Eq: return 0x0B;
      case Op::Ge: return 0x0C;
      case Op::Gt: return 0x0D;
      default: return 0x0E;  // Op::Ne
    }
  }

  // A call's arguments are consecutive entries of `args` beginning at `call.a`, each the index of
  // a node.
  std::uint32_t Arg(const FormulaNode& call, int k) const { return f_.args[call.a + static_cast<std::uint32_t>(k)]; }

  // Whether a lookup's fourth argument asks for the exact match in a form that reading takes the key's
  // escapes off again for (FALSE, FALSE() or 0, without brackets).
  static bool SaysExact(const FormulaNode& fourth) {
    // Brackets rule the form out because the decoder compares the fourth argument's text with
    // "FALSE" as a whole, and "(FALSE)" would not match.
    if (fourth.parens != 0) return false;
    return ((fourth.op == Op::Logical || fourth.op == Op::Number) && fourth.number == 0) ||
           (fourth.op == Op::Call && fourth.fn == Fn::False && fourth.argc == 0);
  }

  bool EmitCall(const FormulaNode& n) {
    int argc = n.argc;
    const SheetFunction& f = FunctionOf(n.fn);
    if (n.fn == Fn::Concatenate) {
      // Excel 4 has no such function; "&" says the same.
      if (argc == 0 || argc > f.fileMaxArgs) return false;
      for (int k = 0; k < argc; ++k) {
        const FormulaNode& arg = f_.nodes[Arg(n, k)];
        if (arg.op == Op::String && arg.b == 1) {  // an empty argument: beside "&" it must be written ""
          w_.U8(0x17);
          w_.U8(0);
        } else if (!Emit(Arg(n, k), false)) {
          return false;
        }
        // From the second argument on, each is joined to what came before: A, B, &, C, & for three
        // arguments.
        if (k > 0) w_.U8(0x08);
      }
      // A single argument has nothing to be joined to, so an empty text is added: 5 on its own
      // would stay a number, while 5&"" is a text.
      if (argc == 1) {
        w_.U8(0x17);
        w_.U8(0);
        w_.U8(0x08);
      }
      return true;
    }
    // Functions without a file index, or that came in after BIFF4, cannot be written.
    if (f.fileIndex < 0 || f.firstBiff > 4) return false;
    if (argc < f.fileMinArgs || argc > f.fileMaxArgs) return false;
    const bool lookup = n.fn == Fn::VLookup || n.fn == Fn::HLookup;
    // Settled before the loop, because the key is the first argument written and its escaping
    // depends on the fourth.
    const bool exact = lookup && (argc == 3 || (argc == 4 && SaysExact(f_.nodes[Arg(n, 3)])));
    std::size_t lastArgStart = out_.size();
    for (int k = 0; k < argc; ++k) {
      // After the loop this marks where the last argument's tokens begin, so that a fourth
      // argument can be taken out again.
      lastArgStart = out_.size();
      const FormulaNode& arg = f_.nodes[Arg(n, k)];
      // The exact lookup's text key, with its wildcards escaped as other programs read them.
      if (exact && k == 0 && arg.op == Op::String && arg.b != 1 && arg.parens == 0) {
        if (!EmitString(EscapedLookupKey(f_.strings[arg.a]))) return false;
        continue;
      }
      // Bit k says whether parameter k takes a reference. The shift stops at 31, so later
      // parameters share the last bit.
      if (!Emit(Arg(n, k), (f.referenceParams >> std::min(k, 31)) & 1)) return false;
    }
    if (lookup) {
      // The sheet's three-argument lookup finds the first exact match, which a file says with a fourth
      // argument FALSE; the sheet's fourth argument TRUE is the file's three-argument, sorted lookup.
      const FormulaNode* fourth = argc > 3 ? &f_.nodes[Arg(n, 3)] : nullptr;
      // The mirror image of the decoder's Call, so that a lookup keeps its meaning when it is
      // written and read back.
      if (argc == 3) {
        w_.U8(0x1D);
        w_.U8(0);
        ++argc;
      } else if (fourth && fourth->op == Op::Logical && fourth->number != 0 && fourth->parens == 0) {
        // The TRUE is already in the output, so its tokens are cut off again.
        out_.resize(lastArgStart);
        --argc;
      }
    }
    if (f.FixedArgs()) {
      w_.U8(0x41);
      w_.U16(static_cast<unsigned>(f.fileIndex));
    } else {
      w_.U8(0x42);
      // The count written is the one after the lookup changes, which is why this comes last. A
      // function with a fixed number of arguments carries no count.
      w_.U8(static_cast<unsigned>(argc));
      w_.U16(static_cast<unsigned>(f.fileIndex));
    }
    return true;
  }

  const CompiledFormula& f_;
  std::string& out_;
  ByteWriter w_;
  bool* lossy_;
};

}  // namespace

std::string BiffErrorText(int code) {
  // Error codes are one byte in the file; a number outside that range gives an empty text.
  if (code < 0 || code > 0xFF) return {};
  return std::string(CellErrorText(static_cast<CellError>(code)));
}

bool DecodeBiffFormula(std::string_view tokens, int biff, int codePage, std::string& formula, bool* invalid,
                       int nameCount) {
  Decoder decoder(tokens, biff, codePage, nameCount);
  bool ok = decoder.Run(formula);
  // Separates a malformed stream from a formula that is well formed but cannot be said in the
  // sheet, such as one that refers to another sheet: that one returns false with *invalid false as
  // well.
  if (invalid) *invalid = !ok && decoder.Invalid();
  return ok;
}

bool EncodeBiff4Formula(const CompiledFormula& formula, std::string& tokens, bool* lossy) {
  std::string out;
  Encoder encoder(formula, out, lossy);
  // The root is asked for as a value, so a formula that is just a cell is written with 0x44.
  if (!encoder.Emit(formula.root, false)) return false;
  // Longer token streams are refused, with `tokens` left as it was; `lossy` may already have been
  // set by then.
  if (out.size() > 1800) return false;
  tokens = std::move(out);
  return true;
}

bool EncodeBiff4Formula(std::string_view formula, std::string& tokens, bool* lossy) {
  if (formula.size() > kLongestBiff4FormulaText) return false;
  std::size_t start = 0;
  while (start < formula.size() && (formula[start] == ' ' || formula[start] == '\t' || formula[start] == '\r' ||
                                    formula[start] == '\n'))
    ++start;
  // The parser is given text with a leading "=" in either case, so "SUM(A1)" and " =SUM(A1)"
  // compile alike.
  const std::string text = formula.substr(start, 1) == "=" ? std::string(formula.substr(start))
                                                           : "=" + std::string(formula.substr(start));
  auto compiled = ParseFormula(text);
  return compiled && EncodeBiff4Formula(*compiled, tokens, lossy);
}

}  // namespace lf
