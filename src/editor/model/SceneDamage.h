#pragma once
// Which pixels of a kept picture of the scene a change makes stale: the
// painted extents of what changed, long connectors cut into pieces along
// their lines, the element whose text is being typed and class boxes whose
// override marks changed. Everything here is pure; the canvas keeps the
// picture and repaints what this names.

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/model/Camera.h"
#include "editor/model/ElementList.h"
#include "editor/model/Geometry.h"

namespace plenk {

class SceneIndex;

// Class box id -> indices of its method rows that override an inherited method.
using MethodOverrides = std::unordered_map<std::string, std::set<int>>;

// What a picture of the scene was painted from, apart from the view.
struct PaintedScene {
  // The painted list's index; null when unknown (everything is stale).
  const SceneIndex* index = nullptr;
  std::string_view background;
  std::string_view editingId;  // empty: nothing is being edited
  const MethodOverrides* overrides = nullptr;  // null: none
};

// The picture's pixels: the camera it shows, device pixels per logical one
// and its size in device pixels.
struct PictureView {
  Camera camera;
  double dpr = 1;
  int width = 0;
  int height = 0;
};

// Antialiased edges reach past an element's painted extent by a pixel.
inline constexpr int kDamageMargin = 2;
// Connector damage past this many device pixels of box is cut along the line.
inline constexpr double kLongConnectorPixels = 160;
// Longest piece, in device pixels, a changed connector's damage is cut into.
inline constexpr double kConnectorPiecePixels = 96;

// The rectangles of the picture (within it, none empty) to repaint when the
// picture of `before` is to show `after` under the same view. They may
// overlap. A change of background, an unknown `before` or a changed element
// without a finite extent names the whole picture; no change names none.
std::vector<DeviceRect> sceneDamage(const PaintedScene& before, const PaintedScene& after, const PictureView& view);

// Whether `after` is a different scene rather than an edit of `before`: an
// edit keeps nearly every record, a loaded document shares none. Looking at
// both ends is enough to tell.
bool isAnotherScene(const ElementList& before, const ElementList& after);

}  // namespace plenk
