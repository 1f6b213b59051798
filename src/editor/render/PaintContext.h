#pragma once
// What the drawing functions of one paint share.

#include <QPainter>
#include <vector>

#include "editor/model/ElementIndex.h"
#include "editor/render/PaintRequest.h"
#include "editor/render/RenderCaches.h"
#include "platform/sketch/SketchDrawer.h"
#include "platform/sketch/SketchOptions.h"

namespace plenk {

struct PaintContext {
  QPainter& painter;
  sketch::SketchCanvas& sketch;
  const PaintRequest& request;
  const ElementIndex& byId;
  RenderCaches& caches;
};

// The single mapping from an element's style fields to the sketch options.
sketch::SketchOptions sketchOptions(const Element& element);
// Dash and gap lengths for the element's stroke style; empty for solid.
std::vector<double> dashPattern(const Element& element);

}  // namespace plenk
