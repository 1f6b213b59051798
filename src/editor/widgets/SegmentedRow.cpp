/*
 * Lays out checkable buttons side by side in one of three looks and reports each click as
 * picked(index). segments_ and values_ grow together, one entry per button, so an index from
 * picked also reads that button's value. The labelled buttons made here ignore the click's own
 * toggle: what is checked changes only through setCurrent or setShownValue. The separate and
 * attached looks style their buttons with a themed style sheet, while the joined look draws its
 * own frame in paintEvent; applyTheme reruns on each theme change.
 */
#include "editor/widgets/SegmentedRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

// Room beside a separate segment's label for the button's padding.
constexpr int kLabelRoom = 16;
constexpr int kSeparateSpacing = 2;
// The joined row's frame: the gap around and between its buttons, its corners.
constexpr int kJoinedInset = 2;
constexpr double kJoinedRadius = 7;

// Matches buttons by the object name set in the label-taking addSegment; the {name} fields are
// palette entries that applyTheme fills through themedStyleSheet.
constexpr char kSeparateStyleSheet[] = R"(
QPushButton#styleSegment { color: {text}; background: {panel2}; border: 1px solid {border}; border-radius: 6px;
  padding: 3px 0px; font-size: 11px; }
QPushButton#styleSegment:checked { background: {accentSoft}; color: {accentSoftInk}; border-color: {accentStrong}; }
)";

// Matches buttons by the dynamic "segment" property that only the attached look sets; the :focus
// rule matters because these buttons, unlike the separate ones, keep their focus.
constexpr char kAttachedStyleSheet[] = R"(
QPushButton[segment="true"] { border: 1px solid {border}; background: {panel}; color: {text}; padding: 5px 14px;
  border-radius: 0px; }
QPushButton[segment="true"]:hover { background: {panel2}; }
QPushButton[segment="true"]:checked { background: {accentSoft}; color: {accentSoftInk}; border-color: {accentStrong}; }
QPushButton[segment="true"]:focus { border-color: {ring}; }
)";

// A segment of the separate look: the owner marks it, a click never does.
class SegmentButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  // Emptied so a click still emits clicked but leaves the checked state alone until the owner
  // calls setCurrent or setShownValue.
  void nextCheckState() override {}
};

}  // namespace

SegmentedRow::SegmentedRow(const ThemeStore& theme, Look look, QWidget* parent)
    : QWidget(parent), theme_(theme), look_(look) {
  auto* row = new QHBoxLayout(this);
  switch (look_) {
    case Look::separate:
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(kSeparateSpacing);
      break;
    case Look::joined:
      row->setContentsMargins(kJoinedInset, kJoinedInset, kJoinedInset, kJoinedInset);
      row->setSpacing(kJoinedInset);
      // The owner's buttons are made 4 pixels shorter in addSegment, so with the 2-pixel inset on
      // both sides they fill this height exactly: 30 = 2 + 26 + 2.
      setFixedHeight(kJoinedHeight);
      break;
    case Look::attached:
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(0);
      break;
  }
  // Styled once here, since the connection below only fires on later theme changes.
  applyTheme();
  connect(&theme_, &ThemeStore::changed, this, &SegmentedRow::applyTheme);
}

SegmentedRow::SegmentedRow(const ThemeStore& theme, std::vector<SegmentOption> options, QWidget* parent)
    : SegmentedRow(theme, Look::separate, parent) {
  // Each option's value is moved into the row, which is why the vector is taken by value.
  for (SegmentOption& option : options) addSegment(option.label, std::move(option.value));
}

QAbstractButton* SegmentedRow::addSegment(const QString& label, Json value) {
  auto* button = new SegmentButton(label, this);
  // Returns before the NoFocus and Ignored size policy below, so attached buttons stay reachable
  // with Tab and keep their labels' natural width.
  if (look_ == Look::attached) {
    button->setProperty("segment", true);
    // Keeps a focused segment inside a dialog from becoming the button that Enter presses.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return addSegment(button, std::move(value));
  }
  button->setObjectName(QStringLiteral("styleSegment"));
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumWidth(0);
  // Narrow panels squeeze the buttons alike rather than growing past their width.
  button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Added to the layout before its stretch is set, because setStretchFactor only affects a widget
  // already in that layout.
  addSegment(button, std::move(value));
  // Each button's share of the row follows its label, so a long label
  // ("Hachure") is not cut while a short one has room to spare.
  static_cast<QHBoxLayout*>(layout())->setStretchFactor(button, button->fontMetrics().horizontalAdvance(label) + kLabelRoom);
  return button;
}

QAbstractButton* SegmentedRow::addSegment(QAbstractButton* button, Json value) {
  // Reparents the owner's button so the row deletes it with itself.
  button->setParent(this);
  button->setCheckable(true);
  if (look_ == Look::joined) button->setFixedHeight(kJoinedHeight - 2 * kJoinedInset);
  // Taken before the push_back, so it equals the button's position in segments_ and values_.
  const int index = static_cast<int>(segments_.size());
  connect(button, &QAbstractButton::clicked, this, [this, index] { Q_EMIT picked(index); });
  layout()->addWidget(button);
  segments_.push_back(button);
  values_.push_back(std::move(value));
  return button;
}

void SegmentedRow::setCurrent(int index) {
  // An index outside the range checks nothing and unchecks all.
  for (int i = 0; i < static_cast<int>(segments_.size()); ++i) segments_[i]->setChecked(i == index);
}

void SegmentedRow::setShownValue(const Json& value) {
  // Each segment whose value is equal is checked; buttons added without a value all hold the empty
  // Json, so passing that checks every one of them.
  for (std::size_t i = 0; i < segments_.size(); ++i) segments_[i]->setChecked(values_[i] == value);
}

const Json& SegmentedRow::value(int index) const {
  // A static empty value, so the reference returned for an index out of range stays valid.
  static const Json none;
  return index >= 0 && index < static_cast<int>(values_.size()) ? values_[static_cast<std::size_t>(index)] : none;
}

QString SegmentedRow::activeLabel() const {
  for (QAbstractButton* segment : segments_) {
    // The first checked segment wins when several are checked.
    if (segment->isChecked()) return segment->text();
  }
  return {};
}

void SegmentedRow::applyTheme() {
  switch (look_) {
    case Look::separate:
      setStyleSheet(themedStyleSheet(QString::fromUtf8(kSeparateStyleSheet), theme_.palette()));
      break;
    case Look::joined:
      // Only a repaint is needed, because paintEvent reads the palette each time it draws.
      update();
      break;
    case Look::attached:
      setStyleSheet(themedStyleSheet(QString::fromUtf8(kAttachedStyleSheet), theme_.palette()));
      break;
  }
}

void SegmentedRow::paintEvent(QPaintEvent*) {
  if (look_ != Look::joined) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(theme_.palette().border, 1));
  p.setBrush(Qt::NoBrush);
  // The half-pixel inset centres the 1-pixel pen on whole pixels, so the frame is crisp and is not
  // clipped at the widget's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kJoinedRadius, kJoinedRadius);
}

}  // namespace plenk
