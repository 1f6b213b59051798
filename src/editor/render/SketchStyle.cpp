// The single mapping from an element's style fields to the sketch
// renderer's options. Every sketch call of a paint takes its options from here.

#include <algorithm>
#include <cmath>

#include "editor/render/PaintContext.h"

namespace plenk {

std::vector<double> dashPattern(const Element& element) {
  return sketch::dashPatternFor(element.string(Field::StrokeStyle, "solid"),
                                element.number(Field::StrokeWidth, 2));
}

sketch::SketchOptions sketchOptions(const Element& element) {
  sketch::SketchOptions o;
  // Seeds are integers below 2^31; 0, a missing seed or nonsense counts as 1.
  const double seed = element.number(Field::Seed, 1);
  o.seed = (std::isfinite(seed) && seed >= 1 && seed < 4294967296.0)
               ? static_cast<std::uint32_t>(seed)
               : 1u;
  o.roughness = std::max(0.0, element.number(Field::Roughness, 1));
  if (!std::isfinite(o.roughness)) o.roughness = 1;
  o.strokeColor = std::string(element.string(Field::StrokeColor, "#1e1e1e"));
  o.strokeWidth = element.number(Field::StrokeWidth, 2);
  if (!std::isfinite(o.strokeWidth) || o.strokeWidth < 0) o.strokeWidth = 2;
  o.dashPattern = dashPattern(element);

  const std::string_view background = element.string(Field::BackgroundColor, "transparent");
  const std::string_view fill = element.string(Field::FillStyle, "hachure");
  if (sketch::isPaintedColor(background) && fill != "none") {
    o.fillColor = std::string(background);
    o.fillStyle = sketch::fillStyleFromName(fill);
    o.fillWeight = sketch::fillWeightFor(o.fillStyle, o.strokeWidth);
  }
  return o;
}

}  // namespace plenk
