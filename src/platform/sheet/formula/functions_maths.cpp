// The arithmetic functions: sums and counts over ranges and lists, rounding and the like.

#include <algorithm>
#include <cmath>

#include "platform/sheet/formula/function_bodies.h"

namespace lf::functions {

namespace {

// The best stays unset until the first number arrives, so the smallest of 5 and 7 is 5 and not a
// starting 0. With no numbers at all the result is 0, and an error reported by Numbers replaces
// whatever was found up to then.
Value MinOrMax(Evaluator& ev, const FormulaNode& call, bool min) {
  std::optional<double> best;
  if (auto err = ev.Numbers(call, [&](double n) {
        if (!best || (min ? n < *best : n > *best)) best = n;
      }))
    return Value::Err(*err);
  return Value::Num(best.value_or(0));
}

// COUNT takes numbers only (given directly also logical values and texts that read as numbers); COUNTA
// anything not empty.
Value Counted(Evaluator& ev, const FormulaNode& call, bool all) {
  double count = 0;
  for (int i = 0; i < call.argc; ++i) {
    Value v = ev.Eval(ev.Arg(call, i));
    // Evaluating an argument can abort the whole evaluation, so this is tested before the value's
    // kind is looked at.
    if (ev.aborted()) return {};
    if (v.kind == Value::Kind::Range) {
      ev.ForRange(v.range, [&](const Value& cell) {
        if (all ? cell.kind != Value::Kind::Empty : cell.kind == Value::Kind::Number) ++count;
        return true;
      });
      continue;
    }
    // A value given directly is judged more loosely than a cell in a range: the text "12" as an
    // argument adds one to COUNT, while a cell holding the text "12" adds nothing. An error value
    // is not passed on here; COUNT leaves it out and COUNTA counts it.
    if (all) {
      if (v.kind != Value::Kind::Empty) ++count;
    } else if (v.kind == Value::Kind::Number || v.kind == Value::Kind::Logical ||
               (v.kind == Value::Kind::Text && ParseNumber(v.text))) {
      ++count;
    }
  }
  return Value::Num(count);
}

// Runs `apply` on the first argument once it has been read as a number; otherwise the error left
// in `e` is the result.
template <class Apply>
Value OfNumber(Evaluator& ev, const FormulaNode& call, Apply&& apply) {
  CellError e = CellError::None;
  auto x = ev.ArgNumber(call, 0, e);
  if (!x) return Value::Err(e);
  return apply(*x);
}

// The arguments are read in order and the first failure ends the call, so when both are errors the
// first one's is the result.
template <class Apply>
Value OfTwoNumbers(Evaluator& ev, const FormulaNode& call, Apply&& apply) {
  CellError e = CellError::None;
  auto x = ev.ArgNumber(call, 0, e);
  if (!x) return Value::Err(e);
  auto y = ev.ArgNumber(call, 1, e);
  if (!y) return Value::Err(e);
  return apply(*x, *y);
}

}  // namespace

Value Sum(Evaluator& ev, const FormulaNode& call) {
  double sum = 0;
  if (auto err = ev.Numbers(call, [&](double n) { sum += n; })) return Value::Err(*err);
  return Value::Num(sum);
}

Value Product(Evaluator& ev, const FormulaNode& call) {
  double product = 1;
  // Tells a product of no numbers, which gives 0, from one that really works out to the starting
  // 1.
  bool any = false;
  if (auto err = ev.Numbers(call, [&](double n) { product *= n; any = true; })) return Value::Err(*err);
  return Value::Num(any ? product : 0);
}

Value Average(Evaluator& ev, const FormulaNode& call) {
  double sum = 0;
  int count = 0;
  if (auto err = ev.Numbers(call, [&](double n) { sum += n; ++count; })) return Value::Err(*err);
  // With no numbers there is nothing to divide by, so the answer is an error, unlike the 0 that
  // Sum and Product give.
  if (count == 0) return Value::Err(CellError::Div0);
  return Value::Num(sum / count);
}

Value Min(Evaluator& ev, const FormulaNode& call) { return MinOrMax(ev, call, true); }
Value Max(Evaluator& ev, const FormulaNode& call) { return MinOrMax(ev, call, false); }
Value Count(Evaluator& ev, const FormulaNode& call) { return Counted(ev, call, false); }
Value CountA(Evaluator& ev, const FormulaNode& call) { return Counted(ev, call, true); }

Value Round(Evaluator& ev, const FormulaNode& call) {
  return OfTwoNumbers(ev, call, [](double x, double d) {
    // A negative digit count rounds to the left of the point: 1234 with -2 scales to 12.34, rounds
    // to 12 and comes back as 1200. The clamp keeps the cast to int within range.
    const int digits = static_cast<int>(std::clamp(std::trunc(d), -308.0, 308.0));
    const double scale = std::pow(10.0, digits);
    // Half away from zero, after removing the binary representation's last-digit noise.
    const double scaled = x * scale;
    // 1.005 * 100 comes out as the double just below 100.5; one step up makes it 100.5, so two
    // digits give 1.01 and not 1. Working on the absolute value and putting the sign back
    // afterwards turns -2.5 into -3.
    const double nudged = std::nextafter(std::fabs(scaled), INFINITY);
    return Value::Num(std::copysign(std::floor(nudged + 0.5), scaled) / scale);
  });
}

Value Abs(Evaluator& ev, const FormulaNode& call) {
  return OfNumber(ev, call, [](double x) { return Value::Num(std::fabs(x)); });
}

Value Int(Evaluator& ev, const FormulaNode& call) {
  // Rounds towards minus infinity, not towards zero: -2.5 gives -3.
  return OfNumber(ev, call, [](double x) { return Value::Num(std::floor(x)); });
}

Value Sqrt(Evaluator& ev, const FormulaNode& call) {
  return OfNumber(ev, call, [](double x) { return x < 0 ? Value::Err(CellError::Num) : Value::Num(std::sqrt(x)); });
}

Value Mod(Evaluator& ev, const FormulaNode& call) {
  return OfTwoNumbers(ev, call, [](double x, double y) {
    if (y == 0) return Value::Err(CellError::Div0);
    // Because the quotient is floored, the result takes the sign of the divisor: -3 and 2 give -3
    // + 4 = 1, while 3 and -2 give 3 - 4 = -1.
    return Value::Num(x - y * std::floor(x / y));
  });
}

Value Power(Evaluator& ev, const FormulaNode& call) {
  return OfTwoNumbers(ev, call, [](double x, double y) {
    // Zero to a negative power is a division by zero and is reported as one. Other results that
    // are not finite, such as a negative base with a fractional exponent, become a Num error
    // inside Value::Num.
    if (x == 0 && y < 0) return Value::Err(CellError::Div0);
    return Value::Num(std::pow(x, y));
  });
}

}  // namespace lf::functions
