#pragma once
// One offscreen GUI application for the paint tests, with the bundled fonts
// registered and the Qt text measurer installed, as in the program.

#include <QColor>
#include <QImage>
#include <string>

#include "editor/model/Element.h"
#include "platform/json/Json.h"

namespace plenk::test {

void ensurePaintApp();
// An element from JSON object text.
Element elementFromJson(std::string_view json);
// A small PNG of one colour as a data URL.
std::string solidPngDataUrl(QColor color, int width = 4, int height = 4);
// Pixels with alpha above `minAlpha` inside the device rectangle.
int paintedPixels(const QImage& image, int x0, int y0, int x1, int y1, int minAlpha = 0);

}  // namespace plenk::test
