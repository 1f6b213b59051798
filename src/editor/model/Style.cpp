/*
 * Applies a JSON patch to a copy of the style and returns the copy, leaving the original
 * unchanged.
 */
#include "editor/model/Style.h"

namespace plenk {

Style Style::merged(const Json& patch) const {
  Style s = *this;
  // A key that is absent or holds the wrong kind of value keeps the copied value; for example,
  // {"opacity":"50"} leaves opacity at 100.
  auto text = [&](const char* key, std::string& field) {
    if (const Json* v = patch.find(key); v && v->isString()) field = v->asString();
  };
  auto number = [&](const char* key, double& field) {
    if (const Json* v = patch.find(key); v && v->isNumber()) field = v->asNumber();
  };
  text("strokeColor", s.strokeColor);
  text("backgroundColor", s.backgroundColor);
  text("fillStyle", s.fillStyle);
  number("strokeWidth", s.strokeWidth);
  text("strokeStyle", s.strokeStyle);
  number("roughness", s.roughness);
  number("opacity", s.opacity);
  number("fontSize", s.fontSize);
  text("fontFamily", s.fontFamily);
  text("startArrowhead", s.startArrowhead);
  text("endArrowhead", s.endArrowhead);
  text("labelPosition", s.labelPosition);
  return s;
}

}  // namespace plenk
