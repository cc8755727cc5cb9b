#include "platform/sheet/io/biff_formula.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "util/text_util.h"
#include "platform/sheet/formula.h"
#include "platform/sheet/io/byte_io.h"
#include "platform/sheet/io/code_page.h"
#include "platform/sheet/sheet.h"

namespace lf {

namespace {

constexpr int kMaxArgs = 30;

struct FunctionInfo {
  int index;
  const char* name;
  int minArgs;
  int maxArgs;
  int firstBiff;  // the first generation that has the function
  // Parameters (0-based) that take references; the writer gives them reference-class tokens.
  unsigned referenceParams;
};

constexpr unsigned kAll = 0xFFFFFFFFu;

// Built-in function numbers of the worksheet format (BIFF2-4 argument counts; BIFF5 made VLOOKUP and
// HLOOKUP take an optional fourth argument).
constexpr FunctionInfo kFunctions[] = {
    {0, "COUNT", 0, kMaxArgs, 2, kAll},     {1, "IF", 2, 3, 2, 0},
    {2, "ISNA", 1, 1, 2, 0},                {3, "ISERROR", 1, 1, 2, 0},
    {4, "SUM", 0, kMaxArgs, 2, kAll},       {5, "AVERAGE", 1, kMaxArgs, 2, kAll},
    {6, "MIN", 1, kMaxArgs, 2, kAll},       {7, "MAX", 1, kMaxArgs, 2, kAll},
    {8, "ROW", 0, 1, 2, 1},                 {9, "COLUMN", 0, 1, 2, 1},
    {10, "NA", 0, 0, 2, 0},                 {24, "ABS", 1, 1, 2, 0},
    {25, "INT", 1, 1, 2, 0},                {27, "ROUND", 2, 2, 2, 0},
    {28, "LOOKUP", 2, 3, 2, 6},             {29, "INDEX", 2, 4, 2, 1},
    {30, "REPT", 2, 2, 2, 0},               {31, "MID", 3, 3, 2, 0},
    {32, "LEN", 1, 1, 2, 0},                {33, "VALUE", 1, 1, 2, 0},
    {34, "TRUE", 0, 0, 2, 0},               {35, "FALSE", 0, 0, 2, 0},
    {36, "AND", 1, kMaxArgs, 2, kAll},      {37, "OR", 1, kMaxArgs, 2, kAll},
    {38, "NOT", 1, 1, 2, 0},                {39, "MOD", 2, 2, 2, 0},
    {48, "TEXT", 2, 2, 2, 0},               {63, "RAND", 0, 0, 2, 0},
    {64, "MATCH", 2, 3, 2, 2},              {82, "SEARCH", 2, 3, 2, 0},
    {100, "CHOOSE", 2, kMaxArgs, 2, 0},     {101, "HLOOKUP", 3, 4, 2, 2},
    {102, "VLOOKUP", 3, 4, 2, 2},           {111, "CHAR", 1, 1, 2, 0},
    {112, "LOWER", 1, 1, 2, 0},             {113, "UPPER", 1, 1, 2, 0},
    {114, "PROPER", 1, 1, 2, 0},            {115, "LEFT", 1, 2, 2, 0},
    {116, "RIGHT", 1, 2, 2, 0},             {117, "EXACT", 2, 2, 2, 0},
    {118, "TRIM", 1, 1, 2, 0},              {119, "REPLACE", 4, 4, 2, 0},
    {120, "SUBSTITUTE", 3, 4, 2, 0},        {121, "CODE", 1, 1, 2, 0},
    {124, "FIND", 2, 3, 2, 0},              {127, "ISTEXT", 1, 1, 2, 0},
    {128, "ISNUMBER", 1, 1, 2, 0},          {129, "ISBLANK", 1, 1, 2, 0},
    {130, "T", 1, 1, 2, 0},                 {131, "N", 1, 1, 2, 0},
    {169, "COUNTA", 0, kMaxArgs, 3, kAll},  {183, "PRODUCT", 0, kMaxArgs, 3, kAll},
    {336, "CONCATENATE", 0, kMaxArgs, 5, 0},
};

const FunctionInfo* FunctionByIndex(int index) {
  for (const auto& f : kFunctions)
    if (f.index == index) return &f;
  return nullptr;
}

const FunctionInfo* FunctionByName(std::string_view upperName) {
  for (const auto& f : kFunctions)
    if (upperName == f.name) return &f;
  return nullptr;
}

// A 0-based cell as formula text ("$A$1").
std::string CellText(int row0, int col0, bool rowRelative, bool colRelative) {
  return WriteCellRef(CellRef{row0 + 1, col0 + 1, !rowRelative, !colRelative});
}

// A number as formula text: the shortest form that reads back as the same double.
std::string FormulaNumberText(double value) {
  char buf[40];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  return buf;
}

std::string QuoteString(std::string_view text) {
  std::string s = "\"";
  for (char c : text) {
    if (c == '"') s += '"';
    s += c;
  }
  s += '"';
  return s;
}

// ---------------------------------------------------------------- decoding

// Binding strength of what an operand's text ends with, so the decoder brackets only where needed.
enum Prec { kCompare = 1, kConcat, kAdd, kMul, kPower, kUnary, kPercent, kAtom };

struct Operand {
  std::string text;
  int prec;
};

class Decoder {
 public:
  Decoder(std::string_view tokens, int biff, int codePage, int nameCount)
      : in_(tokens), biff_(biff), codePage_(codePage), nameCount_(nameCount) {}

  bool Invalid() const { return invalid_ || in_.Failed(); }

  bool Run(std::string& formula) {
    while (!in_.AtEnd()) {
      if (!Step()) return false;
      if (in_.Failed() || stack_.size() > 4096) return false;
    }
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

  bool Unary(const char* op, bool postfix, int prec) {
    if (stack_.empty()) return Bad();
    Operand& top = stack_.back();
    std::string t = top.prec < prec ? "(" + top.text + ")" : top.text;
    top.text = postfix ? t + op : op + t;
    top.prec = prec;
    return true;
  }

  bool Call(const FunctionInfo& f, int argc) {
    if (argc < 0 || static_cast<std::size_t>(argc) > stack_.size()) return Bad();
    std::size_t first = stack_.size() - static_cast<std::size_t>(argc);
    bool lookup = f.index == 101 || f.index == 102;
    if (lookup && argc == 3) {
      // Three arguments in a file mean the sorted lookup; the sheet says that with a fourth TRUE.
      stack_.push_back({"TRUE", kAtom});
      ++argc;
    } else if (lookup && argc == 4 && stack_.back().text == "FALSE") {
      stack_.pop_back();  // the exact lookup is what three arguments mean in the sheet
      --argc;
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
    if (in_.Failed() || r1 >= Sheet::kMaxRows || r2 >= Sheet::kMaxRows || c1 >= Sheet::kMaxCols || c2 >= Sheet::kMaxCols) return false;
    text = CellText(r1, c1, rr1, cr1) + ":" + CellText(r2, c2, rr2, cr2);
    return true;
  }

  bool ReadString(std::string& text) {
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
        if (!Binary(":", kPercent)) return false;
        stack_.back().prec = kAtom;
        return true;
      case 0x12: return Unary("+", false, kUnary);
      case 0x13: return Unary("-", false, kUnary);
      case 0x14: return Unary("%", true, kPercent);
      case 0x15:
        if (stack_.empty()) return Bad();
        stack_.back().text = "(" + stack_.back().text + ")";
        stack_.back().prec = kAtom;
        return true;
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
        return Push(FormulaNumberText(v), v < 0 ? kUnary : kAtom);
      }
      default: break;
    }
    // Tokens that exist but that the sheet's formulas cannot say: shared and table formulas, spaces and
    // unions of ranges, external sheets.
    if (id == 0x01 || id == 0x02 || id == 0x0F || id == 0x10 || id == 0x18 || id == 0x1A || id == 0x1B)
      return false;
    if (id < 0x20 || id > 0x7F) return Bad();
    switch ((id & 0x1F) | 0x20) {
      case 0x21: {  // function with a fixed argument count
        int index = biff_ <= 3 ? static_cast<int>(in_.U8()) : static_cast<int>(in_.U16());
        const FunctionInfo* f = FunctionByIndex(index);
        if (!f || in_.Failed()) return false;
        int argc = f->minArgs;
        if (f->minArgs != f->maxArgs) {
          // Only the lookups changed from fixed to variable; a fixed form of them means three arguments.
          if (f->index != 101 && f->index != 102) return false;
          argc = 3;
        }
        return Call(*f, argc);
      }
      case 0x22: {  // function with its argument count
        int argc = static_cast<int>(in_.U8() & 0x7F);
        int index = biff_ <= 3 ? static_cast<int>(in_.U8()) : static_cast<int>(in_.U16() & 0x7FFF);
        const FunctionInfo* f = FunctionByIndex(index);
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
        in_.Skip(biff_ == 2 ? 5 : 6);
        return !in_.Failed();
      case 0x29:
        in_.Skip(biff_ == 2 ? 1 : 2);
        return !in_.Failed();
      case 0x2A:
        in_.Skip(biff_ >= 8 ? 4 : 3);
        return !in_.Failed() && Push("#REF!", kAtom);
      case 0x2B:
        in_.Skip(biff_ >= 8 ? 8 : 6);
        return !in_.Failed() && Push("#REF!", kAtom);
      case 0x23: {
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
      in_.Skip(static_cast<std::size_t>(data + 1) * (biff_ == 2 ? 1 : 2));
      return !in_.Failed();
    }
    if (options & 0x10) return Call(*FunctionByIndex(4), 1);
    return true;  // volatile, IF, skip, spaces: display only
  }

  ByteReader in_;
  int biff_;
  int codePage_;
  std::vector<Operand> stack_;
  int nameCount_;
  bool invalid_ = false;
};

// ---------------------------------------------------------------- encoding

// Formula text read into a tree, then written out in reverse Polish order.
struct Node {
  enum Kind { Number, String, Bool, Error, Ref, Area, Unary, Postfix, Binary, Paren, Call, Missing } kind;
  double number = 0;
  std::string text;  // string value, operator or function name
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  bool absRow1 = false, absCol1 = false, absRow2 = false, absCol2 = false;
  std::vector<std::unique_ptr<Node>> args;
};

class FormulaParser {
 public:
  explicit FormulaParser(std::string_view text) : s_(text) {}

  std::unique_ptr<Node> Parse() {
    SkipBlanks();
    if (Peek() == '=') ++pos_;
    auto node = Comparison();
    SkipBlanks();
    if (!node || pos_ != s_.size() || depth_ < 0) return nullptr;
    return node;
  }

 private:
  char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  void SkipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n')) ++pos_;
  }
  bool Accept(std::string_view op) {
    SkipBlanks();
    if (s_.substr(pos_, op.size()) == op) {
      pos_ += op.size();
      return true;
    }
    return false;
  }

  static std::unique_ptr<Node> Make(Node::Kind kind) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    return n;
  }
  static std::unique_ptr<Node> MakeBinary(std::string op, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
    if (!l || !r) return nullptr;
    auto n = Make(Node::Binary);
    n->text = std::move(op);
    n->args.push_back(std::move(l));
    n->args.push_back(std::move(r));
    return n;
  }

  // One left-associative level: operands from next, joined by any of ops (each listed before its
  // prefixes).
  using Level = std::unique_ptr<Node> (FormulaParser::*)();
  std::unique_ptr<Node> Binary(Level next, std::initializer_list<const char*> ops) {
    auto left = (this->*next)();
    while (left) {
      const char* op = nullptr;
      for (const char* candidate : ops)
        if (Accept(candidate)) {
          op = candidate;
          break;
        }
      if (!op) break;
      left = MakeBinary(op, std::move(left), (this->*next)());
    }
    return left;
  }
  std::unique_ptr<Node> Comparison() {
    return Binary(&FormulaParser::Concat, {"<=", ">=", "<>", "<", ">", "="});
  }
  std::unique_ptr<Node> Concat() { return Binary(&FormulaParser::Additive, {"&"}); }
  std::unique_ptr<Node> Additive() { return Binary(&FormulaParser::Term, {"+", "-"}); }
  std::unique_ptr<Node> Term() { return Binary(&FormulaParser::Power, {"*", "/"}); }
  std::unique_ptr<Node> Power() { return Binary(&FormulaParser::Prefix, {"^"}); }
  std::unique_ptr<Node> Prefix() {
    if (++depth_ > 200) {
      depth_ = -10000;
      return nullptr;
    }
    std::unique_ptr<Node> result;
    if (Accept("-")) {
      auto operand = Prefix();
      if (operand) {
        result = Make(Node::Unary);
        result->text = "-";
        result->args.push_back(std::move(operand));
      }
    } else if (Accept("+")) {
      auto operand = Prefix();
      if (operand) {
        result = Make(Node::Unary);
        result->text = "+";
        result->args.push_back(std::move(operand));
      }
    } else {
      result = Primary();
      while (result && Accept("%")) {
        auto n = Make(Node::Postfix);
        n->text = "%";
        n->args.push_back(std::move(result));
        result = std::move(n);
      }
    }
    --depth_;
    return result;
  }

  // A cell reference such as A1, $A$1, $a1 at pos_; false (pos_ unchanged) when there is none.
  bool CellRef(int& row, int& col, bool& absRow, bool& absCol) {
    std::size_t p = pos_;
    absCol = p < s_.size() && s_[p] == '$';
    if (absCol) ++p;
    const std::size_t letters = p;
    while (p < s_.size() && std::isalpha(static_cast<unsigned char>(s_[p])) && p - letters < 3) ++p;
    const int c = ColumnFromLetters(s_.substr(letters, p - letters));
    if (c == 0) return false;
    absRow = p < s_.size() && s_[p] == '$';
    if (absRow) ++p;
    long r = 0;
    std::size_t digits = 0;
    while (p < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p])) && digits < 7) {
      r = r * 10 + (s_[p] - '0');
      ++p;
      ++digits;
    }
    if (digits == 0) return false;
    if (p < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p])) || s_[p] == '_' || s_[p] == '('))
      return false;
    if (r < 1 || r > Sheet::kMaxRows) return false;
    row = static_cast<int>(r) - 1;
    col = c - 1;
    pos_ = p;
    return true;
  }

  std::unique_ptr<Node> Primary() {
    SkipBlanks();
    char c = Peek();
    if (c == '(') {
      ++pos_;
      auto inner = Comparison();
      if (!inner || !Accept(")")) return nullptr;
      auto n = Make(Node::Paren);
      n->args.push_back(std::move(inner));
      return n;
    }
    if (c == '"') {
      ++pos_;
      std::string text;
      while (true) {
        if (pos_ >= s_.size()) return nullptr;
        char ch = s_[pos_++];
        if (ch == '"') {
          if (Peek() == '"') {
            text += '"';
            ++pos_;
            continue;
          }
          break;
        }
        text += ch;
      }
      auto n = Make(Node::String);
      n->text = std::move(text);
      return n;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      std::string chunk(s_.substr(pos_, 64));
      char* end = nullptr;
      double v = std::strtod(chunk.c_str(), &end);
      if (end == chunk.c_str()) return nullptr;
      pos_ += static_cast<std::size_t>(end - chunk.c_str());
      if (!std::isfinite(v)) return nullptr;
      auto n = Make(Node::Number);
      n->number = v;
      return n;
    }
    if (c == '#') {
      // No error text begins another, so the first length that names one is the one.
      for (std::size_t length = 2; length <= 8 && pos_ + length <= s_.size(); ++length) {
        CellError e = CellErrorFromText(s_.substr(pos_, length));
        if (e != CellError::None) {
          pos_ += length;
          auto n = Make(Node::Error);
          n->number = static_cast<int>(e);
          return n;
        }
      }
      return nullptr;
    }
    int r1, c1;
    bool ar1, ac1;
    if (CellRef(r1, c1, ar1, ac1)) {
      std::size_t save = pos_;
      SkipBlanks();
      if (Peek() == ':') {
        ++pos_;
        SkipBlanks();
        int r2, c2;
        bool ar2, ac2;
        if (CellRef(r2, c2, ar2, ac2)) {
          auto n = Make(Node::Area);
          n->row1 = r1, n->col1 = c1, n->absRow1 = ar1, n->absCol1 = ac1;
          n->row2 = r2, n->col2 = c2, n->absRow2 = ar2, n->absCol2 = ac2;
          return n;
        }
        return nullptr;
      }
      pos_ = save;
      auto n = Make(Node::Ref);
      n->row1 = r1, n->col1 = c1, n->absRow1 = ar1, n->absCol1 = ac1;
      return n;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t start = pos_;
      while (pos_ < s_.size() &&
             (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' || s_[pos_] == '.'))
        ++pos_;
      std::string name = ToUpper(s_.substr(start, pos_ - start));
      SkipBlanks();
      if (Peek() != '(') {
        if (name == "TRUE" || name == "FALSE") {
          auto n = Make(Node::Bool);
          n->number = name == "TRUE";
          return n;
        }
        return nullptr;  // defined names are not written into the file
      }
      ++pos_;
      auto call = Make(Node::Call);
      call->text = name;
      SkipBlanks();
      if (Peek() == ')') {
        ++pos_;
        return call;
      }
      while (true) {
        SkipBlanks();
        if (Peek() == ',' || Peek() == ')') {
          call->args.push_back(Make(Node::Missing));
        } else {
          auto arg = Comparison();
          if (!arg) return nullptr;
          call->args.push_back(std::move(arg));
        }
        if (call->args.size() > kMaxArgs) return nullptr;
        if (Accept(",")) continue;
        if (Accept(")")) break;
        return nullptr;
      }
      return call;
    }
    return nullptr;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

class Encoder {
 public:
  Encoder(std::string& out, bool* lossy) : out_(out), w_(out), lossy_(lossy) {}

  bool Emit(const Node& n, bool referenceWanted) {
    switch (n.kind) {
      case Node::Number:
        if (n.number >= 0 && n.number <= 65535 && n.number == std::floor(n.number)) {
          w_.U8(0x1E);
          w_.U16(static_cast<unsigned>(n.number));
        } else {
          w_.U8(0x1F);
          w_.F64(n.number);
        }
        return true;
      case Node::String: {
        int lost = 0;
        std::string bytes = Utf8ToWindows1252(n.text, &lost);
        if (lost > 0 && lossy_) *lossy_ = true;
        if (bytes.size() > 255) return false;
        w_.U8(0x17);
        w_.U8(static_cast<unsigned>(bytes.size()));
        w_.Bytes(bytes);
        return true;
      }
      case Node::Bool:
        w_.U8(0x1D);
        w_.U8(n.number != 0 ? 1 : 0);
        return true;
      case Node::Error:
        w_.U8(0x1C);
        w_.U8(static_cast<unsigned>(n.number));
        return true;
      case Node::Missing:
        w_.U8(0x16);
        return true;
      case Node::Ref:
        w_.U8(referenceWanted ? 0x24 : 0x44);
        w_.U16(RowField(n.row1, n.absRow1, n.absCol1));
        w_.U8(static_cast<unsigned>(n.col1));
        return true;
      case Node::Area:
        w_.U8(0x25);
        w_.U16(RowField(n.row1, n.absRow1, n.absCol1));
        w_.U16(RowField(n.row2, n.absRow2, n.absCol2));
        w_.U8(static_cast<unsigned>(n.col1));
        w_.U8(static_cast<unsigned>(n.col2));
        return true;
      case Node::Paren:
        if (!Emit(*n.args[0], referenceWanted)) return false;
        w_.U8(0x15);
        return true;
      case Node::Unary:
        if (!Emit(*n.args[0], false)) return false;
        w_.U8(n.text == "-" ? 0x13 : 0x12);
        return true;
      case Node::Postfix:
        if (!Emit(*n.args[0], false)) return false;
        w_.U8(0x14);
        return true;
      case Node::Binary: {
        static constexpr std::pair<const char*, unsigned> kOps[] = {
            {"+", 0x03}, {"-", 0x04},  {"*", 0x05}, {"/", 0x06}, {"^", 0x07},  {"&", 0x08},
            {"<", 0x09}, {"<=", 0x0A}, {"=", 0x0B}, {">=", 0x0C}, {">", 0x0D}, {"<>", 0x0E}};
        if (!Emit(*n.args[0], false) || !Emit(*n.args[1], false)) return false;
        for (const auto& [op, id] : kOps)
          if (n.text == op) {
            w_.U8(id);
            return true;
          }
        return false;
      }
      case Node::Call: return EmitCall(n);
    }
    return false;
  }

 private:
  static unsigned RowField(int row, bool absRow, bool absCol) {
    return static_cast<unsigned>(row) | (absCol ? 0 : 0x4000) | (absRow ? 0 : 0x8000);
  }

  bool EmitCall(const Node& n) {
    int argc = static_cast<int>(n.args.size());
    if (n.text == "CONCATENATE") {
      // Excel 4 has no such function; "&" says the same.
      if (argc == 0) return false;
      for (int k = 0; k < argc; ++k) {
        if (!Emit(*n.args[k], false)) return false;
        if (k > 0) w_.U8(0x08);
      }
      if (argc == 1) {
        w_.U8(0x17);
        w_.U8(0);
        w_.U8(0x08);
      }
      return true;
    }
    const FunctionInfo* f = FunctionByName(n.text);
    if (!f || f->firstBiff > 4) return false;
    if (argc < f->minArgs || argc > f->maxArgs) return false;
    std::size_t lastArgStart = out_.size();
    for (int k = 0; k < argc; ++k) {
      lastArgStart = out_.size();
      if (!Emit(*n.args[k], (f->referenceParams >> std::min(k, 31)) & 1)) return false;
    }
    if (f->index == 101 || f->index == 102) {
      // The sheet's three-argument lookup finds the first exact match, which a file says with a fourth
      // argument FALSE; the sheet's fourth argument TRUE is the file's three-argument, sorted lookup.
      if (argc == 3) {
        w_.U8(0x1D);
        w_.U8(0);
        ++argc;
      } else if (n.args[3]->kind == Node::Bool && n.args[3]->number != 0) {
        out_.resize(lastArgStart);
        --argc;
      }
    }
    if (f->minArgs == f->maxArgs) {
      w_.U8(0x41);
      w_.U16(static_cast<unsigned>(f->index));
    } else {
      w_.U8(0x42);
      w_.U8(static_cast<unsigned>(argc));
      w_.U16(static_cast<unsigned>(f->index));
    }
    return true;
  }

  std::string& out_;
  ByteWriter w_;
  bool* lossy_;
};

}  // namespace

std::string BiffErrorText(int code) {
  if (code < 0 || code > 0xFF) return {};
  return std::string(CellErrorText(static_cast<CellError>(code)));
}

bool DecodeBiffFormula(std::string_view tokens, int biff, int codePage, std::string& formula, bool* invalid,
                       int nameCount) {
  Decoder decoder(tokens, biff, codePage, nameCount);
  bool ok = decoder.Run(formula);
  if (invalid) *invalid = !ok && decoder.Invalid();
  return ok;
}

bool EncodeBiff4Formula(std::string_view formula, std::string& tokens, bool* lossy) {
  // Longer texts cannot fit a record's token array anyway; the bound also keeps the tree shallow.
  if (formula.size() > 4096) return false;
  FormulaParser parser(formula);
  auto tree = parser.Parse();
  if (!tree) return false;
  std::string out;
  Encoder encoder(out, lossy);
  if (!encoder.Emit(*tree, false)) return false;
  if (out.size() > 1800) return false;
  tokens = std::move(out);
  return true;
}

}  // namespace lf
