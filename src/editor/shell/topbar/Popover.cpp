/*
 * Implements a panel that floats over a window, anchored to a widget. open reparents it to the
 * anchor's top-level window, sizes it, places it, raises it above its siblings and installs an
 * application-wide event filter. That filter closes the panel on a press in the same window
 * outside both the panel and the anchor, and it re-places the panel when the window or anchor
 * resizes or the anchor moves. close hides the panel and removes the filter. The watching_ flag
 * keeps installing and removing the filter paired, including in the destructor.
 */
#include "editor/shell/topbar/Popover.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "editor/theme/ThemeStore.h"

namespace plenk {
namespace {

constexpr double kRadius = 10;

constexpr const char16_t* kStyle = uR"(
QLabel { color: {muted}; font-size: 12px; font-weight: 600; }
)";

// Mouse presses, double clicks, tablet presses and touch starts all count as presses.
bool isPress(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::TabletPress ||
         type == QEvent::TouchBegin;
}

}  // namespace

Popover::Popover(const ThemeStore& theme, QWidget* anchor, Placement placement)
    : QWidget(anchor), theme_(theme), anchor_(anchor), placement_(std::move(placement)) {
  setAttribute(Qt::WA_StyledBackground, false);
  hide();
  // Styles the panel now and again on every theme change.
  restyle();
  connect(&theme_, &ThemeStore::changed, this, &Popover::restyle);
}

Popover::~Popover() {
  if (watching_) qApp->removeEventFilter(this);
}

void Popover::open() {
  if (!anchor_) return;
  QWidget* window = anchor_->window();
  // Reparents only when needed; show() after place() makes the widget visible again, since
  // changing a parent hides it.
  if (parentWidget() != window) setParent(window);
  adjustSize();
  place();
  show();
  raise();
  if (!watching_) {
    qApp->installEventFilter(this);
    watching_ = true;
  }
}

void Popover::close() {
  hide();
  if (watching_) {
    qApp->removeEventFilter(this);
    watching_ = false;
  }
}

void Popover::toggle() {
  if (isOpen()) close();
  else open();
}

void Popover::place() {
  if (!anchor_ || !parentWidget()) return;
  const QPoint topRight = anchor_->mapTo(parentWidget(), placement_(*anchor_));
  // placement_ gives the top-right corner, and subtracting the width gives the left edge, clamped
  // at 0. For example, a corner at x = 300 with width 214 gives a left edge of 86.
  move(std::max(0, topRight.x() - width()), topRight.y());
}

void Popover::restyle() {
  setStyleSheet(themedStyleSheet(kStyle, theme_.palette()));
  update();
}

bool Popover::isInside(const QWidget* widget) const {
  const auto within = [widget](const QWidget* area) { return area && (area == widget || area->isAncestorOf(widget)); };
  return within(this) || within(anchor_.data());
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
  if (isPress(event->type())) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    // Presses inside the panel or the anchor are left alone, so the anchor's own click toggles the
    // panel instead of closing it and opening it again.
    if (widget && widget->window() == window() && !isInside(widget)) close();
  } else if (event->type() == QEvent::Resize && (watched == parentWidget() || watched == anchor_)) {
    place();
  } else if (event->type() == QEvent::Move && watched == anchor_) {
    place();
  }
  // Always returns false so every event still reaches its target.
  return false;
}

void Popover::mousePressEvent(QMouseEvent* event) {
  // A press on the panel's own background stays here: passed on to the
  // window it would count as a press outside.
  event->accept();
}

void Popover::paintEvent(QPaintEvent*) {
  const Palette& c = theme_.palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(c.border, 1));
  p.setBrush(c.panel);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace plenk
