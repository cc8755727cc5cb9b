#pragma once
// Keeps the main window's shortcuts from running while a modal dialog is open. They are application
// shortcuts (so that they hold over the grid's own keys), and Qt lets such a shortcut through to an open
// drop-down or completer even inside a modal dialog: Ctrl+A would open Column Properties over the Font dialog.

#include <QObject>

namespace lf {

class ModalShortcutGuard : public QObject {
 public:
  // Guards the shortcuts of the actions owned by window; lives as long as window.
  explicit ModalShortcutGuard(QObject* window);
  ~ModalShortcutGuard() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QObject* window_;
};

}  // namespace lf
