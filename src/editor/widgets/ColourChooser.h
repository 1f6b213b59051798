#pragma once
// The free colour chooser at the end of a row of swatches: a swatch showing
// the current colour that opens the system's colour dialog and reports the
// colour confirmed there.

#include "editor/widgets/Swatch.h"

namespace plenk {

class ColourChooser : public Swatch {
  Q_OBJECT
 public:
  explicit ColourChooser(const ThemeStore& theme, QWidget* parent = nullptr);

  // Reports `colour` as chosen, as the dialog does when confirmed.
  void choose(const QString& colour);

 protected:
  // The current colour inside a ring of hues, so the chooser is not taken
  // for one more swatch.
  void paintEvent(QPaintEvent* event) override;

 Q_SIGNALS:
  void chosen(const QString& colour);
};

}  // namespace plenk
