// The logical functions and those that tell what kind of value an argument has.

#include "platform/sheet/formula/function_bodies.h"

namespace lf::functions {

namespace {

// Folds the arguments into one truth value, starting from the neutral one: true for AND, false for
// OR. A settled result does not end the loop, so an error further on still wins: OR(TRUE, A1:A2)
// with #N/A in A2 gives #N/A.
Value AndOr(Evaluator& ev, const FormulaNode& call, bool isAnd) {
  CellError e = CellError::None;
  bool result = isAnd, any = false;
  for (int i = 0; i < call.argc; ++i) {
    Value v = ev.Eval(ev.Arg(call, i));
    if (ev.aborted()) return {};
    if (v.kind == Value::Kind::Range) {
      std::optional<CellError> error;
      ev.ForRange(v.range, [&](const Value& cell) {
        if (cell.kind == Value::Kind::Error) {
          error = cell.error;
          return false;
        }
        // Text and empty cells in a range are passed over, while a direct text argument goes to
        // ToBool below. For cells 1, "x", 0, AND goes true, skips the text, then turns false.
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
  // Nothing counted, as with a range of text only, so the starting value must not pass for an
  // answer.
  if (!any) return Value::Err(CellError::Value);
  return Value::Bool(result);
}

}  // namespace

Value UnknownFunction(Evaluator&, const FormulaNode&) { return Value::Err(CellError::Name); }

// Evaluates only the branch chosen, so an error in the other one does not show. The branch goes
// through Eval and is returned as it comes, which lets a range pass through.
Value If(Evaluator& ev, const FormulaNode& call) {
  CellError e = CellError::None;
  Value condition = ev.ArgValue(call, 0);
  auto truth = ToBool(condition, e);
  if (!truth) return Value::Err(e);
  if (*truth) return ev.Eval(ev.Arg(call, 1));
  if (call.argc > 2) return ev.Eval(ev.Arg(call, 2));
  return Value::Bool(false);
}

Value And(Evaluator& ev, const FormulaNode& call) { return AndOr(ev, call, true); }
Value Or(Evaluator& ev, const FormulaNode& call) { return AndOr(ev, call, false); }

Value Not(Evaluator& ev, const FormulaNode& call) {
  CellError e = CellError::None;
  auto b = ToBool(ev.ArgValue(call, 0), e);
  if (!b) return Value::Err(e);
  return Value::Bool(!*b);
}

Value True(Evaluator&, const FormulaNode&) { return Value::Bool(true); }
Value False(Evaluator&, const FormulaNode&) { return Value::Bool(false); }
Value Na(Evaluator&, const FormulaNode&) { return Value::Err(CellError::NA); }

// An error is the answer here and is not passed on. The aborted check comes first, since a value
// from an abandoned evaluation must not be turned into TRUE or FALSE.
Value IsError(Evaluator& ev, const FormulaNode& call) {
  Value v = ev.ArgValue(call, 0);
  if (ev.aborted()) return {};
  return Value::Bool(v.IsError());
}

Value IsNa(Evaluator& ev, const FormulaNode& call) {
  Value v = ev.ArgValue(call, 0);
  if (ev.aborted()) return {};
  return Value::Bool(v.IsError() && v.error == CellError::NA);
}

// Complements IsNa among errors: #REF! gives TRUE here and FALSE there, #N/A the reverse.
Value IsErr(Evaluator& ev, const FormulaNode& call) {
  Value v = ev.ArgValue(call, 0);
  if (ev.aborted()) return {};
  return Value::Bool(v.IsError() && v.error != CellError::NA);
}

// This and the two below compare the kind alone, so an error argument gives FALSE instead of the
// error.
Value IsBlank(Evaluator& ev, const FormulaNode& call) {
  return Value::Bool(ev.ArgValue(call, 0).kind == Value::Kind::Empty);
}
// Logical is a kind of its own, so ISNUMBER(TRUE()) is FALSE.
Value IsNumber(Evaluator& ev, const FormulaNode& call) {
  return Value::Bool(ev.ArgValue(call, 0).kind == Value::Kind::Number);
}
Value IsText(Evaluator& ev, const FormulaNode& call) {
  return Value::Bool(ev.ArgValue(call, 0).kind == Value::Kind::Text);
}

}  // namespace lf::functions
