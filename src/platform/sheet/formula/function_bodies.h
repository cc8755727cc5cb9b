/*
 * Declares the code run for a formula's function calls, with a single signature that matches
 * FunctionBody, so the function table can store each one as a plain pointer. A body gets the call
 * node rather than computed values and asks the evaluator for arguments by position, so it decides
 * which are evaluated and whether a range stays a range. Bodies read required arguments without
 * looking at argc, relying on the table's minimum counts, which the parser enforces; changing a
 * body's needs means changing its table entry too.
 */
#pragma once
// The bodies of the spreadsheet functions, by family; the function table (function_table.cpp) names them.

#include "platform/sheet/formula/evaluator.h"

namespace lf::functions {

// Shared by the Fn::Unknown entry and the table's entries known to files only, so =ROW(A1) parses
// and then evaluates to #NAME?.
Value UnknownFunction(Evaluator& ev, const FormulaNode& call);

// Lookup (functions_lookup.cpp).
Value VLookup(Evaluator& ev, const FormulaNode& call);
Value HLookup(Evaluator& ev, const FormulaNode& call);
Value Match(Evaluator& ev, const FormulaNode& call);
// With two arguments the number picks a row, unless the range is a single row: INDEX(A1:C4, 2)
// reads A2.
Value Index(Evaluator& ev, const FormulaNode& call);

// Text (functions_text.cpp).
Value Len(Evaluator& ev, const FormulaNode& call);
Value Left(Evaluator& ev, const FormulaNode& call);
Value Right(Evaluator& ev, const FormulaNode& call);
Value Mid(Evaluator& ev, const FormulaNode& call);
Value Upper(Evaluator& ev, const FormulaNode& call);
Value Lower(Evaluator& ev, const FormulaNode& call);
Value Proper(Evaluator& ev, const FormulaNode& call);
Value Trim(Evaluator& ev, const FormulaNode& call);
Value Concatenate(Evaluator& ev, const FormulaNode& call);
Value Exact(Evaluator& ev, const FormulaNode& call);
Value Rept(Evaluator& ev, const FormulaNode& call);
// Not called Value like its Fn: a function of that name in this namespace would hide the type
// Value in the declarations below.
Value ValueOf(Evaluator& ev, const FormulaNode& call);  // VALUE
Value Search(Evaluator& ev, const FormulaNode& call);
Value Find(Evaluator& ev, const FormulaNode& call);
Value Substitute(Evaluator& ev, const FormulaNode& call);

// Maths (functions_maths.cpp).
Value Sum(Evaluator& ev, const FormulaNode& call);
Value Product(Evaluator& ev, const FormulaNode& call);
Value Average(Evaluator& ev, const FormulaNode& call);
Value Min(Evaluator& ev, const FormulaNode& call);
Value Max(Evaluator& ev, const FormulaNode& call);
Value Count(Evaluator& ev, const FormulaNode& call);
Value CountA(Evaluator& ev, const FormulaNode& call);
Value Round(Evaluator& ev, const FormulaNode& call);
Value Abs(Evaluator& ev, const FormulaNode& call);
Value Int(Evaluator& ev, const FormulaNode& call);
Value Sqrt(Evaluator& ev, const FormulaNode& call);
Value Mod(Evaluator& ev, const FormulaNode& call);
Value Power(Evaluator& ev, const FormulaNode& call);

// Logic and information (functions_logic.cpp).
Value If(Evaluator& ev, const FormulaNode& call);
Value And(Evaluator& ev, const FormulaNode& call);
Value Or(Evaluator& ev, const FormulaNode& call);
Value Not(Evaluator& ev, const FormulaNode& call);
Value True(Evaluator& ev, const FormulaNode& call);
Value False(Evaluator& ev, const FormulaNode& call);
Value Na(Evaluator& ev, const FormulaNode& call);
Value IsError(Evaluator& ev, const FormulaNode& call);
Value IsNa(Evaluator& ev, const FormulaNode& call);
Value IsErr(Evaluator& ev, const FormulaNode& call);
Value IsBlank(Evaluator& ev, const FormulaNode& call);
Value IsNumber(Evaluator& ev, const FormulaNode& call);
Value IsText(Evaluator& ev, const FormulaNode& call);

}  // namespace lf::functions
