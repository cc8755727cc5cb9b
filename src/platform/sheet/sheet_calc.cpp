#include "platform/sheet/sheet_impl.h"

namespace lf {

// First cut: formulas keep their text and no value yet.
void Sheet::Impl::CellChanged(int, int) {}
void Sheet::Impl::RecalculateAll() {}
void Sheet::Impl::ForgetDependencies() {}
void Sheet::Impl::RemoveDependencies(std::uint32_t, FormulaCell&) {}
void Sheet::Impl::UpdateLookupKey(int, int) {}

}  // namespace lf
