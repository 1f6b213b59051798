/*
 * Each handler accepts its pointer event, so clicks, drags, the wheel and right clicks on the
 * panel's own background stop here and are not passed on to the parent widget.
 */
#include "editor/theme/FloatingPanel.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace plenk {

void FloatingPanel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void FloatingPanel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void FloatingPanel::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void FloatingPanel::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void FloatingPanel::wheelEvent(QWheelEvent* event) { event->accept(); }
void FloatingPanel::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace plenk
