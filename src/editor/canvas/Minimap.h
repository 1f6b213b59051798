#pragma once
// The minimap: a small overview of the whole scene and the visible area in a
// panel at the bottom-right of the canvas, which also moves the camera. It
// reads the SceneStore itself and redraws on every change of it, drawing plain
// rectangles only so that a redraw stays cheap at any element count.

#include <QImage>
#include <QWidget>
#include <optional>
#include <vector>

#include "editor/model/Camera.h"
#include "editor/model/ElementList.h"
#include "editor/model/Geometry.h"
#include "editor/model/Point.h"
#include "platform/base/Subscription.h"

namespace plenk {

class SceneStore;
class ThemeStore;

// How the world is laid into the 200 x 140 surface: a world point (wx, wy)
// lands at ((wx - minX) k + ox, (wy - minY) k + oy).
struct MinimapMapping {
  double k = 0;
  double ox = 0;
  double oy = 0;
  double minX = 0;
  double minY = 0;
  double maxX = 0;  // the world rectangle shown, for callers' checks
  double maxY = 0;

  Point toSurface(Point world) const { return {(world.x - minX) * k + ox, (world.y - minY) * k + oy}; }
  Point toWorld(Point surface) const { return {(surface.x - ox) / k + minX, (surface.y - oy) / k + minY}; }
  // False when the scene's numbers give no usable scale.
  bool usable() const;
};

inline constexpr int kMinimapWidth = 200;    // logical pixels of the surface
inline constexpr int kMinimapHeight = 140;
inline constexpr int kMinimapPadding = 4;    // between the panel's edge and the surface
inline constexpr int kMinimapMargin = 12;    // from the canvas area's right and bottom edges
inline constexpr double kMinimapWorldMargin = 40;  // world units around everything shown

// The visible area of an areaWidth x areaHeight canvas and the unrotated
// bounds of every element, grown by 40 units, centred in the surface.
MinimapMapping minimapMapping(const ElementList& elements, const Camera& camera, double areaWidth, double areaHeight);
// The same from the joined boxes of the elements (none for no finite box).
MinimapMapping minimapMapping(const std::optional<Bounds>& content, const Camera& camera, double areaWidth,
                              double areaHeight);

// The camera that centres the area on the world point, zoom unchanged.
Camera cameraCentredOn(Point world, const Camera& camera, double areaWidth, double areaHeight);

class Minimap : public QWidget {
  Q_OBJECT

 public:
  // Listens to the store until destroyed. Its size is fixed; the canvas
  // places it kMinimapMargin pixels from its right and bottom edges.
  Minimap(SceneStore& store, const ThemeStore& theme, QWidget* parent = nullptr);
  ~Minimap() override;

  // The editing area's logical size, for the visible area and for centring.
  void setAreaSize(double width, double height);

  // Draws again when its boxes were bounds (a scene being measured since it
  // was read) and the exact ones are ready.
  void refreshMeasured();

  // The values of the latest redraw.
  const MinimapMapping& mapping() const noexcept { return mapping_; }
  // The surface as drawn (light colours), at the widget's pixel ratio.
  const QImage& surface() const noexcept { return surface_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void redraw();
  void centreOn(QPointF widgetPoint);
  // Measures the boxes of a list not measured yet.
  void measure(const ElementList& elements);

  SceneStore& store_;
  // Each element's box, for the list they were measured for (the camera
  // moves far more often than the scene changes), and all of them joined.
  ElementList measured_;
  std::vector<Bounds> boxes_;
  // Whether boxes_ hold bounds of texts not measured yet (SceneIndex::Sizing).
  bool boundedBoxes_ = false;
  std::optional<Bounds> content_;
  Subscription subscription_;
  double areaWidth_ = 0;
  double areaHeight_ = 0;
  const ThemeStore& theme_;
  // The theme the picture was drawn for: in the dark one the surface shows through the dark filter.
  bool dark_ = false;
  MinimapMapping mapping_;
  QImage surface_;
  QImage shown_;  // what is displayed: the surface, filtered in the dark theme
};

}  // namespace plenk
