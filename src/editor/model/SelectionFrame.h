#pragma once
// The frame drawn around a selection and the handles on it. The painter
// draws them and the canvas picks them with the same geometry, so a handle is
// grabbed exactly where it is seen.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "editor/model/Element.h"
#include "editor/model/Geometry.h"
#include "editor/model/Point.h"

namespace plenk {

// Handles are picked within this many viewport pixels (divide by the zoom).
inline constexpr double kHandleRadius = 9;
// The rotation handle sits this many viewport pixels above the frame's top edge.
inline constexpr double kRotationHandleOffset = 22;

struct SelectionFrame {
  // One element: its unrotated bounds. Several: the box around their rotated bounds.
  Rect bounds;
  // The single element's angle; 0 for several.
  double angle = 0;
  // The centre of `bounds`, about which the frame turns.
  Point pivot;
  // Whether the rotation handle exists: not for a lone line or arrow.
  bool grip = true;
};

// Nothing for an empty selection.
std::optional<SelectionFrame> selectionFrame(std::span<const Element> selected);
// The same frame from each selected element's `elementBounds`, worked out
// already by a caller that needs them too (one per element, in order).
std::optional<SelectionFrame> selectionFrame(std::span<const Element* const> selected,
                                             std::span<const Bounds> bounds);

struct ResizeHandle {
  std::string_view dir;  // "nw", "n", "ne", "e", "se", "s", "sw", "w"
  Point point;
};

// The eight resize handles, unturned, in the order nw n ne e se s sw w.
std::array<ResizeHandle, 8> selectionHandles(const Rect& frame) noexcept;
// The rotation handle's centre, unturned; `invZoom` is 1 / zoom.
Point rotationHandlePoint(const Rect& frame, double invZoom) noexcept;
// The first handle whose point lies within `tolerance` of p on each axis.
// p must already be turned back by the frame's angle.
std::optional<std::string_view> handleAt(const Rect& frame, Point p, double tolerance) noexcept;
// The cursor name of a resize handle: "nwse-resize", "nesw-resize",
// "ns-resize" or "ew-resize"; "default" for an unknown direction.
std::string_view resizeCursor(std::string_view dir) noexcept;

// Whether p lies within `radius` of the turned rotation handle.
bool hitsRotationHandle(const SelectionFrame& frame, Point p, double invZoom, double radius) noexcept;
// The resize handle under p, turning p back by the frame's angle first.
std::optional<std::string_view> resizeHandleAt(const SelectionFrame& frame, Point p, double radius) noexcept;

}  // namespace plenk
