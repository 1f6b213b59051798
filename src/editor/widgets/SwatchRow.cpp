/*
 * Places one compact Swatch per colour in a grid of `columns` columns, then the ColourChooser in
 * the next cell. A swatch click and a chooser confirmation both come out as picked with a colour;
 * setShown only changes marks.
 */
#include "editor/widgets/SwatchRow.h"

#include <QGridLayout>

#include "editor/widgets/ColourChooser.h"
#include "editor/widgets/Swatch.h"

namespace plenk {

SwatchRow::SwatchRow(const ThemeStore& theme, const QStringList& colours, int columns, QWidget* parent)
    : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(4);
  int cell = 0;
  const auto place = [&](QWidget* w) {
    // With 8 columns, cell 9 lands at row 1, column 1.
    grid->addWidget(w, cell / columns, cell % columns);
    ++cell;
  };
  for (const QString& colour : colours) {
    auto* swatch = new Swatch(theme, colour, Swatch::Size::compact, this);
    connect(swatch, &Swatch::clicked, this, [this, swatch] { Q_EMIT picked(swatch->colour()); });
    swatches_.push_back(swatch);
    place(swatch);
  }
  chooser_ = new ColourChooser(theme, this);
  connect(chooser_, &ColourChooser::chosen, this, &SwatchRow::picked);
  place(chooser_);
  // The empty column after the last takes the spare width, so cells stay packed to the left.
  grid->setColumnStretch(columns, 1);
}

void SwatchRow::setShown(const QString& current, const QString& chooserColour, Qt::CaseSensitivity matching) {
  for (Swatch* swatch : swatches_) swatch->setChecked(swatch->colour().compare(current, matching) == 0);
  chooser_->setColour(chooserColour);
}

}  // namespace plenk
