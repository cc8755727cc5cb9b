#pragma once
// The spreadsheet functions, one table of them: the formula parser finds a function's name and argument
// counts here, the evaluator its body.

#include <string_view>

#include "platform/sheet/formula.h"

namespace lf {

class Evaluator;
struct Value;

// Evaluates one call; the arguments are the call's nodes, evaluated as the function needs them.
using FunctionBody = Value (*)(Evaluator&, const FormulaNode& call);

struct SheetFunction {
  Fn fn;
  const char* name;  // upper case, as formulas are written
  int minArgs, maxArgs;  // maxArgs -1: any number
  FunctionBody body;
};

// The entry of a function; Fn::Unknown has one too, whose body gives #NAME?.
const SheetFunction& FunctionOf(Fn fn);
// The function of that name, letter case ignored; nullptr for a name the sheet does not know.
const SheetFunction* FunctionNamed(std::string_view name);

}  // namespace lf
