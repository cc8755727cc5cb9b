/*
 * Maps pattern numbers to Qt brush styles through one switch, in which several numbers share a
 * brush, as 5 and 11 do. Zero and numbers outside 1 to 18 give NoBrush, which paints nothing.
 */
#include "platform/sheet/qt/cell_pattern_brush.h"

namespace lf {

Qt::BrushStyle PatternBrushStyle(int pattern) {
  switch (pattern) {
    case 1: return Qt::SolidPattern;
    case 2: return Qt::Dense4Pattern;
    case 3: return Qt::Dense3Pattern;
    case 4: return Qt::Dense5Pattern;
    case 5: case 11: return Qt::HorPattern;
    case 6: case 12: return Qt::VerPattern;
    case 7: case 13: return Qt::BDiagPattern;
    case 8: case 14: return Qt::FDiagPattern;
    case 9: case 10: case 16: return Qt::DiagCrossPattern;
    case 15: return Qt::CrossPattern;
    case 17: return Qt::Dense6Pattern;
    case 18: return Qt::Dense7Pattern;
    default: return Qt::NoBrush;
  }
}

}  // namespace lf
