/*
 * Paints the asset library as a scrolled list of category titles and two-column cards, and handles
 * hover, dragging and deleting through mouse events on the viewport. layOut builds items_ and
 * cardItem_. items_ holds title and card rectangles in content coordinates, top to bottom, and
 * cardItem_ maps each asset to its item. It rebuilds them only when the width changed or laidOut_
 * was cleared, and every query and paint calls it first. Lookups binary-search items_ by vertical
 * position and subtract the scroll bar value to get viewport coordinates. A press copies its asset
 * into pressed_, and the release then emits either a drag end or a delete request.
 */
#include "editor/library/AssetGrid.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <unordered_map>

#include "editor/library/LibraryThumbnails.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

constexpr int kPad = 4;  // inside a card, around the picture and the name

// Passes the byte length explicitly, so the conversion does not stop at an embedded zero byte.
QString qtext(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

AssetGrid::AssetGrid(LibraryThumbnails& thumbnails, const ThemeStore& theme, QWidget* parent)
    : QAbstractScrollArea(parent), thumbnails_(thumbnails), theme_(theme) {
  // A theme change only repaints: the layout depends on width and the constants, never on colors.
  connect(&theme_, &ThemeStore::changed, viewport(), qOverload<>(&QWidget::update));
  setObjectName(QStringLiteral("assetGrid"));
  setFrameShape(QFrame::NoFrame);
  // Cards stretch to the viewport width, so content never needs horizontal scrolling.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Tracking delivers moves with no button held, which the hover highlight depends on.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  viewport()->setCursor(Qt::OpenHandCursor);
  verticalScrollBar()->setSingleStep(24);
  // A picture that arrives is drawn where its card shows.
  connect(&thumbnails_, &LibraryThumbnails::ready, viewport(), qOverload<>(&QWidget::update));
}

void AssetGrid::setAssets(AssetList assets) {
  // Compares pointers. Handing over the same shared list changes nothing, while a new list lays
  // out again even if its contents are equal.
  if (assets == assets_) return;
  assets_ = std::move(assets);
  // An old hovered index could name a different asset, or none, in the new list.
  hovered_.reset();
  invalidate();
}

void AssetGrid::invalidate() {
  // With laidOut_ cleared, layOut rebuilds even though the width is unchanged.
  laidOut_ = false;
  layOut();
  viewport()->update();
}

void AssetGrid::layOut() {
  const int width = viewport()->width();
  // Skips the rebuild when nothing relevant changed. resizeEvent clears laidOut_, so a change in
  // height alone still reaches the scroll range set at the end.
  if (laidOut_ && width == laidOutWidth_) return;
  laidOut_ = true;
  laidOutWidth_ = width;
  items_.clear();
  cardItem_.assign(assets_->size(), 0);

  // Groups in the order their categories first occur, each listing its
  // assets in library order.
  std::vector<std::vector<std::size_t>> groups;
  // The keys are views into the categories held by *assets_, which stay alive for this whole loop.
  std::unordered_map<std::string_view, std::size_t> groupOf;
  for (std::size_t i = 0; i < assets_->size(); ++i) {
    // try_emplace inserts only a category's first occurrence and gives it the next group number.
    // For example, categories A, B, A give group 0 = {0, 2} and group 1 = {1}.
    auto [it, added] = groupOf.try_emplace((*assets_)[i].category, groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(i);
  }

  // The two columns share the width minus one gap. For example, a width of 200 gives (200 - 8) / 2
  // = 96 per card. The minimum of 1 keeps a zero-width viewport valid.
  const int cardWidth = std::max(1, (width - kGap * (kColumns - 1)) / kColumns);
  int y = 0;
  items_.reserve(groups.size() + assets_->size());
  for (const auto& group : groups) {
    // One gap separates each group from the one above; the first group starts at 0.
    if (y > 0) y += kGap;
    // A title spans the full width and stores its group's first asset, from which paint and
    // groupTitles read the category.
    items_.push_back({QRect(0, y, width, kTitleHeight), group.front(), true});
    y += kTitleHeight;
    for (std::size_t k = 0; k < group.size(); ++k) {
      const int column = static_cast<int>(k % kColumns);
      // Each even position starts a new row one card height plus a gap lower. For example, k = 0
      // and 1 share y, and k = 2 sits 96 + 8 = 104 below.
      if (k > 0 && column == 0) y += kCardHeight + kGap;
      cardItem_[group[k]] = items_.size();
      items_.push_back({QRect(column * (cardWidth + kGap), y, cardWidth, kCardHeight), group[k], false});
    }
    // Accounts for the height of the group's last row, which the loop never steps past.
    y += kCardHeight;
  }
  contentHeight_ = y;
  verticalScrollBar()->setPageStep(viewport()->height());
  // Only content taller than the viewport scrolls. For example, content of 500 in a 300-pixel
  // viewport gives a range of 0 to 200.
  verticalScrollBar()->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
}

int AssetGrid::contentHeight() {
  layOut();
  return contentHeight_;
}

QRect AssetGrid::inViewport(const QRect& content) const { return content.translated(0, -verticalScrollBar()->value()); }

// Converts to pixels of the top-level window, the coordinates every drag signal carries.
QPoint AssetGrid::windowPos(QPoint viewportPos) const { return viewport()->mapTo(window(), viewportPos); }

std::optional<QRect> AssetGrid::cardRect(std::size_t index) {
  layOut();
  // An index past the list yields nothing instead of reading outside cardItem_.
  if (index >= assets_->size()) return std::nullopt;
  return inViewport(items_[cardItem_[index]].rect);
}

QRect AssetGrid::deleteRect(std::size_t index) {
  const std::optional<QRect> card = cardRect(index);
  if (!card) return {};
  // The top-right square inset by 3 pixels. paintCard draws the button from the same formula, so
  // the two must change together.
  return QRect(card->right() - kDeleteSize - 3, card->top() + 3, kDeleteSize, kDeleteSize);
}

std::vector<std::string> AssetGrid::groupTitles() {
  layOut();
  std::vector<std::string> titles;
  for (const Item& item : items_) {
    // A title item's index is its group's first asset, whose category is the group's name.
    if (item.title) titles.push_back((*assets_)[item.index].category);
  }
  return titles;
}

std::optional<std::size_t> AssetGrid::assetAt(QPoint point) {
  layOut();
  // Adds the scroll offset to turn the viewport point into content coordinates.
  const QPoint p = point + QPoint(0, verticalScrollBar()->value());
  // Items run top to bottom: the first whose bottom reaches the point starts the search.
  auto it = std::lower_bound(items_.begin(), items_.end(), p.y(),
                             [](const Item& item, int y) { return item.rect.bottom() < y; });
  // Stops at the first item that starts below the point. Titles are skipped, so a point on a title
  // finds no asset.
  for (; it != items_.end() && it->rect.top() <= p.y(); ++it) {
    if (!it->title && it->rect.contains(p)) return it->index;
  }
  return std::nullopt;
}

void AssetGrid::paintEvent(QPaintEvent* event) {
  layOut();
  QPainter painter(viewport());
  painter.setRenderHint(QPainter::Antialiasing);
  const int top = verticalScrollBar()->value();
  // The dirty region in content coordinates, which selects the items to draw.
  const QRect shown = event->rect().translated(0, top);
  const Palette& palette = theme_.palette();

  QFont titleFont = font();
  titleFont.setPixelSize(11);
  titleFont.setBold(true);
  titleFont.setCapitalization(QFont::AllUppercase);

  // This binary search relies on items_ running top to bottom, with cards in the same row sharing
  // a bottom. It finds the first item whose bottom reaches the dirty top.
  auto it = std::lower_bound(items_.begin(), items_.end(), shown.top(),
                             [](const Item& item, int y) { return item.rect.bottom() < y; });
  for (; it != items_.end() && it->rect.top() <= shown.bottom(); ++it) {
    const QRect rect = it->rect.translated(0, -top);
    const Asset& asset = (*assets_)[it->index];
    if (it->title) {
      painter.setFont(titleFont);
      painter.setPen(palette.muted);
      // Elided to the title's width; the font's capitalization renders the text in upper case.
      const QString title = QFontMetrics(titleFont).elidedText(qtext(asset.category), Qt::ElideRight, rect.width());
      // Raised 4 pixels off the title's bottom edge, just above the cards.
      painter.drawText(rect.adjusted(0, 0, 0, -4), Qt::AlignLeft | Qt::AlignBottom, title);
    } else {
      paintCard(painter, asset, rect, hovered_ == it->index);
    }
  }
}

void AssetGrid::paintCard(QPainter& painter, const Asset& asset, const QRect& rect, bool hovered) {
  const Palette& palette = theme_.palette();
  painter.setPen(QPen(hovered ? palette.accentStrong : palette.border, 1));
  painter.setBrush(hovered ? palette.panel2 : palette.panel);
  // The half-pixel inset places the 1-pixel border on whole pixels.
  painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

  // The picture on white, whatever the theme: thumbnails are drawn on white.
  const QRect box(rect.left() + kPad, rect.top() + kPad, rect.width() - 2 * kPad, kPictureHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(box, 5, 5);
  // With no picture, either an empty optional or a null image, the white box stays blank.
  if (const std::optional<QImage> picture = thumbnails_.pictureOf(asset.thumbnail); picture && !picture->isNull()) {
    // Dividing by the device pixel ratio gives logical size, so a high-density picture is not
    // drawn too large.
    const QSizeF size = QSizeF(picture->size()) / picture->devicePixelRatio();
    // Fits the whole picture inside the box while keeping its aspect ratio. For example, a 200x100
    // picture in an 88x66 box scales by min(0.44, 0.66) = 0.44 to 88x44 and is centered
    // vertically.
    const double scale = std::min(box.width() / size.width(), box.height() / size.height());
    const QSizeF drawn = size * scale;
    const QRectF target(box.left() + (box.width() - drawn.width()) / 2, box.top() + (box.height() - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, *picture);
  }

  QFont nameFont = font();
  nameFont.setPixelSize(12);
  painter.setFont(nameFont);
  painter.setPen(palette.text);
  // The name fills the space from under the picture to the card's bottom, inset 2 more pixels per
  // side than the picture.
  const QRect nameRect(rect.left() + kPad + 2, box.bottom() + 1, rect.width() - 2 * kPad - 4,
                       rect.bottom() - box.bottom() - 1);
  painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(nameFont).elidedText(qtext(asset.name), Qt::ElideRight, nameRect.width()));

  if (hovered) {
    // Must match deleteRect, which hit-tests this same square.
    const QRect del(rect.right() - kDeleteSize - 3, rect.top() + 3, kDeleteSize, kDeleteSize);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(palette.panel);
    painter.drawEllipse(QRectF(del).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(palette.danger, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = QRectF(del).center();
    // Half the length of each stroke of the cross.
    constexpr double r = 3.5;
    painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
  }
}

void AssetGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Forces a relayout even at the same width, so the scroll page step and range follow a height
  // change.
  laidOut_ = false;
  layOut();
}

// Paint reads the offset from the scroll bar, so scrolling only needs a repaint.
void AssetGrid::scrollContentsBy(int, int) { viewport()->update(); }

void AssetGrid::setHovered(std::optional<std::size_t> index) {
  if (index == hovered_) return;
  // Repaints only the old and new cards, each grown by one pixel to cover its border's
  // antialiasing.
  for (const std::optional<std::size_t>& i : {hovered_, index}) {
    if (const std::optional<QRect> card = i ? cardRect(*i) : std::nullopt) viewport()->update(card->adjusted(-1, -1, 1, 1));
  }
  hovered_ = index;
}

void AssetGrid::mousePressEvent(QMouseEvent* event) {
  // Accepting every press keeps it from propagating to the parent widget.
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  const std::optional<std::size_t> index = assetAt(p);
  if (!index) return;
  pressed_ = (*assets_)[*index];
  // A press on the delete button is remembered, so the release can confirm the deletion.
  pressedDelete_ = deleteRect(*index).contains(p);
  // The delete button never starts a drag.
  if (pressedDelete_) return;
  viewport()->setCursor(Qt::ClosedHandCursor);
  Q_EMIT dragStarted(*pressed_, windowPos(p));
}

void AssetGrid::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  const QPoint p = event->position().toPoint();
  if (pressed_) {
    // While the button is held, moves only feed the drag and the hover stays put. A press on
    // delete emits nothing.
    if (!pressedDelete_) Q_EMIT dragMoved(windowPos(p));
    return;
  }
  setHovered(assetAt(p));
}

void AssetGrid::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // A release with no recorded press, such as one that began on a title or on empty space, is
  // ignored.
  if (event->button() != Qt::LeftButton || !pressed_) return;
  // Taken out before any signal is emitted, so pressed_ is already empty when receivers run.
  const Asset asset = std::move(*pressed_);
  pressed_.reset();
  const QPoint p = event->position().toPoint();
  viewport()->setCursor(Qt::OpenHandCursor);
  if (pressedDelete_) {
    pressedDelete_ = false;
    const std::optional<std::size_t> index = assetAt(p);
    // Deletes only if the release lands on the delete button of the same asset, matched by id.
    // Sliding off the button, or a list change that moved the asset, cancels the deletion.
    if (index && (*assets_)[*index].id == asset.id && deleteRect(*index).contains(p)) Q_EMIT deleteClicked(asset.id);
    return;
  }
  Q_EMIT dragEnded(asset, windowPos(p));
  // Hover picks up again wherever the pointer came to rest.
  setHovered(assetAt(p));
}

void AssetGrid::leaveEvent(QEvent* event) {
  QAbstractScrollArea::leaveEvent(event);
  // While a press is held the hover is kept, so the pressed card stays highlighted.
  if (!pressed_) setHovered(std::nullopt);
}

bool AssetGrid::viewportEvent(QEvent* event) {
  // Leaving the viewport, for example onto the scroll bar, also clears the hover unless a press is
  // held.
  if (event->type() == QEvent::Leave && !pressed_) setHovered(std::nullopt);
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<std::size_t> index = assetAt(help->pos());
    // Over empty space or a title, any tooltip is hidden, and returning true ends handling here.
    if (!index) {
      QToolTip::hideText();
      event->ignore();
      return true;
    }
    const QString tip = deleteRect(*index).contains(help->pos())
                            ? QStringLiteral("Delete asset")
                            : qtext((*assets_)[*index].name) + QStringLiteral(" - drag onto canvas");
    QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace plenk
