#pragma once
// The dark theme's view of a drawing surface. The painter always draws in the
// light colours; in the dark theme the editing surface, the presentation
// surface, the minimap and the text editor are shown through this filter:
// invert by 0.93, then turn the hue by 180 degrees. White turns near-black
// (#121212), black near-white (#ededed), and colours keep their hue.
// Exported pictures are never filtered.

#include <QColor>
#include <QImage>
#include <QRect>

namespace plenk {

// Filters `area` of the image in place (clipped to the image). Images in
// ARGB32_Premultiplied, ARGB32 or RGB32 are filtered directly; any other
// format is converted to ARGB32_Premultiplied first.
void applyDarkFilter(QImage& image, const QRect& area);
inline void applyDarkFilter(QImage& image) { applyDarkFilter(image, image.rect()); }

// One colour through the same filter, exactly as a pixel of that colour
// comes out; alpha is kept.
QColor darkFiltered(const QColor& colour);

}  // namespace plenk
