#pragma once
// What the widget tests share: one application for the whole test program, finding a dialog's widgets
// by their object names, and pictures of windows. With LEXIFORGE_GUI_SHOTS set to a folder, Shot saves
// each window shown to it there as a PNG, for a person to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace lf {

// Never destroyed: a QApplication torn down among the other static objects at exit crashes after the
// tests have passed.
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "test_gui";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// The first member of a fixture whose members are widgets: the application exists before they do.
struct WithApp {
  WithApp() { App(); }
};

template <typename Widget>
Widget* Child(QWidget& window, const char* name) {
  auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

inline void Shot(QWidget& window, const char* name) {
  if (const char* folder = std::getenv("LEXIFORGE_GUI_SHOTS")) {
    window.show();
    QApplication::processEvents();
    window.grab().save(QString::fromLocal8Bit(folder) + "/" + QString::fromLatin1(name) + ".png");
  }
}

}  // namespace lf
