/*
 * Builds the editing area's child widgets over the shared scene store and theme, and keeps their
 * placement in step with the area's size. The controller's context-menu callback and the scene
 * index's refined listener both call back into this area, and the destructor clears both. The
 * context menu is made lazily on the window, so the export callback and the clipboard are kept
 * here and handed to each new menu.
 */
#include "editor/canvas/CanvasArea.h"

#include <QResizeEvent>

#include "editor/canvas/CanvasWidget.h"
#include "editor/canvas/Minimap.h"
#include "editor/canvas/keys/ContextMenu.h"
#include "editor/canvas/palette/ToolBar.h"
#include "editor/canvas/style/StylePanel.h"
#include "editor/canvas/text/InPlaceTextField.h"
#include "editor/model/SceneIndex.h"

namespace plenk {

CanvasArea::CanvasArea(SceneStore& store, const ThemeStore& theme, QWidget* parent)
    : QWidget(parent), store_(store), theme_(theme) {
  canvas_ = new CanvasWidget(store, theme, this);
  textField_ = new InPlaceTextField(store, theme, this);
  textField_->setFocusHome(canvas_);
  toolBar_ = new ToolBar(store, theme, this);
  minimap_ = new Minimap(store, theme, this);
  stylePanel_ = new StylePanel(store, theme, this);
  stylePanel_->move(kStylePanelInset, kStylePanelInset);
  // The floating panels go above the canvas and the text field; the minimap, raised last, ends up
  // topmost.
  toolBar_->raise();
  stylePanel_->raise();
  minimap_->raise();
  canvas_->controller().onContextMenu = [this](const ContextAnchor& anchor) { openContextMenu(anchor); };
  // A huge document is shown before all of it is measured; once it is, the
  // canvas takes the exact index and the overview its exact boxes.
  SceneIndex::setRefinedListener([this] {
    // Queued onto this object's thread, so the repaint runs in the event loop whatever thread
    // calls the listener. Qt drops the queued call if the area is already gone.
    QMetaObject::invokeMethod(
        this,
        [this] {
          canvas_->controller().repaint();
          minimap_->refreshMeasured();
        },
        Qt::QueuedConnection);
  });
}

// The menu lives on the window, not in the area, so it goes with the area by hand.
CanvasArea::~CanvasArea() {
  // Both hooks are cleared first, so neither the index nor the controller calls into an area that
  // is being destroyed.
  SceneIndex::setRefinedListener(nullptr);
  canvas_->controller().onContextMenu = nullptr;
  // If the window already destroyed the menu, the QPointer gives null and the delete does nothing.
  delete contextMenu_.data();
}

void CanvasArea::setExportSelection(std::function<void(ElementList)> exportSelection) {
  exportSelection_ = std::move(exportSelection);
  if (contextMenu_) contextMenu_->setExportSelection(exportSelection_);
}

void CanvasArea::setSystemClipboard(SystemClipboard* clipboard) {
  clipboard_ = clipboard;
  if (contextMenu_) contextMenu_->setSystemClipboard(clipboard);
}

CanvasContextMenu* CanvasArea::contextMenu() const { return contextMenu_.data(); }

void CanvasArea::openContextMenu(const ContextAnchor& anchor) {
  // A menu made for another window, after the area was reparented, is deleted, and a new one is
  // made on the current window.
  if (contextMenu_ && contextMenu_->parentWidget() != window()) delete contextMenu_.data();
  if (!contextMenu_) {
    contextMenu_ = new CanvasContextMenu(store_, theme_, window());
    contextMenu_->setExportSelection(exportSelection_);
    contextMenu_->setSystemClipboard(clipboard_);
    // Closing the menu clears the anchor that contextClick set on the controller.
    contextMenu_->onClosed = [this] { canvas_->controller().clearContextAnchor(); };
  }
  contextMenu_->openAt(anchor);
}

void CanvasArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  canvas_->setGeometry(rect());
  toolBar_->placeIn(rect());
  minimap_->setAreaSize(width(), height());
  // The minimap's size is set first, so its new width and height place it kMinimapInset from the
  // bottom-right corner.
  minimap_->move(width() - kMinimapInset - minimap_->width(), height() - kMinimapInset - minimap_->height());
}

}  // namespace plenk
