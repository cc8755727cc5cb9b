/*
 * Turns formula text into a compact tree, moves the references inside it, and converts between
 * numbers and text. A Parser fills scratch lists kept for each thread, children before parents,
 * and CompiledFormula then copies them into one allocation of its own. When a parse fails, the
 * first reason is kept; FormulaProblem parses the text again to fetch it and words the message.
 * References carry their byte positions in the text, so a text and its compiled form must be
 * passed together. Moving in place updates both without a new parse, and MoveFormulaInPlace falls
 * back to parsing when that cannot be done.
 */
#include "platform/sheet/formula/formula.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <span>

#include "platform/sheet/formula/function_table.h"
#include "util/text_util.h"
#include "util/number_text.h"

namespace lf {

namespace {

// Character classes as the C library gives them, without its call for the ASCII characters a formula is
// mostly made of.
bool IsLetter(char c) {
  // Setting bit 0x20 folds capitals onto small letters, and the unsigned subtraction makes one
  // comparison test both ends: 'Q' (0x51) becomes 0x71 and gives 16, a letter, while '@' (0x40)
  // becomes 0x60 and wraps to a huge number. Bytes from 0x80 up depend on the C locale.
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80 ? static_cast<unsigned>((u | 0x20) - 'a') < 26u : std::isalpha(u) != 0;
}
// The same wrap-around test: '/' lies one below '0', so it becomes a huge unsigned number and
// fails.
bool IsDigit(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0') < 10u; }

constexpr std::size_t kMaxFormulaText = 8192;

bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '.'; }

}  // namespace

bool SameLetters(std::string_view a, const char* upper) { return EqualsIgnoringAsciiCase(a, upper); }

namespace {

// What a parse builds up before the formula gets its own room: kept between parses, so that parsing a
// formula allocates only that room.
struct ParseLists {
  std::vector<FormulaNode> nodes;
  std::vector<std::uint32_t> args;
  std::vector<RefToken> refs;
  // Positions and not views, because chars may move to a new buffer as it grows during the parse;
  // the CompiledFormula constructor turns them into views once its own room is fixed.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> strings;  // start and length in chars
  std::string chars;
  std::vector<std::uint32_t> argStack;  // the arguments of the calls being parsed

  void Clear() {
    nodes.clear();
    args.clear();
    refs.clear();
    strings.clear();
    chars.clear();
    argStack.clear();
  }
  std::uint32_t AddString(std::string_view text) {
    strings.emplace_back(static_cast<std::uint32_t>(chars.size()), static_cast<std::uint32_t>(text.size()));
    chars.append(text);
    return static_cast<std::uint32_t>(strings.size() - 1);
  }
};

// One set of lists per thread, so parses on different threads don't meet. Two parsers on one
// thread must not overlap: Run clears the lists when it starts, and the result has to be copied
// out before the next Run.
ParseLists& Lists() {
  thread_local ParseLists lists;
  return lists;
}

// Why a parse stopped, for the message that tells the user: the first failure found, where it was and the
// word it concerns (an operator, a function's name).
enum class Stop : std::uint8_t {
  None, ValueExpected, CloseExpected, SeparatorExpected, Leftover, UnclosedText, BadNumber, BadErrorValue,
  BadRangeEnd, BadWord, ArgumentCount, TooManyArguments, TooDeep, TooLarge,
};
struct ParseStop {
  Stop stop = Stop::None;
  std::size_t at = 0;  // in the text; for ArgumentCount the number of arguments given
  // A view into the parsed text, so it may be used only while that text lives.
  std::string_view what;
};

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // Parses the whole text or nothing. A missing '=' returns without recording a stop, which is why
  // FormulaProblem tests for it before it runs a parser.
  std::optional<CompiledFormula> Run() {
    if (text_.empty() || text_[0] != '=') return std::nullopt;
    pos_ = 1;
    out_.Clear();
    auto root = Comparison();
    if (!root) return std::nullopt;
    SkipBlanks();
    // Comparison returns at the first thing that is not an operator, so text may remain: in =1 2
    // the tree for 1 is finished, but the 2 makes the formula fail here.
    if (pos_ != text_.size()) return Fail(Stop::Leftover, pos_);
    // A tree is never deeper than it has nodes.
    if (out_.nodes.size() > kMaxTreeDepth && TreeDepth() > kMaxTreeDepth) return Fail(Stop::TooDeep, 0);
    return CompiledFormula(out_.nodes, out_.args, out_.refs, out_.strings, out_.chars, *root);
  }

  const ParseStop& Stopped() const { return stopped_; }

 private:
  // Failing costs nothing on the way of a formula that parses; the innermost failure is the one kept.
  std::nullopt_t Fail(Stop stop, std::size_t at, std::string_view what = {}) {
    if (stopped_.stop == Stop::None) stopped_ = {tooLarge_ ? Stop::TooLarge : stop, at, what};
    return std::nullopt;
  }

  // A node's index, or none when the text does not parse. Not a std::optional: it travels up every
  // level of the recursion, and one register is much cheaper there than an optional's two parts.
  class Result {
   public:
    Result() = default;
    Result(std::nullopt_t) {}
    Result(std::uint32_t node) : node_(node) {}
    explicit operator bool() const { return node_ != kNone; }
    std::uint32_t operator*() const { return node_; }

   private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;  // never a node: a formula has at most 65535
    std::uint32_t node_ = kNone;
  };
  // Evaluation recurses along the tree, so its depth is bounded (worksheets allow far less nesting).
  static constexpr std::size_t kMaxTreeDepth = 512;

  // Children always precede their parent in the node list, so one pass finds the depth.
  std::size_t TreeDepth() const {
    thread_local std::vector<std::size_t> depth;  // kept between parses, as it is needed only here
    depth.assign(out_.nodes.size(), 1);
    std::size_t deepest = 0;
    for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
      const FormulaNode& n = out_.nodes[i];
      std::size_t below = 0;
      switch (n.op) {
        case Op::Neg:
        case Op::Percent: below = depth[n.a]; break;
        case Op::Call:
          for (std::uint32_t k = 0; k < n.argc; ++k) below = std::max(below, depth[out_.args[n.a + k]]);
          break;
        case Op::Number: case Op::String: case Op::Logical: case Op::Error: case Op::Cell: case Op::Range:
        case Op::Name: case Op::BadRef: break;
        // What remains are the binary operators, with a child in both a and b. A new leaf or
        // one-child operation needs a case above, or b would be taken for a node's index.
        default: below = std::max(depth[n.a], depth[n.b]); break;
      }
      depth[i] = below + 1;
      deepest = std::max(deepest, depth[i]);
    }
    return deepest;
  }

  static bool IsBlank(char c) { return c <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n'); }
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  // Blanks are skipped even when the answer is no, so a failure reported after a failed Peek or
  // Accept points at the next visible character and not at the blank before it.
  bool Peek(char c) {
    SkipBlanks();
    return pos_ < text_.size() && text_[pos_] == c;
  }
  bool Accept(char c) {
    if (!Peek(c)) return false;
    ++pos_;
    return true;
  }

  // Appends a node and returns its index. When the list is full it returns 0, which is also a
  // valid index, so tooLarge_ has to be tested before the result is used as a child or handed on.
  std::uint32_t Add(FormulaNode node) {
    if (out_.nodes.size() >= 65535) {
      tooLarge_ = true;
      return 0;
    }
    out_.nodes.push_back(node);
    return static_cast<std::uint32_t>(out_.nodes.size() - 1);
  }
  // Both operands must already be in the list; adding the parent after them keeps the
  // children-first order that TreeDepth relies on.
  Result Binary(Op op, std::uint32_t left, std::uint32_t right) {
    FormulaNode node;
    node.op = op;
    node.a = left;
    node.b = right;
    auto index = Add(node);
    if (tooLarge_) return std::nullopt;
    return index;
  }

  Result Comparison() { return BinaryLevel(0); }

  // The binary operator at pos_: its node, its length and its level, loosest first (comparison, "&", "+"
  // and "-", "*" and "/", "^"). Every level is left-associative, ^ too, as worksheets evaluate 2^3^2.
  struct FoundOp {
    Op op = Op::Number;
    std::uint8_t length = 0;  // 0: no operator here
    std::uint8_t level = 0;
  };
  // Only skips blanks and leaves the operator itself unread. BinaryLevel can therefore turn down
  // an operator that is too loose and leave it for the caller's loop, which finds it again at the
  // same place.
  FoundOp NextOperator() {
    SkipBlanks();
    if (pos_ >= text_.size()) return {};
    const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    switch (text_[pos_]) {
      case '<':
        if (next == '>') return {Op::Ne, 2, 0};
        if (next == '=') return {Op::Le, 2, 0};
        return {Op::Lt, 1, 0};
      case '>':
        if (next == '=') return {Op::Ge, 2, 0};
        return {Op::Gt, 1, 0};
      case '=': return {Op::Eq, 1, 0};
      case '&': return {Op::Concat, 1, 1};
      case '+': return {Op::Add, 1, 2};
      case '-': return {Op::Sub, 1, 2};
      case '*': return {Op::Mul, 1, 3};
      case '/': return {Op::Div, 1, 3};
      case '^': return {Op::Pow, 1, 4};
      default: return {};
    }
  }

  // Operators of `level` and tighter, by precedence climbing: the same left-associative tree as one
  // function per level, without descending through every level for each operand.
  Result BinaryLevel(std::size_t level) {
    auto left = Unary();
    if (!left) return std::nullopt;
    for (;;) {
      const FoundOp found = NextOperator();
      if (found.length == 0 || found.level < level) return left;
      pos_ += found.length;
      // One level tighter than the operator just read, which makes equal operators group to the
      // left: in 2^3^2 the right side is read at level 5, stops at the second "^" and returns 3,
      // so the tree is (2^3)^2, or 64.
      auto right = BinaryLevel(found.level + 1u);
      if (!right) return std::nullopt;
      left = Binary(found.op, *left, *right);
      if (!left) return std::nullopt;
    }
  }

  // Unary minus binds tighter than ^ (so -2^2 is 4), as in worksheets.
  Result Unary() {
    // Every nested bracket, call argument and sign passes through here, so this count bounds the
    // parser's own recursion, apart from the tree's depth. A failure leaves the count raised,
    // which does no harm because the parse ends there.
    if (++depth_ > 200) return Fail(Stop::TooDeep, pos_);
    Result result;
    SkipBlanks();
    const char sign = pos_ < text_.size() ? text_[pos_] : '\0';
    if (sign == '-') {
      ++pos_;
      auto operand = Unary();
      if (!operand) return std::nullopt;
      FormulaNode node;
      node.op = Op::Neg;
      node.a = *operand;
      result = Add(node);
    } else if (sign == '+') {
      // A plus sign leaves no node: +A1 and A1 give the same tree, and only the text keeps the
      // sign.
      ++pos_;
      result = Unary();
    } else {
      result = Postfix();
    }
    --depth_;
    // Covers the Neg node added above, whose index would be a misleading 0 if the list was full.
    if (tooLarge_) return std::nullopt;
    return result;
  }

  // Percent signs bind tighter than a leading minus, as Unary reads its operand through here: -50%
  // is the negative of 50%. Signs may repeat, and each one wraps the operand in another node.
  Result Postfix() {
    auto operand = Primary();
    if (!operand) return std::nullopt;
    while (Accept('%')) {
      FormulaNode node;
      node.op = Op::Percent;
      node.a = *operand;
      operand = Add(node);
      if (tooLarge_) return std::nullopt;
    }
    return operand;
  }

  Result Primary() {
    SkipBlanks();
    if (pos_ >= text_.size()) return Fail(Stop::ValueExpected, pos_);
    const char c = text_[pos_];
    if (c == '(') {
      ++pos_;
      auto inner = Comparison();
      if (!inner) return std::nullopt;
      if (!Accept(')')) return Fail(Stop::CloseExpected, pos_);
      // Brackets get no node of their own and are only counted on the node they enclose, up to
      // 255. The reference is taken after Comparison has returned, because nodes added inside the
      // brackets may have moved the list.
      FormulaNode& bracketed = out_.nodes[*inner];
      if (bracketed.parens < 255) ++bracketed.parens;
      return inner;
    }
    if (c == '"') return StringLiteral();
    if (IsDigit(c) || c == '.') return NumberLiteral();
    if (c == '#') return ErrorLiteral();
    if (c == '$' || IsLetter(c) || c == '_') return Word();
    return Fail(Stop::ValueExpected, pos_);
  }

  // Reads a text constant from its opening quote. The first quote found ends it unless another
  // follows at once: "a""b" goes on to the loop below, which starts again after the opening quote
  // and yields a"b.
  Result StringLiteral() {
    const std::size_t opening = pos_++;
    // Mostly a constant without doubled quotes: taken whole.
    const std::size_t close = text_.find('"', pos_);
    if (close == std::string_view::npos) return Fail(Stop::UnclosedText, opening);
    if (close + 1 >= text_.size() || text_[close + 1] != '"') {
      const std::string_view value = text_.substr(pos_, close - pos_);
      pos_ = close + 1;
      return AddString(value);
    }
    std::string value;
    for (;;) {
      // An unclosed text is reported at its opening quote, not at the end of the formula where the
      // search gave up.
      if (pos_ >= text_.size()) return Fail(Stop::UnclosedText, opening);
      const char c = text_[pos_++];
      if (c == '"') {
        if (pos_ < text_.size() && text_[pos_] == '"') {
          value += '"';
          ++pos_;
          continue;
        }
        break;
      }
      value += c;
    }
    return AddString(value);
  }
  Result AddString(std::string_view value) {
    FormulaNode node;
    node.op = Op::String;
    node.a = out_.AddString(value);
    auto index = Add(node);
    if (tooLarge_) return std::nullopt;
    return index;
  }

  Result NumberLiteral() {
    const std::size_t start = pos_;
    std::uint64_t whole = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) whole = whole * 10 + static_cast<std::uint64_t>(text_[pos_++] - '0');
    bool integer = pos_ - start <= 15;  // then exact in a double, as from_chars would read it
    if (pos_ < text_.size() && text_[pos_] == '.') {
      integer = false;
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      // The exponent is tried with a separate position and taken only when a digit follows. In 2E
      // the number ends after the 2 and the E stays unread, to be reported as left over.
      std::size_t p = pos_ + 1;
      if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
      if (p < text_.size() && IsDigit(text_[p])) {
        while (p < text_.size() && IsDigit(text_[p])) ++p;
        pos_ = p;
        integer = false;
      }
    }
    double value = static_cast<double>(whole);
    if (!integer) {
      auto [ptr, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
      if (ec != std::errc() || ptr != text_.data() + pos_ || !std::isfinite(value))
        return Fail(Stop::BadNumber, start, text_.substr(start, pos_ - start));
    }
    FormulaNode node;
    node.op = Op::Number;
    node.number = value;
    auto index = Add(node);
    if (tooLarge_) return std::nullopt;
    return index;
  }

  Result ErrorLiteral() {
    std::size_t n = 0;
    const CellError error = ReadErrorLiteral(text_.substr(pos_), n);
    if (error == CellError::None) return Fail(Stop::BadErrorValue, pos_);
    pos_ += n;
    FormulaNode node;
    node.op = Op::Error;
    // The error's kind is kept in argc, which holds the argument count only for calls; code that
    // walks arguments must therefore check for Op::Call first.
    node.argc = static_cast<std::uint8_t>(error);
    auto index = Add(node);
    if (tooLarge_) return std::nullopt;
    return index;
  }

  // A cell reference at pos_ ("$A$1"); advances and returns true only when one stands there complete.
  bool CellReference(std::size_t& p, CellRef& ref) {
    const std::size_t n = ReadReferenceEnd(text_.substr(p), ref);
    if (n == 0 || ref.col == 0 || ref.row == 0) return false;
    const std::size_t i = p + n;
    // What follows decides whether the reference is whole. A name that merely begins like a cell,
    // such as A1_total, is refused here, and so is one with a bracket right behind it, such as
    // LOG10(, which is a function call.
    if (i < text_.size() && (IsNameChar(text_[i]) || text_[i] == '(' || text_[i] == '$')) return false;
    p = i;
    return true;
  }

  // Tries a cell or range first, then a call, then TRUE or FALSE, and last a defined name. The
  // order matters, since letters followed by digits could otherwise be taken for a name.
  Result Word() {
    const std::size_t start = pos_;
    CellRef first;
    std::size_t p = pos_;
    if (CellReference(p, first)) {
      RefToken token;
      token.begin = start;
      token.first = token.last = first;
      // Looks ahead for a colon without committing: p moves on only once the second cell has been
      // read, so blanks after a lone cell stay outside its token.
      std::size_t q = p;
      while (q < text_.size() && text_[q] == ' ') ++q;
      if (q < text_.size() && text_[q] == ':') {
        ++q;
        while (q < text_.size() && text_[q] == ' ') ++q;
        CellRef last;
        if (!CellReference(q, last)) return Fail(Stop::BadRangeEnd, q, text_.substr(start, q - start));
        token.last = last;
        token.isRange = true;
        p = q;
      }
      token.end = p;
      pos_ = p;
      FormulaNode node;
      node.op = token.isRange ? Op::Range : Op::Cell;
      // Refers to the token by its number, and tokens are appended in the order they stand in the
      // text. The functions that rewrite references depend on both: they walk the tokens from left
      // to right and leave the nodes untouched.
      node.a = static_cast<std::uint32_t>(out_.refs.size());
      out_.refs.push_back(token);
      auto index = Add(node);
      if (tooLarge_) return std::nullopt;
      return index;
    }
    // A dollar sign can only begin a reference, and as it is no name character the loop below
    // would read an empty word.
    if (text_[pos_] == '$') return Fail(Stop::BadWord, pos_);
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    const std::string_view word = text_.substr(start, pos_ - start);
    // Blanks are allowed before the bracket, so SUM (A1) is a call. The test comes before the one
    // for TRUE and FALSE, which makes TRUE() a call as well.
    if (Peek('(')) {
      ++pos_;
      return Call(word);
    }
    FormulaNode node;
    if (SameLetters(word, "TRUE") || SameLetters(word, "FALSE")) {
      node.op = Op::Logical;
      node.number = SameLetters(word, "TRUE") ? 1 : 0;
    } else {
      if (!ValidName(word)) return Fail(Stop::BadWord, start);
      node.op = Op::Name;
      node.a = out_.AddString(word);
    }
    auto index = Add(node);
    if (tooLarge_) return std::nullopt;
    return index;
  }

  // In SUM(1,MAX(2,3)) the nodes are 1, 2, 3, MAX and SUM, numbered 0 to 4. MAX finishes first and
  // writes 1 and 2 to args; SUM then writes 0 and 3 behind them and starts at position 2. Each
  // call's arguments thus lie side by side, although calls nest.
  Result Call(std::string_view name) {
    // The arguments gather on one stack shared by the nested calls, not in a list of each call's own.
    const std::size_t base = out_.argStack.size();
    if (!Accept(')')) {
      for (;;) {
        SkipBlanks();
        // An empty argument, as in IF(A1,,2), stands for an empty value.
        if (Peek(',') || Peek(')')) {
          FormulaNode empty;
          empty.op = Op::String;
          // Set only for an argument left out; StringLiteral builds its String nodes without
          // touching b.
          empty.b = 1;
          empty.a = out_.AddString({});
          out_.argStack.push_back(Add(empty));
        } else {
          auto arg = Comparison();
          if (!arg) return std::nullopt;
          out_.argStack.push_back(*arg);
        }
        if (Accept(')')) break;
        if (!Accept(',')) return Fail(Stop::SeparatorExpected, pos_, name);
      }
    }
    const std::size_t count = out_.argStack.size() - base;
    // The count has to fit the single byte of argc. An empty argument that found the node list
    // full is caught here too, and Fail then records TooLarge instead of the reason given.
    if (count > 255 || tooLarge_) return Fail(Stop::TooManyArguments, pos_, name);
    FormulaNode node;
    node.op = Op::Call;
    const SheetFunction* info = FunctionNamed(name);
    if (info) {
      // A negative maxArgs means there is no upper limit. The count travels in the place of a text
      // position, where FormulaProblem picks it up for its message.
      if (static_cast<int>(count) < info->minArgs || (info->maxArgs >= 0 && static_cast<int>(count) > info->maxArgs))
        return Fail(Stop::ArgumentCount, count, name);
      node.fn = info->fn;
    } else {
      node.fn = Fn::Unknown;  // evaluates to #NAME?
    }
    node.argc = static_cast<std::uint8_t>(count);
    node.a = static_cast<std::uint32_t>(out_.args.size());
    out_.args.insert(out_.args.end(), out_.argStack.begin() + static_cast<std::ptrdiff_t>(base), out_.argStack.end());
    // Drops this call's arguments and leaves those of the enclosing call, which goes on pushing
    // from there.
    out_.argStack.resize(base);
    auto index = Add(node);
    if (tooLarge_) return std::nullopt;
    return index;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  bool tooLarge_ = false;
  ParseStop stopped_;
  ParseLists& out_ = Lists();
};

}  // namespace

namespace {

template <class T>
std::size_t AlignedFor(std::size_t at) {
  // Rounds up to the next multiple of the alignment: with an alignment of 8, position 13 becomes
  // (13 + 7) / 8 * 8 = 16, and 16 stays 16.
  return (at + alignof(T) - 1) / alignof(T) * alignof(T);
}

// A list moved with its room, from one copy of the room to another.
template <class T>
std::span<T> Rebased(std::span<T> list, const std::byte* from, std::byte* to) {
  if (list.empty()) return {};
  // Relies on the two rooms having the same layout, so that an element's distance from the start
  // is the same in both.
  return {reinterpret_cast<T*>(to + (reinterpret_cast<const std::byte*>(list.data()) - from)), list.size()};
}

}  // namespace

CompiledFormula::CompiledFormula(std::span<const FormulaNode> nodeList, std::span<const std::uint32_t> argList,
                                 std::span<const RefToken> refList,
                                 std::span<const std::pair<std::uint32_t, std::uint32_t>> stringList,
                                 std::string_view chars, std::uint32_t rootNode)
    : root(rootNode) {
  // Nodes, references, strings, arguments and characters, each aligned for its kind.
  const std::size_t refsAt = AlignedFor<RefToken>(nodeList.size_bytes());
  const std::size_t stringsAt = AlignedFor<std::string_view>(refsAt + refList.size_bytes());
  const std::size_t argsAt = AlignedFor<std::uint32_t>(stringsAt + stringList.size() * sizeof(std::string_view));
  const std::size_t charsAt = argsAt + argList.size_bytes();
  roomSize_ = charsAt + chars.size();
  if (roomSize_ == 0) return;
  room_ = std::make_unique_for_overwrite<std::byte[]>(roomSize_);
  std::byte* room = room_.get();
  nodes = {reinterpret_cast<FormulaNode*>(room), nodeList.size()};
  std::uninitialized_copy(nodeList.begin(), nodeList.end(), nodes.data());
  refs = {reinterpret_cast<RefToken*>(room + refsAt), refList.size()};
  std::uninitialized_copy(refList.begin(), refList.end(), refs.data());
  args = {reinterpret_cast<std::uint32_t*>(room + argsAt), argList.size()};
  std::uninitialized_copy(argList.begin(), argList.end(), args.data());
  char* text = reinterpret_cast<char*>(room + charsAt);
  if (!chars.empty()) std::memcpy(text, chars.data(), chars.size());
  auto* views = reinterpret_cast<std::string_view*>(room + stringsAt);
  for (std::size_t i = 0; i < stringList.size(); ++i)
    new (views + i) std::string_view(text + stringList[i].first, stringList[i].second);
  strings = {views, stringList.size()};
}

CompiledFormula::CompiledFormula(const CompiledFormula& other) : root(other.root), roomSize_(other.roomSize_) {
  if (!other.room_) return;
  room_ = std::make_unique_for_overwrite<std::byte[]>(roomSize_);
  const std::byte* from = other.room_.get();
  std::byte* to = room_.get();
  std::memcpy(to, from, roomSize_);
  nodes = Rebased(other.nodes, from, to);
  args = Rebased(other.args, from, to);
  refs = Rebased(other.refs, from, to);
  strings = Rebased(other.strings, from, to);
  // The copied bytes of the views still hold addresses in the other formula's room. Each is moved
  // by its distance from the start; without this the copy would read freed memory once the
  // original is gone.
  for (std::string_view& s : strings)
    s = std::string_view(reinterpret_cast<const char*>(to + (reinterpret_cast<const std::byte*>(s.data()) - from)), s.size());
}

CompiledFormula::CompiledFormula(CompiledFormula&& other) noexcept { *this = std::move(other); }

CompiledFormula& CompiledFormula::operator=(const CompiledFormula& other) {
  // The copy is complete before anything here changes, so if its allocation fails this formula
  // keeps its old contents.
  if (this != &other) *this = CompiledFormula(other);
  return *this;
}

// The lists stay where they are, in the room that changes hands; the other is left empty.
CompiledFormula& CompiledFormula::operator=(CompiledFormula&& other) noexcept {
  if (this == &other) return *this;
  room_ = std::move(other.room_);
  roomSize_ = std::exchange(other.roomSize_, 0);
  nodes = std::exchange(other.nodes, {});
  args = std::exchange(other.args, {});
  strings = std::exchange(other.strings, {});
  refs = std::exchange(other.refs, {});
  root = std::exchange(other.root, 0);
  return *this;
}

std::optional<CompiledFormula> ParseFormula(std::string_view text) {
  // The limit is on bytes, and MoveReferencesInPlace applies the same one, so a formula that grew
  // by being moved is held to it too.
  if (text.size() > kMaxFormulaText) return std::nullopt;
  return Parser(text).Run();
}

namespace {

// The formula as a message quotes it: a long one by its beginning.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 60;
  if (text.size() <= kShown) return std::string(text);
  // Steps back over UTF-8 continuation bytes, which have the form 10xxxxxx, so the cut falls
  // before a character's first byte. Reading text[cut] is within bounds because shorter texts have
  // returned already.
  std::size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return std::string(text.substr(0, cut)) + "...";
}

// What stands at `at`: a word or number whole, otherwise one character.
std::string_view TokenAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsNameChar(text[end])) ++end;
  if (end == at && at < text.size()) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(at, end - at);
}

// The operator, bracket or comma just before `at` (blanks skipped), after which a value was expected.
std::string_view OperatorBefore(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n'))
    --end;
  if (end == 0) return {};
  if (end >= 2) {
    // The two-character operators come first; otherwise =1<> would be quoted as ending after ">"
    // alone.
    const std::string_view two = text.substr(end - 2, 2);
    if (two == "<>" || two == "<=" || two == ">=") return two;
  }
  return text.substr(end - 1, 1);
}

std::string Arguments(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

}  // namespace

// Returns an empty string for a formula that parses. The tests for length and '=' repeat those of
// ParseFormula and Run, which fail without recording a stop.
std::string FormulaProblem(std::string_view text) {
  if (text.size() > kMaxFormulaText)
    return "The formula is longer than the " + std::to_string(kMaxFormulaText) + " characters a formula may have.";
  if (text.empty() || text[0] != '=') return "A formula begins with =.";
  Parser parser(text);
  if (parser.Run()) return {};
  const ParseStop& stopped = parser.Stopped();
  const std::string formula = "The formula " + Quoted(text);
  const bool atEnd = stopped.at >= text.size();
  const std::string token(atEnd ? std::string_view() : TokenAt(text, stopped.at));
  const std::string what(stopped.what);
  // For a plain bracket no word was recorded, so this is just "("; for a call it is the name as
  // typed, such as SUM(.
  const std::string opening = what + "(";
  switch (stopped.stop) {
    case Stop::ValueExpected: {
      const std::string after(OperatorBefore(text, stopped.at));
      // For =1+ this reads "The formula =1+ ends where a value was expected after +.", and for
      // =1+*2 it names the "*" found instead.
      return formula + (atEnd ? " ends" : " has " + token) + " where a value was expected after " + after + ".";
    }
    case Stop::CloseExpected:
    case Stop::SeparatorExpected: {
      const std::string close = "the ) that closes " + opening;
      if (atEnd) return formula + " ends before " + close + ".";
      if (stopped.stop == Stop::SeparatorExpected)
        return formula + " has " + token + " where a comma or " + close + " was expected.";
      return formula + " has " + token + " where " + close + " was expected.";
    }
    case Stop::Leftover:
      if (token == ")") return formula + " has a ) that closes no (.";
      return formula + " has " + token + " where an operator or the end of the formula was expected.";
    case Stop::UnclosedText: return formula + " ends inside a text: its closing \" is missing.";
    case Stop::BadNumber: return formula + " has the number " + what + ", which is too large.";
    case Stop::BadErrorValue:
      // The token is taken from behind the '#', since that is no name character and TokenAt would
      // stop at it.
      return formula + " has " + std::string(1, '#') + std::string(TokenAt(text, stopped.at + 1)) +
             ", which is not an error value such as #N/A or #REF!.";
    case Stop::BadRangeEnd: return formula + " has the range " + what + " without a cell to end it.";
    case Stop::BadWord: return formula + " has " + token + ", which is neither a cell of the sheet nor a name.";
    case Stop::ArgumentCount: {
      // Looked up again because the stop holds only the name as typed; the table supplies its own
      // spelling and the limits. For ArgumentCount the recorded position is the number of
      // arguments given.
      const SheetFunction* info = FunctionNamed(stopped.what);
      const std::string name = info ? info->name : what;
      std::string takes;
      if (!info) takes = "a different number";
      else if (info->minArgs == info->maxArgs) takes = Arguments(static_cast<std::size_t>(info->minArgs));
      else if (info->maxArgs < 0) takes = "at least " + Arguments(static_cast<std::size_t>(info->minArgs));
      else takes = std::to_string(info->minArgs) + " to " + Arguments(static_cast<std::size_t>(info->maxArgs));
      return formula + " gives " + name + " " + Arguments(stopped.at) + "; " + name + " takes " + takes + ".";
    }
    case Stop::TooManyArguments: return formula + " gives " + what + " more than 255 arguments.";
    case Stop::TooDeep: return formula + " is nested too deeply.";
    case Stop::TooLarge:
    case Stop::None: break;  // only a formula too large for the sheet stops without saying why
  }
  return formula + " is too large for the sheet.";
}

// Copies the text between references as it is and replaces only the references, so spacing, letter
// case and constants survive. The compiled formula must come from exactly this text, or the
// positions would cut it in the wrong places.
std::string RewriteReferences(std::string_view text, const CompiledFormula& compiled, const MoveReference& move) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t at = 0;
  for (const RefToken& token : compiled.refs) {
    out.append(text.substr(at, token.begin - at));
    CellRef first = token.first, last = token.last;
    if (move(first, last, token.isRange)) {
      // Comparing with the original keeps a reference written as a1 or A1 : B2 in that form when
      // it does not move; one that does move is written anew, without the blanks.
      if (first == token.first && last == token.last) {
        out.append(text.substr(token.begin, token.end - token.begin));  // untouched, exactly as written
      } else {
        out += WriteCellRef(first);
        if (token.isRange) out += ":" + WriteCellRef(last);
      }
    } else {
      out += "#REF!";
    }
    at = token.end;
  }
  out.append(text.substr(at));
  return out;
}

// Returns false with text and compiled both unchanged, so the caller can start over from them;
// true also covers the case where no reference moved. To keep that promise, everything is worked
// out in the scratch lists first and stored only after the last test.
bool MoveReferencesInPlace(std::string& text, CompiledFormula& compiled, const MoveReference& move) {
  // Inserting a row moves every formula of a lexicon: the scratch lists keep their room between calls.
  thread_local std::vector<std::pair<CellRef, CellRef>> moved;
  thread_local std::vector<std::pair<std::size_t, std::size_t>> spans;
  thread_local std::string out;  // copied back into the text's own room, which is mostly large enough
  moved.clear();
  spans.clear();
  bool changed = false;
  for (const RefToken& token : compiled.refs) {
    CellRef first = token.first, last = token.last;
    if (!move(first, last, token.isRange)) return false;  // "#REF!" is another node: parse
    changed = changed || !(first == token.first && last == token.last);
    moved.emplace_back(first, last);
  }
  if (!changed) return true;
  out.clear();
  std::size_t at = 0;
  for (std::size_t k = 0; k < compiled.refs.size(); ++k) {
    // The old positions are still needed while the new text is built, so the new ones wait in
    // spans until the loop is done.
    const RefToken& token = compiled.refs[k];
    out.append(text, at, token.begin - at);
    const std::size_t begin = out.size();
    if (moved[k].first == token.first && moved[k].second == token.last) {
      out.append(text, token.begin, token.end - token.begin);  // untouched, exactly as written
    } else {
      AppendCellRef(out, moved[k].first);
      if (token.isRange) {
        out += ':';
        AppendCellRef(out, moved[k].second);
      }
    }
    spans.emplace_back(begin, out.size());
    at = token.end;
  }
  out.append(text, at, std::string::npos);
  if (out.size() > kMaxFormulaText) return false;
  // Only the tokens change. The nodes refer to them by number, and the strings live in the
  // formula's own room, so neither is affected by the new text.
  for (std::size_t k = 0; k < compiled.refs.size(); ++k) {
    RefToken& token = compiled.refs[k];
    token.begin = spans[k].first;
    token.end = spans[k].second;
    token.first = moved[k].first;
    token.last = moved[k].second;
  }
  text.assign(out);
  return true;
}

namespace {
// Moves only the parts without a dollar sign and reports whether the result is still a cell.
// Moving =A1+$B$2 by 1 row and 2 columns gives =C2+$B$2.
bool ShiftRef(CellRef& ref, int rows, int cols) {
  if (!ref.absRow) ref.row += rows;
  if (!ref.absCol) ref.col += cols;
  return ValidCell(ref.row, ref.col);
}
}  // namespace

std::string MoveFormula(std::string_view text, const CompiledFormula& compiled, int rows, int cols) {
  return RewriteReferences(text, compiled, [&](CellRef& first, CellRef& last, bool isRange) {
    // The second corner is moved only for a range; for a single cell it is left as it was, which
    // RewriteReferences does not write out.
    if (!ShiftRef(first, rows, cols)) return false;
    return isRange ? ShiftRef(last, rows, cols) : true;
  });
}

bool MoveFormulaInPlace(std::string& text, CompiledFormula& compiled, int rows, int cols) {
  const bool moved = MoveReferencesInPlace(text, compiled, [&](CellRef& first, CellRef& last, bool isRange) {
    if (!ShiftRef(first, rows, cols)) return false;
    if (isRange) return ShiftRef(last, rows, cols);
    // Here the second corner is stored back into the token, so it has to follow the first, as Word
    // sets both alike for a single cell.
    last = first;
    return true;
  });
  if (moved) return true;
  std::string rewritten = MoveFormula(text, compiled, rows, cols);
  auto parsed = ParseFormula(rewritten);
  // Reached with nothing stored yet, so the caller keeps its old text and tree, for instance when
  // the moved formula would be too long.
  if (!parsed) return false;
  text = std::move(rewritten);
  compiled = std::move(*parsed);
  return true;
}

std::string FormatGeneral(double value) {
  // Negative zero compares equal to 0 and is written without its sign too.
  if (value == 0) return "0";
  if (!std::isfinite(value)) return "#NUM!";
  // Whole numbers below 1e15 are written out in full; from there on, and for fractions, fifteen
  // significant digits are used, which hides the rounding error in a sum such as 0.1+0.2.
  if (std::fabs(value) < 1e15 && value == std::floor(value)) return WriteDecimal(value, std::chars_format::fixed, 0);
  std::string text = WriteDecimal(value, std::chars_format::general, 15);
  const auto e = text.find('e');
  if (e != std::string::npos) {
    // 1e+20 as 1E+20, the worksheets' way.
    text[e] = 'E';
  }
  return text;
}

// Accepts a number with spaces around it and an optional sign, and nothing else: " -2.5 " gives
// -2.5, while an empty text, "1 2" and "5 kg" give none.
std::optional<double> ParseNumber(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  if (b == e) return std::nullopt;
  bool negative = false;
  // The sign is read here because from_chars does not accept a leading plus.
  if (text[b] == '+' || text[b] == '-') {
    negative = text[b] == '-';
    ++b;
  }
  if (b == e) return std::nullopt;
  // Only plain decimal notation: no hexadecimal, "inf" or "nan".
  for (std::size_t i = b; i < e; ++i) {
    const char c = text[i];
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
      return std::nullopt;
  }
  // After the sign a digit or point must follow, which refuses "+-5"; from_chars alone would read
  // the second sign.
  if (!std::isdigit(static_cast<unsigned char>(text[b])) && text[b] != '.') return std::nullopt;
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + b, text.data() + e, value);
  // The whole text has to be used up, so 1.2.3 fails although its beginning is a number, and 1e400
  // fails because it is out of a double's range.
  if (ec != std::errc() || ptr != text.data() + e || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace lf
