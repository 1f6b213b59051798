#pragma once
// The editing area of the main window: the drawing surface filling it, with
// the tool palette floating centred at its top and the minimap in its
// bottom-right corner.

#include <QWidget>

namespace plenk {

class CanvasWidget;
class Minimap;
class SceneStore;
class ToolBar;

class CanvasArea : public QWidget {
  Q_OBJECT
 public:
  // Distance of the minimap from the right and bottom edges.
  static constexpr int kMinimapInset = 12;

  explicit CanvasArea(SceneStore& store, QWidget* parent = nullptr);

  CanvasWidget* canvas() const { return canvas_; }
  ToolBar* toolBar() const { return toolBar_; }
  Minimap* minimap() const { return minimap_; }

  void setDarkTheme(bool dark);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CanvasWidget* canvas_ = nullptr;
  ToolBar* toolBar_ = nullptr;
  Minimap* minimap_ = nullptr;
};

}  // namespace plenk
