#pragma once
// Formulas in an OpenDocument spreadsheet (OpenFormula) and in the sheet's grammar, both ways: the one
// place the reader and the writer translate them.

#include <string>
#include <string_view>

#include "platform/sheet/formula/formula.h"

namespace lf {

// An OpenFormula text ("of:=SUM([.A1:.B2];3)") in the sheet's grammar ("=SUM(A1:B2,3)"); empty when it
// refers to another sheet or is not OpenFormula.
std::string FormulaFromOpenFormula(std::string_view text);

// A formula of the sheet's grammar ("=SUM(A1:B2,3)") in OpenFormula ("of:=SUM([.A1:.B2];3)").
std::string OpenFormulaText(std::string_view formula, const CompiledFormula& compiled);

}  // namespace lf
