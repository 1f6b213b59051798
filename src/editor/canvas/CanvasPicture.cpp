#include "editor/canvas/CanvasPicture.h"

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
#include <utility>
#include <vector>

#include "editor/canvas/BackgroundPriority.h"
#include "editor/model/SceneDamage.h"
#include "editor/model/SceneIndex.h"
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

// One thread measures the rest of a huge scene shown before it was all
// measured (SceneIndex::refinePrepared), one scene at a time. Stopped and
// waited for when the application quits, before the measurer goes.
QThreadPool& refiningPool() {
  static QThreadPool* const pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(1);
    if (QCoreApplication* app = QCoreApplication::instance()) {
      QObject::connect(app, &QCoreApplication::aboutToQuit, [p] {
        SceneIndex::stopRefining();
        p->waitForDone();
      });
    }
    return p;
  }();
  return *pool;
}

// Measures the rest while `ticket` lives.
void refineInBackground(std::weak_ptr<const void> ticket) {
  refiningPool().start([ticket = std::move(ticket)] {
    idleCurrentThreadPriority();
    (void)SceneIndex::refinePrepared([&] { return !ticket.expired(); });
  });
}

}  // namespace

void CanvasPicture::waitForRefining() { refiningPool().waitForDone(); }

namespace {

QImage newSurfaceImage(int width, int height, double dpr) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  return image;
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

}  // namespace

// One sharp repaint of the whole surface, painted tile by tile on the pool.
struct CanvasPicture::Job {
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

void CanvasPicture::waitForWorkers(Job& job) {
  std::unique_lock lock(job.mutex);
  job.done.wait(lock, [&] { return job.running == 0; });
}

CanvasPicture::CanvasPicture(QObject* parent) : QObject(parent) {
  scrollSettle_.setSingleShot(true);
  scrollSettle_.setInterval(120);
  connect(&scrollSettle_, &QTimer::timeout, this, [this] { startJob(); });
  marginLater_.setSingleShot(true);
  marginLater_.setInterval(250);
  connect(&marginLater_, &QTimer::timeout, this, [this] {
    if (margin_.isNull() && !marginJob_ && !job_) startMarginJob();
  });
}

CanvasPicture::~CanvasPicture() {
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

CanvasPicture::View CanvasPicture::viewOf(const PaintRequest& request) {
  View v;
  v.camera = request.camera;
  v.dpr = finiteOr(request.dpr, 1) > 0 ? finiteOr(request.dpr, 1) : 1;
  v.width = std::max(1, static_cast<int>(std::lround(std::clamp(finiteOr(request.width, 1) * v.dpr, 1.0, 32768.0))));
  v.height = std::max(1, static_cast<int>(std::lround(std::clamp(finiteOr(request.height, 1) * v.dpr, 1.0, 32768.0))));
  v.background = request.background;
  return v;
}

QRegion CanvasPicture::update(const PaintRequest& request) {
  PaintRequest next = request;
  std::shared_ptr<const SceneIndex> index;
  if (request.index && request.index->isFor(request.elements)) {
    index = request.index;
  } else if (index_ && index_->isFor(request.elements)) {
    index = index_;
    // A list indexed by bounds when read is measured meanwhile: its exact
    // index replaces the bounded one once ready.
    if (index->isBounded()) {
      if (auto refined = SceneIndex::takePrepared(request.elements)) index = std::move(refined);
    }
  } else if (auto prepared = SceneIndex::takePrepared(request.elements)) {
    index = std::move(prepared);
    // Measured further once the first sharp picture is up: meanwhile the
    // workers need the processor and the measurer more.
    refineOwed_ = index->isBounded();
    refineTicket_.reset();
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

QRegion CanvasPicture::repaintDamage(const PaintRequest& from, const std::shared_ptr<const SceneIndex>& fromIndex) {
  const View& view = *view_;
  const auto painted = [](const PaintRequest& request, const SceneIndex* index) {
    return PaintedScene{index, request.background, request.editingId, &request.overrides};
  };
  const std::vector<DeviceRect> damage = sceneDamage(painted(from, fromIndex.get()), painted(current_, index_.get()),
                                                     PictureView{view.camera, view.dpr, view.width, view.height});
  if (damage.empty()) return {};
  std::vector<QRect> rects;
  rects.reserve(damage.size());
  for (const DeviceRect& r : damage) rects.emplace_back(r.x, r.y, r.width, r.height);
  // The ring around the view shows the scene as it was.
  dropMargin();
  paintRects(rects);
  QRegion region;
  for (const QRect& r : rects) region += r;
  recompose(region);
  return region;
}

void CanvasPicture::paintRects(const std::vector<QRect>& rects) {
  if (rects.empty() || picture_.isNull()) return;
  std::vector<DeviceRect> pixels;
  pixels.reserve(rects.size());
  for (const QRect& r : rects) pixels.push_back(DeviceRect{r.x(), r.y(), r.width(), r.height()});
  PaintScope scope;
  scope.overlays = false;
  QPainter painter(&picture_);
  paintRegions(painter, current_, pixels, scope, &caches_);
}

void CanvasPicture::recompose(const QRegion& region) {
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

void CanvasPicture::scaleFrom(const QImage& old, const View& oldView) {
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

void CanvasPicture::startJob() {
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

void CanvasPicture::launch(const std::shared_ptr<Job>& job) {
  const int workers = std::clamp(tilePool().maxThreadCount(), 1, static_cast<int>(job->tiles.size()));
  job->running = workers;
  const std::weak_ptr<CanvasPicture*> link = link_;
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
          scope.region = DeviceRect{tile.x(), tile.y(), tile.width(), tile.height()};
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

void CanvasPicture::cancelJob() {
  if (!job_) return;
  // Workers finish the tile in hand into the job's own buffer and stop.
  job_->cancelled = true;
  job_.reset();
}

void CanvasPicture::tileDone(const std::shared_ptr<Job>& job, QRect tile) {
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

void CanvasPicture::jobDone(const std::shared_ptr<Job>& job) {
  if (job != job_ || job->delivered) return;
  waitForWorkers(*job);
  job->delivered = true;
  job_.reset();
  recycle(std::move(picture_));
  picture_ = std::move(job->buffer);
  job->bits = nullptr;
  exact_ = true;
  if (std::exchange(refineOwed_, false)) {
    refineTicket_ = std::make_shared<const int>(0);
    refineInBackground(refineTicket_);
  }
  // Edits made while the tiles were painted go over the sharp picture.
  const auto jobIndex = job->request.index;
  repaintDamage(job->request, jobIndex);
  recompose(QRegion(0, 0, view_->width, view_->height));
  // The ring waits until the view has rested a moment: while a user zooms
  // on, it would only hold the workers back from the next sharp picture.
  if (margin_.isNull() && !marginJob_) marginLater_.start();
}

void CanvasPicture::startMarginJob() {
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

void CanvasPicture::cancelMarginJob() {
  if (!marginJob_) return;
  marginJob_->cancelled = true;
  marginJob_.reset();
}

void CanvasPicture::dropMargin() {
  marginLater_.stop();
  cancelMarginJob();
  margin_ = QImage();
}

void CanvasPicture::marginDone(const std::shared_ptr<Job>& job) {
  waitForWorkers(*job);
  job->delivered = true;
  marginJob_.reset();
  margin_ = std::move(job->buffer);
  marginCamera_ = job->viewCamera;
}

void CanvasPicture::finishMargins() {
  if (marginLater_.isActive()) {
    marginLater_.stop();
    startMarginJob();
  }
  if (!marginJob_) return;
  const std::shared_ptr<Job> job = marginJob_;
  waitForWorkers(*job);
  marginDone(job);
}

bool CanvasPicture::fillFromMargin(std::vector<QRect>& rects) {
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

void CanvasPicture::invalidate() {
  if (!view_) return;
  dropMargin();
  scrollSettle_.stop();
  exact_ = false;
  startJob();
}

QImage CanvasPicture::takeImage(int width, int height, double dpr, bool clear) {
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

void CanvasPicture::recycle(QImage image) {
  if (image.isNull() || !view_ || image.width() != view_->width || image.height() != view_->height) return;
  if (spares_.size() >= kSpareImages) spares_.erase(spares_.begin());
  spares_.push_back(std::move(image));
}

bool CanvasPicture::isSettled() const { return exact_ && !job_ && !scrollSettle_.isActive(); }

void CanvasPicture::settle() {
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

void CanvasPicture::setDarkGrid(bool dark) {
  if (darkGrid_ == dark) return;
  darkGrid_ = dark;
  if (view_) recompose(QRegion(0, 0, view_->width, view_->height));
}

std::size_t CanvasPicture::imageBytes() const {
  std::size_t bytes = static_cast<std::size_t>(picture_.sizeInBytes() + backdrop_.sizeInBytes());
  if (job_) bytes += static_cast<std::size_t>(job_->buffer.sizeInBytes());
  for (const QImage& spare : spares_) bytes += static_cast<std::size_t>(spare.sizeInBytes());
  bytes += static_cast<std::size_t>(margin_.sizeInBytes());
  if (marginJob_) bytes += static_cast<std::size_t>(marginJob_->buffer.sizeInBytes());
  return bytes;
}

}  // namespace plenk
