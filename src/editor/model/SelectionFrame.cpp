/*
 * Builds the frame drawn around a selection and finds the resize and rotation handles on it. Both
 * selectionFrame overloads end in withPivot, so the pivot is always the centre of bounds. A lone
 * element keeps its own angle and unrotated bounds, while several elements get a box aligned to
 * the axes with angle 0. Hit tests work in the frame's unturned space: resizeHandleAt turns the
 * pointer back by -angle before calling handleAt, while hitsRotationHandle turns the handle
 * forward instead.
 */
#include "editor/model/SelectionFrame.h"

#include <cmath>

#include "editor/model/ElementTraits.h"

namespace plenk {

namespace {

SelectionFrame withPivot(SelectionFrame frame) {
  frame.pivot = {frame.bounds.x + frame.bounds.width / 2, frame.bounds.y + frame.bounds.height / 2};
  return frame;
}

}  // namespace

std::optional<SelectionFrame> selectionFrame(std::span<const Element> selected) {
  if (selected.empty()) return std::nullopt;
  SelectionFrame frame;
  if (selected.size() == 1) {
    const Element& only = selected.front();
    frame.bounds = toRect(elementBounds(only));
    frame.angle = only.angle();
    frame.grip = !isConnector(only.elementType());
  } else {
    // Several elements take sceneBounds' box, and angle 0 and grip true come from the struct
    // defaults.
    frame.bounds = *sceneBounds(selected);
  }
  return withPivot(frame);
}

std::optional<SelectionFrame> selectionFrame(std::span<const Element* const> selected,
                                             std::span<const Bounds> bounds) {
  // Bounds lists of a different length give nothing, just as an empty selection does.
  if (selected.empty() || bounds.size() != selected.size()) return std::nullopt;
  // A single element goes to the first overload, which recomputes its bounds instead of reading
  // bounds[0], so it keeps its angle and grip.
  if (selected.size() == 1) return selectionFrame(std::span<const Element>(selected.front(), 1));
  Bounds all = rotatedBounds(bounds.front(), selected.front()->angle());
  for (std::size_t i = 1; i < selected.size(); ++i) {
    const Bounds b = rotatedBounds(bounds[i], selected[i]->angle());
    all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
           std::max(all.maxY, b.maxY)};
  }
  SelectionFrame frame;
  frame.bounds = toRect(all);
  return withPivot(frame);
}

std::array<ResizeHandle, 8> selectionHandles(const Rect& f) noexcept {
  const double l = f.x, t = f.y, r = f.x + f.width, b = f.y + f.height;
  const double cx = f.x + f.width / 2, cy = f.y + f.height / 2;
  return {{{"nw", {l, t}},
           {"n", {cx, t}},
           {"ne", {r, t}},
           {"e", {r, cy}},
           {"se", {r, b}},
           {"s", {cx, b}},
           {"sw", {l, b}},
           {"w", {l, cy}}}};
}

Point rotationHandlePoint(const Rect& frame, double invZoom) noexcept {
  // The offset is scaled by invZoom so that it stays 22 viewport pixels at any zoom; at zoom 2 it
  // is 11 scene units.
  return {frame.x + frame.width / 2, frame.y - kRotationHandleOffset * invZoom};
}

std::optional<std::string_view> handleAt(const Rect& frame, Point p, double tolerance) noexcept {
  for (const ResizeHandle& h : selectionHandles(frame)) {
    // The test is a square, not a circle, so a point 9 off on both axes still picks a handle at
    // tolerance 9; where handles overlap, the earliest in nw..w order wins.
    if (std::abs(h.point.x - p.x) <= tolerance && std::abs(h.point.y - p.y) <= tolerance) return h.dir;
  }
  return std::nullopt;
}

std::string_view resizeCursor(std::string_view dir) noexcept {
  if (dir == "nw" || dir == "se") return "nwse-resize";
  if (dir == "ne" || dir == "sw") return "nesw-resize";
  if (dir == "n" || dir == "s") return "ns-resize";
  if (dir == "e" || dir == "w") return "ew-resize";
  return "default";
}

bool hitsRotationHandle(const SelectionFrame& frame, Point p, double invZoom, double radius) noexcept {
  if (!frame.grip) return false;
  const Point handle = rotatePoint(rotationHandlePoint(frame.bounds, invZoom), frame.pivot, frame.angle);
  return std::hypot(p.x - handle.x, p.y - handle.y) <= radius;
}

std::optional<std::string_view> resizeHandleAt(const SelectionFrame& frame, Point p, double radius) noexcept {
  return handleAt(frame.bounds, rotatePoint(p, frame.pivot, -frame.angle), radius);
}

}  // namespace plenk
