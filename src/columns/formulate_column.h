#pragma once
// The Formulate operation on the active sheet: a column filled with the lookup formulas of its recipes.

#include "engine/formulate.h"

namespace lf {

class ProgramState;

inline constexpr const char* kFormulateAction = "trying to formulate column results";

// The Formulate operation on the active sheet's current column, from the recipes of column FMLFORMULAS.
// A failure is reported here, with the action "trying to formulate column results", and gives false.
bool FormulateColumn(ProgramState& state, const ColumnPropertyRecord& record);

}  // namespace lf
