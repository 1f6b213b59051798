#pragma once
// A shown, active window with a theme, for the cards and the toast.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "../shell/WidgetsApp.h"
#include "../theme/FakeSystemScheme.h"
#include "editor/theme/ThemeStore.h"
#include "platform/storage/LocalStorage.h"

namespace plenk::testing {

class FeedbackWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
  }

  // Made before the window.
  QApplication& app = widgetsApp();
  MemoryStorage storage;
  FakeSystemScheme system;
  ThemeStore theme{storage, system};
  QWidget window;
};

}  // namespace plenk::testing
