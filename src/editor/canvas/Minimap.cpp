/*
 * Keeps a small scaled picture of every element's box and of the part of the scene the canvas
 * shows, and lets a click or a left-button drag centre the camera on the point under the pointer.
 * Store changes to the elements or camera, theme switches and canvas resizes all lead to redraw.
 * redraw measures the element boxes (reusing earlier ones where it can), fits a world-to-surface
 * mapping around the content and the visible area, and paints both into an offscreen image.
 * paintEvent only draws the panel and that image. centreOn runs the same mapping backwards to set
 * the camera.
 */
#include "editor/canvas/Minimap.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "editor/model/Geometry.h"
#include "editor/model/SceneIndex.h"
#include "editor/model/SceneStore.h"
#include "editor/render/DarkFilter.h"
#include "editor/render/TextDrawing.h"
#include "editor/theme/ThemeStore.h"
#include "platform/base/PaintedColour.h"

namespace plenk {
namespace {

// Elements without a fill of their own show in this grey.
const QColor kUnfilled(0xc9, 0xc9, 0xd6);
// The canvas's visible area is drawn with this outline over a translucent fill whose alpha is
// qRound(20.4), that is 20 of 255.
const QColor kVisibleOutline(0x69, 0x65, 0xdb);
const QColor kVisibleFill(105, 101, 219, qRound(0.08 * 255));
// An element is never drawn smaller than this on the surface, so that
// lines and tiny shapes stay visible.
constexpr double kSmallestMark = 1.5;
// Lists this long have their boxes carried over from the last list by
// record, rather than measured again, after an edit.
constexpr std::size_t kRememberedBoxesFrom = 1000;

// The panel's background and border colours, both taken from the palette of the current theme.
struct PanelColours {
  QColor fill;
  QColor border;
};
PanelColours panelColours(bool dark) {
  const Palette& p = paletteFor(dark);
  return PanelColours{p.panel, p.border};
}

// A zero, negative or non-finite zoom counts as 1, so dividing the area size by it never yields
// infinite, NaN or flipped extents.
double usableZoom(double zoom) { return std::isfinite(zoom) && zoom > 0 ? zoom : 1; }

}  // namespace

// Both redraw and centreOn do nothing unless the scale is positive and every offset and origin is
// finite.
bool MinimapMapping::usable() const {
  return std::isfinite(k) && k > 0 && std::isfinite(ox) && std::isfinite(oy) && std::isfinite(minX) &&
         std::isfinite(minY);
}

// Takes the union of the finite element boxes; with none, only the camera's view is fitted.
MinimapMapping minimapMapping(const ElementList& elements, const Camera& camera, double areaWidth,
                              double areaHeight) {
  std::optional<Bounds> content;
  for (const Element& element : elements) {
    const Bounds b = elementBounds(element);
    // Broken numbers would stretch the overview into nothing.
    if (!isFinite(b)) continue;
    content = content ? Bounds{std::min(content->minX, b.minX), std::min(content->minY, b.minY),
                               std::max(content->maxX, b.maxX), std::max(content->maxY, b.maxY)}
                      : b;
  }
  return minimapMapping(content, camera, areaWidth, areaHeight);
}

// Fits the visible area, joined with the content, plus a margin on every side into the surface.
// Sides under 1 count as 1 before dividing. k is the smaller axis scale, so the whole box fits,
// and ox and oy centre what is left over. For example, a box that is wide relative to the surface
// takes k from its width and leaves equal bands above and below.
MinimapMapping minimapMapping(const std::optional<Bounds>& content, const Camera& camera, double areaWidth,
                              double areaHeight) {
  const double zoom = usableZoom(camera.zoom);
  Bounds world{camera.x, camera.y, camera.x + std::max(areaWidth, 0.0) / zoom,
               camera.y + std::max(areaHeight, 0.0) / zoom};
  if (content) {
    world.minX = std::min(world.minX, content->minX);
    world.minY = std::min(world.minY, content->minY);
    world.maxX = std::max(world.maxX, content->maxX);
    world.maxY = std::max(world.maxY, content->maxY);
  }
  MinimapMapping m;
  m.minX = world.minX - kMinimapWorldMargin;
  m.minY = world.minY - kMinimapWorldMargin;
  m.maxX = world.maxX + kMinimapWorldMargin;
  m.maxY = world.maxY + kMinimapWorldMargin;
  const double width = m.maxX - m.minX;
  const double height = m.maxY - m.minY;
  m.k = std::min(kMinimapWidth / std::max(width, 1.0), kMinimapHeight / std::max(height, 1.0));
  m.ox = (kMinimapWidth - width * m.k) / 2;
  m.oy = (kMinimapHeight - height * m.k) / 2;
  return m;
}

// Moves the camera's corner half the area, in world units, left and up of the point. For example,
// an 800 by 600 area at zoom 2 centred on (100, 50) gives a corner at (-100, -100). The stored
// zoom is kept as it is.
Camera cameraCentredOn(Point world, const Camera& camera, double areaWidth, double areaHeight) {
  const double zoom = usableZoom(camera.zoom);
  return Camera{world.x - areaWidth / 2 / zoom, world.y - areaHeight / 2 / zoom, camera.zoom};
}

Minimap::Minimap(SceneStore& store, const ThemeStore& theme, QWidget* parent)
    : QWidget(parent), store_(store), theme_(theme), dark_(theme.isDark()) {
  connect(&theme_, &ThemeStore::changed, this, [this] {
    if (dark_ == theme_.isDark()) return;
    dark_ = theme_.isDark();
    redraw();
  });
  // The widget is the surface plus padding on each side; paintEvent draws the image at that
  // padding.
  setFixedSize(kMinimapWidth + 2 * kMinimapPadding, kMinimapHeight + 2 * kMinimapPadding);
  setCursor(Qt::PointingHandCursor);
  // This callback runs on every store change, so it cheaply skips changes that touch neither the
  // element list nor the camera.
  subscription_ = store_.subscribe([this](const SceneState& before, const SceneState& after) {
    // Only the elements and the camera show here.
    if (after.elements.sameAs(before.elements) && after.camera == before.camera) return;
    redraw();
  });
  redraw();
}

Minimap::~Minimap() { subscription_.reset(); }

// Width and height are the canvas size in screen pixels, which are divided by the zoom to get the
// visible world area.
void Minimap::setAreaSize(double width, double height) {
  if (width == areaWidth_ && height == areaHeight_) return;
  areaWidth_ = width;
  areaHeight_ = height;
  redraw();
}

// This only matters while the boxes are still coarse bounds from the index; redraw then measures
// them again.
void Minimap::refreshMeasured() {
  if (boundedBoxes_) redraw();
}

// Keeps boxes_ parallel to measured_, one box per element, and content_ as the union of the finite
// boxes.
void Minimap::measure(const ElementList& elements) {
  const bool same = measured_.sameAs(elements) && boxes_.size() == elements.size();
  if (same && !boundedBoxes_) return;
  const std::shared_ptr<const SceneIndex> index = SceneIndex::prepared(elements);
  // Bounds stay until the exact boxes are ready.
  if (same && (!index || index->isBounded())) return;
  std::vector<Bounds> boxes;
  boxes.reserve(elements.size());
  if (index) {
    // A document just opened was measured where it was read; a huge one is
    // shown by its bounds while the rest of it is measured.
    for (std::size_t i = 0; i < elements.size(); ++i) boxes.push_back(index->keptBoundsAt(i));
    boundedBoxes_ = index->isBounded();
  } else if (boxes_.size() >= kRememberedBoxesFrom) {
    // After an edit most records are the very ones measured before.
    std::unordered_map<const void*, Bounds> before;
    before.reserve(boxes_.size());
    for (std::size_t i = 0; i < boxes_.size(); ++i) before.emplace(measured_[i].identity(), boxes_[i]);
    for (const Element& element : elements) {
      const auto found = before.find(element.identity());
      boxes.push_back(found != before.end() ? found->second : elementBounds(element));
    }
  } else {
    for (const Element& element : elements) boxes.push_back(elementBounds(element));
    boundedBoxes_ = false;
  }
  std::optional<Bounds> content;
  for (const Bounds& b : boxes) {
    // Broken numbers would stretch the overview into nothing.
    if (!isFinite(b)) continue;
    content = content ? Bounds{std::min(content->minX, b.minX), std::min(content->minY, b.minY),
                               std::max(content->maxX, b.maxX), std::max(content->maxY, b.maxY)}
                      : b;
  }
  measured_ = elements;
  boxes_ = std::move(boxes);
  content_ = content;
}

void Minimap::redraw() {
  const SceneState& state = store_.state();
  measure(state.elements);
  mapping_ = minimapMapping(content_, state.camera, areaWidth_, areaHeight_);

  const double dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
  // The size is rounded up so the image covers every device pixel. For example, 201 logical pixels
  // at ratio 1.5 is 301.5, which rounds up to 302.
  const QSize pixels(static_cast<int>(std::ceil(kMinimapWidth * dpr)), static_cast<int>(std::ceil(kMinimapHeight * dpr)));
  // The image is reallocated only when its pixel size changes, but it is cleared on every redraw.
  if (surface_.size() != pixels) surface_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  surface_.setDevicePixelRatio(dpr);
  surface_.fill(Qt::transparent);

  if (mapping_.usable()) {
    QPainter painter(&surface_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const MinimapMapping& m = mapping_;
    // Scenes use few colours: read each text once per redraw.
    std::unordered_map<std::string_view, QColor> colours;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      const Element& element = measured_[i];
      const Bounds& b = boxes_[i];
      if (!isFinite(b)) continue;
      const std::string_view fill = element.string(Field::BackgroundColor);
      auto found = colours.find(fill);
      if (found == colours.end()) {
        // Text that is not a painted colour shows in the unfilled grey.
        found = colours.emplace(fill, isPaintedColour(fill) ? colorFromText(fill, kUnfilled) : kUnfilled).first;
      }
      const Point at = m.toSurface({b.minX, b.minY});
      painter.fillRect(QRectF(at.x, at.y, std::max(kSmallestMark, b.width() * m.k), std::max(kSmallestMark, b.height() * m.k)),
                       found->second);
    }
    const double zoom = usableZoom(state.camera.zoom);
    const Point from = m.toSurface({state.camera.x, state.camera.y});
    // This is the same extent minimapMapping fitted, scaled into surface pixels.
    const QRectF visible(from.x, from.y, std::max(areaWidth_, 0.0) / zoom * m.k, std::max(areaHeight_, 0.0) / zoom * m.k);
    QPen outline(kVisibleOutline, 1.5);
    outline.setJoinStyle(Qt::MiterJoin);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(visible);
    painter.fillRect(visible, kVisibleFill);
  }

  // The dark filter works on a copy, so surface_ keeps the plain picture and the pixel ratio that
  // paintEvent checks.
  shown_ = surface_;
  if (dark_) applyDarkFilter(shown_);
  update();
}

void Minimap::paintEvent(QPaintEvent*) {
  // Moved to a screen of another pixel ratio since the last redraw.
  if (!qFuzzyCompare(surface_.devicePixelRatio(), devicePixelRatioF())) redraw();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const PanelColours colours = panelColours(dark_);
  painter.setPen(QPen(colours.border, 1));
  painter.setBrush(colours.fill);
  // The half-pixel inset puts the 1-pixel border on pixel centres inside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  painter.drawImage(QPointF(kMinimapPadding, kMinimapPadding), shown_);
}

void Minimap::centreOn(QPointF widgetPoint) {
  if (!mapping_.usable()) return;
  // The padding comes off first, because the mapping is relative to the surface and not to the
  // widget.
  const Point world = mapping_.toWorld({widgetPoint.x() - kMinimapPadding, widgetPoint.y() - kMinimapPadding});
  if (!std::isfinite(world.x) || !std::isfinite(world.y)) return;
  // A view move: not an undo step.
  store_.setCamera(cameraCentredOn(world, store_.state().camera, areaWidth_, areaHeight_));
}

void Minimap::mousePressEvent(QMouseEvent* event) {
  centreOn(event->position());
  event->accept();
}

void Minimap::mouseMoveEvent(QMouseEvent* event) {
  // Dragging follows the pointer only while the left button alone is held.
  if (event->buttons() == Qt::LeftButton) centreOn(event->position());
  event->accept();
}

}  // namespace plenk
