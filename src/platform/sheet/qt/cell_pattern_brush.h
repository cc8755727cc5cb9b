#pragma once
// A worksheet pattern number (0 none, 1 solid, 2..18 the hatches) as the nearest of Qt's brushes, for
// everything that paints cells.

#include <Qt>

namespace lf {

Qt::BrushStyle PatternBrushStyle(int pattern);

}  // namespace lf
