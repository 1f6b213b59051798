#pragma once
// Everything the painter keeps between paints, under one owner and one rule.
//
// Generated sketch shapes, shaped text lines, wrapped notes, freehand
// outlines and the scene index of the last element list live here, each bounded by the same policy
// (see BoundedCache): what the last paints did not use goes first once a
// cache passes its budget. A view owns one for the paints it makes; a thread
// that paints on its own (an export, a worker painting tiles) owns another.
// Never shared between threads that paint at the same time. Decoded pictures
// are the exception: they are decoded once for the whole program and shared
// by every view (ImageCache), bounded by its own memory budget.

#include <QImage>
#include <QSize>
#include <cstddef>
#include <memory>

#include "editor/model/ElementList.h"
#include "editor/model/SceneIndex.h"
#include "editor/render/FreehandStroke.h"
#include "editor/render/NoteLines.h"
#include "editor/render/TextDrawing.h"
#include "platform/sketch/SketchCache.h"

namespace plenk {

class ImageCache;

class RenderCaches {
 public:
  RenderCaches();
  ~RenderCaches();
  RenderCaches(const RenderCaches&) = delete;
  RenderCaches& operator=(const RenderCaches&) = delete;

  // The calling thread's own caches, for paints that bring none.
  static RenderCaches& forThisThread();

  // Called by the painter at the start of every paint.
  void beginPaint();
  // Forgets everything kept (pictures stay: they belong to the program).
  void clear();

  sketch::SketchCache& sketches() { return sketches_; }
  ShapedLines& textLines() { return textLines_; }
  NoteLines& noteLines() { return noteLines_; }
  FreehandOutlines& freehandOutlines() { return freehandOutlines_; }
  ImageCache& pictures();

  // The index of this list: `offered` when it was built for it, else the one
  // kept for the last list painted, built anew when the list changed.
  const SceneIndex& sceneIndexFor(const ElementList& elements, const std::shared_ptr<const SceneIndex>& offered);

  // An image of this many device pixels for painting one region, reused
  // between paints: what it holds is left from earlier paints.
  QImage& scratchImage(QSize pixels, double devicePixelRatio);

  // What the caches hold, in their cost units (about 24 bytes each).
  std::size_t cost() const;

 private:
  sketch::SketchCache sketches_;
  ShapedLines textLines_;
  NoteLines noteLines_;
  FreehandOutlines freehandOutlines_;
  std::shared_ptr<const SceneIndex> index_;
  QImage scratch_;
};

}  // namespace plenk
