#pragma once
// Font work needs a GUI application; tests share one for the whole run, with
// the bundled fonts registered as the program does at start.

#include <QGuiApplication>

#include "assets/BundledFonts.h"

namespace plenk::testing {

inline QGuiApplication& guiApp() {
  static int argc = 1;
  static char name[] = "plenk_assets_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    auto* created = new QGuiApplication(argc, argv);
    registerBundledFonts();
    return created;
  }();
  return *app;
}

}  // namespace plenk::testing
