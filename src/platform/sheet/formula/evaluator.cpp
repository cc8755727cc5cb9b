#include "platform/sheet/formula/evaluator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/sheet/formula/function_table.h"

namespace lf {

namespace {

constexpr int kMaxDepth = 2000;  // nested evaluation frames (formula levels and cells) before a precedent waits

CellRange RangeOf(const RefToken& t) {
  return CellRange{std::min(t.first.row, t.last.row), std::min(t.first.col, t.last.col),
                   std::max(t.first.row, t.last.row), std::max(t.first.col, t.last.col)};
}

struct DepthGuard {
  int& depth;
  explicit DepthGuard(int& d) : depth(++d) {}
  ~DepthGuard() { --depth; }
};

}  // namespace

bool Evaluator::EvaluateTop(std::uint32_t key) {
  // Every evaluation before this one either finished, closing all its groups, or was set aside.
  assert(group_.empty() && frame_ == nullptr);
  depth_ = 0;
  aborted_ = false;
  const bool done = Evaluate(key);
  if (!done) {
    // Formulas finished inside the abandoned evaluation but still in an open group may be on a cycle:
    // they are evaluated again, so that the group is found whole.
    for (std::uint32_t member : group_) {
      Cell* cell = cells_.Find(KeyRow(member), KeyCol(member));
      if (!cell || !cell->formula) continue;
      cell->formula->onStack = false;
      if (cell->formula->state == CalcState::Clean) {
        cell->formula->state = CalcState::Dirty;
        if (graph_.calcWork) graph_.calcWork->push_back(member);
      }
    }
    group_.clear();
  }
  return done;
}

// Every formula of a strongly connected group (formulas that reach one another) is on a cycle, whatever
// the values say: Tarjan's numbering along the evaluation's own recursion finds the groups, and each gets
// the cycle's error value, so the result does not depend on which of its cells was evaluated first.
void Evaluator::CloseGroup(std::uint32_t key, FormulaCell& f, bool readsItself) {
  if (f.low != f.order) return;
  assert(!group_.empty());
  if (group_.back() == key && !readsItself) {  // the usual case: a formula on no cycle
    group_.pop_back();
    f.onStack = false;
    return;
  }
  std::vector<std::uint32_t> members;
  for (;;) {
    assert(!group_.empty());  // the group's first formula is on the stack below the others
    const std::uint32_t member = group_.back();
    group_.pop_back();
    members.push_back(member);
    if (Cell* c = cells_.Find(KeyRow(member), KeyCol(member)); c && c->formula) c->formula->onStack = false;
    if (member == key) break;
  }
  if (members.size() == 1 && !readsItself) return;
  for (std::uint32_t member : members) {
    Cell* c = cells_.Find(KeyRow(member), KeyCol(member));
    if (!c) continue;
    c->ClearValue();
    c->type = CellType::Error;
    c->error = kCircularError;
    if (member != key) host_.UpdateLookupKey(KeyRow(member), KeyCol(member));
  }
}

bool Evaluator::Evaluate(std::uint32_t key) {
  Cell* cell = cells_.Find(KeyRow(key), KeyCol(key));
  assert(cell && cell->formula && cell->formula->state != CalcState::Computing);
  FormulaCell& f = *cell->formula;
  f.state = CalcState::Computing;
  f.order = f.low = ++counter_;
  f.onStack = true;
  group_.push_back(key);
  Frame frame;
  frame.deps.reserve(std::max<std::size_t>(4, f.deps.size()));  // what it read last time, in one allocation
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
  assert(depth_ >= 0);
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
  if (graph_.cycleCandidates && frame.deps != f.deps) graph_.cycleCandidates->push_back(key);
  graph_.RemoveDependencies(key, f);
  f.deps = std::move(frame.deps);
  for (const Dependency& dep : f.deps) {
    switch (dep.kind) {
      case Dependency::Kind::Cell: graph_.cellDependents[dep.id].push_back(key); break;
      case Dependency::Kind::Range: graph_.rangeDependents[dep.id].formulas.push_back(key); break;
      case Dependency::Kind::Lookup: graph_.lookups[dep.id].dependents[dep.slot].push_back(key); break;
    }
  }
  ++graph_.evaluations;
  CloseGroup(key, f, frame.readsItself);
  host_.UpdateLookupKey(KeyRow(key), KeyCol(key));
  return true;
}

bool Evaluator::EnsureClean(int row, int col, bool& circular) {
  Cell* cell = cells_.Find(row, col);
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

void Evaluator::AddDep(Dependency::Kind kind, std::uint32_t id, std::uint32_t slot) {
  assert(frame_ != nullptr);
  for (const Dependency& d : frame_->deps)
    if (d.kind == kind && d.id == id && d.slot == slot) return;
  frame_->deps.push_back({kind, id, slot});
}

Value Evaluator::ReadCell(int row, int col) {
  bool circular = false;
  if (!EnsureClean(row, col, circular)) return {};
  AddDep(Dependency::Kind::Cell, CellKey(row, col));
  if (circular) return Value::Err(kCircularError);
  return FromCell(cells_.Find(row, col));
}

Value Evaluator::Eval(std::uint32_t index) {
  if (aborted_) return {};
  DepthGuard guard(depth_);
  const FormulaNode& node = Node(index);
  switch (node.op) {
    case Op::Number: return Value::Num(node.number);
    case Op::String: return Value::Str(std::string(frame_->formula->strings[node.a]));
    case Op::Logical: return Value::Bool(node.number != 0);
    case Op::Error: return Value::Err(static_cast<CellError>(node.argc));
    case Op::BadRef: return Value::Err(CellError::Ref);
    case Op::Cell: {
      const RefToken& t = frame_->formula->refs[node.a];
      return ReadCell(t.first.row, t.first.col);
    }
    case Op::Range: return Value::Rng(RangeOf(frame_->formula->refs[node.a]));
    case Op::Name:
      if (auto range = host_.FindName(frame_->formula->strings[node.a])) return Value::Rng(*range);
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
      // The left operand's error is the value before the right one is read, as CONCATENATE reads its
      // arguments in turn: the Excel 4 files write that function as this operator, and both must give the
      // same value (the right operand may be the cell itself, whose cycle would otherwise win).
      CellError e = CellError::None;
      auto x = ToText(Scalar(Eval(node.a)), e);
      if (!x) return Value::Err(e);
      Value r = Scalar(Eval(node.b));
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

Value Evaluator::Arithmetic(const FormulaNode& node) {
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

Value Evaluator::Call(const FormulaNode& call) { return FunctionOf(call.fn).body(*this, call); }

}  // namespace lf
