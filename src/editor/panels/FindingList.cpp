/*
 * Shows validation findings as a tall widget whose entries are stacked by their wrapped height.
 * Messages are cut to 200 characters when set. Heights are cached by message text for one width.
 * tops_ holds the top of each entry plus the end of the last, and relayout rebuilds it only when
 * the width differs from the last layout. entryAt searches tops_ and serves painting, tooltips,
 * hover and clicks. A left press and release on the same entry that names an element emits picked.
 */
#include "editor/panels/FindingList.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

#include "editor/model/Utf8Text.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

constexpr int kPadY = 6;
constexpr int kPadX = 8;
constexpr int kDot = 8;
constexpr int kTextLeft = kPadX + kDot + 8;
constexpr int kFontPixels = 12;
constexpr double kRowRadius = 6;
// A finding quotes the names it is about as they stand, and a name may be a
// whole book pasted into a label: the list shows this many characters of a
// message and "…", so that laying out the list stays quick.
constexpr std::size_t kShownMessageChars = 200;

// Walks UTF-8 characters with utf8CharEnd and cuts at the byte where character 201 starts. A
// message of exactly 200 characters ends the loop before the check matches, so it keeps no
// ellipsis.
std::string shownMessage(std::string message) {
  std::size_t end = 0;
  for (std::size_t chars = 0; end < message.size(); ++chars) {
    if (chars == kShownMessageChars) {
      message.resize(end);
      message += "\xE2\x80\xA6";  // "…"
      break;
    }
    end = utf8CharEnd(message, end);
  }
  return message;
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Lines of the message at the width, broken between words where it can and
// inside a word too long for a line.
template <typename EachLine>
qreal layOut(QTextLayout& layout, int width, EachLine&& eachLine) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(width, 1));
    line.setPosition(QPointF(0, y));
    y += line.height();
    eachLine(line);
  }
  layout.endLayout();
  return y;
}

}  // namespace

FindingList::FindingList(const ThemeStore& theme, QWidget* parent) : QWidget(parent), theme_(theme) {
  connect(&theme_, &ThemeStore::changed, this, qOverload<>(&QWidget::update));
  QFont f = font();
  f.setPixelSize(kFontPixels);
  setFont(f);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// The cache is dropped whole once it passes its bound. For example, with 10 findings it is cleared
// above 84 entries and refilled as entries are measured. Setting laidOutWidth_ to -1 forces
// relayout even at an unchanged width.
void FindingList::setFindings(std::vector<ValidationIssue> findings) {
  findings_ = std::move(findings);
  for (ValidationIssue& f : findings_) f.message = shownMessage(std::move(f.message));
  // Keep the heights of the messages still listed, and only those.
  if (heights_.size() > 2 * findings_.size() + 64) heights_.clear();
  hovered_ = -1;
  pressed_ = -1;
  laidOutWidth_ = -1;
  relayout();
  updateGeometry();
  update();
}

// The text width is the widget width less 32 (the 24-pixel text inset plus 8 on the right), and 12
// pixels of padding are added. For example, two 15-pixel lines give 42.
int FindingList::entryHeight(const std::string& message, int width) const {
  if (width != heightsWidth_) {
    heights_.clear();
    heightsWidth_ = width;
  }
  const auto known = heights_.find(message);
  if (known != heights_.end()) return known->second;
  QTextLayout layout(qs(message), font());
  const qreal h = layOut(layout, width - kTextLeft - kPadX, [](QTextLine&) {});
  const int height = static_cast<int>(std::ceil(h)) + 2 * kPadY;
  heights_.emplace(message, height);
  return height;
}

// For example, heights 30 and 44 give tops {0, 30, 74}.
std::vector<int> FindingList::layoutFor(int width) const {
  std::vector<int> tops;
  tops.reserve(findings_.size() + 1);
  int y = 0;
  for (const ValidationIssue& f : findings_) {
    tops.push_back(y);
    y += entryHeight(f.message, width);
  }
  tops.push_back(y);
  return tops;
}

// The minimum height is the total height, so the layout never squeezes the widget below its
// entries.
void FindingList::relayout() {
  if (laidOutWidth_ == width()) return;
  laidOutWidth_ = width();
  tops_ = layoutFor(width());
  setMinimumHeight(tops_.back());
}

// tops_ stays empty until the first setFindings or resize, so the height hint is 0 before then.
QSize FindingList::sizeHint() const { return {width(), tops_.empty() ? 0 : tops_.back()}; }

void FindingList::resizeEvent(QResizeEvent*) { relayout(); }

// With tops {0, 30, 74}, y = 30 finds index 2 and gives entry 1. y = 74 finds index 3, which is
// past the entries, so it gives -1.
int FindingList::entryAt(const QPoint& point) const {
  if (findings_.empty() || point.y() < 0 || point.x() < 0 || point.x() >= width()) return -1;
  // tops_ rises, so the entry is the last whose top is at or above the point.
  const auto after = std::upper_bound(tops_.begin(), tops_.end(), point.y());
  const int entry = static_cast<int>(after - tops_.begin()) - 1;
  return entry < static_cast<int>(findings_.size()) ? entry : -1;
}

QRect FindingList::entryRect(int entry) const {
  if (entry < 0 || entry >= static_cast<int>(findings_.size())) return {};
  const auto i = static_cast<std::size_t>(entry);
  return QRect(0, tops_[i], width(), tops_[i + 1] - tops_[i]);
}

QString FindingList::toolTipAt(const QPoint& point) const {
  const int entry = entryAt(point);
  if (entry < 0 || !findings_[static_cast<std::size_t>(entry)].elementId) return {};
  return QStringLiteral("Select node");
}

// The tooltip rectangle is the entry's, so the tip hides once the pointer leaves that entry.
// Returning true marks the event as handled even when no tip is shown.
bool FindingList::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt(help->pos());
    if (tip.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, this, entryRect(entryAt(help->pos())));
    }
    return true;
  }
  return QWidget::event(event);
}

// Painting starts at the entry under the dirty area's top, or at 0 when no entry is there, and
// stops at the first entry below its bottom. Each painted message is laid out again to find the
// height of its first line.
void FindingList::paintEvent(QPaintEvent* event) {
  const Palette& pal = theme_.palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect dirty = event->rect();
  const int first = std::max(entryAt(QPoint(0, dirty.top())), 0);
  const int textWidth = width() - kTextLeft - kPadX;
  for (int entry = first; entry < static_cast<int>(findings_.size()); ++entry) {
    const QRect row = entryRect(entry);
    if (row.top() > dirty.bottom()) break;
    const ValidationIssue& f = findings_[static_cast<std::size_t>(entry)];
    if (entry == hovered_ && f.elementId) {
      p.setPen(Qt::NoPen);
      p.setBrush(pal.panel2);
      p.drawRoundedRect(QRectF(row).adjusted(0, 1, 0, -1), kRowRadius, kRowRadius);
    }
    QTextLayout layout(qs(f.message), font());
    qreal firstLine = 0;
    bool seenFirst = false;
    layOut(layout, textWidth, [&](QTextLine& line) {
      if (!seenFirst) firstLine = line.height();
      seenFirst = true;
    });
    // The dot sits on the middle of the first line.
    const double dotY = row.top() + kPadY + firstLine / 2;
    p.setPen(Qt::NoPen);
    // Errors use the danger colour, and every other severity uses the warning colour.
    p.setBrush(f.severity == Severity::Error ? pal.danger : pal.warn);
    p.drawEllipse(QPointF(kPadX + kDot / 2.0, dotY), kDot / 2.0, kDot / 2.0);
    p.setPen(pal.text);
    layout.draw(&p, QPointF(kTextLeft, row.top() + kPadY));
  }
}

// Only entries naming an element get the pointing cursor and the hover background drawn in
// paintEvent.
void FindingList::setHovered(int entry) {
  if (entry == hovered_) return;
  hovered_ = entry;
  const bool pickable = entry >= 0 && findings_[static_cast<std::size_t>(entry)].elementId;
  setCursor(pickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

void FindingList::mouseMoveEvent(QMouseEvent* event) {
  setHovered(entryAt(event->position().toPoint()));
  event->accept();
}

void FindingList::leaveEvent(QEvent*) { setHovered(-1); }

void FindingList::mousePressEvent(QMouseEvent* event) {
  // Any button other than left clears the press, so only left clicks can pick.
  pressed_ = event->button() == Qt::LeftButton ? entryAt(event->position().toPoint()) : -1;
  event->accept();
}

void FindingList::mouseReleaseEvent(QMouseEvent* event) {
  const int entry = entryAt(event->position().toPoint());
  // The press and the release must fall on the same entry, so dragging from one entry to another
  // picks nothing.
  const bool clicked = event->button() == Qt::LeftButton && entry >= 0 && entry == pressed_;
  pressed_ = -1;
  event->accept();
  if (!clicked) return;
  const std::optional<std::string>& id = findings_[static_cast<std::size_t>(entry)].elementId;
  if (id) Q_EMIT picked(*id);
}

}  // namespace plenk
