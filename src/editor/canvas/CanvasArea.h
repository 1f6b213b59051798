#pragma once
// The editing area of the main window: the drawing surface filling it, with
// the tool palette floating centred at its top, the style panel in its
// top-left corner and the minimap in its bottom-right corner. Text is typed
// in a field laid over the surface, beneath the floating panels.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "editor/model/ElementList.h"

namespace plenk {

class CanvasContextMenu;
struct ContextAnchor;
class CanvasWidget;
class Minimap;
class SceneStore;
class ThemeStore;
class StylePanel;
class SystemClipboard;
class InPlaceTextField;
class ToolBar;

class CanvasArea : public QWidget {
  Q_OBJECT
 public:
  // Distance of the minimap from the right and bottom edges.
  static constexpr int kMinimapInset = 12;

  CanvasArea(SceneStore& store, const ThemeStore& theme, QWidget* parent = nullptr);
  ~CanvasArea() override;

  CanvasWidget* canvas() const { return canvas_; }
  ToolBar* toolBar() const { return toolBar_; }
  Minimap* minimap() const { return minimap_; }
  StylePanel* stylePanel() const { return stylePanel_; }
  InPlaceTextField* textField() const { return textField_; }

  // What "Export to PNG" of the context menu does with the selected elements.
  void setExportSelection(std::function<void(ElementList)> exportSelection);
  // What the context menu pastes through and copies pictures to.
  void setSystemClipboard(SystemClipboard* clipboard);
  // The right-click menu, made when it first opens (it floats over the
  // whole window, which the area only knows once it is placed in one).
  CanvasContextMenu* contextMenu() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CanvasWidget* canvas_ = nullptr;
  ToolBar* toolBar_ = nullptr;
  Minimap* minimap_ = nullptr;
  StylePanel* stylePanel_ = nullptr;
  InPlaceTextField* textField_ = nullptr;
  QPointer<CanvasContextMenu> contextMenu_;
  std::function<void(ElementList)> exportSelection_;
  SystemClipboard* clipboard_ = nullptr;
  SceneStore& store_;
  const ThemeStore& theme_;

  void openContextMenu(const ContextAnchor& anchor);
};

}  // namespace plenk
