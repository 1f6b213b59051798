/*
 * Builds the canvas's right-click menu from `kEntries` and the command table. `menuItems` turns
 * each entry into a `MenuItem` with label, key hint and tooltip, cached once by
 * `contextMenuItems`. `CanvasContextMenu` lays these out as `ContextMenuEntry` buttons and
 * `MenuDivider` lines. `openAt` refreshes enabled states, sizes and places the panel, and on first
 * opening subscribes to the store and installs an application-wide event filter. `closeMenu`
 * undoes both and reports `onClosed`. Choosing an entry re-checks it, closes the menu, then runs
 * the command as a menu call at the anchor's scene point.
 */
#include "editor/canvas/keys/ContextMenu.h"

#include <algorithm>
#include <array>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "editor/canvas/clipboard/SystemClipboard.h"
#include "editor/model/SceneStore.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

constexpr int kPadding = 4;
constexpr int kRadius = 8;
constexpr int kEntryHeight = 28;
constexpr int kEntryInset = 10;
constexpr int kEntryRadius = 5;
constexpr int kLabelPixels = 13;
constexpr int kHintPixels = 11;
constexpr int kHintGap = 24;
constexpr int kDividerHeight = 9;
// Opacity applied to the whole painting of a disabled entry.
constexpr double kDisabledOpacity = 0.4;

// The entries top to bottom; none marks a divider.
constexpr std::optional<CommandId> kEntries[] = {
    CommandId::Copy,         CommandId::CopyPng,   CommandId::CopySvg,    CommandId::Paste,    CommandId::Delete,
    std::nullopt,            CommandId::Group,     CommandId::Ungroup,    std::nullopt,        CommandId::Union,
    CommandId::Intersect,    CommandId::Subtract,  CommandId::Exclude,    std::nullopt,        CommandId::ExportPng,
    std::nullopt,            CommandId::BringToFront, CommandId::SendToBack,
};

std::vector<MenuItem> menuItems() {
  std::vector<MenuItem> items;
  for (const std::optional<CommandId>& id : kEntries) {
    // A divider is a default `MenuItem`, with no command and empty texts.
    if (!id) {
      items.emplace_back();
      continue;
    }
    const CommandRow& row = commandRow(*id);
    // The hint is the command's first key. Entries without keys, such as Copy as PNG, get an empty
    // hint and draw none.
    items.push_back({*id, row.label, shortcutText(*id), row.tooltip});
  }
  return items;
}

// Passes the length explicitly, because a `string_view` need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QFont pixelFont(const QFont& base, int pixels) {
  QFont font = base;
  font.setPixelSize(pixels);
  return font;
}

// A thin line between groups of entries.
class MenuDivider : public QWidget {
 public:
  MenuDivider(const ThemeStore& theme, QWidget* parent) : QWidget(parent), theme_(theme) {
    setFixedHeight(kDividerHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // A 1-pixel line across the middle, inset by the padding on both sides.
    p.fillRect(QRect(kPadding, height() / 2, width() - 2 * kPadding, 1), theme_.palette().border);
  }

 private:
  const ThemeStore& theme_;
};

}  // namespace

std::span<const MenuItem> contextMenuItems() {
  // Built on the first call only. The span refers to this static vector and stays valid for the
  // rest of the program.
  static const std::vector<MenuItem> items = menuItems();
  return items;
}

ContextMenuEntry::ContextMenuEntry(const MenuItem& item, const ThemeStore& theme, QWidget* parent)
    : QAbstractButton(parent), item_(item), theme_(theme) {
  setText(qs(item.label));
  if (!item.tooltip.empty()) setToolTip(qs(item.tooltip));
  // With no focus policy, clicking an entry leaves keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  setFixedHeight(kEntryHeight);
}

QSize ContextMenuEntry::sizeHint() const {
  // Width is inset + label + (gap + hint, when there is one) + inset. For example, a label of 80
  // and a hint of 40 give 10 + 80 + 24 + 40 + 10 = 164, which `openAt` then widens to at least
  // 190.
  const int label = QFontMetrics(pixelFont(font(), kLabelPixels)).horizontalAdvance(text());
  const int hint = item_.hint.empty()
                       ? 0
                       : kHintGap + QFontMetrics(pixelFont(font(), kHintPixels)).horizontalAdvance(qs(item_.hint));
  return {kEntryInset + label + hint + kEntryInset, kEntryHeight};
}

void ContextMenuEntry::paintEvent(QPaintEvent*) {
  const Palette& palette = theme_.palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) p.setOpacity(kDisabledOpacity);
  // A disabled entry is faded and never highlighted, even under the pointer.
  if (isEnabled() && (underMouse() || isDown())) {
    p.setPen(Qt::NoPen);
    p.setBrush(palette.panel2);
    p.drawRoundedRect(QRectF(rect()), kEntryRadius, kEntryRadius);
  }
  // Label and hint share one rectangle: one is aligned left and the other right.
  const QRect text = rect().adjusted(kEntryInset, 0, -kEntryInset, 0);
  p.setPen(palette.text);
  p.setFont(pixelFont(font(), kLabelPixels));
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, this->text());
  if (!item_.hint.empty()) {
    p.setPen(palette.muted);
    p.setFont(pixelFont(font(), kHintPixels));
    p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, qs(item_.hint));
  }
}

void ContextMenuEntry::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  // Painting reads `underMouse`, so a repaint on entering and leaving moves the highlight with the
  // pointer.
  update();
}

void ContextMenuEntry::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  update();
}

CanvasContextMenu::CanvasContextMenu(SceneStore& store, const ThemeStore& theme, QWidget* window)
    : QWidget(window), store_(store), window_(window), theme_(theme) {
  // The entries and dividers read the theme as they paint; they repaint with the menu.
  connect(&theme_, &ThemeStore::changed, this, qOverload<>(&QWidget::update));
  setObjectName(QStringLiteral("canvasContextMenu"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  layout->setSpacing(0);
  // Only command entries go into `entries_`; dividers do not, so `refresh` and `entry` never see a
  // divider.
  for (const MenuItem& item : contextMenuItems()) {
    if (!item.command) {
      layout->addWidget(new MenuDivider(theme_, this));
      continue;
    }
    auto* entry = new ContextMenuEntry(item, theme_, this);
    connect(entry, &QAbstractButton::clicked, this, [this, entry] { choose(entry->item()); });
    layout->addWidget(entry);
    entries_.push_back(entry);
  }
  setMinimumWidth(kMinWidth);
  hide();
}

// Removes the application-wide filter in case the menu is destroyed while still open.
CanvasContextMenu::~CanvasContextMenu() { qApp->removeEventFilter(this); }

void CanvasContextMenu::setExportSelection(std::function<void(ElementList)> exportSelection) {
  exportSelection_ = std::move(exportSelection);
}

ContextMenuEntry* CanvasContextMenu::entry(std::string_view label) const {
  for (ContextMenuEntry* entry : entries_) {
    if (entry->item().label == label) return entry;
  }
  return nullptr;
}

void CanvasContextMenu::refresh() {
  for (ContextMenuEntry* entry : entries_) entry->setEnabled(enabled(*entry->item().command));
}

bool CanvasContextMenu::enabled(CommandId command) const {
  return commandEnabled(command, CommandScope{store_.state(), clipboard_});
}

// `window_` is a `QPointer`, so once the window is gone this is a no-op.
void CanvasContextMenu::openAt(const ContextAnchor& anchor) {
  if (!window_) return;
  anchor_ = anchor;
  refresh();
  adjustSize();
  // Shrinks to the content first, then widens to at least `kMinWidth`.
  resize(std::max(width(), kMinWidth), height());
  // Kept inside the window, so a click near its edge still shows every entry.
  const int x = std::clamp(static_cast<int>(anchor.windowX), 0, std::max(0, window_->width() - width()));
  const int y = std::clamp(static_cast<int>(anchor.windowY), 0, std::max(0, window_->height() - height()));
  move(x, y);
  // Subscribing and installing the filter happen only on first opening. Opening again while
  // visible just moves and refreshes the menu.
  if (!isVisible()) {
    subscription_ = store_.subscribe([this](const SceneState&, const SceneState&) { refresh(); });
    qApp->installEventFilter(this);
    show();
  }
  raise();
}

void CanvasContextMenu::closeMenu() {
  // When already hidden this returns early, so `onClosed` fires once per opening.
  if (!isVisible()) return;
  qApp->removeEventFilter(this);
  subscription_ = {};
  hide();
  if (onClosed) onClosed();
}

void CanvasContextMenu::choose(const MenuItem& item) {
  if (!item.command || !enabled(*item.command)) return;
  // The anchor is copied before closing, so the run uses the point the menu was opened at even if
  // `onClosed` opens it again.
  const ContextAnchor anchor = anchor_;
  closeMenu();
  // The save hook is left empty here; paste and the picture copies go through `clipboard_`.
  runCommand(*item.command, CommandHooks{store_, nullptr, clipboard_, exportSelection_},
             CommandCall{CommandSource::Menu, anchor.scene});
}

bool CanvasContextMenu::insideMenu(const QObject* target) const {
  // Walks up the parent chain, so presses on entries and dividers count as inside.
  for (const QObject* o = target; o; o = o->parent()) {
    if (o == this) return true;
  }
  return false;
}

bool CanvasContextMenu::eventFilter(QObject* watched, QEvent* event) {
  // Every path returns false, so each event still reaches its target after the menu reacts.
  if (!window_ || !isVisible()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress:
    case QEvent::TouchBegin: {
      // The press still goes where it was aimed: a right click elsewhere opens the menu there.
      auto* widget = qobject_cast<QWidget*>(watched);
      // Only presses in the menu's own top-level window close it; presses in other windows are
      // ignored.
      if (widget && widget->window() == window_->window() && !insideMenu(widget)) closeMenu();
      break;
    }
    case QEvent::WindowDeactivate:
      if (watched == window_->window()) closeMenu();
      break;
    case QEvent::KeyPress: {
      auto* widget = qobject_cast<QWidget*>(watched);
      // Escape pressed in any widget of the window closes the menu and still reaches that widget.
      if (widget && widget->window() == window_->window() &&
          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeMenu();
      }
      break;
    }
    default:
      break;
  }
  return false;
}

void CanvasContextMenu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintPanelFrame(p, rect(), theme_.palette(), kRadius);
}

// Accepting presses on the padding and dividers keeps them from reaching the widget beneath the
// panel.
void CanvasContextMenu::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace plenk
