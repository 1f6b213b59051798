/*
 * Gathers what the painter keeps between paints: forThisThread gives each thread its own set,
 * beginPaint and clear pass through to the four bounded caches, and sceneIndexFor keeps the last
 * list's scene index, rebuilding it when the list or the measurer changes. Pictures are only
 * forwarded to the program-wide ImageCache.
 */
#include "editor/render/RenderCaches.h"

#include "editor/model/TextMetrics.h"
#include "editor/render/ImageCache.h"

namespace plenk {

RenderCaches::RenderCaches() = default;
RenderCaches::~RenderCaches() = default;

RenderCaches& RenderCaches::forThisThread() {
  thread_local RenderCaches caches;
  return caches;
}

void RenderCaches::beginPaint() {
  sketches_.beginPaint();
  textLines_.beginPaint();
  noteLines_.beginPaint();
  freehandOutlines_.beginPaint();
}

void RenderCaches::clear() {
  sketches_.clear();
  textLines_.clear();
  noteLines_.clear();
  freehandOutlines_.clear();
  index_.reset();
}

ImageCache& RenderCaches::pictures() { return ImageCache::instance(); }

const SceneIndex& RenderCaches::sceneIndexFor(const ElementList& elements,
                                              const std::shared_ptr<const SceneIndex>& offered) {
  if (offered && offered->isFor(elements)) return *offered;
  // A new measurer generation may change text widths, so every extent is measured afresh instead
  // of carried over.
  if (!index_ || index_->measurerGeneration() != textMeasurerGeneration()) {
    index_ = std::make_shared<const SceneIndex>(elements);
  } else if (!index_->isFor(elements)) {
    // Built from the last one: what did not change keeps its extent.
    index_ = std::make_shared<const SceneIndex>(elements, *index_);
  }
  return *index_;
}

QImage& RenderCaches::scratchImage(QSize pixels, double devicePixelRatio) {
  // Reallocated only when the size changes; the ratio is set on every call because it can differ
  // between calls.
  if (scratch_.size() != pixels) scratch_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  scratch_.setDevicePixelRatio(devicePixelRatio);
  return scratch_;
}

std::size_t RenderCaches::cost() const { return sketches_.cost() + textLines_.cost() + noteLines_.cost() + freehandOutlines_.cost(); }

}  // namespace plenk
