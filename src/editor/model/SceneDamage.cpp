#include "editor/model/SceneDamage.h"

#include <algorithm>
#include <cmath>

#include "editor/model/ChangeSet.h"
#include "editor/model/ElementTraits.h"
#include "editor/model/PaintExtent.h"
#include "editor/model/SceneIndex.h"

namespace plenk {

namespace {

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// The world box as device pixels of the picture, grown for antialiasing and
// cut to the picture; a box without finite limits is the whole picture.
DeviceRect deviceRectOf(const Bounds& b, const PictureView& view, double s) {
  const int width = std::max(view.width, 0);
  const int height = std::max(view.height, 0);
  if (!std::isfinite(b.minX) || !std::isfinite(b.minY) || !std::isfinite(b.maxX) || !std::isfinite(b.maxY))
    return {0, 0, width, height};
  // Far outside the picture: clamp before converting to int.
  const auto pixel = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
  const int l = std::max(pixel(std::floor((b.minX - view.camera.x) * s) - kDamageMargin), 0);
  const int t = std::max(pixel(std::floor((b.minY - view.camera.y) * s) - kDamageMargin), 0);
  const int r = std::min(pixel(std::ceil((b.maxX - view.camera.x) * s) + kDamageMargin), width);
  const int bottom = std::min(pixel(std::ceil((b.maxY - view.camera.y) * s) + kDamageMargin), height);
  if (r <= l || bottom <= t) return {};
  return {l, t, r - l, bottom - t};
}

// The world boxes the change of elements leaves stale.
void elementDamage(const PaintedScene& before, const PaintedScene& after, double s, std::vector<Bounds>& boxes) {
  const SceneIndex& from = *before.index;
  const SceneIndex& to = *after.index;
  // A long connector that moved damages the pixels along it, not its whole
  // box: a diagonal across the scene would otherwise repaint half of it.
  const ChangeSet changes = diffElements(from.elements(), to.elements());
  ChangeSet rest;
  const auto piecesOf = [&](const SceneIndex& index, const std::string& id) {
    const auto pos = index.byId().positionOf(id);
    if (!pos || index.byId().positionsOf(id).size() != 1) return false;
    const Element& e = index.elements()[*pos];
    const auto& extent = index.extentAt(*pos);
    if (!isConnector(e.elementType()) || !extent) return false;
    if (std::max(extent->width(), extent->height()) * s < kLongConnectorPixels) return false;
    std::vector<Bounds> pieces = connectorPieces(e, *extent, kConnectorPiecePixels / s);
    if (pieces.empty()) return false;
    boxes.insert(boxes.end(), pieces.begin(), pieces.end());
    return true;
  };
  // The text being typed is not painted: its element damages only what it
  // paints without it, however long the text grows.
  const std::string_view edited = after.editingId;
  const auto editedExtent = [&](const SceneIndex& index) {
    const Element* e = index.byId().find(edited);
    const std::optional<Bounds> extent = e ? paintExtentWhileEdited(*e, index.byId()) : std::nullopt;
    boxes.push_back(extent ? *extent : kWholeScene);
  };
  for (const std::string& id : changes.changed) {
    if (!edited.empty() && id == edited && before.editingId == edited) {
      editedExtent(from);
      editedExtent(to);
      continue;
    }
    // Both sides must be cut; otherwise its boxes come whole.
    const std::size_t kept = boxes.size();
    if (!(piecesOf(from, id) && piecesOf(to, id))) {
      boxes.resize(kept);
      rest.changed.push_back(id);
    }
  }
  for (const std::string& id : changes.added) {
    if (!piecesOf(to, id)) rest.added.push_back(id);
  }
  for (const std::string& id : changes.removed) {
    if (!piecesOf(from, id)) rest.removed.push_back(id);
  }
  const std::vector<Bounds> others = damagedExtents(from, to, rest);
  boxes.insert(boxes.end(), others.begin(), others.end());
}

const MethodOverrides& overridesOf(const PaintedScene& scene) {
  static const MethodOverrides none;
  return scene.overrides ? *scene.overrides : none;
}

}  // namespace

std::vector<DeviceRect> sceneDamage(const PaintedScene& before, const PaintedScene& after, const PictureView& view) {
  const double s = finiteOr(view.camera.zoom, 1) * view.dpr;
  std::vector<Bounds> boxes;
  if (!before.index || !after.index || before.background != after.background) {
    boxes.push_back(kWholeScene);
  } else if (!before.index->elements().sameAs(after.index->elements())) {
    elementDamage(before, after, s, boxes);
  }
  if (before.index && after.index) {
    // The edited element hides its text; overridden methods are marked.
    const auto extentOf = [&](const SceneIndex& index, std::string_view id) {
      if (const auto pos = index.byId().positionOf(id)) {
        const auto& extent = index.extentAt(*pos);
        boxes.push_back(extent ? *extent : kWholeScene);
      }
    };
    const SceneIndex& from = *before.index;
    const SceneIndex& to = *after.index;
    if (before.editingId != after.editingId) {
      if (!before.editingId.empty()) extentOf(from, before.editingId), extentOf(to, before.editingId);
      if (!after.editingId.empty()) extentOf(from, after.editingId), extentOf(to, after.editingId);
    }
    const MethodOverrides& was = overridesOf(before);
    const MethodOverrides& is = overridesOf(after);
    if (was != is) {
      for (const auto& [id, rows] : was) {
        const auto it = is.find(id);
        if (it == is.end() || it->second != rows) extentOf(from, id), extentOf(to, id);
      }
      for (const auto& [id, rows] : is) {
        if (!was.count(id)) extentOf(to, id);
      }
    }
  }
  std::vector<DeviceRect> rects;
  rects.reserve(boxes.size());
  for (const Bounds& b : boxes) {
    const DeviceRect r = deviceRectOf(b, view, s);
    if (r.width > 0 && r.height > 0) rects.push_back(r);
  }
  return rects;
}

bool isAnotherScene(const ElementList& before, const ElementList& after) {
  if (before.sameAs(after)) return false;
  if (before.empty() || after.empty()) return !(before.empty() && after.empty());
  return !before[0].sameAs(after[0]) && !before[before.size() - 1].sameAs(after[after.size() - 1]);
}

}  // namespace plenk
