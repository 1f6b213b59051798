#pragma once
// The canvas's picture of the scene, kept between frames so that a frame
// repaints only what changed (the canvas widget shows it; this class only
// keeps it up to date).
//
// It holds the element pass of the last request as an image of device
// pixels. A new request with the same view repaints what its change made
// stale (sceneDamage), at once. A pan by whole device pixels scrolls the
// picture and paints the strips it uncovers. Any other change of view (a
// zoom, a resize) shows the old picture scaled to the new view at once and
// paints the sharp picture in tiles on worker threads, nearest the centre
// first; finished tiles show as they come. Once the work is done the picture
// is exactly a direct paint of the request.
//
// Overlays (selection, marquee, preview...) are never kept: they are drawn
// over the picture in every frame.

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "editor/render/PaintRequest.h"
#include "editor/render/RenderCaches.h"

namespace plenk {

// Text whose em comes out smaller than this many device pixels is drawn on
// the canvas and in the presentation window as a bar (their requests'
// greekBelow): at that size no one can read it, and a whole large map seen
// from far away would otherwise be held up by shaping every keyword.
// Exported pictures draw every glyph.
inline constexpr double kCanvasGreekBelow = 3;

class CanvasPicture : public QObject {
  Q_OBJECT
 public:
  explicit CanvasPicture(QObject* parent = nullptr);
  ~CanvasPicture() override;

  // Brings the picture up to date with the request. Returns the device pixels
  // whose picture changed (or will look different on screen).
  QRegion update(const PaintRequest& request);

  // The element picture for the last request (device pixels; its pixel
  // ratio is the request's dpr). Until settled, parts may be approximate.
  const QImage& picture() const { return picture_; }
  // The dot grid with the picture over it: what the canvas shows below the
  // overlays.
  const QImage& backdrop() const { return backdrop_; }
  // The last request, with its scene index.
  const PaintRequest& request() const { return current_; }

  // Repaints the whole picture off the UI thread (a picture in it decoded);
  // the present one stays on screen until then.
  void invalidate();

  // True when no work is owed: the picture is a direct paint of the request.
  bool isSettled() const;
  // Finishes all owed work now (tests, benchmarks, export of the view).
  void settle();
  // Waits while the rest of a huge scene shown before it was all measured is
  // being measured, or until that stops (benchmarks, tests).
  static void waitForRefining();
  // Waits for the ring of scene painted ahead around the view, if one is
  // being painted (benchmarks).
  void finishMargins();

  void setDarkGrid(bool dark);
  // How long a scrolled picture waits, unchanged, before it is repainted
  // exactly (milliseconds).
  void setScrollSettleDelay(int ms) { scrollSettle_.setInterval(ms); }

  // The bytes the surface holds in images (picture, backdrop, work buffers).
  std::size_t imageBytes() const;

 Q_SIGNALS:
  // Work finished off the UI thread changed these device pixels.
  void changed(const QRegion& devicePixels);

 private:
  struct Job;
  struct View {
    Camera camera;
    double dpr = 1;
    int width = 0;   // device pixels
    int height = 0;
    std::string background;
    bool operator==(const View&) const = default;
  };
  static View viewOf(const PaintRequest& request);

  // Repaints the content damage between `from` and the current request.
  QRegion repaintDamage(const PaintRequest& from, const std::shared_ptr<const SceneIndex>& fromIndex);
  void paintRects(const std::vector<QRect>& rects);
  void recompose(const QRegion& region);
  bool scrollBy(int dx, int dy);
  void scaleFrom(const QImage& old, const View& oldView);
  QImage takeImage(int width, int height, double dpr, bool clear = true);
  void recycle(QImage image);
  // Until no worker of the job runs any more (the tile in hand finished).
  static void waitForWorkers(Job& job);
  void startJob();
  void launch(const std::shared_ptr<Job>& job);
  void cancelJob();
  void startMarginJob();
  void cancelMarginJob();
  void dropMargin();
  void marginDone(const std::shared_ptr<Job>& job);
  // Copies what the ring holds of the rectangles into the picture and leaves
  // in `rects` what it did not hold. True when a new ring is wanted: there
  // is none that fits, or the view has come close to its edge.
  bool fillFromMargin(std::vector<QRect>& rects);
  void tileDone(const std::shared_ptr<Job>& job, QRect tile);
  void jobDone(const std::shared_ptr<Job>& job);

  RenderCaches caches_;
  PaintRequest current_;                       // the last request (its index set)
  std::shared_ptr<const SceneIndex> index_;    // of current_.elements
  std::optional<View> view_;
  QImage picture_;
  QImage backdrop_;
  std::vector<QImage> spares_;
  bool exact_ = false;  // picture_ is a direct paint of current_
  // The index taken was bounded: the rest of its scene is to be measured
  // once the first sharp picture is up.
  bool refineOwed_ = false;
  // Measuring the rest goes on while this lives (not past the document).
  std::shared_ptr<const void> refineTicket_;
  bool darkGrid_ = false;
  std::shared_ptr<Job> job_;
  // The scene in a ring around the view at the camera `marginCamera_`,
  // painted ahead for pans; null when unknown or out of date.
  QImage margin_;
  Camera marginCamera_;
  std::shared_ptr<Job> marginJob_;
  QTimer scrollSettle_;
  QTimer marginLater_;  // starts the ring once the view has rested
  // What workers' reports find this surface by, on the UI thread; cleared
  // when the surface goes.
  std::shared_ptr<CanvasPicture*> link_ = std::make_shared<CanvasPicture*>(this);
};

}  // namespace plenk
