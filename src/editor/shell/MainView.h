#pragma once
// The editing window's page: a 48-pixel top bar across the window, the
// Explorer column on the left below it and the editing area taking the rest.
// Each region has a fixed object name ("topBar", "explorer", "editingArea");
// the editing area holds the canvas of the open scene.

#include <QWidget>
#include <memory>

#include "host/Page.h"
#include "platform/base/Subscription.h"

namespace plenk {

class CanvasArea;
class ExplorerColumn;
class SceneStore;
class WindowDragArea;

class MainView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTopBarHeight = 48;

  explicit MainView(const PageContext& context, QWidget* parent = nullptr);
  ~MainView() override;

  WindowDragArea* topBar() const { return topBar_; }
  ExplorerColumn* explorer() const { return explorer_; }
  // The drawing surface with its palette and minimap.
  CanvasArea* editingArea() const { return editingArea_; }
  // The open scene: at start an empty, untitled free drawing.
  SceneStore& scene() const { return *scene_; }
  const PageContext& context() const { return context_; }

 private:
  void openHandedOverDiagram();

  PageContext context_;
  std::unique_ptr<SceneStore> scene_;
  Subscription openFileEvents_;
  WindowDragArea* topBar_ = nullptr;
  ExplorerColumn* explorer_ = nullptr;
  CanvasArea* editingArea_ = nullptr;
};

}  // namespace plenk
