/*
 * A Swatch built with "#000000" that opens QColorDialog on click, seeded with the current colour.
 * It emits chosen with the picked colour's #rrggbb name; cancelling the dialog emits nothing.
 */
#include "editor/widgets/ColourChooser.h"

#include <QColorDialog>
#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

namespace plenk {

ColourChooser::ColourChooser(const ThemeStore& theme, QWidget* parent)
    : Swatch(theme, QStringLiteral("#000000"), Size::compact, parent) {
  connect(this, &Swatch::clicked, this, [this] {
    const QColor picked = QColorDialog::getColor(QColor(colour()), window());
    if (picked.isValid()) choose(picked.name());
  });
}

void ColourChooser::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
  QConicalGradient hues(outer.center(), 90);
  const int stops = 6;
  for (int i = 0; i <= stops; ++i) {
    // Seven stops step the hue by 60 degrees; the last one wraps 360 to 0, so the ring closes on
    // red without a seam.
    hues.setColorAt(static_cast<double>(i) / stops, QColor::fromHsv((i * 360 / stops) % 360, 200, 235));
  }
  QPainterPath ring;
  ring.addEllipse(outer);
  p.fillPath(ring, hues);
  const QColor current(colour());
  QPainterPath face;
  face.addEllipse(outer.adjusted(4, 4, -4, -4));
  // A colour string QColor cannot parse paints a white face.
  p.fillPath(face, current.isValid() ? current : QColor(Qt::white));
}

void ColourChooser::choose(const QString& colour) { Q_EMIT chosen(colour); }

}  // namespace plenk
