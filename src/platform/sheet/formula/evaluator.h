#pragma once
// The evaluator: walks a formula's tree, brings the cells it reads up to date first, and records what it
// read so that the sheet knows which formulas a change dirties. The spreadsheet functions themselves live
// in their families (functions_lookup.cpp, functions_text.cpp, functions_maths.cpp, functions_logic.cpp)
// and are found through the function table.
//
// Evaluation recurses into dirty precedents; beyond a depth limit the evaluation is set aside and the
// precedent evaluated first from an explicit stack, so long chains never exhaust the machine stack. A cell
// that is read while it is being evaluated is part of a cycle and reads as an error value.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet/cell_reference.h"
#include "platform/sheet/formula/cell_store.h"
#include "platform/sheet/formula/dependency_graph.h"
#include "platform/sheet/formula/value.h"

namespace lf {

inline Value FromCell(const Cell* cell) {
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

inline std::string LookupKeyOf(const Cell* cell) {
  if (!cell) return {};
  return LookupKeyOf(cell->type, cell->number, cell->text);
}

// What the evaluator asks of the sheet beyond its cells and who read them: the range a defined name stands
// for, and keeping the lookup indexes right once a formula's value changed (which may dirty the lookups
// that found it).
class CalcHost {
 public:
  virtual std::optional<CellRange> FindName(std::string_view name) const = 0;  // letter case ignored
  virtual void UpdateLookupKey(int row, int col) = 0;

 protected:
  ~CalcHost() = default;
};

class Evaluator {
 public:
  Evaluator(CellStore& cells, DependencyGraph& graph, CalcHost& host) : cells_(cells), graph_(graph), host_(host) {}

  // Evaluates a dirty formula; false when it was set aside until `need` has been evaluated.
  bool EvaluateTop(std::uint32_t key);
  std::uint32_t need = 0;

  // ---- for the spreadsheet functions ----

  CellStore& cells() { return cells_; }
  DependencyGraph& graph() { return graph_; }
  // True once the evaluation has been set aside: every caller returns at once, its result unused.
  bool aborted() const { return aborted_; }

  Value Eval(std::uint32_t index);
  std::uint32_t Arg(const FormulaNode& call, int i) const {
    assert(i >= 0 && i < call.argc);
    return frame_->formula->args[call.a + static_cast<std::uint32_t>(i)];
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
  // A one-cell range is that cell's value; a larger one is #VALUE! where one value is wanted.
  Value Scalar(Value v) {
    if (v.kind != Value::Kind::Range) return v;
    if (v.range.Rows() == 1 && v.range.Cols() == 1) return ReadCell(v.range.firstRow, v.range.firstCol);
    return Value::Err(CellError::Value);
  }

  // A cell's current value, recorded as read.
  Value ReadCell(int row, int col);
  // Makes sure the cell's value is current; `circular` set when it is on a cycle with this formula. False
  // when evaluation was set aside.
  bool EnsureClean(int row, int col, bool& circular);
  void AddDep(Dependency::Kind kind, std::uint32_t id, std::uint32_t slot = 0);
  // The formula being evaluated reaches the one numbered `order` (for finding the groups of a cycle).
  void Reaches(std::uint32_t order) {
    if (frame_ && frame_->owner) frame_->owner->low = std::min(frame_->owner->low, order);
  }

  // Visits the cells of a range that hold something, in row order within each column, until the visitor
  // says stop; false when aborted. Every formula in the range is brought up to date even after the visitor
  // stopped, so that what a range reads does not depend on the order of evaluation (a cycle through the
  // range is found whichever of its cells is evaluated first).
  template <class Visit>
  bool ForRange(const CellRange& r, Visit&& visit) {
    bool visiting = true;
    AddDep(Dependency::Kind::Range, graph_.RangeId(r));
    const CellStore& cells = cells_;
    return cells.ForEachStored(r, [&](int row, int col, const Cell& cell) {
      if (!cell.HasContent()) return true;
      bool circular = false;
      if (cell.formula && !EnsureClean(row, col, circular)) return false;
      if (visiting) visiting = visit(circular ? Value::Err(kCircularError) : FromCell(&cell));
      return true;
    });
  }

  // Numbers from the arguments, as SUM, AVERAGE, MIN, MAX and PRODUCT take them: in ranges only numbers
  // count; given directly, texts that read as numbers and logical values count too. The first error met,
  // or nullopt; CellError::None when aborted.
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

 private:
  struct Frame {
    Dependencies deps;
    const CompiledFormula* formula = nullptr;
    FormulaCell* owner = nullptr;
    bool readsItself = false;
  };

  bool Evaluate(std::uint32_t key);
  void CloseGroup(std::uint32_t key, FormulaCell& f, bool readsItself);
  Value Arithmetic(const FormulaNode& node);
  Value Call(const FormulaNode& call);
  const FormulaNode& Node(std::uint32_t i) const { return frame_->formula->nodes[i]; }

  CellStore& cells_;
  DependencyGraph& graph_;
  CalcHost& host_;
  Frame* frame_ = nullptr;
  std::uint32_t counter_ = 0;
  std::vector<std::uint32_t> group_;  // formulas evaluated whose group is not closed yet
  int depth_ = 0;
  bool aborted_ = false;
};

}  // namespace lf
