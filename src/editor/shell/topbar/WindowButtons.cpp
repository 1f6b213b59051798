/*
 * Paints and wires the frameless window's minimise, maximise-or-restore and close buttons. Each
 * WindowButton draws its role's symbol in a 10-pixel box at its centre, snapping lines to whole
 * device pixels through CrispGrid, and fills its background from the theme on hover or press.
 * WindowButtons lays out the three with no gaps and sends their clicks to the top-level window.
 * Once shown, it filters that window's resize and state-change events to switch the middle button
 * between maximize and restore.
 */
#include "editor/shell/topbar/WindowButtons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "editor/theme/ThemeStore.h"

namespace plenk {
namespace {

constexpr double kGlyphSize = 10;
// The close button's own colours, as the system draws them, in both themes.
const QColor kCloseHover(0xc4, 0x2b, 0x1c);
const QColor kClosePressed(0xb0, 0x27, 0x1a);

QString roleText(WindowButton::Role role) {
  switch (role) {
    case WindowButton::Role::minimize:
      return WindowButton::tr("Minimize");
    case WindowButton::Role::maximize:
      return WindowButton::tr("Maximize");
    case WindowButton::Role::restore:
      return WindowButton::tr("Restore");
    case WindowButton::Role::close:
      return WindowButton::tr("Close");
  }
  return {};
}

// Lines of whole device pixels, so the symbols stay sharp at every scale
// factor: `at` moved so that a line `device` pixels wide centred on it
// covers whole pixels.
class CrispGrid {
 public:
  // The line is the device pixel ratio rounded, at least one device pixel: 1 at ratio 1 or 1.25, 2
  // at 1.5 or 2.
  explicit CrispGrid(double dpr) : dpr_(dpr), device_(std::max(1, static_cast<int>(std::lround(dpr)))) {}
  double lineWidth() const { return device_ / dpr_; }
  // Shift by half the line, round to a device pixel, then shift back. At ratio 1, at(10) gives
  // round(9.5)+0.5 = 10.5, so a one-pixel line fills device pixel 10 exactly. At ratio 1.5,
  // at(10.2) gives (round(14.3)+1)/1.5 = 10, centring a two-pixel line on device pixels 14 to 16.
  double at(double v) const { return (std::round(v * dpr_ - device_ / 2.0) + device_ / 2.0) / dpr_; }
  QPointF at(QPointF p) const { return {at(p.x()), at(p.y())}; }

 private:
  double dpr_;
  int device_;
};

QPainterPath outline(const CrispGrid& grid, QPolygonF points, bool closed) {
  for (QPointF& p : points) p = grid.at(p);
  QPainterPath path;
  path.addPolygon(points);
  // Closed, not ended where it began, so the first corner is joined like the others.
  if (closed) path.closeSubpath();
  return path;
}

}  // namespace

WindowButton::WindowButton(const ThemeStore& theme, Role role, QWidget* parent)
    : QAbstractButton(parent), theme_(theme), role_(role) {
  // Clicking leaves keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  // Makes Qt repaint as the mouse enters or leaves, which the hover fill relies on.
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::ArrowCursor);
  setFixedWidth(kWidth);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  setRole(role);
  connect(&theme_, &ThemeStore::changed, this, qOverload<>(&QWidget::update));
}

void WindowButton::setRole(Role role) {
  role_ = role;
  setToolTip(roleText(role));
  setAccessibleName(roleText(role));
  update();
}

void WindowButton::paintEvent(QPaintEvent*) {
  const Palette& c = theme_.palette();
  QPainter p(this);
  const bool hovered = underMouse();
  const bool down = isDown();
  QColor ink = c.text;
  // Close turns red with white ink on hover or press, in both themes. The other buttons use theme
  // colours, and a press takes precedence over a hover.
  if (role_ == Role::close && (down || hovered)) {
    p.fillRect(rect(), down ? kClosePressed : kCloseHover);
    ink = Qt::white;
  } else if (down) {
    p.fillRect(rect(), c.border);
  } else if (hovered) {
    p.fillRect(rect(), c.panel2);
  }

  const CrispGrid grid(devicePixelRatioF());
  QPen pen(ink, grid.lineWidth());
  // Flat caps and mitred joins end lines exactly on the snapped points and keep the corners
  // square.
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const double x = std::round(width() / 2.0 - kGlyphSize / 2);
  const double y = std::round(height() / 2.0 - kGlyphSize / 2);
  const double s = kGlyphSize;
  switch (role_) {
    case Role::minimize:
      p.drawPath(outline(grid, {{x, y + s / 2}, {x + s, y + s / 2}}, false));
      break;
    case Role::maximize:
      p.drawPath(outline(grid, {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}, true));
      break;
    case Role::restore: {
      // The window in front, and the edges of the one behind it.
      const double back = 2;
      // The front window is the glyph box lowered by 2 and narrowed by 2. The back window's open
      // line starts on the front's top edge, runs up, across and down, and stops at (x+8, y+8) on
      // the front's right edge, so the two never cross.
      p.drawPath(outline(grid, {{x, y + back}, {x + s - back, y + back}, {x + s - back, y + s}, {x, y + s}}, true));
      p.drawPath(outline(grid, {{x + back, y + back}, {x + back, y}, {x + s, y}, {x + s, y + s - back},
                                {x + s - back, y + s - back}}, false));
      break;
    }
    case Role::close:
      // Diagonals cannot lie on the pixel grid, so close is antialiased and left unsnapped. The
      // pen is set again because the painter keeps its own copy.
      p.setRenderHint(QPainter::Antialiasing);
      pen.setCapStyle(Qt::RoundCap);
      p.setPen(pen);
      p.drawLine(QPointF(x, y), QPointF(x + s, y + s));
      p.drawLine(QPointF(x + s, y), QPointF(x, y + s));
      break;
  }
}

WindowButtons::WindowButtons(const ThemeStore& theme, QWidget* parent) : QWidget(parent) {
  setObjectName("windowButtons");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  minimize_ = new WindowButton(theme, WindowButton::Role::minimize, this);
  minimize_->setObjectName("minimizeButton");
  maximize_ = new WindowButton(theme, WindowButton::Role::maximize, this);
  maximize_->setObjectName("maximizeButton");
  close_ = new WindowButton(theme, WindowButton::Role::close, this);
  close_->setObjectName("closeButton");
  for (WindowButton* button : {minimize_, maximize_, close_}) layout->addWidget(button);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

  connect(minimize_, &WindowButton::clicked, this, [this] { window()->showMinimized(); });
  connect(maximize_, &WindowButton::clicked, this, [this] {
    QWidget* top = window();
    if (top->isMaximized()) top->showNormal();
    else top->showMaximized();
  });
  // Whoever owns the window decides what closing means (it may ask first).
  connect(close_, &WindowButton::clicked, this, [this] { window()->close(); });
}

WindowButtons::~WindowButtons() {
  // watched_ is a QPointer, so it reads as null once that window is destroyed, and no filter
  // removal is attempted then.
  if (watched_) watched_->removeEventFilter(this);
}

void WindowButtons::showEvent(QShowEvent* event) {
  // Every show checks again which widget is top-level, in case the ancestry changed after
  // construction. Reading the state right away makes the middle button right before any resize or
  // state event arrives.
  watchWindow();
  readWindowState();
  QWidget::showEvent(event);
}

void WindowButtons::watchWindow() {
  QWidget* top = window();
  // Showing again in the same window installs no second filter.
  if (watched_ == top) return;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = top;
  top->installEventFilter(this);
}

bool WindowButtons::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_ && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)) {
    readWindowState();
  }
  // Returning false lets the window still handle every event itself.
  return false;
}

void WindowButtons::readWindowState() {
  maximize_->setRole(window()->isMaximized() ? WindowButton::Role::restore : WindowButton::Role::maximize);
}

}  // namespace plenk
