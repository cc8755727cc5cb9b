#pragma once
// One QApplication for every widget test of the program, made by the first test that needs it.

#include <QApplication>

namespace lf {

inline void EnsureGuiApp() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "test_gui";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the test program ends
}

}  // namespace lf
