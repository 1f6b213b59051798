#include "editor/canvas/palette/ToolBar.h"

#include <QAbstractButton>
#include <QFont>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "editor/canvas/palette/ImageInsertion.h"
#include "editor/canvas/palette/ToolIcons.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {
namespace {

constexpr int kIconSize = 20;
constexpr int kKeyHintPixels = 8;
constexpr double kPanelRadius = 9;
constexpr double kButtonRadius = 6;
// The shadow shows as this many pixels below the panel, inside the widget.
constexpr int kShadowDepth = 2;

struct BarColours {
  QColor panel;
  QColor border;
  QColor shadow;
  QColor icon;
  QColor hover;
  QColor active;
  QColor activeIcon;
  QColor keyHint;
};

// The bar takes the window's theme colours; only its drop shadow is its own.
BarColours barColours(bool dark) {
  const Palette& p = paletteFor(dark);
  const QColor shadow = dark ? QColor(0, 0, 0, 70) : QColor(20, 20, 40, 22);
  return BarColours{p.panel, p.border, shadow, p.text, p.panel2, p.accentSoft, p.accentSoftInk, p.muted};
}

// A square button that paints its entry's icon and key hint. It is checked
// when its tool is the current one; only the store changes that, never a click.
class ToolButton : public QAbstractButton {
 public:
  ToolButton(const PaletteEntry& entry, const ThemeStore& theme, QWidget* parent)
      : QAbstractButton(parent), entry_(entry), theme_(theme) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kToolButtonSize, kToolButtonSize);
    setToolTip(QString::fromStdString(toolTipText(entry)));
    setAccessibleName(QString::fromUtf8(entry.label.data(), static_cast<qsizetype>(entry.label.size())));
    setAttribute(Qt::WA_Hover);
  }

 protected:
  void nextCheckState() override {}

  void paintEvent(QPaintEvent*) override {
    const BarColours c = barColours(theme_.isDark());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool active = isChecked();
    const QRectF face = QRectF(rect());
    if (active || isDown() || underMouse()) {
      p.setPen(Qt::NoPen);
      p.setBrush(active ? c.active : c.hover);
      p.drawRoundedRect(face, kButtonRadius, kButtonRadius);
    }
    const QColor ink = active ? c.activeIcon : c.icon;
    const double inset = (kToolButtonSize - kIconSize) / 2.0;
    paintToolIcon(p, entry_.icon, face.adjusted(inset, inset, -inset, -inset), ink);

    QFont font = p.font();
    font.setPixelSize(kKeyHintPixels);
    p.setFont(font);
    p.setPen(active ? c.activeIcon : c.keyHint);
    p.drawText(face.adjusted(0, 0, -4, -2), Qt::AlignRight | Qt::AlignBottom, QString(QChar(entry_.key)));
  }

 private:
  PaletteEntry entry_;
  const ThemeStore& theme_;
};

}  // namespace

ToolBar::ToolBar(SceneStore& store, const ThemeStore& theme, QWidget* parent)
    : QWidget(parent), store_(store), theme_(theme) {
  connect(&theme_, &ThemeStore::changed, this, [this] {
    update();
    for (QAbstractButton* button : buttons_) button->update();
  });
  onInsertImage = [this] { insertImage(store_, window()); };
  subscription_ = store_.subscribe([this](const SceneState& before, const SceneState& after) {
    if (before.diagramType != after.diagramType || before.erNotation != after.erNotation) rebuild();
    else if (before.tool != after.tool) showActiveTool();
  });
  rebuild();
}

ToolBar::~ToolBar() = default;

std::vector<QAbstractButton*> ToolBar::buttons() const { return buttons_; }

void ToolBar::rebuild() {
  const SceneState& s = store_.state();
  const std::span<const PaletteEntry> entries = paletteFor(s.diagramKind(), s.notation());
  if (entries.data() != entries_.data()) {
    // A rebuild can come from inside a button's own click: the old buttons go
    // once control is back in the event loop.
    for (QAbstractButton* button : buttons_) {
      button->hide();
      button->setParent(nullptr);
      button->deleteLater();
    }
    buttons_.clear();
    entries_ = entries;
    int x = kToolBarMargin;
    for (const PaletteEntry& entry : entries_) {
      auto* button = new ToolButton(entry, theme_, this);
      button->move(x, kToolBarMargin);
      button->show();
      connect(button, &QAbstractButton::clicked, this, [this, entry] { clicked(entry); });
      buttons_.push_back(button);
      x += kToolButtonSize + kToolButtonGap;
    }
    const auto n = static_cast<int>(entries_.size());
    setFixedSize(2 * kToolBarMargin + n * kToolButtonSize + (n - 1) * kToolButtonGap,
                 2 * kToolBarMargin + kToolButtonSize + kShadowDepth);
    reposition();
  }
  showActiveTool();
}

void ToolBar::showActiveTool() {
  const Tool tool = store_.state().tool;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const PaletteEntry& entry = entries_[i];
    buttons_[i]->setChecked(!entry.insertsImage() && entry.tool == tool);
  }
}

void ToolBar::clicked(const PaletteEntry& entry) {
  if (!entry.insertsImage()) {
    store_.setTool(entry.tool);
    return;
  }
  // The file dialog runs an event loop of its own: start it once the click
  // is over, so nothing it lets happen can pull the button out from under it.
  QMetaObject::invokeMethod(
      this, [this] {
        if (onInsertImage) onInsertImage();
      },
      Qt::QueuedConnection);
}

void ToolBar::placeIn(const QRect& area) {
  area_ = area;
  reposition();
}

void ToolBar::reposition() {
  if (!area_) return;
  move(area_->x() + (area_->width() - width()) / 2, area_->y() + kToolBarTopOffset);
}

void ToolBar::paintEvent(QPaintEvent*) {
  const BarColours c = barColours(theme_.isDark());
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = QRectF(0, 0, width(), height() - kShadowDepth);
  p.setPen(Qt::NoPen);
  p.setBrush(c.shadow);
  for (int dy = 1; dy <= kShadowDepth; ++dy) {
    p.drawRoundedRect(panel.translated(0, dy), kPanelRadius, kPanelRadius);
  }
  p.setBrush(c.panel);
  p.setPen(QPen(c.border, 1));
  p.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), kPanelRadius, kPanelRadius);
}

}  // namespace plenk
