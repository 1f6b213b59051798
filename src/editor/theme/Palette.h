#pragma once
// The colour tokens of the user interface, one set per theme. Every widget
// takes its colours from here (through the themed style sheets or, for what
// it paints itself, from the palette directly); no colour is spelled inside
// a widget.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringView>

namespace plenk {

enum class ThemeName { light, dark };

struct Palette {
  QColor background;     // window background
  QColor panel;          // bars, panels, cards, toast
  QColor panel2;         // hover and secondary fills
  QColor border;         // lines and frames
  QColor gridDot;        // canvas dot grid
  QColor text;
  QColor muted;          // hints, secondary text
  QColor accent;         // accent fill
  QColor accentStrong;   // accent borders, focus frames
  QColor accentSoft;     // highlighted rows and active buttons
  QColor accentInk;      // text and icons on the accent
  QColor accentSoftInk;  // text on accent soft
  QColor ring;           // focus ring
  QColor warn;           // dirty dots, warnings
  QColor danger;         // dangerous actions, error texts
  QColor backdrop;       // dimmed backdrop behind modal cards (with alpha)
  QColor floatingPanel;  // translucent panel colour of panels floating over the canvas
};

const Palette& paletteFor(ThemeName theme);
// For widgets that only know whether they are shown dark.
inline const Palette& paletteFor(bool dark) { return paletteFor(dark ? ThemeName::dark : ThemeName::light); }

// The frame of a panel floating over the canvas: the panel colour inside a
// one-pixel border, corners rounded by radius. Opaque, because the canvas
// below repaints in pieces and would show through out of step.
void paintPanelFrame(QPainter& painter, const QRect& rect, const Palette& palette, double radius);

// A colour as a style sheet spells it: #rrggbb, or rgba(...) with the alpha
// as a fraction when it is translucent.
QString styleSheetColour(const QColor& colour);

// A style sheet template with its tokens filled in: every `{name}` whose name
// is a field of Palette (`{panel}`, `{accentSoft}`, ...) becomes that colour
// as styleSheetColour spells it. Other braces stay as they are.
QString themedStyleSheet(QStringView styleSheetTemplate, const Palette& palette);

}  // namespace plenk
