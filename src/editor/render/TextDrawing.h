#pragma once
// Drawing lines of text in world units with the fonts text is measured in.
//
// Text is drawn with the very QFont the text measurer uses (fontFromList at the
// world-unit size), under the painter's camera transform, so measured and drawn
// widths agree at every zoom.
//
// Vertical placement works on the em box: the font's ascent and descent scaled
// so that together they make one font size. A top-aligned line has the em box's
// top at the given y; a middle-aligned line has the em box's middle there. Fonts
// with tall ascenders (Playpen Sans reaches 1.5 em from ascent to descent) then
// still sit where a font of ordinary proportions would.

#include <QFont>
#include <QPainter>
#include <string_view>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/Point.h"

namespace plenk {

struct TextStyle {
  double size = 20;
  bool bold = false;
  bool italic = false;
};

// The element's `fontFamily`, or the default list when absent.
std::string_view fontFamilyOf(const Element& element);
// The element's `fontSize` when it is a positive number, else `fallback`.
double fontSizeOf(const Element& element, double fallback);
QFont textFont(std::string_view fontFamily, const TextStyle& style);

// A colour text as QColor; texts Qt cannot read give `fallback`.
QColor colorFromText(std::string_view text, const QColor& fallback = Qt::black);
// The colour text is drawn in: `strokeColor`, or the default stroke colour
// when it is missing or unreadable.
QColor strokeColorOf(const Element& element);

// Splits at line breaks ("\r\n" counts as one); an empty text gives one empty line.
std::vector<std::string_view> splitLines(std::string_view text);

enum class HAlign { Left, Centre };
enum class VAlign { Top, Middle };

// Draws one line starting at `at.x` (Left) or centred on it (Centre), its em
// box's top (Top) or middle (Middle) at `at.y`, in the painter's current pen.
void drawTextLine(QPainter& painter, const QFont& font, std::string_view line, Point at, HAlign align,
                  VAlign valign = VAlign::Middle);

}  // namespace plenk
