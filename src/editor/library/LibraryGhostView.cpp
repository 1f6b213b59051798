/*
 * Shows the library's drag ghost as a transparent child widget. Whenever the library state or a
 * thumbnail changes, follow reads the ghost from the store, sizes the widget from the thumbnail's
 * proportions, centres it on the ghost's window position mapped into the parent, and repaints;
 * with no ghost it hides. paintEvent draws the white fill, the picture inset by one pixel and a
 * one-pixel accent border, all at 85 % opacity.
 */
#include "editor/library/LibraryGhostView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "editor/library/LibraryStore.h"
#include "editor/library/LibraryThumbnails.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

// The ghost's size for a picture: 96 wide, at most 96 high; a square without one.
QSize ghostSize(const std::optional<QImage>& picture) {
  constexpr int side = LibraryGhostView::kSide;
  // Without a usable picture the box is 96 by 64 (side * 2 / 3).
  if (!picture || picture->isNull() || picture->width() <= 0) return {side, side * 2 / 3};
  // Height keeps the picture's proportions at 96 wide, clamped to 8..96: a 200×50 picture gives
  // 24, a 50×200 one gives 384, clamped to 96.
  const double high = side * static_cast<double>(picture->height()) / picture->width();
  return {side, std::clamp(static_cast<int>(std::lround(high)), 8, side)};
}

}  // namespace

LibraryGhostView::LibraryGhostView(LibraryStore& library, LibraryThumbnails& thumbnails, const ThemeStore& theme,
                                   QWidget* parent)
    : QWidget(parent), library_(library), thumbnails_(thumbnails), theme_(theme) {
  setObjectName(QStringLiteral("libraryGhost"));
  // Mouse events pass to whatever lies under the ghost, so the drag and the drop are never caught
  // by it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
  connect(&library_, &LibraryStore::changed, this, &LibraryGhostView::follow);
  connect(&thumbnails_, &LibraryThumbnails::ready, this, &LibraryGhostView::follow);
}

void LibraryGhostView::follow() {
  const std::optional<LibraryGhost>& ghost = library_.state().ghost;
  if (!ghost) {
    hide();
    return;
  }
  const QSize size = ghostSize(thumbnails_.pictureOf(ghost->thumbnail));
  const QPoint inWindow(static_cast<int>(std::lround(ghost->x)), static_cast<int>(std::lround(ghost->y)));
  // The store keeps the position in window pixels; mapping it into the parent places the ghost
  // correctly even when the parent does not start at the window's origin.
  const QPoint centre = parentWidget()->mapFrom(window(), inWindow);
  // Offsetting by half the size centres it: a 96×64 ghost at (300, 200) gets its top-left at (252,
  // 168).
  setGeometry(QRect(centre - QPoint(size.width() / 2, size.height() / 2), size));
  // Raised on every move so it stays above siblings shown after it.
  raise();
  show();
  update();
}

void LibraryGhostView::paintEvent(QPaintEvent*) {
  const std::optional<LibraryGhost>& ghost = library_.state().ghost;
  if (!ghost) return;
  QPainter painter(this);
  painter.setOpacity(0.85);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect box = rect();
  painter.fillRect(box, Qt::white);
  if (const std::optional<QImage> picture = thumbnails_.pictureOf(ghost->thumbnail); picture && !picture->isNull()) {
    painter.drawImage(QRectF(box).adjusted(1, 1, -1, -1), *picture);
  }
  painter.setPen(QPen(theme_.palette().accentStrong, 1));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel inset puts the one-pixel pen on pixel centres, keeping the whole border inside
  // the widget.
  painter.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace plenk
