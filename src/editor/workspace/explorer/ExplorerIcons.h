#pragma once
// The sidebar's line icons: one per diagram kind, a library, a folder, a
// plain document, the chevrons, the plus and the sidebar toggles. Drawn as
// paths on a 16-unit grid so they stay sharp at any size and pixel ratio.

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <string_view>

#include "editor/model/DiagramKind.h"

class QPainter;

namespace plenk {

struct WorkspaceNode;

enum class ExplorerIcon {
  freestyle,
  flowchart,
  object,
  er,
  mindmap,
  library,
  folder,
  document,
  chevronDown,
  chevronRight,
  plus,
  collapseSidebar,
  expandSidebar,
};

// Paints the icon into box (logical pixels) in colour; the painter's state
// is left as it was.
void paintExplorerIcon(QPainter& painter, ExplorerIcon icon, const QRectF& box, const QColor& colour);

// The icon as a QIcon for buttons, drawn afresh for every size and ratio.
QIcon explorerIcon(ExplorerIcon icon, const QColor& colour);

// The icon of a diagram kind; any other or no kind is a plain document.
ExplorerIcon kindIcon(DiagramKind kind);
// Folders the folder icon; library files the library icon; documents the
// icon of their kind.
ExplorerIcon nodeIcon(const WorkspaceNode& node);

}  // namespace plenk
