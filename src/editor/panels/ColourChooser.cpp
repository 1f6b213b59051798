/*
 * A swatch that opens the standard colour dialog when clicked and emits chosen with the picked
 * colour's name; a cancelled dialog emits nothing.
 */
#include "editor/panels/ColourChooser.h"

#include <QColorDialog>

namespace plenk {

ColourChooser::ColourChooser(QWidget* parent) : StyleSwatch(QStringLiteral("#000000"), parent) {
  connect(this, &StyleSwatch::clicked, this, [this] {
    const QColor picked = QColorDialog::getColor(QColor(colour()), window());
    if (picked.isValid()) choose(picked.name());
  });
}

void ColourChooser::choose(const QString& colour) { Q_EMIT chosen(colour); }

}  // namespace plenk
