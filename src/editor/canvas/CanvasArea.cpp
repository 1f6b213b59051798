#include "editor/canvas/CanvasArea.h"

#include <QResizeEvent>

#include "editor/canvas/CanvasWidget.h"
#include "editor/canvas/Minimap.h"
#include "editor/canvas/palette/ToolBar.h"

namespace plenk {

CanvasArea::CanvasArea(SceneStore& store, QWidget* parent) : QWidget(parent) {
  canvas_ = new CanvasWidget(store, this);
  toolBar_ = new ToolBar(store, this);
  minimap_ = new Minimap(store, this);
  toolBar_->raise();
  minimap_->raise();
}

void CanvasArea::setDarkTheme(bool dark) {
  canvas_->setDarkTheme(dark);
  toolBar_->setDark(dark);
  minimap_->setDark(dark);
}

void CanvasArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  canvas_->setGeometry(rect());
  toolBar_->placeIn(rect());
  minimap_->setAreaSize(width(), height());
  minimap_->move(width() - kMinimapInset - minimap_->width(), height() - kMinimapInset - minimap_->height());
}

}  // namespace plenk
