#pragma once
// CenterForm: a window placed in the middle of the screen its parent is on (or the main screen), as the
// about box, the splash and the line input box are, rather than over the parent.

#include <QGuiApplication>
#include <algorithm>
#include <QScreen>
#include <QWidget>

namespace lf {

inline void CenterForm(QWidget& window) {
  window.adjustSize();
  QScreen* screen = window.parentWidget() ? window.parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QRect placed(QPoint(), window.frameGeometry().size());
  placed.moveCenter(area.center());
  // A window larger than the screen keeps its title bar in sight.
  window.move(std::max(placed.left(), area.left()), std::max(placed.top(), area.top()));
}

}  // namespace lf
