#pragma once
// The spreadsheet functions, one table of them: the formula parser finds a function's name and argument
// counts here, the evaluator its body, and the worksheet file formulas its number in files, both when
// reading and when writing.

#include <string_view>

#include "platform/sheet/formula/formula.h"

namespace lf {

class Evaluator;
struct Value;

// Evaluates one call; the arguments are the call's nodes, evaluated as the function needs them.
using FunctionBody = Value (*)(Evaluator&, const FormulaNode& call);

struct SheetFunction {
  Fn fn;
  const char* name;  // upper case, as formulas are written
  int minArgs, maxArgs;  // as the sheet takes it; maxArgs -1: any number
  FunctionBody body;
  // In worksheet files (BIFF): the function's number, -1 for none; its argument counts there (BIFF2-4;
  // BIFF5 gave VLOOKUP and HLOOKUP an optional fourth); the first generation that has it; and the
  // parameters (bits, 0-based) that take references, which a writer gives reference-class tokens.
  int fileIndex;
  int fileMinArgs, fileMaxArgs;
  int firstBiff;
  unsigned referenceParams;

  bool FixedArgs() const { return fileMinArgs == fileMaxArgs; }
};

// The entry of a function; Fn::Unknown has one too, whose body gives #NAME?.
const SheetFunction& FunctionOf(Fn fn);
// The function of that name, letter case ignored; nullptr for a name the sheet does not know.
const SheetFunction* FunctionNamed(std::string_view name);
// The function of that number in worksheet files; nullptr for a number the table does not have.
const SheetFunction* FunctionOfFileIndex(int index);

}  // namespace lf
