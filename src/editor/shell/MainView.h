#pragma once
// The editing window's page: a 48-pixel top bar across the window, the
// Explorer column on the left below it and the editing area taking the rest.
// Each region is an empty container with a fixed object name ("topBar",
// "explorer", "editingArea") that the features filling it build upon.

#include <QWidget>

#include "host/Page.h"

namespace plenk {

class ExplorerColumn;
class WindowDragArea;

class MainView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTopBarHeight = 48;

  explicit MainView(const PageContext& context, QWidget* parent = nullptr);

  WindowDragArea* topBar() const { return topBar_; }
  ExplorerColumn* explorer() const { return explorer_; }
  QWidget* editingArea() const { return editingArea_; }
  const PageContext& context() const { return context_; }

 private:
  PageContext context_;
  WindowDragArea* topBar_ = nullptr;
  ExplorerColumn* explorer_ = nullptr;
  QWidget* editingArea_ = nullptr;
};

}  // namespace plenk
