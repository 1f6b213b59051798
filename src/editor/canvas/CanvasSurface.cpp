#include "editor/canvas/CanvasSurface.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "editor/canvas/BackgroundPriority.h"
#include "editor/model/ChangeSet.h"
#include "editor/model/ElementTraits.h"
#include "editor/model/Geometry.h"
#include "editor/model/TextMetrics.h"
#include "editor/model/PaintExtent.h"
#include "editor/render/DotGrid.h"
#include "editor/render/ScenePainter.h"

namespace plenk {

namespace {

// Tiles of the sharp picture painted off the UI thread: large enough that
// few elements are painted twice (an element reaching two tiles is painted
// for each), small enough that the first ones show soon.
constexpr int kTileColumns = 2;
constexpr int kTileRows = 1;
// Device pixels of scene painted ahead around the view, so that a pan shows
// them at once instead of painting the strips it uncovers.
constexpr int kMarginPixels = 256;
// Images of the surface's size kept for reuse.
constexpr std::size_t kSpareImages = 2;
// Antialiased edges reach past an element's painted extent by a pixel.
constexpr int kDamageMargin = 2;

QImage newSurfaceImage(int width, int height, double dpr) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  return image;
}

QRect deviceRectOf(const Bounds& b, const Camera& camera, double s, const QRect& surface) {
  if (!std::isfinite(b.minX) || !std::isfinite(b.minY) || !std::isfinite(b.maxX) || !std::isfinite(b.maxY))
    return surface;
  const double l = std::floor((b.minX - camera.x) * s) - kDamageMargin;
  const double t = std::floor((b.minY - camera.y) * s) - kDamageMargin;
  const double r = std::ceil((b.maxX - camera.x) * s) + kDamageMargin;
  const double bottom = std::ceil((b.maxY - camera.y) * s) + kDamageMargin;
  // Far outside the surface: clamp before converting to int.
  const auto clampToInt = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
  return QRect(QPoint(clampToInt(l), clampToInt(t)), QPoint(clampToInt(r) - 1, clampToInt(bottom) - 1)) & surface;
}

// Moves the pixels of an image by whole pixels; what moves in from outside is
// left as it was (the caller paints it).
void scrollImage(QImage& image, int dx, int dy) {
  const int w = image.width();
  const int h = image.height();
  if (std::abs(dx) >= w || std::abs(dy) >= h) return;
  const qsizetype bpl = image.bytesPerLine();
  uchar* bits = image.bits();
  const int rows = h - std::abs(dy);
  const int cols = w - std::abs(dx);
  const auto copyRow = [&](int fromRow, int toRow) {
    const uchar* src = bits + fromRow * bpl + std::max(-dx, 0) * 4;
    uchar* dst = bits + toRow * bpl + std::max(dx, 0) * 4;
    std::memmove(dst, src, static_cast<size_t>(cols) * 4);
  };
  if (dy > 0) {
    for (int i = rows - 1; i >= 0; --i) copyRow(i, i + dy);
  } else {
    for (int i = 0; i < rows; ++i) copyRow(i - dy, i);
  }
}

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Tiles are painted on a pool of their own: Qt splits some image work of
// the UI thread (smooth scaling, conversions) over the global pool and waits
// for it, which must never queue behind a tile.
QThreadPool& tilePool() {
  // Never destroyed: a worker may still finish a tile at exit.
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    return p;
  }();
  return *pool;
}

// Whether `after` is a different scene rather than an edit of `before`: an
// edit keeps nearly every record, a loaded document shares none. Looking at
// both ends is enough to tell.
bool isAnotherScene(const ElementList& before, const ElementList& after) {
  if (before.sameAs(after)) return false;
  if (before.empty() || after.empty()) return !(before.empty() && after.empty());
  return !before[0].sameAs(after[0]) && !before[before.size() - 1].sameAs(after[after.size() - 1]);
}

}  // namespace

// One sharp repaint of the whole surface, painted tile by tile on the pool.
struct CanvasSurface::Job {
  PaintRequest request;
  View view;
  QImage buffer;
  uchar* bits = nullptr;
  std::vector<QRect> tiles;
  std::atomic<int> nextTile{0};
  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  std::condition_variable done;
  int finished = 0;  // tiles painted
  int running = 0;   // workers still looping
  bool delivered = false;
  // A ring of the scene around the view (for pans), not the view itself.
  bool margin = false;
  Camera viewCamera;  // the view's camera when the ring was asked for
};

void CanvasSurface::waitForWorkers(Job& job) {
  std::unique_lock lock(job.mutex);
  job.done.wait(lock, [&] { return job.running == 0; });
}

CanvasSurface::CanvasSurface(QObject* parent) : QObject(parent) {
  scrollSettle_.setSingleShot(true);
  scrollSettle_.setInterval(120);
  connect(&scrollSettle_, &QTimer::timeout, this, [this] { startJob(); });
  marginLater_.setSingleShot(true);
  marginLater_.setInterval(250);
  connect(&marginLater_, &QTimer::timeout, this, [this] {
    if (margin_.isNull() && !marginJob_ && !job_) startMarginJob();
  });
}

CanvasSurface::~CanvasSurface() {
  // Workers never touch the surface, but they paint with the program's fonts:
  // let none outlive its view.
  const std::shared_ptr<Job> jobs[] = {job_, marginJob_};
  cancelJob();
  cancelMarginJob();
  *link_ = nullptr;
  for (const auto& job : jobs) {
    if (!job) continue;
    waitForWorkers(*job);
  }
}

CanvasSurface::View CanvasSurface::viewOf(const PaintRequest& request) {
  View v;
  v.camera = request.camera;
  v.dpr = finiteOr(request.dpr, 1) > 0 ? finiteOr(request.dpr, 1) : 1;
  v.width = std::max(1, static_cast<int>(std::lround(std::clamp(finiteOr(request.width, 1) * v.dpr, 1.0, 32768.0))));
  v.height = std::max(1, static_cast<int>(std::lround(std::clamp(finiteOr(request.height, 1) * v.dpr, 1.0, 32768.0))));
  v.background = request.background;
  return v;
}

QRegion CanvasSurface::update(const PaintRequest& request) {
  PaintRequest next = request;
  std::shared_ptr<const SceneIndex> index;
  if (request.index && request.index->isFor(request.elements)) {
    index = request.index;
  } else if (index_ && index_->isFor(request.elements)) {
    index = index_;
  } else if (auto prepared = SceneIndex::takePrepared(request.elements)) {
    index = std::move(prepared);
  } else {
    index = index_ ? std::make_shared<const SceneIndex>(request.elements, *index_)
                   : std::make_shared<const SceneIndex>(request.elements);
  }
  next.index = index;
  next.onImageLoad = request.onImageLoad;
  const View view = viewOf(next);
  const QRect whole(0, 0, view.width, view.height);

  const bool sameSurface = view_ && view_->width == view.width && view_->height == view.height &&
                           view_->dpr == view.dpr && view_->background == view.background;
  if (sameSurface && view_->camera == view.camera) {
    PaintRequest from = std::move(current_);
    std::shared_ptr<const SceneIndex> fromIndex = std::move(index_);
    current_ = std::move(next);
    index_ = std::move(index);
    return repaintDamage(from, fromIndex);
  }

  cancelJob();
  scrollSettle_.stop();
  if (sameSurface && view_->camera.zoom == view.camera.zoom) {
    const double s = finiteOr(view.camera.zoom, 1) * view.dpr;
    const double dx = (view_->camera.x - view.camera.x) * s;
    const double dy = (view_->camera.y - view.camera.y) * s;
    const double rx = std::round(dx);
    const double ry = std::round(dy);
    if (std::abs(dx - rx) < 1e-3 && std::abs(dy - ry) < 1e-3 && std::abs(rx) < view.width &&
        std::abs(ry) < view.height) {
      const int ix = static_cast<int>(rx);
      const int iy = static_cast<int>(ry);
      scrollImage(picture_, ix, iy);
      scrollImage(backdrop_, ix, iy);
      PaintRequest from = std::move(current_);
      std::shared_ptr<const SceneIndex> fromIndex = std::move(index_);
      current_ = std::move(next);
      index_ = std::move(index);
      view_ = view;
      // The strips the scroll uncovered, then whatever the request changed.
      const QRegion uncovered = QRegion(whole) - QRegion(whole.translated(ix, iy));
      std::vector<QRect> strips(uncovered.begin(), uncovered.end());
      // What the ring painted ahead of time shows at once; the rest is painted.
      const bool ringWanted = fillFromMargin(strips);
      paintRects(strips);
      recompose(uncovered);
      // The camera has moved: the damage of `from` is measured at the new one.
      from.camera = current_.camera;
      repaintDamage(from, fromIndex);
      // A new ring starts from the picture as it now stands.
      if (ringWanted && !marginJob_) startMarginJob();
      exact_ = false;
      scrollSettle_.start();
      return QRegion(whole);
    }
  }

  // Another scene was loaded (and fitted): the old picture shows nothing of
  // it, so nothing stands in.
  const bool newScene = view_ && isAnotherScene(current_.elements, next.elements);
  // A new zoom or surface: the old picture scaled stands in until the sharp
  // one is painted.
  dropMargin();
  QImage old = std::move(picture_);
  const std::optional<View> oldView = view_;
  if (newScene) {
    recycle(std::move(old));
    old = QImage();
  }
  // scaleFrom clears what the old picture does not cover.
  picture_ = takeImage(view.width, view.height, view.dpr, old.isNull() || !oldView);
  if (backdrop_.size() != picture_.size() || backdrop_.devicePixelRatio() != view.dpr)
    backdrop_ = newSurfaceImage(view.width, view.height, view.dpr);
  current_ = std::move(next);
  index_ = std::move(index);
  view_ = view;
  if (!old.isNull() && oldView) scaleFrom(old, *oldView);
  recycle(std::move(old));
  exact_ = false;
  recompose(QRegion(whole));
  startJob();
  return QRegion(whole);
}

namespace {

// Longest piece, in device pixels, a changed connector's damage is cut into.
constexpr double kConnectorPiece = 96;
// Connector damage past this many device pixels of box is cut along the line.
constexpr double kLongConnector = 160;

}  // namespace

QRegion CanvasSurface::repaintDamage(const PaintRequest& from, const std::shared_ptr<const SceneIndex>& fromIndex) {
  const View& view = *view_;
  const QRect whole(0, 0, view.width, view.height);
  const double s = finiteOr(view.camera.zoom, 1) * view.dpr;
  std::vector<Bounds> boxes;
  if (!fromIndex || from.background != current_.background) {
    boxes.push_back(kWholeScene);
  } else if (!from.elements.sameAs(current_.elements)) {
    // A long connector that moved damages the pixels along it, not its whole
    // box: a diagonal across the scene would otherwise repaint half of it.
    ChangeSet changes = diffElements(from.elements, current_.elements);
    ChangeSet rest;
    const auto piecesOf = [&](const SceneIndex& index, const std::string& id) {
      const auto pos = index.byId().positionOf(id);
      if (!pos || index.byId().positionsOf(id).size() != 1) return false;
      const Element& e = index.elements()[*pos];
      const auto& extent = index.extentAt(*pos);
      if (!isConnector(e.elementType()) || !extent) return false;
      if (std::max(extent->width(), extent->height()) * s < kLongConnector) return false;
      std::vector<Bounds> pieces = connectorPieces(e, *extent, kConnectorPiece / s);
      if (pieces.empty()) return false;
      boxes.insert(boxes.end(), pieces.begin(), pieces.end());
      return true;
    };
    // The text being typed is not painted: its element damages only what it
    // paints without it, however long the text grows.
    const std::string& edited = current_.editingId;
    const auto editedExtent = [&](const SceneIndex& index) {
      const Element* e = index.byId().find(edited);
      const std::optional<Bounds> extent = e ? paintExtentWhileEdited(*e, index.byId()) : std::nullopt;
      boxes.push_back(extent ? *extent : kWholeScene);
    };
    for (const std::string& id : changes.changed) {
      if (!edited.empty() && id == edited && from.editingId == edited) {
        editedExtent(*fromIndex);
        editedExtent(*index_);
        continue;
      }
      // Both sides must be cut; otherwise its boxes come whole.
      const std::size_t before = boxes.size();
      if (!(piecesOf(*fromIndex, id) && piecesOf(*index_, id))) {
        boxes.resize(before);
        rest.changed.push_back(id);
      }
    }
    for (const std::string& id : changes.added) {
      if (!piecesOf(*index_, id)) rest.added.push_back(id);
    }
    for (const std::string& id : changes.removed) {
      if (!piecesOf(*fromIndex, id)) rest.removed.push_back(id);
    }
    const std::vector<Bounds> others = damagedExtents(*fromIndex, *index_, rest);
    boxes.insert(boxes.end(), others.begin(), others.end());
  }
  // The edited element hides its text; overridden methods are marked.
  const auto extentOf = [&](const SceneIndex& index, std::string_view id) {
    if (const auto pos = index.byId().positionOf(id)) {
      const auto& extent = index.extentAt(*pos);
      boxes.push_back(extent ? *extent : kWholeScene);
    }
  };
  if (fromIndex && from.editingId != current_.editingId) {
    if (!from.editingId.empty()) extentOf(*fromIndex, from.editingId), extentOf(*index_, from.editingId);
    if (!current_.editingId.empty()) extentOf(*fromIndex, current_.editingId), extentOf(*index_, current_.editingId);
  }
  if (fromIndex && from.overrides != current_.overrides) {
    for (const auto& [id, rows] : from.overrides) {
      const auto it = current_.overrides.find(id);
      if (it == current_.overrides.end() || it->second != rows) extentOf(*fromIndex, id), extentOf(*index_, id);
    }
    for (const auto& [id, rows] : current_.overrides) {
      if (!from.overrides.count(id)) extentOf(*index_, id);
    }
  }
  if (boxes.empty()) return {};
  std::vector<QRect> rects;
  for (const Bounds& b : boxes) {
    const QRect r = deviceRectOf(b, view.camera, s, whole);
    if (!r.isEmpty()) rects.push_back(r);
  }
  if (rects.empty()) return {};
  // The ring around the view shows the scene as it was.
  dropMargin();
  paintRects(rects);
  QRegion damage;
  for (const QRect& r : rects) damage += r;
  recompose(damage);
  return damage;
}

void CanvasSurface::paintRects(const std::vector<QRect>& rects) {
  if (rects.empty() || picture_.isNull()) return;
  std::vector<PixelRect> pixels;
  pixels.reserve(rects.size());
  for (const QRect& r : rects) pixels.push_back(PixelRect{r.x(), r.y(), r.width(), r.height()});
  PaintScope scope;
  scope.overlays = false;
  QPainter painter(&picture_);
  paintRegions(painter, current_, pixels, scope, &caches_);
}

void CanvasSurface::recompose(const QRegion& region) {
  if (region.isEmpty() || backdrop_.isNull() || !view_) return;
  QPainter painter(&backdrop_);
  const double dpr = view_->dpr;
  for (const QRect& r : region) {
    const QRectF logical(r.x() / dpr, r.y() / dpr, r.width() / dpr, r.height() / dpr);
    painter.save();
    painter.setClipRect(logical);
    paintDotGrid(painter, current_.camera, logical, darkGrid_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(logical, picture_, QRectF(r));
    painter.restore();
  }
}

void CanvasSurface::scaleFrom(const QImage& old, const View& oldView) {
  const View& view = *view_;
  const double oldScale = finiteOr(oldView.camera.zoom, 1) * oldView.dpr;
  const double newScale = finiteOr(view.camera.zoom, 1) * view.dpr;
  if (!(oldScale > 0) || !(newScale > 0)) return;
  // Device pixel u of the old picture shows world u / oldScale + old x, which
  // sits at device pixel (world - new x) * newScale of the new one.
  const double k = newScale / oldScale;
  QImage source = old;
  source.setDevicePixelRatio(1);
  picture_.setDevicePixelRatio(1);
  {
    QPainter painter(&picture_);
    const QTransform transform(k, 0, 0, k, (oldView.camera.x - view.camera.x) * newScale,
                               (oldView.camera.y - view.camera.y) * newScale);
    // Zooming in, the old picture covers all; otherwise clear around it.
    const QRectF covered = transform.mapRect(QRectF(source.rect()));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!covered.contains(QRectF(picture_.rect()).adjusted(-1, -1, 1, 1))) picture_.fill(Qt::transparent);
    // It shows for a few frames only: the fastest scaling will do.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setTransform(transform);
    painter.drawImage(QPointF(0, 0), source);
  }
  picture_.setDevicePixelRatio(view.dpr);
}

void CanvasSurface::startJob() {
  cancelJob();
  if (!view_) return;
  auto job = std::make_shared<Job>();
  job->request = current_;
  job->request.onImageLoad = current_.onImageLoad;
  job->view = *view_;
  // Every tile clears its own rectangle.
  job->buffer = takeImage(view_->width, view_->height, view_->dpr, false);
  job->bits = job->buffer.bits();
  // Tiles nearest the centre first: that is where the eye is.
  const int w = view_->width;
  const int h = view_->height;
  for (int row = 0; row < kTileRows; ++row) {
    for (int col = 0; col < kTileColumns; ++col) {
      const int x0 = w * col / kTileColumns, x1 = w * (col + 1) / kTileColumns;
      const int y0 = h * row / kTileRows, y1 = h * (row + 1) / kTileRows;
      if (x1 > x0 && y1 > y0) job->tiles.emplace_back(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
    }
  }
  const QPointF centre(w / 2.0, h / 2.0);
  std::stable_sort(job->tiles.begin(), job->tiles.end(), [&](const QRect& a, const QRect& b) {
    const QPointF da = QRectF(a).center() - centre, db = QRectF(b).center() - centre;
    return QPointF::dotProduct(da, da) < QPointF::dotProduct(db, db);
  });
  job_ = job;
  launch(job);
}

void CanvasSurface::launch(const std::shared_ptr<Job>& job) {
  const int workers = std::clamp(tilePool().maxThreadCount(), 1, static_cast<int>(job->tiles.size()));
  job->running = workers;
  const std::weak_ptr<CanvasSurface*> link = link_;
  for (int i = 0; i < workers; ++i) {
    tilePool().start([job, link] {
      // Background work yields to the UI thread (input, frames). Not the
      // idle class: a busy machine would starve the sharp picture for as
      // long as it stays busy.
      thread_local const bool lowered = [] {
        lowerCurrentThreadPriority();
        return true;
      }();
      (void)lowered;
      QImage target(job->bits, job->buffer.width(), job->buffer.height(), job->buffer.bytesPerLine(),
                    QImage::Format_ARGB32_Premultiplied);
      target.setDevicePixelRatio(job->view.dpr);
      PaintScope scope;
      scope.overlays = false;
      for (;;) {
        if (job->cancelled.load()) break;
        const int t = job->nextTile.fetch_add(1);
        if (t >= static_cast<int>(job->tiles.size())) break;
        const QRect tile = job->tiles[static_cast<size_t>(t)];
        {
          QPainter painter(&target);
          scope.region = PixelRect{tile.x(), tile.y(), tile.width(), tile.height()};
          paintScene(painter, job->request, scope, &RenderCaches::forThisThread());
        }
        {
          std::lock_guard lock(job->mutex);
          ++job->finished;
        }
        job->done.notify_all();
        // Told on the UI thread, where the link is looked at: a surface gone
        // meanwhile is simply not told.
        if (QCoreApplication* app = QCoreApplication::instance()) {
          QMetaObject::invokeMethod(
              app,
              [link, job, tile] {
                if (const auto surface = link.lock(); surface && *surface) (*surface)->tileDone(job, tile);
              },
              Qt::QueuedConnection);
        }
      }
      std::lock_guard lock(job->mutex);
      --job->running;
      job->done.notify_all();
    });
  }
}

void CanvasSurface::cancelJob() {
  if (!job_) return;
  // Workers finish the tile in hand into the job's own buffer and stop.
  job_->cancelled = true;
  job_.reset();
}

void CanvasSurface::tileDone(const std::shared_ptr<Job>& job, QRect tile) {
  if (job->margin) {
    if (job != marginJob_ || job->delivered) return;
    std::unique_lock lock(job->mutex);
    if (job->finished != static_cast<int>(job->tiles.size())) return;
    lock.unlock();
    marginDone(job);
    return;
  }
  if (job != job_ || job->delivered) return;
  // A finished tile shows at once, unless the request moved on meanwhile.
  const qsizetype bpl = picture_.bytesPerLine();
  const qsizetype from = job->buffer.bytesPerLine();
  for (int y = tile.top(); y <= tile.bottom(); ++y) {
    std::memcpy(picture_.bits() + y * bpl + tile.x() * 4, job->bits + y * from + tile.x() * 4,
                static_cast<size_t>(tile.width()) * 4);
  }
  recompose(QRegion(tile));
  QRegion changedPixels(tile);
  bool all = false;
  {
    std::lock_guard lock(job->mutex);
    all = job->finished == static_cast<int>(job->tiles.size());
  }
  if (all) {
    jobDone(job);
    changedPixels = QRegion(0, 0, view_->width, view_->height);
  }
  Q_EMIT changed(changedPixels);
}

void CanvasSurface::jobDone(const std::shared_ptr<Job>& job) {
  if (job != job_ || job->delivered) return;
  waitForWorkers(*job);
  job->delivered = true;
  job_.reset();
  recycle(std::move(picture_));
  picture_ = std::move(job->buffer);
  job->bits = nullptr;
  exact_ = true;
  // Edits made while the tiles were painted go over the sharp picture.
  const auto jobIndex = job->request.index;
  repaintDamage(job->request, jobIndex);
  recompose(QRegion(0, 0, view_->width, view_->height));
  // The ring waits until the view has rested a moment: while a user zooms
  // on, it would only hold the workers back from the next sharp picture.
  if (margin_.isNull() && !marginJob_) marginLater_.start();
}

void CanvasSurface::startMarginJob() {
  cancelMarginJob();
  if (!view_ || picture_.isNull()) return;
  const View& view = *view_;
  const int ring = kMarginPixels;
  const double s = finiteOr(view.camera.zoom, 1) * view.dpr;
  auto job = std::make_shared<Job>();
  job->margin = true;
  job->viewCamera = view.camera;
  job->request = current_;
  job->request.camera.x -= ring / s;
  job->request.camera.y -= ring / s;
  job->view = view;
  const int w = view.width + 2 * ring;
  const int h = view.height + 2 * ring;
  job->buffer = newSurfaceImage(w, h, view.dpr);
  job->bits = job->buffer.bits();
  // The view's own picture stands in the middle; the ring is painted.
  {
    const qsizetype to = job->buffer.bytesPerLine();
    const qsizetype from = picture_.bytesPerLine();
    for (int y = 0; y < view.height; ++y)
      std::memcpy(job->bits + (y + ring) * to + ring * 4, picture_.constBits() + y * from,
                  static_cast<size_t>(view.width) * 4);
  }
  // In pieces, so that a ring given up stops soon.
  for (int k = 0; k < 3; ++k) {
    const int x0 = w * k / 3, x1 = w * (k + 1) / 3;
    job->tiles.emplace_back(x0, 0, x1 - x0, ring);
    job->tiles.emplace_back(x0, h - ring, x1 - x0, ring);
  }
  for (int k = 0; k < 2; ++k) {
    const int y0 = ring + (h - 2 * ring) * k / 2, y1 = ring + (h - 2 * ring) * (k + 1) / 2;
    job->tiles.emplace_back(0, y0, ring, y1 - y0);
    job->tiles.emplace_back(w - ring, y0, ring, y1 - y0);
  }
  marginJob_ = job;
  launch(job);
}

void CanvasSurface::cancelMarginJob() {
  if (!marginJob_) return;
  marginJob_->cancelled = true;
  marginJob_.reset();
}

void CanvasSurface::dropMargin() {
  marginLater_.stop();
  cancelMarginJob();
  margin_ = QImage();
}

void CanvasSurface::marginDone(const std::shared_ptr<Job>& job) {
  waitForWorkers(*job);
  job->delivered = true;
  marginJob_.reset();
  margin_ = std::move(job->buffer);
  marginCamera_ = job->viewCamera;
}

void CanvasSurface::finishMargins() {
  if (marginLater_.isActive()) {
    marginLater_.stop();
    startMarginJob();
  }
  if (!marginJob_) return;
  const std::shared_ptr<Job> job = marginJob_;
  waitForWorkers(*job);
  marginDone(job);
}

bool CanvasSurface::fillFromMargin(std::vector<QRect>& rects) {
  if (margin_.isNull() || !view_) return true;
  const double s = finiteOr(view_->camera.zoom, 1) * view_->dpr;
  const double ox = (view_->camera.x - marginCamera_.x) * s + kMarginPixels;
  const double oy = (view_->camera.y - marginCamera_.y) * s + kMarginPixels;
  const double rx = std::round(ox), ry = std::round(oy);
  if (std::abs(ox - rx) > 1e-3 || std::abs(oy - ry) > 1e-3) return true;
  const QRect within = margin_.rect();
  std::vector<QRect> left;
  const qsizetype to = picture_.bytesPerLine();
  const qsizetype from = margin_.bytesPerLine();
  for (const QRect& r : rects) {
    const QRect source = r.translated(static_cast<int>(rx), static_cast<int>(ry));
    if (!within.contains(source)) {
      left.push_back(r);
      continue;
    }
    for (int y = 0; y < r.height(); ++y)
      std::memcpy(picture_.bits() + (r.y() + y) * to + r.x() * 4,
                  margin_.constBits() + (source.y() + y) * from + source.x() * 4, static_cast<size_t>(r.width()) * 4);
  }
  rects = std::move(left);
  // Running low on ring in the direction of travel: a new one is wanted.
  const QRect view(static_cast<int>(rx), static_cast<int>(ry), view_->width, view_->height);
  const int low = kMarginPixels / 2;
  return !within.adjusted(low, low, -low, -low).contains(view);
}

void CanvasSurface::invalidate() {
  if (!view_) return;
  dropMargin();
  scrollSettle_.stop();
  exact_ = false;
  startJob();
}

QImage CanvasSurface::takeImage(int width, int height, double dpr, bool clear) {
  // Fresh pages of a new image cost more than clearing a kept one.
  for (auto it = spares_.begin(); it != spares_.end(); ++it) {
    if (it->width() == std::max(width, 1) && it->height() == std::max(height, 1) && it->isDetached()) {
      QImage image = std::move(*it);
      spares_.erase(it);
      image.setDevicePixelRatio(dpr);
      if (clear) image.fill(Qt::transparent);
      return image;
    }
  }
  if (!clear) {
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    return image;
  }
  return newSurfaceImage(width, height, dpr);
}

void CanvasSurface::recycle(QImage image) {
  if (image.isNull() || !view_ || image.width() != view_->width || image.height() != view_->height) return;
  if (spares_.size() >= kSpareImages) spares_.erase(spares_.begin());
  spares_.push_back(std::move(image));
}

bool CanvasSurface::isSettled() const { return exact_ && !job_ && !scrollSettle_.isActive(); }

void CanvasSurface::settle() {
  if (scrollSettle_.isActive()) {
    scrollSettle_.stop();
    startJob();
  }
  if (!job_) return;
  const std::shared_ptr<Job> job = job_;
  waitForWorkers(*job);
  jobDone(job);
  Q_EMIT changed(QRegion(0, 0, view_->width, view_->height));
}

void CanvasSurface::setDarkGrid(bool dark) {
  if (darkGrid_ == dark) return;
  darkGrid_ = dark;
  if (view_) recompose(QRegion(0, 0, view_->width, view_->height));
}

std::size_t CanvasSurface::imageBytes() const {
  std::size_t bytes = static_cast<std::size_t>(picture_.sizeInBytes() + backdrop_.sizeInBytes());
  if (job_) bytes += static_cast<std::size_t>(job_->buffer.sizeInBytes());
  for (const QImage& spare : spares_) bytes += static_cast<std::size_t>(spare.sizeInBytes());
  bytes += static_cast<std::size_t>(margin_.sizeInBytes());
  if (marginJob_) bytes += static_cast<std::size_t>(marginJob_->buffer.sizeInBytes());
  return bytes;
}

}  // namespace plenk
