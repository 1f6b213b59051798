#pragma once
// Widget tests share one application for the whole run.

#include <QApplication>

namespace plenk::testing {

inline QApplication& widgetsApp() {
  static int argc = 1;
  static char name[] = "plenk_shell_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A fixture's first member, for fixtures whose other members are widgets.
struct WidgetsAppFirst {
  WidgetsAppFirst() { widgetsApp(); }
};

}  // namespace plenk::testing
