/*
 * Lays out colour swatches followed by a colour chooser in a grid, and re-emits a click on either
 * as picked with its colour. setShown marks the matching swatch and sets the chooser's colour;
 * setDark reaches every swatch and the chooser.
 */
#include "editor/panels/SwatchRow.h"

#include <QGridLayout>

#include "editor/canvas/style/StyleSwatch.h"
#include "editor/panels/ColourChooser.h"

namespace plenk {

SwatchRow::SwatchRow(const QStringList& colours, int columns, QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(4);
  int cell = 0;
  const auto place = [&](QWidget* w) {
    // Cell n goes to row n / columns, column n % columns. With 4 columns, the fifth widget (cell
    // 4) starts row 1.
    grid->addWidget(w, cell / columns, cell % columns);
    ++cell;
  };
  for (const QString& colour : colours) {
    auto* swatch = new StyleSwatch(colour, this);
    connect(swatch, &StyleSwatch::clicked, this, [this, swatch] { Q_EMIT picked(swatch->colour()); });
    swatches_.push_back(swatch);
    place(swatch);
  }
  chooser_ = new ColourChooser(this);
  connect(chooser_, &ColourChooser::chosen, this, &SwatchRow::picked);
  place(chooser_);
  // The stretching column past the last one keeps the cells packed at the left.
  grid->setColumnStretch(columns, 1);
}

void SwatchRow::setShown(const QString& current, const QString& chooserColour, Qt::CaseSensitivity matching) {
  for (StyleSwatch* swatch : swatches_) swatch->setActive(swatch->colour().compare(current, matching) == 0);
  chooser_->setColour(chooserColour);
}

void SwatchRow::setDark(bool dark) {
  for (StyleSwatch* swatch : swatches_) swatch->setDark(dark);
  chooser_->setDark(dark);
}

}  // namespace plenk
