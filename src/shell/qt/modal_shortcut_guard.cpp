/*
 * Swallows Qt shortcut events for actions that are direct children of the guarded window while a
 * modal dialog is open; the filter sits on the application object because the events go to the
 * actions.
 */
#include "shell/qt/modal_shortcut_guard.h"

#include <QAction>
#include <QApplication>
#include <QEvent>

namespace lf {

ModalShortcutGuard::ModalShortcutGuard(QObject* window) : QObject(window), window_(window) {
  QCoreApplication::instance()->installEventFilter(this);
}

ModalShortcutGuard::~ModalShortcutGuard() { QCoreApplication::instance()->removeEventFilter(this); }

bool ModalShortcutGuard::eventFilter(QObject* watched, QEvent* event) {
  // Actions with another parent, such as a dialog's own, keep their shortcuts.
  if (event->type() == QEvent::Shortcut && watched->parent() == window_ && qobject_cast<QAction*>(watched) &&
      QApplication::activeModalWidget())
    return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace lf
