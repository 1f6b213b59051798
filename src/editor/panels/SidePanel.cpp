/*
 * Builds the docked frame shared by the right-hand panels: a header row with the title, above a
 * scroll area whose body column keeps groups stacked at the top. Subclasses fill the body through
 * addGroup after construction. The themed style sheet is applied once here and again from
 * themeChanged. Free helpers make icon buttons, fill line edits quietly and turn model UTF-8 into
 * QString.
 */
#include "editor/panels/SidePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

constexpr int kSpacing = FloatingPanel::kPadding;
constexpr int kCaptionGap = 4;

// themedStyleSheet fills the braced names from the theme's colours. The object names set on
// widgets (panelTitle, panelCaption, panelBody, panelIcon) select these rules.
constexpr char kStyleSheet[] = R"(
QLabel#panelTitle { color: {text}; font-size: 14px; font-weight: bold; background: transparent; }
QLabel#panelCaption { color: {muted}; font-size: 11px; font-weight: bold; background: transparent; }
QLabel { color: {text}; background: transparent; }
QScrollArea, QWidget#panelBody { background: transparent; border: none; }
QPushButton#panelKey, QPushButton#panelToggle {
  color: {text}; background: {panel2}; border: 1px solid {border}; border-radius: 6px; padding: 3px 0px;
  font-size: 11px; }
QPushButton#panelKey:checked, QPushButton#panelToggle:checked {
  background: {accentSoft}; color: {accentSoftInk}; border-color: {accentStrong}; }
QPushButton#panelFont { color: {text}; background: {panel2}; border: 1px solid {border}; border-radius: 6px;
  padding: 4px 0px; }
QPushButton#panelFont:checked { background: {accentSoft}; color: {accentSoftInk}; border-color: {accentStrong}; }
QToolButton#panelIcon { color: {muted}; background: transparent; border: none; border-radius: 6px;
  font-size: 13px; padding: 0px; }
QToolButton#panelIcon:hover { color: {text}; background: {panel2}; }
QLineEdit { color: {text}; background: {panel}; border: 1px solid {border}; border-radius: 6px; padding: 2px 6px; }
QLineEdit:focus { border-color: {accentStrong}; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }
QScrollBar::handle:vertical { background: {border}; border-radius: 3px; min-height: 24px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)";

}  // namespace

SidePanel::SidePanel(const ThemeStore& theme, int width, const QString& title, QWidget* parent)
    : FloatingPanel(theme, Frame::docked, parent) {
  setFixedWidth(width);
  setAttribute(Qt::WA_StyledBackground, false);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  header_ = new QWidget(this);
  auto* headerRow = new QHBoxLayout(header_);
  headerRow->setContentsMargins(kSpacing, kSpacing, kSpacing - 4, 4);
  headerRow->setSpacing(4);
  title_ = new QLabel(title, header_);
  title_->setObjectName(QStringLiteral("panelTitle"));
  headerRow->addWidget(title_, 1);
  column->addWidget(header_);

  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // With horizontal scrolling off and the widget resizable, the body takes the viewport's width
  // and scrolls only vertically.
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("panelBody"));
  body_ = new QVBoxLayout(content);
  body_->setContentsMargins(kSpacing, 8, kSpacing, kSpacing);
  body_->setSpacing(kSpacing);
  // addGroup inserts in front of this stretch, so it must stay the body's last item.
  body_->addStretch(1);
  scroll_->setWidget(content);
  scroll_->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  column->addWidget(scroll_, 1);

  // The qualified call applies this class's sheet directly; from a constructor a virtual call
  // would not reach a subclass override anyway.
  SidePanel::themeChanged();
}

QString SidePanel::title() const { return title_->text(); }

void SidePanel::setTitle(const QString& title) { title_->setText(title); }

void showFieldText(QLineEdit* field, const QString& text) {
  // Matching text returns before setText, so the caret is not moved. The QSignalBlocker keeps the
  // field's signals quiet during setText, so a programmatic update is not reported like a user
  // edit.
  if (field->text() == text) return;
  const QSignalBlocker quiet(field);
  field->setText(text);
}

QString fromUtf8(std::string_view text) {
  // Passes the view's size explicitly, since string_view data need not end in a zero.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QToolButton* makeIconButton(const QString& glyph, const QString& tooltip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QStringLiteral("panelIcon"));
  button->setText(glyph);
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setFixedSize(24, 24);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QToolButton* SidePanel::addCloseButton(const QString& tooltip) {
  QToolButton* button = makeIconButton(QStringLiteral("✕"), tooltip, header_);
  // The header's layout is the QHBoxLayout made in the constructor, so the cast holds. The title's
  // stretch of 1 pushes the button to the right end.
  static_cast<QHBoxLayout*>(header_->layout())->addWidget(button);
  return button;
}

QWidget* SidePanel::addGroup(const QString& caption, QWidget* content, QWidget* captionButton) {
  auto* group = new QWidget;
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kCaptionGap);
  if (!caption.isEmpty()) {
    auto* captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, group);
    label->setObjectName(QStringLiteral("panelCaption"));
    captionRow->addWidget(label, 1);
    if (captionButton) {
      // Reparenting the caller's widgets into the group makes the group own them, so they are
      // deleted with it.
      captionButton->setParent(group);
      captionRow->addWidget(captionButton);
    }
    column->addLayout(captionRow);
  }
  content->setParent(group);
  column->addWidget(content);
  // Groups stack above the stretch that keeps them at the top.
  body_->insertWidget(body_->count() - 1, group);
  return group;
}

void SidePanel::placeIn(const QRect& area) {
  // Right-aligns the panel: an area at x 100 and 800 wide, with a panel width of 272, puts the
  // panel at x 628.
  setGeometry(area.x() + area.width() - width(), area.y(), width(), area.height());
}

void SidePanel::themeChanged() { setStyleSheet(themedStyleSheet(QString::fromUtf8(kStyleSheet), colours())); }

}  // namespace plenk
