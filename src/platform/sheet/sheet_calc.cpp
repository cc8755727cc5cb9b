// Formula evaluation and dependency tracking.
//
// Each formula records, when it is evaluated, what it read: single cells, whole ranges (SUM and the like)
// and lookup keys (VLOOKUP and HLOOKUP through an index). A change then dirties exactly the formulas that
// read the changed cell, transitively, and only those are evaluated again. A lookup depends on its key in
// the range's index, not on the whole range, so changing one word of a 16,384-row table recomputes only the
// formulas that look that word up.
//
// Evaluation recurses into dirty precedents; beyond a depth limit the evaluation is set aside and the
// precedent evaluated first from an explicit stack, so long chains never exhaust the machine stack. A cell
// that is read while it is being evaluated is part of a cycle and reads as an error value.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include <utf8proc.h>

#include "util/text_util.h"
#include "platform/sheet/sheet_impl.h"

namespace lf {

std::string Fold(std::string_view s) {
  bool ascii = true;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  if (!ascii) return ToLower(s);
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

namespace {

constexpr CellError kCircularError = CellError::Ref;
constexpr int kMaxDepth = 2000;  // nested evaluation frames (formula levels and cells) before a precedent waits
constexpr std::size_t kMaxText = 32767;  // the longest text a formula may produce

struct Value {
  enum class Kind : std::uint8_t { Empty, Number, Text, Logical, Error, Range };
  Kind kind = Kind::Empty;
  double number = 0;
  std::string text;
  CellError error = CellError::None;
  CellRange range;

  static Value Num(double n) {
    Value v;
    if (!std::isfinite(n)) return Err(CellError::Num);
    v.kind = Kind::Number;
    v.number = n;
    return v;
  }
  static Value Str(std::string s) {
    Value v;
    if (s.size() > kMaxText) return Err(CellError::Value);
    v.kind = Kind::Text;
    v.text = std::move(s);
    return v;
  }
  static Value Bool(bool b) {
    Value v;
    v.kind = Kind::Logical;
    v.number = b ? 1 : 0;
    return v;
  }
  static Value Err(CellError e) {
    Value v;
    v.kind = Kind::Error;
    v.error = e;
    return v;
  }
  static Value Rng(const CellRange& r) {
    Value v;
    v.kind = Kind::Range;
    v.range = r;
    return v;
  }
  bool IsError() const { return kind == Kind::Error; }
};

Value FromCell(const Cell* cell) {
  if (!cell) return {};
  switch (cell->type) {
    case CellType::Empty: return {};
    case CellType::Number: return Value::Num(cell->number);
    case CellType::Text: return Value::Str(cell->text);
    case CellType::Logical: return Value::Bool(cell->number != 0);
    case CellType::Error: return Value::Err(cell->error);
  }
  return {};
}

// The key a value has in a lookup index: texts ignoring case, numbers and logical values by value.
std::string LookupKeyOf(CellType type, double number, std::string_view text) {
  switch (type) {
    case CellType::Number: {
      std::string key(1 + sizeof(double), '\x01');
      const double n = number == 0 ? 0.0 : number;  // -0 finds 0
      std::memcpy(key.data() + 1, &n, sizeof n);
      return key;
    }
    case CellType::Text: return "\x03" + Fold(text);
    case CellType::Logical: return number != 0 ? "\x02T" : "\x02F";
    default: return {};
  }
}

std::string LookupKeyOf(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Number: return LookupKeyOf(CellType::Number, v.number, {});
    case Value::Kind::Text: return LookupKeyOf(CellType::Text, 0, v.text);
    case Value::Kind::Logical: return LookupKeyOf(CellType::Logical, v.number, {});
    default: return {};
  }
}

std::string LookupKeyOf(const Cell* cell) {
  if (!cell) return {};
  return LookupKeyOf(cell->type, cell->number, cell->text);
}

std::uint64_t PackRange(const CellRange& r, bool flag = false) {
  return (static_cast<std::uint64_t>(r.firstRow) << 40) | (static_cast<std::uint64_t>(r.lastRow) << 24) |
         (static_cast<std::uint64_t>(r.firstCol) << 15) | (static_cast<std::uint64_t>(r.lastCol) << 1) |
         (flag ? 1u : 0u);
}

void EraseOne(std::vector<std::uint32_t>& list, std::uint32_t value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
}

std::optional<double> ToNumber(const Value& v, CellError& error) {
  switch (v.kind) {
    case Value::Kind::Empty: return 0.0;
    case Value::Kind::Number:
    case Value::Kind::Logical: return v.number;
    case Value::Kind::Text: {
      if (auto n = ParseNumber(v.text)) return n;
      error = CellError::Value;
      return std::nullopt;
    }
    case Value::Kind::Error: error = v.error; return std::nullopt;
    case Value::Kind::Range: error = CellError::Value; return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> ToText(const Value& v, CellError& error) {
  switch (v.kind) {
    case Value::Kind::Empty: return std::string();
    case Value::Kind::Number: return FormatGeneral(v.number);
    case Value::Kind::Logical: return std::string(v.number != 0 ? "TRUE" : "FALSE");
    case Value::Kind::Text: return v.text;
    case Value::Kind::Error: error = v.error; return std::nullopt;
    case Value::Kind::Range: error = CellError::Value; return std::nullopt;
  }
  return std::nullopt;
}

std::optional<bool> ToBool(const Value& v, CellError& error) {
  switch (v.kind) {
    case Value::Kind::Empty: return false;
    case Value::Kind::Number:
    case Value::Kind::Logical: return v.number != 0;
    case Value::Kind::Text: {
      const std::string folded = Fold(TrimText(v.text));
      if (folded == "true") return true;
      if (folded == "false") return false;
      error = CellError::Value;
      return std::nullopt;
    }
    case Value::Kind::Error: error = v.error; return std::nullopt;
    case Value::Kind::Range: error = CellError::Value; return std::nullopt;
  }
  return std::nullopt;
}

// Worksheet order of kinds: numbers, then texts, then logical values; an empty value takes the other's kind.
int CompareValues(const Value& a, const Value& b) {
  auto rank = [](Value::Kind k) {
    switch (k) {
      case Value::Kind::Number: return 0;
      case Value::Kind::Text: return 1;
      case Value::Kind::Logical: return 2;
      default: return 0;
    }
  };
  if (a.kind == Value::Kind::Empty && b.kind == Value::Kind::Empty) return 0;
  // An empty value is "" beside a text, FALSE beside a logical value, else 0: its text and number
  // already are, so only its kind needs choosing.
  auto kindOf = [](const Value& v, const Value& other) {
    if (v.kind != Value::Kind::Empty) return v.kind;
    return other.kind == Value::Kind::Text || other.kind == Value::Kind::Logical ? other.kind : Value::Kind::Number;
  };
  const Value::Kind left = kindOf(a, b), right = kindOf(b, a);
  if (left != right) return rank(left) < rank(right) ? -1 : 1;
  if (left == Value::Kind::Text) {
    const std::string x = Fold(a.text), y = Fold(b.text);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

std::string ProperCase(const std::string& text) {
  std::u32string points = ToCodePoints(text);
  bool inWord = false;
  for (char32_t& c : points) {
    const auto cp = static_cast<utf8proc_int32_t>(c);
    const auto category = utf8proc_category(cp);
    const bool letter = category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
    if (letter) {
      c = static_cast<char32_t>(inWord ? utf8proc_tolower(cp) : utf8proc_toupper(cp));
      inWord = true;
    } else {
      inWord = category >= UTF8PROC_CATEGORY_MN && category <= UTF8PROC_CATEGORY_ME ? inWord : false;
    }
  }
  return FromCodePoints(points);
}

std::string TrimSpaces(const std::string& text) {
  std::string out;
  bool pendingSpace = false;
  for (char c : text) {
    if (c == ' ') {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out += c;
  }
  return out;
}

}  // namespace

// ---- the evaluator ----------------------------------------------------------------------------------

class Evaluator {
 public:
  explicit Evaluator(Sheet::Impl& sheet) : s_(sheet) {}

  // Evaluates a dirty formula; false when it was set aside until `need` has been evaluated.
  bool EvaluateTop(std::uint32_t key) {
    depth_ = 0;
    aborted_ = false;
    const bool done = Evaluate(key);
    if (!done) {
      // Formulas finished inside the abandoned evaluation but still in an open group may be on a cycle:
      // they are evaluated again, so that the group is found whole.
      for (std::uint32_t member : group_) {
        Cell* cell = s_.Find(KeyRow(member), KeyCol(member));
        if (!cell || !cell->formula) continue;
        cell->formula->onStack = false;
        if (cell->formula->state == CalcState::Clean) {
          cell->formula->state = CalcState::Dirty;
          if (s_.calcWork) s_.calcWork->push_back(member);
        }
      }
      group_.clear();
    }
    return done;
  }
  std::uint32_t need = 0;

 private:
  struct Frame {
    std::vector<Dependency> deps;
    const CompiledFormula* formula = nullptr;
    FormulaCell* owner = nullptr;
    bool readsItself = false;
  };

  // Every formula of a strongly connected group (formulas that reach one another) is on a cycle, whatever
  // the values say: Tarjan's numbering along the evaluation's own recursion finds the groups, and each gets
  // the cycle's error value, so the result does not depend on which of its cells was evaluated first.
  void Reaches(std::uint32_t order) {
    if (frame_ && frame_->owner) frame_->owner->low = std::min(frame_->owner->low, order);
  }

  void CloseGroup(std::uint32_t key, FormulaCell& f, bool readsItself) {
    if (f.low != f.order) return;
    if (group_.back() == key && !readsItself) {  // the usual case: a formula on no cycle
      group_.pop_back();
      f.onStack = false;
      return;
    }
    std::vector<std::uint32_t> members;
    for (;;) {
      const std::uint32_t member = group_.back();
      group_.pop_back();
      members.push_back(member);
      if (Cell* c = s_.Find(KeyRow(member), KeyCol(member)); c && c->formula) c->formula->onStack = false;
      if (member == key) break;
    }
    if (members.size() == 1 && !readsItself) return;
    for (std::uint32_t member : members) {
      Cell* c = s_.Find(KeyRow(member), KeyCol(member));
      if (!c) continue;
      c->ClearValue();
      c->type = CellType::Error;
      c->error = kCircularError;
      if (member != key) s_.UpdateLookupKey(KeyRow(member), KeyCol(member));
    }
  }

  bool Evaluate(std::uint32_t key) {
    Cell* cell = s_.Find(KeyRow(key), KeyCol(key));
    FormulaCell& f = *cell->formula;
    f.state = CalcState::Computing;
    f.order = f.low = ++counter_;
    f.onStack = true;
    group_.push_back(key);
    Frame frame;
    frame.formula = &f.compiled;
    frame.owner = &f;
    Frame* saved = frame_;
    frame_ = &frame;
    ++depth_;
    Value v = Eval(f.compiled.root);
    // A one-cell range as the whole formula is that cell's value, read as part of this formula.
    if (!aborted_ && v.kind == Value::Kind::Range) v = Scalar(std::move(v));
    --depth_;
    frame_ = saved;
    if (aborted_) {
      f.state = CalcState::Dirty;
      return false;
    }
    cell->ClearValue();
    switch (v.kind) {
      case Value::Kind::Empty: cell->type = CellType::Number; break;  // a formula of nothing shows 0
      case Value::Kind::Number: cell->type = CellType::Number; cell->number = v.number; break;
      case Value::Kind::Logical: cell->type = CellType::Logical; cell->number = v.number; break;
      case Value::Kind::Text: cell->type = CellType::Text; cell->text = std::move(v.text); break;
      case Value::Kind::Error:
      case Value::Kind::Range: cell->type = CellType::Error; cell->error = v.kind == Value::Kind::Error ? v.error : CellError::Value; break;
    }
    f.state = CalcState::Clean;
    // What a formula reads only changes when it is new or takes another path; only then can it have
    // closed a cycle through cells that are up to date, which recursion does not see.
    if (s_.cycleCandidates && frame.deps != f.deps) s_.cycleCandidates->push_back(key);
    s_.RemoveDependencies(key, f);
    f.deps = std::move(frame.deps);
    for (const Dependency& dep : f.deps) {
      switch (dep.kind) {
        case Dependency::Kind::Cell: s_.cellDependents[dep.id].push_back(key); break;
        case Dependency::Kind::Range: s_.rangeDependents[dep.id].formulas.push_back(key); break;
        case Dependency::Kind::Lookup: s_.lookups[dep.id].dependents[dep.slot].push_back(key); break;
      }
    }
    ++s_.evaluations;
    CloseGroup(key, f, frame.readsItself);
    s_.UpdateLookupKey(KeyRow(key), KeyCol(key));
    return true;
  }

  // Makes sure the cell's value is current. False when evaluation was set aside.
  bool EnsureClean(int row, int col, bool& circular) {
    Cell* cell = s_.Find(row, col);
    if (!cell || !cell->formula) return true;
    FormulaCell* g = cell->formula.get();
    switch (g->state) {
      case CalcState::Clean:
        if (g->onStack) Reaches(g->order);
        return true;
      case CalcState::Computing:
        circular = true;
        Reaches(g->order);
        if (frame_ && frame_->owner == g) frame_->readsItself = true;
        return true;
      case CalcState::Pending: circular = true; return true;
      case CalcState::Dirty:
        if (depth_ >= kMaxDepth) {
          aborted_ = true;
          need = CellKey(row, col);
          return false;
        }
        if (!Evaluate(CellKey(row, col))) return false;
        if (g->onStack) Reaches(g->low);
        return true;
    }
    return true;
  }

  void AddDep(Dependency::Kind kind, std::uint32_t id, std::uint32_t slot = 0) {
    for (const Dependency& d : frame_->deps)
      if (d.kind == kind && d.id == id && d.slot == slot) return;
    frame_->deps.push_back({kind, id, slot});
  }

  Value ReadCell(int row, int col) {
    bool circular = false;
    if (!EnsureClean(row, col, circular)) return {};
    AddDep(Dependency::Kind::Cell, CellKey(row, col));
    if (circular) return Value::Err(kCircularError);
    return FromCell(s_.Find(row, col));
  }

  std::uint32_t RangeId(const CellRange& r) {
    const std::uint64_t packed = PackRange(r);
    auto it = s_.rangeIds.find(packed);
    if (it != s_.rangeIds.end()) return it->second;
    const auto id = static_cast<std::uint32_t>(s_.rangeDependents.size());
    s_.rangeDependents.push_back({r, {}});
    s_.rangeIds.emplace(packed, id);
    return id;
  }

  // Visits the cells of a range that hold something, in row order within each column, until the visitor
  // says stop; false when aborted. Every formula in the range is brought up to date even after the visitor
  // stopped, so that what a range reads does not depend on the order of evaluation (a cycle through the
  // range is found whichever of its cells is evaluated first).
  template <class Visit>
  bool ForRange(const CellRange& r, Visit&& visit) {
    bool visiting = true;
    AddDep(Dependency::Kind::Range, RangeId(r));
    using Impl = Sheet::Impl;
    for (int col = r.firstCol; col <= r.lastCol; ++col) {
      const auto* column = s_.columns[static_cast<std::size_t>(col)].get();
      if (!column) continue;
      for (int p = (r.firstRow - 1) >> Impl::kPageShift; p <= (r.lastRow - 1) >> Impl::kPageShift; ++p) {
        const auto* page = column->pages[static_cast<std::size_t>(p)].get();
        if (!page) continue;
        const int from = std::max(r.firstRow, p * Impl::kPageRows + 1);
        const int to = std::min(r.lastRow, (p + 1) * Impl::kPageRows);
        for (int row = from; row <= to; ++row) {
          const Cell& cell = page->cells[static_cast<std::size_t>((row - 1) & (Impl::kPageRows - 1))];
          if (!cell.HasContent()) continue;
          bool circular = false;
          if (cell.formula && !EnsureClean(row, col, circular)) return false;
          if (!visiting) continue;
          if (circular) {
            visiting = visit(Value::Err(kCircularError));
            continue;
          }
          visiting = visit(FromCell(&cell));
        }
      }
    }
    return true;
  }

  Value Scalar(Value v) {
    if (v.kind != Value::Kind::Range) return v;
    if (v.range.Rows() == 1 && v.range.Cols() == 1) return ReadCell(v.range.firstRow, v.range.firstCol);
    return Value::Err(CellError::Value);
  }

  const FormulaNode& Node(std::uint32_t i) const { return frame_->formula->nodes[i]; }
  std::uint32_t Arg(const FormulaNode& call, int i) const { return frame_->formula->args[call.a + static_cast<std::uint32_t>(i)]; }

  CellRange RangeOf(const RefToken& t) const {
    return CellRange{std::min(t.first.row, t.last.row), std::min(t.first.col, t.last.col),
                     std::max(t.first.row, t.last.row), std::max(t.first.col, t.last.col)};
  }

  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(++d) {}
    ~DepthGuard() { --depth; }
  };

  Value Eval(std::uint32_t index) {
    if (aborted_) return {};
    DepthGuard guard(depth_);
    const FormulaNode& node = Node(index);
    switch (node.op) {
      case Op::Number: return Value::Num(node.number);
      case Op::String: return Value::Str(frame_->formula->strings[node.a]);
      case Op::Logical: return Value::Bool(node.number != 0);
      case Op::Error: return Value::Err(static_cast<CellError>(node.argc));
      case Op::BadRef: return Value::Err(CellError::Ref);
      case Op::Cell: {
        const RefToken& t = frame_->formula->refs[node.a];
        return ReadCell(t.first.row, t.first.col);
      }
      case Op::Range: return Value::Rng(RangeOf(frame_->formula->refs[node.a]));
      case Op::Name:
        if (auto range = s_.FindName(frame_->formula->strings[node.a])) return Value::Rng(*range);
        return Value::Err(CellError::Name);
      case Op::Neg:
      case Op::Percent: {
        Value v = Scalar(Eval(node.a));
        CellError e = CellError::None;
        auto n = ToNumber(v, e);
        if (!n) return Value::Err(e);
        return Value::Num(node.op == Op::Neg ? -*n : *n / 100);
      }
      case Op::Add:
      case Op::Sub:
      case Op::Mul:
      case Op::Div:
      case Op::Pow: return Arithmetic(node);
      case Op::Concat: {
        Value l = Scalar(Eval(node.a));
        Value r = Scalar(Eval(node.b));
        CellError e = CellError::None;
        auto x = ToText(l, e);
        if (!x) return Value::Err(e);
        auto y = ToText(r, e);
        if (!y) return Value::Err(e);
        *x += *y;
        return Value::Str(std::move(*x));
      }
      case Op::Eq:
      case Op::Ne:
      case Op::Lt:
      case Op::Le:
      case Op::Gt:
      case Op::Ge: {
        Value l = Scalar(Eval(node.a));
        Value r = Scalar(Eval(node.b));
        if (l.IsError()) return l;
        if (r.IsError()) return r;
        const int c = CompareValues(l, r);
        switch (node.op) {
          case Op::Eq: return Value::Bool(c == 0);
          case Op::Ne: return Value::Bool(c != 0);
          case Op::Lt: return Value::Bool(c < 0);
          case Op::Le: return Value::Bool(c <= 0);
          case Op::Gt: return Value::Bool(c > 0);
          default: return Value::Bool(c >= 0);
        }
      }
      case Op::Call: return Call(node);
    }
    return Value::Err(CellError::Value);
  }

  Value Arithmetic(const FormulaNode& node) {
    Value l = Scalar(Eval(node.a));
    Value r = Scalar(Eval(node.b));
    CellError e = CellError::None;
    auto x = ToNumber(l, e);
    if (!x) return Value::Err(e);
    auto y = ToNumber(r, e);
    if (!y) return Value::Err(e);
    switch (node.op) {
      case Op::Add: return Value::Num(*x + *y);
      case Op::Sub: return Value::Num(*x - *y);
      case Op::Mul: return Value::Num(*x * *y);
      case Op::Div:
        if (*y == 0) return Value::Err(CellError::Div0);
        return Value::Num(*x / *y);
      default:
        if (*x == 0 && *y < 0) return Value::Err(CellError::Div0);
        if (*x == 0 && *y == 0) return Value::Err(CellError::Num);
        return Value::Num(std::pow(*x, *y));
    }
  }

  // Scalar arguments as numbers, texts, truth values.
  Value ArgValue(const FormulaNode& call, int i) { return Scalar(Eval(Arg(call, i))); }
  std::optional<double> ArgNumber(const FormulaNode& call, int i, CellError& e) {
    Value v = ArgValue(call, i);
    return ToNumber(v, e);
  }
  std::optional<std::string> ArgText(const FormulaNode& call, int i, CellError& e) {
    Value v = ArgValue(call, i);
    return ToText(v, e);
  }

  // Numbers from the arguments, as SUM, AVERAGE, MIN, MAX and PRODUCT take them: in ranges only numbers
  // count; given directly, texts that read as numbers and logical values count too.
  template <class Take>
  std::optional<CellError> Numbers(const FormulaNode& call, Take&& take) {
    for (int i = 0; i < call.argc; ++i) {
      Value v = Eval(Arg(call, i));
      if (aborted_) return CellError::None;
      if (v.kind == Value::Kind::Range) {
        std::optional<CellError> error;
        if (!ForRange(v.range, [&](const Value& cell) {
              if (cell.kind == Value::Kind::Error) {
                error = cell.error;
                return false;
              }
              if (cell.kind == Value::Kind::Number) take(cell.number);
              return true;
            }))
          return CellError::None;
        if (error) return error;
        continue;
      }
      if (v.kind == Value::Kind::Empty) continue;
      CellError e = CellError::None;
      auto n = ToNumber(v, e);
      if (!n) return e;
      take(*n);
    }
    return std::nullopt;
  }

  Value Call(const FormulaNode& call) {
    CellError e = CellError::None;
    switch (call.fn) {
      case Fn::Unknown: return Value::Err(CellError::Name);
      case Fn::Sum: {
        double sum = 0;
        if (auto err = Numbers(call, [&](double n) { sum += n; })) return Value::Err(*err);
        return Value::Num(sum);
      }
      case Fn::Product: {
        double product = 1;
        bool any = false;
        if (auto err = Numbers(call, [&](double n) { product *= n; any = true; })) return Value::Err(*err);
        return Value::Num(any ? product : 0);
      }
      case Fn::Average: {
        double sum = 0;
        int count = 0;
        if (auto err = Numbers(call, [&](double n) { sum += n; ++count; })) return Value::Err(*err);
        if (count == 0) return Value::Err(CellError::Div0);
        return Value::Num(sum / count);
      }
      case Fn::Min:
      case Fn::Max: {
        std::optional<double> best;
        const bool min = call.fn == Fn::Min;
        if (auto err = Numbers(call, [&](double n) {
              if (!best || (min ? n < *best : n > *best)) best = n;
            }))
          return Value::Err(*err);
        return Value::Num(best.value_or(0));
      }
      case Fn::Count:
      case Fn::CountA: {
        const bool all = call.fn == Fn::CountA;
        double count = 0;
        for (int i = 0; i < call.argc; ++i) {
          Value v = Eval(Arg(call, i));
          if (aborted_) return {};
          if (v.kind == Value::Kind::Range) {
            ForRange(v.range, [&](const Value& cell) {
              if (all ? cell.kind != Value::Kind::Empty : cell.kind == Value::Kind::Number) ++count;
              return true;
            });
            continue;
          }
          if (all) {
            if (v.kind != Value::Kind::Empty) ++count;
          } else if (v.kind == Value::Kind::Number || v.kind == Value::Kind::Logical ||
                     (v.kind == Value::Kind::Text && ParseNumber(v.text))) {
            ++count;
          }
        }
        return Value::Num(count);
      }
      case Fn::If: {
        Value condition = ArgValue(call, 0);
        auto truth = ToBool(condition, e);
        if (!truth) return Value::Err(e);
        if (*truth) return Eval(Arg(call, 1));
        if (call.argc > 2) return Eval(Arg(call, 2));
        return Value::Bool(false);
      }
      case Fn::And:
      case Fn::Or: {
        const bool isAnd = call.fn == Fn::And;
        bool result = isAnd, any = false;
        for (int i = 0; i < call.argc; ++i) {
          Value v = Eval(Arg(call, i));
          if (aborted_) return {};
          if (v.kind == Value::Kind::Range) {
            std::optional<CellError> error;
            ForRange(v.range, [&](const Value& cell) {
              if (cell.kind == Value::Kind::Error) {
                error = cell.error;
                return false;
              }
              if (cell.kind == Value::Kind::Number || cell.kind == Value::Kind::Logical) {
                any = true;
                result = isAnd ? (result && cell.number != 0) : (result || cell.number != 0);
              }
              return true;
            });
            if (error) return Value::Err(*error);
            continue;
          }
          if (v.kind == Value::Kind::Empty) continue;
          auto b = ToBool(v, e);
          if (!b) return Value::Err(e);
          any = true;
          result = isAnd ? (result && *b) : (result || *b);
        }
        if (!any) return Value::Err(CellError::Value);
        return Value::Bool(result);
      }
      case Fn::Not: {
        auto b = ToBool(ArgValue(call, 0), e);
        if (!b) return Value::Err(e);
        return Value::Bool(!*b);
      }
      case Fn::True: return Value::Bool(true);
      case Fn::False: return Value::Bool(false);
      case Fn::Na: return Value::Err(CellError::NA);
      case Fn::Len: {
        auto t = ArgText(call, 0, e);
        if (!t) return Value::Err(e);
        return Value::Num(static_cast<double>(CodePointCount(*t)));
      }
      case Fn::Left:
      case Fn::Right: {
        auto t = ArgText(call, 0, e);
        if (!t) return Value::Err(e);
        double n = 1;
        if (call.argc > 1) {
          auto count = ArgNumber(call, 1, e);
          if (!count) return Value::Err(e);
          n = std::floor(*count);
        }
        if (n < 0) return Value::Err(CellError::Value);
        std::u32string p = ToCodePoints(*t);
        const std::size_t k = static_cast<std::size_t>(std::min<double>(n, static_cast<double>(p.size())));
        return Value::Str(FromCodePoints(call.fn == Fn::Left ? p.substr(0, k) : p.substr(p.size() - k)));
      }
      case Fn::Mid: {
        auto t = ArgText(call, 0, e);
        if (!t) return Value::Err(e);
        auto start = ArgNumber(call, 1, e);
        if (!start) return Value::Err(e);
        auto count = ArgNumber(call, 2, e);
        if (!count) return Value::Err(e);
        const double from = std::floor(*start), n = std::floor(*count);
        if (from < 1 || n < 0) return Value::Err(CellError::Value);
        std::u32string p = ToCodePoints(*t);
        if (from > static_cast<double>(p.size())) return Value::Str("");
        const auto offset = static_cast<std::size_t>(from - 1);
        const auto k = static_cast<std::size_t>(std::min<double>(n, static_cast<double>(p.size() - offset)));
        return Value::Str(FromCodePoints(p.substr(offset, k)));
      }
      case Fn::Upper:
      case Fn::Lower:
      case Fn::Proper:
      case Fn::Trim: {
        auto t = ArgText(call, 0, e);
        if (!t) return Value::Err(e);
        switch (call.fn) {
          case Fn::Upper: return Value::Str(ToUpper(*t));
          case Fn::Lower: return Value::Str(ToLower(*t));
          case Fn::Proper: return Value::Str(ProperCase(*t));
          default: return Value::Str(TrimSpaces(*t));
        }
      }
      case Fn::Concatenate: {
        std::string out;
        for (int i = 0; i < call.argc; ++i) {
          auto t = ArgText(call, i, e);
          if (!t) return Value::Err(e);
          out += *t;
          if (out.size() > kMaxText) return Value::Err(CellError::Value);
        }
        return Value::Str(std::move(out));
      }
      case Fn::Exact: {
        auto a = ArgText(call, 0, e);
        if (!a) return Value::Err(e);
        auto b = ArgText(call, 1, e);
        if (!b) return Value::Err(e);
        return Value::Bool(*a == *b);
      }
      case Fn::Rept: {
        auto t = ArgText(call, 0, e);
        if (!t) return Value::Err(e);
        auto n = ArgNumber(call, 1, e);
        if (!n) return Value::Err(e);
        const double times = std::floor(*n);
        if (times < 0 || times * static_cast<double>(t->size()) > static_cast<double>(kMaxText))
          return Value::Err(CellError::Value);
        std::string out;
        for (int i = 0; i < static_cast<int>(times); ++i) out += *t;
        return Value::Str(std::move(out));
      }
      case Fn::Value: {
        Value v = ArgValue(call, 0);
        if (v.kind == Value::Kind::Text) {
          auto n = ParseNumber(v.text);
          if (!n) return Value::Err(CellError::Value);
          return Value::Num(*n);
        }
        auto n = ToNumber(v, e);
        if (!n) return Value::Err(e);
        return Value::Num(*n);
      }
      case Fn::Search:
      case Fn::Find: {
        auto needle = ArgText(call, 0, e);
        if (!needle) return Value::Err(e);
        auto haystack = ArgText(call, 1, e);
        if (!haystack) return Value::Err(e);
        double start = 1;
        if (call.argc > 2) {
          auto s = ArgNumber(call, 2, e);
          if (!s) return Value::Err(e);
          start = std::floor(*s);
        }
        std::u32string h = ToCodePoints(call.fn == Fn::Search ? Fold(*haystack) : *haystack);
        std::u32string n = ToCodePoints(call.fn == Fn::Search ? Fold(*needle) : *needle);
        if (start < 1 || start > static_cast<double>(h.size()) + 1) return Value::Err(CellError::Value);
        const auto at = h.find(n, static_cast<std::size_t>(start - 1));
        if (at == std::u32string::npos) return Value::Err(CellError::Value);
        return Value::Num(static_cast<double>(at + 1));
      }
      case Fn::Substitute: {
        auto text = ArgText(call, 0, e);
        if (!text) return Value::Err(e);
        auto from = ArgText(call, 1, e);
        if (!from) return Value::Err(e);
        auto to = ArgText(call, 2, e);
        if (!to) return Value::Err(e);
        if (from->empty()) return Value::Str(*text);
        int instance = 0;
        if (call.argc > 3) {
          auto k = ArgNumber(call, 3, e);
          if (!k) return Value::Err(e);
          if (*k < 1) return Value::Err(CellError::Value);
          instance = static_cast<int>(std::min(*k, 1e9));
        }
        std::string out;
        std::size_t at = 0;
        int seen = 0;
        for (;;) {
          const auto found = text->find(*from, at);
          if (found == std::string::npos) break;
          ++seen;
          out.append(*text, at, found - at);
          out += (instance == 0 || seen == instance) ? *to : *from;
          at = found + from->size();
          if (out.size() > kMaxText) return Value::Err(CellError::Value);
        }
        out.append(*text, at, std::string::npos);
        return Value::Str(std::move(out));
      }
      case Fn::Round: {
        auto x = ArgNumber(call, 0, e);
        if (!x) return Value::Err(e);
        auto d = ArgNumber(call, 1, e);
        if (!d) return Value::Err(e);
        const int digits = static_cast<int>(std::clamp(std::trunc(*d), -308.0, 308.0));
        const double scale = std::pow(10.0, digits);
        // Half away from zero, after removing the binary representation's last-digit noise.
        const double scaled = *x * scale;
        const double nudged = std::nextafter(std::fabs(scaled), INFINITY);
        const double r = std::copysign(std::floor(nudged + 0.5), scaled) / scale;
        return Value::Num(r);
      }
      case Fn::Abs:
      case Fn::Int:
      case Fn::Sqrt: {
        auto x = ArgNumber(call, 0, e);
        if (!x) return Value::Err(e);
        if (call.fn == Fn::Abs) return Value::Num(std::fabs(*x));
        if (call.fn == Fn::Int) return Value::Num(std::floor(*x));
        if (*x < 0) return Value::Err(CellError::Num);
        return Value::Num(std::sqrt(*x));
      }
      case Fn::Mod:
      case Fn::Power: {
        auto x = ArgNumber(call, 0, e);
        if (!x) return Value::Err(e);
        auto y = ArgNumber(call, 1, e);
        if (!y) return Value::Err(e);
        if (call.fn == Fn::Mod) {
          if (*y == 0) return Value::Err(CellError::Div0);
          return Value::Num(*x - *y * std::floor(*x / *y));
        }
        if (*x == 0 && *y < 0) return Value::Err(CellError::Div0);
        return Value::Num(std::pow(*x, *y));
      }
      case Fn::IsError:
      case Fn::IsNa:
      case Fn::IsErr: {
        Value v = ArgValue(call, 0);
        if (aborted_) return {};
        if (call.fn == Fn::IsError) return Value::Bool(v.IsError());
        if (call.fn == Fn::IsNa) return Value::Bool(v.IsError() && v.error == CellError::NA);
        return Value::Bool(v.IsError() && v.error != CellError::NA);
      }
      case Fn::IsBlank:
      case Fn::IsNumber:
      case Fn::IsText: {
        Value v = ArgValue(call, 0);
        if (call.fn == Fn::IsBlank) return Value::Bool(v.kind == Value::Kind::Empty);
        if (call.fn == Fn::IsNumber) return Value::Bool(v.kind == Value::Kind::Number);
        return Value::Bool(v.kind == Value::Kind::Text);
      }
      case Fn::VLookup:
      case Fn::HLookup: return Lookup(call, call.fn == Fn::HLookup);
      case Fn::Match: return Match(call);
      case Fn::Index: return IndexFn(call);
    }
    return Value::Err(CellError::Name);
  }

  // VLOOKUP and HLOOKUP. Without a fourth argument (or with FALSE) the first exact match, case ignored;
  // with TRUE the last key not greater than the one sought, in a table sorted ascending.
  Value Lookup(const FormulaNode& call, bool byRow) {
    Value key = ArgValue(call, 0);
    if (aborted_) return {};
    if (key.IsError()) return key;
    Value table = Eval(Arg(call, 1));
    if (aborted_) return {};
    if (table.IsError()) return table;
    if (table.kind != Value::Kind::Range) return Value::Err(CellError::Value);
    CellError e = CellError::None;
    auto offset = ArgNumber(call, 2, e);
    if (!offset) return Value::Err(e);
    bool approximate = false;
    if (call.argc > 3) {
      auto b = ToBool(ArgValue(call, 3), e);
      if (!b) return Value::Err(e);
      approximate = *b;
    }
    const CellRange& r = table.range;
    const double n = std::floor(*offset);
    if (n < 1) return Value::Err(CellError::Value);
    if (n > (byRow ? r.Rows() : r.Cols())) return Value::Err(CellError::Ref);
    CellRange span = byRow ? CellRange{r.firstRow, r.firstCol, r.firstRow, r.lastCol}
                           : CellRange{r.firstRow, r.firstCol, r.lastRow, r.firstCol};
    // 0-based within the span
    const int position = approximate ? Approximate(span, byRow, key) : ExactPosition(span, byRow, key);
    if (aborted_) return {};
    if (position == -2) return Value::Err(kCircularError);
    if (position < 0) return Value::Err(CellError::NA);
    const int step = static_cast<int>(n) - 1;
    return byRow ? ReadCell(r.firstRow + step, r.firstCol + position) : ReadCell(r.firstRow + position, r.firstCol + step);
  }

  // The first position whose key equals the one sought, case ignored, through the span's index; -1 none
  // (or aborted), -2 a cycle.
  int ExactPosition(const CellRange& span, bool byRow, const Value& key) {
    const std::string k = LookupKeyOf(key);
    const std::uint32_t id = LookupIndexFor(span, byRow);
    const bool built = BuildIndex(id);
    if (aborted_) return -1;
    // Registered even for an empty key, which finds nothing, and for a key column caught in a cycle:
    // the formulas in the key column still concern the lookup.
    LookupIndex& index = s_.lookups[id];
    const std::uint32_t slot = index.Slot(k);
    AddDep(Dependency::Kind::Lookup, id, slot);
    if (!built) return -2;
    if (k.empty() || index.positions[slot].empty()) return -1;
    return index.positions[slot].front();
  }

  // The last position whose key is not greater than the one sought, among keys of the same kind; -1 none,
  // -2 a cycle.
  int Approximate(const CellRange& span, bool byRow, const Value& key) {
    const int count = byRow ? span.Cols() : span.Rows();
    // Reading the span first brings its formulas up to date and records the dependency on all of it.
    bool circular = false;
    ForRange(span, [&](const Value& cell) {
      if (cell.kind == Value::Kind::Error && cell.error == kCircularError) circular = true;
      return true;
    });
    if (aborted_) return -1;
    if (circular) return -2;
    // Binary search as worksheets do, over the cells of the key's kind.
    int lo = 0, hi = count - 1, found = -1;
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      int m = mid;
      Value probe;
      // Skip empty and other-kind cells downwards.
      while (m >= lo) {
        probe = FromCell(byRow ? s_.Find(span.firstRow, span.firstCol + m) : s_.Find(span.firstRow + m, span.firstCol));
        if (probe.kind != Value::Kind::Empty && (probe.kind == key.kind || key.kind == Value::Kind::Empty)) break;
        --m;
      }
      if (m < lo) {
        lo = mid + 1;
        continue;
      }
      const int c = CompareValues(probe, key);
      if (c <= 0) {
        found = m;
        lo = mid + 1;
      } else {
        hi = m - 1;
      }
    }
    return found;
  }

  std::uint32_t LookupIndexFor(const CellRange& span, bool byRow) {
    const std::uint64_t packed = PackRange(span, byRow);
    auto it = s_.lookupIds.find(packed);
    if (it != s_.lookupIds.end()) return it->second;
    const auto id = static_cast<std::uint32_t>(s_.lookups.size());
    LookupIndex index;
    index.span = span;
    index.byRow = byRow;
    s_.lookups.push_back(std::move(index));
    s_.lookupIds.emplace(packed, id);
    for (int col = span.firstCol; col <= span.lastCol; ++col) s_.lookupsByCol[static_cast<std::size_t>(col)].push_back(id);
    return id;
  }

  // Brings the index up to date; false when aborted or when a key cell is part of a cycle.
  bool BuildIndex(std::uint32_t id) {
    LookupIndex& index = s_.lookups[id];
    if (index.built && !index.keyFormulasPending) {
      // Up to date; a key formula still in an open group makes this lookup part of that group.
      for (std::uint32_t key : index.keyFormulas) {
        const Cell* cell = s_.Find(KeyRow(key), KeyCol(key));
        if (!cell || !cell->formula) continue;
        if (cell->formula->state == CalcState::Computing) {
          Reaches(cell->formula->order);
          return false;
        }
        if (cell->formula->onStack) Reaches(cell->formula->order);
      }
      return true;
    }
    {
      const CellRange span = index.span;
      std::vector<std::uint32_t> keyFormulas;
      bool circular = false;
      for (int col = span.firstCol; col <= span.lastCol; ++col) {
        const auto* column = s_.columns[static_cast<std::size_t>(col)].get();
        if (!column) continue;
        for (int row = span.firstRow; row <= span.lastRow; ++row) {
          const auto* page = column->pages[static_cast<std::size_t>((row - 1) >> Sheet::Impl::kPageShift)].get();
          if (!page) {
            row = (((row - 1) >> Sheet::Impl::kPageShift) + 1) << Sheet::Impl::kPageShift;  // the page's last row
            continue;
          }
          const Cell& cell = page->cells[static_cast<std::size_t>((row - 1) & (Sheet::Impl::kPageRows - 1))];
          if (!cell.formula) continue;
          keyFormulas.push_back(CellKey(row, col));
          if (!EnsureClean(row, col, circular)) return false;
        }
      }
      // Evaluating key formulas may have added indexes: take the reference again.
      LookupIndex& fresh = s_.lookups[id];
      fresh.keyFormulas = std::move(keyFormulas);
      if (circular) return false;
      fresh.keyFormulasPending = false;
      if (!fresh.built) {
        const int count = fresh.byRow ? span.Cols() : span.Rows();
        fresh.slotAt.assign(static_cast<std::size_t>(count), LookupIndex::kNoSlot);
        fresh.slots.reserve(static_cast<std::size_t>(count));
        for (int pos = 0; pos < count; ++pos) {
          const Cell* cell = fresh.byRow ? s_.Find(span.firstRow, span.firstCol + pos) : s_.Find(span.firstRow + pos, span.firstCol);
          if (!cell || cell->type == CellType::Empty || cell->type == CellType::Error) continue;
          const std::uint32_t slot = fresh.Slot(LookupKeyOf(cell));
          fresh.positions[slot].push_back(pos);
          fresh.slotAt[static_cast<std::size_t>(pos)] = slot;
        }
        fresh.built = true;
      }
    }
    return true;
  }

  // MATCH(key, range, type): type 0 the first exact match (case ignored), 1 (default) the last not
  // greater in ascending order, -1 the last not smaller in descending order.
  Value Match(const FormulaNode& call) {
    Value key = ArgValue(call, 0);
    if (aborted_) return {};
    if (key.IsError()) return key;
    Value table = Eval(Arg(call, 1));
    if (table.IsError()) return table;
    if (table.kind != Value::Kind::Range || (table.range.Rows() > 1 && table.range.Cols() > 1))
      return Value::Err(CellError::NA);
    CellError e = CellError::None;
    double type = 1;
    if (call.argc > 2) {
      auto t = ArgNumber(call, 2, e);
      if (!t) return Value::Err(e);
      type = *t;
    }
    const CellRange& r = table.range;
    const bool byRow = r.Rows() == 1 && r.Cols() > 1;
    const int count = byRow ? r.Cols() : r.Rows();
    if (type == 0) {
      const int position = ExactPosition(r, byRow, key);
      if (aborted_) return {};
      if (position == -2) return Value::Err(kCircularError);
      if (position < 0) return Value::Err(CellError::NA);
      return Value::Num(position + 1);
    }
    auto cellAt = [&](int i) { return byRow ? s_.Find(r.firstRow, r.firstCol + i) : s_.Find(r.firstRow + i, r.firstCol); };
    // Every cell is brought up to date first, so that the search reads current values and a cycle
    // through the range is found however far the search goes.
    bool circular = false;
    AddDep(Dependency::Kind::Range, RangeId(r));
    for (int i = 0; i < count; ++i) {
      const int row = byRow ? r.firstRow : r.firstRow + i, col = byRow ? r.firstCol + i : r.firstCol;
      if (!EnsureClean(row, col, circular)) return {};
    }
    if (circular) return Value::Err(kCircularError);
    int found = -1;
    for (int i = 0; i < count; ++i) {
      const Value v = FromCell(cellAt(i));
      if (v.kind == Value::Kind::Empty || v.kind != key.kind) continue;
      const int c = CompareValues(v, key);
      if (type > 0 ? c <= 0 : c >= 0) found = i;
      else break;
    }
    if (found < 0) return Value::Err(CellError::NA);
    return Value::Num(found + 1);
  }

  Value IndexFn(const FormulaNode& call) {
    Value table = Eval(Arg(call, 0));
    if (aborted_) return {};
    if (table.IsError()) return table;
    if (table.kind != Value::Kind::Range) return Value::Err(CellError::Value);
    CellError e = CellError::None;
    auto row = ArgNumber(call, 1, e);
    if (!row) return Value::Err(e);
    double col = 1;
    if (call.argc > 2) {
      auto c = ArgNumber(call, 2, e);
      if (!c) return Value::Err(e);
      col = *c;
    }
    const CellRange& r = table.range;
    double rr = std::floor(*row), cc = std::floor(col);
    if (r.Rows() == 1 && call.argc == 2) std::swap(rr, cc);  // INDEX(A1:E1, 3) is the third column
    if (rr < 1 || cc < 1 || rr > r.Rows() || cc > r.Cols()) return Value::Err(CellError::Ref);
    return ReadCell(r.firstRow + static_cast<int>(rr) - 1, r.firstCol + static_cast<int>(cc) - 1);
  }

  Sheet::Impl& s_;
  Frame* frame_ = nullptr;
  std::uint32_t counter_ = 0;
  std::vector<std::uint32_t> group_;  // formulas evaluated whose group is not closed yet
  int depth_ = 0;
  bool aborted_ = false;
};

// ---- dirtying and the calculation driver --------------------------------------------------------------

namespace {

struct Calculation {
  Sheet::Impl& s;
  std::vector<std::uint32_t>& work;

  FormulaCell* FormulaAt(std::uint32_t key) {
    Cell* cell = s.Find(KeyRow(key), KeyCol(key));
    return cell && cell->formula ? cell->formula.get() : nullptr;
  }

  // The formulas that read the cell: by reference, through a range, and, for a formula standing in a
  // lookup index's key column, every lookup through that index (which must evaluate it before it can
  // say where a key is).
  void Dependents(std::uint32_t key, std::vector<std::uint32_t>& out) {
    auto it = s.cellDependents.find(key);
    if (it != s.cellDependents.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    const int row = KeyRow(key), col = KeyCol(key);
    for (const RangeDependents& r : s.rangeDependents)
      if (r.range.Contains(row, col)) out.insert(out.end(), r.formulas.begin(), r.formulas.end());
    const bool formula = FormulaAt(key) != nullptr;
    for (std::uint32_t id : s.lookupsByCol[static_cast<std::size_t>(col)]) {
      LookupIndex& index = s.lookups[id];
      if (!index.span.Contains(row, col)) continue;
      // Also a formula just replaced by a value: the lookups may have been caught in a cycle through it.
      if (!formula && std::find(index.keyFormulas.begin(), index.keyFormulas.end(), key) == index.keyFormulas.end())
        continue;
      index.keyFormulasPending = true;
      for (const auto& slot : index.dependents) out.insert(out.end(), slot.begin(), slot.end());
    }
  }

  // Everything that depends on the changed cell, transitively, becomes dirty and is queued.
  void Propagate(std::uint32_t changed) {
    std::vector<std::uint32_t> queue{changed}, next;
    while (!queue.empty()) {
      const std::uint32_t key = queue.back();
      queue.pop_back();
      next.clear();
      Dependents(key, next);
      for (std::uint32_t dependent : next) {
        FormulaCell* f = FormulaAt(dependent);
        if (!f || f->state != CalcState::Clean) continue;
        f->state = CalcState::Dirty;
        work.push_back(dependent);
        queue.push_back(dependent);
      }
    }
  }

  void MarkDirty(std::uint32_t formulaKey) {
    FormulaCell* f = FormulaAt(formulaKey);
    if (!f || f->state != CalcState::Clean) return;
    f->state = CalcState::Dirty;
    work.push_back(formulaKey);
    Propagate(formulaKey);
  }

  void Run() {
    Evaluator evaluator(s);
    std::vector<std::uint32_t> stack;
    for (std::size_t i = 0; i < work.size(); ++i) {
      FormulaCell* start = FormulaAt(work[i]);
      if (!start || start->state != CalcState::Dirty) continue;
      stack.assign(1, work[i]);
      while (!stack.empty()) {
        const std::uint32_t key = stack.back();
        FormulaCell* f = FormulaAt(key);
        if (!f || f->state == CalcState::Clean) {
          stack.pop_back();
          continue;
        }
        f->state = CalcState::Dirty;
        if (evaluator.EvaluateTop(key)) {
          stack.pop_back();
          continue;
        }
        // Set aside until its deep precedent is done; meanwhile reading it means a cycle.
        FormulaAt(key)->state = CalcState::Pending;
        stack.push_back(evaluator.need);
      }
    }
    work.clear();
  }
};

}  // namespace

void Sheet::Impl::UpdateLookupKey(int row, int col) {
  for (std::uint32_t id : lookupsByCol[static_cast<std::size_t>(col)]) {
    LookupIndex& index = lookups[id];
    if (!index.built || !index.span.Contains(row, col)) continue;
    const Cell* cell = Find(row, col);
    // A dirty formula's key is not known yet; it is updated when the formula is evaluated.
    if (cell && cell->formula && cell->formula->state != CalcState::Clean) continue;
    const int pos = index.byRow ? col - index.span.firstCol : row - index.span.firstRow;
    const std::uint32_t old = index.slotAt[static_cast<std::size_t>(pos)];
    const std::string key = LookupKeyOf(cell);
    const std::uint32_t now = key.empty() ? LookupIndex::kNoSlot : index.Slot(key);
    if (now == old) continue;
    std::vector<std::uint32_t> affected;
    if (old != LookupIndex::kNoSlot) {
      auto& list = index.positions[old];
      list.erase(std::remove(list.begin(), list.end(), pos), list.end());
      affected.insert(affected.end(), index.dependents[old].begin(), index.dependents[old].end());
    }
    if (now != LookupIndex::kNoSlot) {
      auto& list = index.positions[now];
      list.insert(std::lower_bound(list.begin(), list.end(), pos), pos);
      affected.insert(affected.end(), index.dependents[now].begin(), index.dependents[now].end());
    }
    index.slotAt[static_cast<std::size_t>(pos)] = now;
    if (calcWork) {
      Calculation calc{*this, *calcWork};
      for (std::uint32_t formulaKey : affected) calc.MarkDirty(formulaKey);
    }
  }
}

void Sheet::Impl::RemoveDependencies(std::uint32_t formulaKey, FormulaCell& formula) {
  for (const Dependency& dep : formula.deps) {
    switch (dep.kind) {
      case Dependency::Kind::Cell: {
        auto it = cellDependents.find(dep.id);
        if (it != cellDependents.end()) {
          EraseOne(it->second, formulaKey);
          if (it->second.empty()) cellDependents.erase(it);
        }
        break;
      }
      case Dependency::Kind::Range:
        if (dep.id < rangeDependents.size()) EraseOne(rangeDependents[dep.id].formulas, formulaKey);
        break;
      case Dependency::Kind::Lookup:
        if (dep.id < lookups.size() && dep.slot < lookups[dep.id].dependents.size())
          EraseOne(lookups[dep.id].dependents[dep.slot], formulaKey);
        break;
    }
  }
  formula.deps.clear();
}

void Sheet::Impl::ForgetDependencies() {
  cellDependents.clear();
  rangeDependents.clear();
  rangeIds.clear();
  lookups.clear();
  lookupIds.clear();
  for (auto& list : lookupsByCol) list.clear();
  if (formulaCells == 0) return;
  for (auto& column : columns) {
    if (!column) continue;
    for (auto& page : column->pages) {
      if (!page) continue;
      for (Cell& cell : page->cells)
        if (cell.formula) {
          cell.formula->deps.clear();
          cell.formula->state = CalcState::Dirty;
        }
    }
  }
}

void Sheet::Impl::Restructured() {
  ForgetDependencies();
  if (autoRecalc) RecalculateAll();
  else needsFullRecalc = true;
}

void Sheet::Impl::RecalculateAll() {
  needsFullRecalc = false;
  // Every file read recalculates: a sheet of plain values need not be walked.
  if (formulaCells == 0) return;
  std::vector<std::uint32_t> work;
  work.reserve(formulaCells);
  std::vector<std::pair<int, const Column*>> used;
  for (int col = 1; col <= Sheet::kMaxCols; ++col)
    if (const Column* column = columns[static_cast<std::size_t>(col)].get()) used.emplace_back(col, column);
  // Row order, so that results appear as a reader expects even where evaluation order would not matter.
  std::vector<std::pair<int, const Page*>> pages;
  for (int p = 0; p < kPages; ++p) {
    pages.clear();
    for (const auto& [col, column] : used)
      if (const Page* page = column->pages[static_cast<std::size_t>(p)].get()) pages.emplace_back(col, page);
    for (int i = 0; i < kPageRows; ++i)
      for (const auto& [col, page] : pages) {
        const Cell& cell = page->cells[static_cast<std::size_t>(i)];
        if (cell.formula) {
          cell.formula->state = CalcState::Dirty;
          work.push_back(CellKey(p * kPageRows + i + 1, col));
        }
      }
  }
  auto* saved = calcWork;
  calcWork = &work;
  Calculation{*this, work}.Run();
  calcWork = saved;
}

void Sheet::Impl::CellChanged(int row, int col) {
  if (!autoRecalc) {
    needsFullRecalc = true;
    return;
  }
  if (needsFullRecalc) {
    ForgetDependencies();
    RecalculateAll();
    return;
  }
  std::vector<std::uint32_t> work;
  auto* saved = calcWork;
  calcWork = &work;
  Calculation calc{*this, work};
  const std::uint32_t key = CellKey(row, col);
  const Cell* cell = Find(row, col);
  if (cell && cell->formula) {
    cell->formula->state = CalcState::Dirty;
    work.push_back(key);
  } else {
    UpdateLookupKey(row, col);
  }
  calc.Propagate(key);
  std::vector<std::uint32_t> candidates;
  auto* savedCandidates = cycleCandidates;
  cycleCandidates = &candidates;
  calc.Run();
  // A formula that closed a cycle through cells already up to date: evaluate the cycle again, all of it
  // dirty, so that the recursion meets the cycle and every cell on it gets the error value.
  cycleCandidates = nullptr;
  for (int round = 0; !candidates.empty() && round < 8; ++round) {
    std::vector<std::uint32_t> found;
    std::vector<std::uint32_t> readers;
    for (std::uint32_t candidate : candidates) {
      // A formula nothing reads closes no cycle; this keeps a column of formulas written one by one linear.
      readers.clear();
      calc.Dependents(candidate, readers);
      if (!readers.empty() && OnCycle(candidate)) found.push_back(candidate);
    }
    candidates.clear();
    if (found.empty()) break;
    for (std::uint32_t f : found) calc.MarkDirty(f);
    cycleCandidates = &candidates;
    calc.Run();
    cycleCandidates = nullptr;
  }
  cycleCandidates = savedCandidates;
  calcWork = saved;
}

// Whether the formula can reach itself through what the formulas read: cells, ranges and lookup key
// columns, as recorded at their last evaluation.
bool Sheet::Impl::OnCycle(std::uint32_t start) {
  std::vector<std::uint32_t> stack;
  std::unordered_set<std::uint32_t> seen;
  auto push = [&](int row, int col) {
    if (!Sheet::ValidCell(row, col)) return false;
    const Cell* cell = Find(row, col);
    if (!cell || !cell->formula) return false;
    const std::uint32_t key = CellKey(row, col);
    if (key == start) return true;
    if (seen.insert(key).second) stack.push_back(key);
    return false;
  };
  auto pushRange = [&](const CellRange& r) {
    for (int col = r.firstCol; col <= r.lastCol; ++col) {
      const Column* column = columns[static_cast<std::size_t>(col)].get();
      if (!column) continue;
      for (int p = (r.firstRow - 1) >> kPageShift; p <= (r.lastRow - 1) >> kPageShift; ++p) {
        const Page* page = column->pages[static_cast<std::size_t>(p)].get();
        if (!page) continue;
        const int from = std::max(r.firstRow, p * kPageRows + 1), to = std::min(r.lastRow, (p + 1) * kPageRows);
        for (int row = from; row <= to; ++row)
          if (page->cells[static_cast<std::size_t>((row - 1) & (kPageRows - 1))].formula && push(row, col)) return true;
      }
    }
    return false;
  };
  const Cell* first = Find(KeyRow(start), KeyCol(start));
  if (!first || !first->formula) return false;
  stack.push_back(start);
  while (!stack.empty()) {
    const std::uint32_t key = stack.back();
    stack.pop_back();
    const Cell* cell = Find(KeyRow(key), KeyCol(key));
    if (!cell || !cell->formula) continue;
    for (const Dependency& dep : cell->formula->deps) {
      switch (dep.kind) {
        case Dependency::Kind::Cell:
          if (push(KeyRow(dep.id), KeyCol(dep.id))) return true;
          break;
        case Dependency::Kind::Range:
          if (dep.id < rangeDependents.size() && pushRange(rangeDependents[dep.id].range)) return true;
          break;
        case Dependency::Kind::Lookup:
          if (dep.id < lookups.size() && pushRange(lookups[dep.id].span)) return true;
          break;
      }
    }
  }
  return false;
}

}  // namespace lf
