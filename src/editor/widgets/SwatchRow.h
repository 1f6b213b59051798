#pragma once
// A row of colour swatches ending in a free colour chooser, wrapping onto
// further rows when the panel is too narrow for all of them. The swatch
// equal to the current colour is outlined.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace plenk {

class ColourChooser;
class Swatch;
class ThemeStore;

class SwatchRow : public QWidget {
  Q_OBJECT
 public:
  SwatchRow(const ThemeStore& theme, const QStringList& colours, int columns, QWidget* parent = nullptr);

  // Outlines the swatch equal to `current` (ignoring letter case when
  // asked) and shows `chooserColour` on the chooser.
  void setShown(const QString& current, const QString& chooserColour, Qt::CaseSensitivity matching);

  const std::vector<Swatch*>& swatches() const { return swatches_; }
  ColourChooser* chooser() const { return chooser_; }

 Q_SIGNALS:
  // A swatch was clicked or the chooser confirmed a colour.
  void picked(const QString& colour);

 private:
  std::vector<Swatch*> swatches_;
  ColourChooser* chooser_ = nullptr;
};

}  // namespace plenk
