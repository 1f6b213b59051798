/*
 * Paints a list of colours as equal cells side by side inside a rounded outline, with a border in
 * the theme's border colour. It repaints when the theme changes and when a different list is set.
 */
#include "editor/panels/FadeStrip.h"

#include <QPainter>
#include <QPainterPath>

#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {
constexpr int kHeight = 22;
constexpr double kRadius = 5;
}  // namespace

FadeStrip::FadeStrip(const ThemeStore& theme, QWidget* parent) : QWidget(parent), theme_(theme) {
  setFixedHeight(kHeight);
  connect(&theme_, &ThemeStore::changed, this, qOverload<>(&QWidget::update));
}

QSize FadeStrip::sizeHint() const { return {200, kHeight}; }

void FadeStrip::setColours(std::vector<QColor> colours) {
  // An equal list skips the repaint.
  if (colours == colours_) return;
  colours_ = std::move(colours);
  update();
}

void FadeStrip::paintEvent(QPaintEvent*) {
  if (colours_.empty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1-pixel border on pixel centres, so it is drawn sharp.
  const QRectF strip = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath outline;
  outline.addRoundedRect(strip, kRadius, kRadius);
  p.save();
  p.setClipPath(outline);
  const double cell = strip.width() / static_cast<double>(colours_.size());
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    // Each cell is one pixel wider than its share and overlaps the next one, so fractional cell
    // widths leave no seams. The clip keeps the corners round.
    p.fillRect(QRectF(strip.left() + cell * static_cast<double>(i), strip.top(), cell + 1, strip.height()),
               colours_[i]);
  }
  p.restore();
  p.setPen(QPen(theme_.palette().border, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline);
}

}  // namespace plenk
