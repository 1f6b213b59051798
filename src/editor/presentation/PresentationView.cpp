/*
 * Shows the presenter's diagram in its own window, driven only by events: a scene event is
 * decoded, its cached-image markers swapped back for pictures remembered by element id, and
 * stored, and a queued frame then renders it through the canvas surface with a camera fitted to
 * this widget. Cursor events move an arrow that appears in place on first sight and afterwards
 * glides a fraction of the remaining way on each timer tick. The title pill and full-screen button
 * fade out after an idle spell and return on any key, click or pointer move in the window. The
 * view announces itself as ready on construction and on each hello, and as ended on destruction.
 */
#include "editor/presentation/PresentationView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "editor/canvas/CanvasFrame.h"
#include "editor/presentation/PresentationChrome.h"
#include "editor/theme/ThemeStore.h"
#include "host/EventBus.h"

namespace plenk {

namespace {

constexpr int kChromeMargin = 18;
// One display frame of the pointer's glide.
constexpr int kFrameMilliseconds = 16;

// The animation is parented to the view, so it lives as long as the view does.
QPropertyAnimation* fadeOf(QGraphicsOpacityEffect* effect, int ms, QObject* parent) {
  auto* fade = new QPropertyAnimation(effect, "opacity", parent);
  fade->setDuration(ms);
  return fade;
}

// Starting from the current opacity lets a fade cut short turn round smoothly instead of jumping.
void fadeTo(QPropertyAnimation* fade, double opacity) {
  fade->stop();
  auto* effect = static_cast<QGraphicsOpacityEffect*>(fade->targetObject());
  fade->setStartValue(effect->opacity());
  fade->setEndValue(opacity);
  fade->start();
}

}  // namespace

PresentationView::PresentationView(EventBus* events, ThemeName theme, QWidget* parent)
    : QWidget(parent), events_(events), ownTheme_(theme), theme_(theme) {
  setObjectName("presentationView");
  // The surface paints every pixel of the view, so Qt need not erase before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::PreventContextMenu);

  // Shared with each paint request: when a picture finishes loading, the surface is invalidated
  // and a frame queued so the picture appears.
  imageLoaded_ = std::make_shared<const std::function<void()>>([this] {
    surface_.invalidate();
    scheduleFrame();
  });
  // The surface reports damage in device pixels; converting with the current ratio repaints only
  // that logical area.
  connect(&surface_, &CanvasPicture::changed, this, [this](const QRegion& devicePixels) {
    update(logicalRegion(devicePixels, dpr()));
  });

  header_ = new TitlePill(this);
  header_->setContent(tr("Waiting for the presenter…"), QString());
  headerOpacity_ = new QGraphicsOpacityEffect(header_);
  headerOpacity_->setOpacity(1);
  header_->setGraphicsEffect(headerOpacity_);
  headerFade_ = fadeOf(headerOpacity_, kChromeFadeMilliseconds, this);

  fullScreenButton_ = new FullScreenButton(this);
  buttonOpacity_ = new QGraphicsOpacityEffect(fullScreenButton_);
  buttonOpacity_->setOpacity(1);
  fullScreenButton_->setGraphicsEffect(buttonOpacity_);
  buttonFade_ = fadeOf(buttonOpacity_, kChromeFadeMilliseconds, this);
  connect(fullScreenButton_, &QPushButton::clicked, this, &PresentationView::toggleFullScreen);

  arrow_ = new PresenterArrow(this);
  arrowOpacity_ = new QGraphicsOpacityEffect(arrow_);
  // The arrow starts invisible and fades in only once updateArrow finds a target.
  arrowOpacity_->setOpacity(0);
  arrow_->setGraphicsEffect(arrowOpacity_);
  arrowFade_ = fadeOf(arrowOpacity_, kArrowFadeMilliseconds, this);

  glide_.setInterval(kFrameMilliseconds);
  connect(&glide_, &QTimer::timeout, this, &PresentationView::glideStep);
  idle_.setSingleShot(true);
  idle_.setInterval(kIdleMilliseconds);
  connect(&idle_, &QTimer::timeout, this, &PresentationView::sleep);
  // The idle countdown runs from the start, so the chrome hides after kIdleMilliseconds unless the
  // user acts.
  idle_.start();

  applyTheme(theme_);

  if (!events_) return;
  listening_.push_back(events_->listenAttached(
      kEventPresentationScene, [this](const Json& payload, const std::any& attachment) { receiveScene(payload, attachment); }));
  listening_.push_back(events_->listen(kEventPresentationCursor, [this](const Json& payload) {
    cursor_ = cursorFromPayload(payload);
    updateArrow();
  }));
  // Answering each hello lets a presenter that starts later find a view already open.
  listening_.push_back(events_->listen(kEventPresentationHello, [this](const Json&) {
    events_->emitEvent(kEventPresentationReady);
  }));
  // Also announced straight away, for a presenter that is already listening.
  events_->emitEvent(kEventPresentationReady);
}

PresentationView::~PresentationView() {
  // Subscriptions are dropped first so that no event reaches a view being torn down.
  listening_.clear();
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  // The window is going (closed, or the program ends): the presenter stops sending.
  if (events_) events_->emitEvent(kEventPresentationEnded);
}

double PresentationView::dpr() const {
  const double ratio = devicePixelRatioF();
  return ratio > 0 ? ratio : 1;
}

std::optional<QPointF> PresentationView::arrowShownAt() const { return arrowAt_; }
QString PresentationView::headerTitle() const { return header_->title(); }
QString PresentationView::headerKind() const { return header_->kind(); }
QString PresentationView::fullScreenButtonText() const { return fullScreenButton_->text(); }

void PresentationView::setOwnTheme(ThemeName theme) {
  ownTheme_ = theme;
  // Once a scene has brought a theme, the own theme waits; it applies only before the first scene
  // or while the presenter sends none.
  if (!scene_ || scene_->theme.empty()) applyTheme(theme);
}

ElementList PresentationView::resolveImages(const ElementList& elements, const ElementList& presenterElements) {
  // The two lists are matched by position, and only when their sizes agree; otherwise the
  // presenter's records are never used.
  const bool alongside = presenterElements.size() == elements.size();
  std::vector<Element> items;  // filled only once a record has to change
  std::unordered_map<const void*, Resolved> resolved;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    const Json& src = e.get(Field::Src);
    // Records without a string src are no pictures and pass through untouched.
    if (!src.isString()) continue;
    if (src.asString() != kCachedImageMarker) {
      // A full src is remembered by id, so later scenes carrying the marker for that id can be
      // resolved.
      images_[std::string(e.id())] = src;
      continue;
    }
    const auto remembered = images_.find(std::string(e.id()));
    Element replacement;
    // First choice is the presenter's own record, when at the same index it has the same id and
    // exactly the remembered src.
    if (remembered != images_.end() && alongside && presenterElements[i].id() == e.id() &&
        presenterElements[i].get(Field::Src).sameAs(remembered->second)) {
      // The presenter's record, holding the very picture remembered.
      replacement = presenterElements[i];
    } else if (const auto known = resolved_.find(e.identity()); known != resolved_.end()) {
      // Next, the resolution made last scene for this very received record, so an unchanged
      // picture stays the same record.
      replacement = known->second.resolved;
    } else {
      // Nothing remembered: the picture's placeholder shows.
      replacement = remembered != images_.end() ? e.with(Field::Src, remembered->second) : e.without(Field::Src);
    }
    // Only this scene's entries survive, since this map replaces resolved_ below; records no
    // longer received are forgotten.
    resolved.emplace(e.identity(), Resolved{e, replacement});
    // The copy is made at the first replacement, so a scene without markers hands back the
    // received list itself.
    if (items.empty()) items.assign(elements.begin(), elements.end());
    items[i] = std::move(replacement);
  }
  resolved_ = std::move(resolved);
  if (items.empty()) return elements;
  // Every record the presenter's own: that list, and the index kept with it.
  if (alongside) {
    bool same = true;
    // Only when every record matches is the presenter's list returned, which keeps its index
    // usable.
    for (std::size_t i = 0; same && i < items.size(); ++i) same = items[i].sameAs(presenterElements[i]);
    if (same) return presenterElements;
  }
  return ElementList(std::move(items));
}

void PresentationView::receiveScene(const Json& payload, const std::any& attachment) {
  PresentationScene scene = sceneFromEvent(payload, attachment);
  const ElementList elements = resolveImages(scene.elements, scene.presenterElements);
  scene.elements = elements;
  // An index built for a different list is dropped rather than used for these elements.
  if (scene.index && !scene.index->isFor(elements)) scene.index.reset();
  // The preview resolves only from images_ by id; without a remembered src it shows without one.
  if (scene.preview && scene.preview->get(Field::Src).asString() == kCachedImageMarker) {
    const auto remembered = images_.find(std::string(scene.preview->id()));
    scene.preview = remembered != images_.end() ? scene.preview->with(Field::Src, remembered->second)
                                                : scene.preview->without(Field::Src);
  }
  // Any other theme string leaves the current theme as it is.
  if (scene.theme == "dark" || scene.theme == "light") {
    applyTheme(scene.theme == "dark" ? ThemeName::dark : ThemeName::light);
  }
  // The pill's size follows its text, hence the layout right after.
  header_->setContent(QString::fromStdString(scene.title), QString::fromStdString(presentationKindLabel(scene.diagramType)));
  layoutChrome();
  scene_ = std::move(scene);
  scheduleFrame();
  updateArrow();
}

void PresentationView::applyTheme(ThemeName theme) {
  // Only a real change forces a repaint; the setters run regardless so freshly built chrome gets
  // its colours.
  const bool changed = theme != theme_;
  theme_ = theme;
  const bool dark = theme == ThemeName::dark;
  surface_.setDarkGrid(dark);
  header_->setDark(dark);
  fullScreenButton_->setDark(dark);
  layoutChrome();
  // The enclosing window is restyled only when the view sits inside a separate top-level window.
  if (window() && window() != this) applyThemeToWindow(*window(), theme);
  if (changed) update();
}

void PresentationView::scheduleFrame() {
  // Coalesces bursts: many scenes before the event loop runs lead to one frame.
  if (framePending_) return;
  framePending_ = true;
  // Queued, so the frame renders after the current event handler returns.
  QMetaObject::invokeMethod(this, [this] { frame(); }, Qt::QueuedConnection);
}

QRegion PresentationView::renderFrameNow() {
  // Clearing the flag here lets the next scheduleFrame queue again, whether this ran from frame or
  // directly from paintEvent.
  framePending_ = false;
  // A zero-sized view renders nothing and reports no damage.
  if (width() <= 0 || height() <= 0) return {};
  PaintRequest request;
  request.dpr = dpr();
  request.width = width();
  request.height = height();
  request.presentation = true;
  request.onImageLoad = imageLoaded_;
  request.greekBelow = kCanvasGreekBelow;
  if (scene_) {
    request.elements = scene_->elements;
    // The camera is recomputed on every frame from the current size, so a resize refits the
    // presenter's area.
    request.camera = presentationCamera(*scene_, width(), height());
    request.background = scene_->background;
    request.selectedIds = scene_->selectedIds;
    request.preview = scene_->preview;
    request.index = scene_->index;
  }
  const QRegion damage = surface_.update(request);
  return frameDirtyRegion(surface_, damage, shownOverlays_, rect());
}

void PresentationView::frame() {
  const QRegion dirty = renderFrameNow();
  if (!dirty.isEmpty()) update(dirty);
}

void PresentationView::paintEvent(QPaintEvent* event) {
  // Moved to a screen of another pixel ratio: the picture follows first.
  if (surface_.backdrop().isNull() || surface_.backdrop().devicePixelRatio() != dpr()) renderFrameNow();
  QPainter painter(this);
  showFrame(painter, surface_, event->region(), overlayCaches_, theme_ == ThemeName::dark, size(), darkFrame_);
  Q_EMIT framePainted();
}

void PresentationView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutChrome();
  scheduleFrame();
  updateArrow();
}

void PresentationView::layoutChrome() {
  // The title may take at most 60% of the width: a 1000-pixel view caps it at 600.
  header_->setMaxTitleWidth(static_cast<int>(width() * 0.6));
  header_->resize(header_->sizeHint());
  header_->move((width() - header_->width()) / 2, kChromeMargin);
  fullScreenButton_->adjustSize();
  // The button sits in the bottom-right corner, kChromeMargin from both edges.
  fullScreenButton_->move(width() - kChromeMargin - fullScreenButton_->width(),
                          height() - kChromeMargin - fullScreenButton_->height());
}

void PresentationView::updateArrow() {
  const std::optional<Point> target = presenterCursorTarget(scene(), cursor_, width(), height());
  if (!target) {
    // It fades out only if it was shown, and both positions reset so the next target brings a
    // fresh fade-in rather than a glide from the old spot.
    if (arrowAt_) fadeTo(arrowFade_, 0);
    arrowAt_.reset();
    arrowTarget_.reset();
    glide_.stop();
    return;
  }
  arrowTarget_ = QPointF(target->x, target->y);
  // First sighting: the arrow is placed on the target at once and faded in, with no glide.
  if (!arrowAt_) {
    arrowAt_ = arrowTarget_;
    arrow_->placeTip(*arrowAt_);
    arrow_->raise();
    fadeTo(arrowFade_, 1);
    return;
  }
  // Otherwise glideStep moves it there over successive ticks.
  if (!glide_.isActive()) glide_.start();
}

void PresentationView::glideStep() {
  if (!arrowAt_ || !arrowTarget_) {
    glide_.stop();
    return;
  }
  const QPointF rest = *arrowTarget_ - *arrowAt_;
  // Each tick covers kGlideStep of the remaining distance: from 100 pixels away it moves 40, then
  // 24, then 14.4, and so on until within kGlideDone it snaps onto the target and the timer stops.
  if (std::hypot(rest.x(), rest.y()) <= kGlideDone) {
    arrowAt_ = arrowTarget_;
    glide_.stop();
  } else {
    *arrowAt_ += rest * kGlideStep;
  }
  arrow_->placeTip(*arrowAt_);
}

void PresentationView::toggleFullScreen() {
  QWidget* top = window();
  // The new state is read from the window rather than fullScreen_, so changes made elsewhere are
  // respected.
  fullScreen_ = !top->isFullScreen();
  // On the screen the window is on now.
  if (fullScreen_) {
    top->showFullScreen();
  } else {
    top->showNormal();
  }
  fullScreenButton_->showFullScreenState(fullScreen_);
  layoutChrome();
}

void PresentationView::leaveFullScreen() {
  if (window()->isFullScreen()) toggleFullScreen();
}

void PresentationView::keyPressEvent(QKeyEvent* event) {
  wake();
  if (event->key() == Qt::Key_F || event->key() == Qt::Key_F11) {
    // Auto-repeat is ignored so that a held key does not flip the state over and over.
    if (!event->isAutoRepeat()) toggleFullScreen();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    // Escape only leaves full screen and never enters it.
    leaveFullScreen();
    event->accept();
    return;
  }
  // Other keys still wake the chrome before the default handling.
  QWidget::keyPressEvent(event);
}

void PresentationView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  applyThemeToWindow(*window(), theme_);
  // Pointer moves anywhere in the window (over the button too) wake the chrome.
  if (QWindow* handle = window()->windowHandle(); handle && handle != watchedWindow_) {
    // Installed only for a handle not already watched, so repeated shows do not add it twice.
    handle->installEventFilter(this);
    watchedWindow_ = handle;
  }
  // Focus lets F, F11 and Escape reach keyPressEvent.
  setFocus(Qt::OtherFocusReason);
}

bool PresentationView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_) {
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
        wake();
        break;
      case QEvent::WindowStateChange:
        // Keeps the button in step when full screen changes outside toggleFullScreen.
        fullScreen_ = window()->isFullScreen();
        fullScreenButton_->showFullScreenState(fullScreen_);
        layoutChrome();
        break;
      default:
        break;
    }
  }
  // Returns the base result, so the watched events still reach the window.
  return QWidget::eventFilter(watched, event);
}

void PresentationView::wake() {
  // Each call restarts the idle countdown, even while the chrome is already shown.
  idle_.start();
  if (chromeShown_) return;
  chromeShown_ = true;
  // The chrome shows at once without a fade, cutting short any fade-out in progress.
  for (QPropertyAnimation* fade : {headerFade_, buttonFade_}) {
    fade->stop();
    static_cast<QGraphicsOpacityEffect*>(fade->targetObject())->setOpacity(1);
  }
  // The button takes clicks again and the pointer reappears.
  fullScreenButton_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  unsetCursor();
}

void PresentationView::sleep() {
  chromeShown_ = false;
  fadeTo(headerFade_, 0);
  fadeTo(buttonFade_, 0);
  // The faded button lets clicks through, and the pointer is hidden over the view.
  fullScreenButton_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  setCursor(Qt::BlankCursor);
}

}  // namespace plenk
