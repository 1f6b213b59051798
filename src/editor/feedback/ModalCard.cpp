/*
 * Lays a centred card over a backdrop that covers its window. The constructor builds the inner
 * card widget and its vertical layout and watches both the window and the card, so a window resize
 * or a layout change in the card re-centres it through place(). open() remembers the focus outside
 * the card, installs an application-wide event filter and a focus guard, then focuses the card's
 * first control; close() removes both and gives the focus back. While the card is open, every
 * keyboard event for this window goes through holdsKeyboard, which swallows keys aimed outside any
 * open card and moves Tab round the card's controls. paintEvent draws the backdrop and the card's
 * rounded frame behind the card's widgets.
 */
#include "editor/feedback/ModalCard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/feedback/Toast.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

// The margins are kept from the window's edges by place(); padding and spacing belong to the body
// layout; the radius rounds the frame drawn in paintEvent.
constexpr int kSideMargin = 16;
constexpr int kTopMargin = 40;
constexpr int kPadding = 20;
constexpr int kSpacing = 12;
constexpr int kButtonSpacing = 8;
constexpr qreal kRadius = 12;

// restyle() passes this through themedStyleSheet with the theme's palette on every theme change;
// labels draw no background of their own, so the frame painted behind them shows.
constexpr QStringView kCardStyle =
    u"QLabel { background: transparent; }"
    u"#modalCardTitle { color: {text}; font-size: 16px; font-weight: 600; }"
    u"#modalCardText { color: {text}; }";

// Shortcut and ShortcutOverride count as keyboard events, so a window shortcut cannot fire behind
// the card.
bool isKeyboardEvent(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride ||
         type == QEvent::Shortcut;
}

// Whether the widget sits in a card that is open: a card over a card (a
// question asked from a dialog) leaves the keyboard to the upper one.
bool insideOpenCard(const QWidget* widget) {
  // Walks up the parents, so a button in a second card opened over the first is judged by the
  // nearest open ModalCard; a closed card does not count.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* card = qobject_cast<const ModalCard*>(w); card && card->isOpen()) return true;
  }
  return false;
}

}  // namespace

// The filters on window_ and card_ last for the card's whole life, while the application-wide
// filter exists only between open() and close().
ModalCard::ModalCard(QWidget* window, const ThemeStore& theme, int width)
    : QWidget(window), theme_(theme), window_(window), width_(width) {
  // Mouse events this overlay does not accept stay here instead of going up to the window.
  setAttribute(Qt::WA_NoMousePropagation);
  card_ = new QWidget(this);
  card_->setObjectName(QStringLiteral("modalCard"));
  card_->setAttribute(Qt::WA_NoMousePropagation);
  body_ = new QVBoxLayout(card_);
  body_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  body_->setSpacing(kSpacing);
  hide();
  window_->installEventFilter(this);
  card_->installEventFilter(this);
  connect(&theme_, &ThemeStore::changed, this, &ModalCard::restyle);
  restyle();
}

void ModalCard::setCardHeight(int height) {
  // A negative height becomes 0, which fits the card to its content.
  height_ = std::max(0, height);
  if (isOpen()) place();
}

QLabel* ModalCard::addLabel(const QString& objectName, const QString& text) {
  auto* label = new QLabel(text, card_);
  label->setObjectName(objectName);
  // Plain text, so the words are shown as given and never read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  body_->addWidget(label);
  return label;
}

QLabel* ModalCard::addTitle(const QString& text) { return addLabel(QStringLiteral("modalCardTitle"), text); }

QLabel* ModalCard::addText(const QString& text) { return addLabel(QStringLiteral("modalCardText"), text); }

QHBoxLayout* ModalCard::addButtonRow() {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, kSpacing / 2, 0, 0);
  row->setSpacing(kButtonSpacing);
  body_->addLayout(row);
  return row;
}

QPushButton* ModalCard::makeButton(const QString& text, ButtonKind kind) {
  auto* button = new QPushButton(text, card_);
  switch (kind) {
    case ButtonKind::plain:
      button->setProperty("kind", QStringLiteral("plain"));
      break;
    case ButtonKind::primary:
      button->setProperty("kind", QStringLiteral("primary"));
      break;
    case ButtonKind::danger:
      button->setProperty("kind", QStringLiteral("danger"));
      break;
  }
  // The card answers Enter itself where it wants to; no button grabs it.
  button->setAutoDefault(false);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// The card is hidden in the constructor and in close(), and shown only in open().
bool ModalCard::isOpen() const { return !isHidden(); }

void ModalCard::open() {
  // A second open() only re-places and raises: the remembered focus, the filter and the guard stay
  // as they are.
  if (isOpen()) {
    place();
    raise();
    return;
  }
  QWidget* focused = QApplication::focusWidget();
  // Only a widget in this same top-level window and outside the card is remembered; the QPointer
  // becomes null if that widget is deleted while the card is open.
  focusBefore_ = focused && focused->window() == window_->window() && !contains(focused) ? focused : nullptr;
  place();
  show();
  raise();
  // Notices stay above everything, cards included.
  for (Toast* toast : window_->findChildren<Toast*>(Qt::FindDirectChildrenOnly)) {
    if (!toast->isHidden()) toast->raise();
  }
  qApp->installEventFilter(this);
  // When the focus goes to a widget of this window outside every open card, it is pulled back into
  // the card. The pull is queued, so it runs after the focus change is over, and it checks again
  // that the card is still open and the focus still outside.
  focusGuard_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!now || now->window() != window_->window() || insideOpenCard(now)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
          QWidget* focused = QApplication::focusWidget();
          if (isOpen() && focused && !insideOpenCard(focused)) focusFirst();
        },
        Qt::QueuedConnection);
  });
  focusFirst();
}

void ModalCard::close() {
  if (!isOpen()) return;
  qApp->removeEventFilter(this);
  disconnect(focusGuard_);
  // Without a control to go back to, the keyboard goes nowhere: hiding the
  // control that has it would hand it to the next one in the window.
  if (QWidget* focused = QApplication::focusWidget(); !focusBefore_ && focused && contains(focused)) {
    focused->clearFocus();
  }
  hide();
  // The focus is given back after hide(); focusBefore_ is null when that widget is gone.
  if (QWidget* before = focusBefore_.data()) before->setFocus(Qt::OtherFocusReason);
  focusBefore_ = nullptr;
}

void ModalCard::place() {
  const QSize area = window_->size();
  setGeometry(QRect(QPoint(0, 0), area));
  // The overlay covers the whole window. Example: width_ 320 in a window 300 wide gives 300 − 2·16
  // = 268.
  const int width = std::max(1, std::min(width_, area.width() - 2 * kSideMargin));
  int height = height_;
  if (height <= 0) {
    // Height for width covers wrapped labels, whose height depends on the card's width.
    height = body_->hasHeightForWidth() ? body_->totalHeightForWidth(width) : body_->totalSizeHint().height();
  }
  height = std::max(1, std::min(height, area.height() - 2 * kTopMargin));
  // Centred: a card 200 high in a window 500 high sits at y = 150.
  card_->setGeometry((area.width() - width) / 2, (area.height() - height) / 2, width, height);
}

void ModalCard::restyle() {
  card_->setStyleSheet(themedStyleSheet(kCardStyle, theme_.palette()));
  update();
}

// card_ itself counts as inside, since focusFirst may give it the focus.
bool ModalCard::contains(const QWidget* widget) const { return widget == card_ || card_->isAncestorOf(widget); }

QList<QWidget*> ModalCard::focusChain() const {
  QList<QWidget*> chain;
  // Follows the window's tab order from just after card_ until it comes back round to card_,
  // keeping enabled descendants that are visible inside the card and take Tab focus.
  for (QWidget* w = card_->nextInFocusChain(); w && w != card_; w = w->nextInFocusChain()) {
    if (card_->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(card_) && (w->focusPolicy() & Qt::TabFocus)) {
      chain.append(w);
    }
  }
  return chain;
}

void ModalCard::focusFirst() {
  const QList<QWidget*> chain = focusChain();
  if (chain.isEmpty()) {
    // With no control to take it, the card widget itself holds the focus, so keys still land
    // inside the card.
    card_->setFocus(Qt::OtherFocusReason);
  } else {
    chain.first()->setFocus(Qt::TabFocusReason);
  }
}

void ModalCard::moveFocus(bool forward) {
  const QList<QWidget*> chain = focusChain();
  if (chain.isEmpty()) return;
  const qsizetype count = chain.size();
  const qsizetype at = chain.indexOf(QApplication::focusWidget());
  qsizetype next = 0;
  if (at < 0) {
    next = forward ? 0 : count - 1;
  } else {
    // Wraps round: with three controls and the focus on the last, forward goes to index 0, and
    // backward from index 0 goes to 2.
    next = forward ? (at + 1) % count : (at + count - 1) % count;
  }
  chain[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Keys for this window go to the card alone: anything aimed elsewhere in the
// window (a shortcut of the canvas, a key for a widget behind the backdrop) is
// swallowed, and Tab goes round the card's own controls.
bool ModalCard::holdsKeyboard(QObject* target, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(target);
  // A shortcut is aimed at its QShortcut or QAction; judge the widget it belongs to.
  if (!widget && event->type() == QEvent::Shortcut && target->parent()) {
    widget = qobject_cast<QWidget*>(target->parent());
  }
  // Keys reach the native window before its focus widget, which is judged then.
  if (!widget || widget->window() != window_->window()) return false;
  // A widget of this window outside every open card gets no key at all.
  if (!insideOpenCard(widget)) return true;
  // A widget in another open card above this one is left to that card; inside this card only Tab
  // presses are handled here, and other keys reach their target.
  if (!contains(widget) || event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
  // Ctrl, Alt or Meta with Tab passes on; Backtab, or Tab with Shift, moves backwards.
  if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
  moveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
  return true;
}

bool ModalCard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) {
    if (isOpen()) place();
  } else if (watched == card_ && event->type() == QEvent::LayoutRequest) {
    if (isOpen()) place();
  } else if (isOpen() && isKeyboardEvent(event->type())) {
    return holdsKeyboard(watched, event);
  }
  return QWidget::eventFilter(watched, event);
}

// Every press on the overlay is accepted so nothing beneath gets it; only one outside the card's
// rectangle emits backdropPressed.
void ModalCard::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (!card_->geometry().contains(event->position().toPoint())) Q_EMIT backdropPressed();
}

// Swallowed, so no menu of a widget behind the backdrop opens.
void ModalCard::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void ModalCard::paintEvent(QPaintEvent*) {
  const Palette& palette = theme_.palette();
  QPainter painter(this);
  painter.fillRect(rect(), palette.backdrop);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.border, 1));
  painter.setBrush(palette.panel);
  // The half-pixel inset puts the one-pixel antialiased border on whole pixels.
  painter.drawRoundedRect(QRectF(card_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace plenk
