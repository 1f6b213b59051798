/*
 * Answers the style panel's questions from a SceneState alone: whether it shows, whether a row
 * applies, which connector the relationship rows edit, and which values it marks as current. Each
 * function reads the selection afresh through selectedElements, so no answer depends on an earlier
 * call.
 */
#include "editor/canvas/style/StyleRules.h"

#include <algorithm>
#include <vector>

#include "editor/canvas/tools/ToolTable.h"

namespace plenk {

namespace {

// Leaves out untouched unless the element holds a string there, so a missing or differently typed
// field keeps the style default.
void readString(const Element& e, Field field, std::string& out) {
  if (e.get(field).isString()) out = std::string(e.get(field).stringOr(""));
}

void readNumber(const Element& e, Field field, double& out) {
  if (e.get(field).isNumber()) out = e.get(field).asNumber();
}

}  // namespace

bool stylePanelVisible(const SceneState& s) {
  const std::vector<Element> selected = s.selectedElements();
  // In a mind map the tool is never consulted, and two selected connectors hide the panel just as
  // one node does.
  if (s.diagramKind() == DiagramKind::Mindmap) return selected.size() == 1 && isConnector(selected.front().elementType());
  return !selected.empty() || !isNavigation(s.tool);
}

bool styleRowApplies(const SceneState& s, bool (*applies)(const ElementTraits&)) {
  const std::vector<Element> selected = s.selectedElements();
  // With nothing selected, the rows follow the element type the active tool names in styleRowsOf.
  if (selected.empty()) return applies(traitsOf(toolRow(s.tool).styleRowsOf));
  return std::any_of(selected.begin(), selected.end(), [&](const Element& e) { return applies(traitsOf(e.elementType())); });
}

std::optional<Element> singleSelectedConnector(const SceneState& s) {
  std::vector<Element> selected = s.selectedElements();
  if (selected.size() != 1 || !isConnector(selected.front().elementType())) return std::nullopt;
  return std::move(selected.front());
}

Style displayedStyle(const SceneState& s) {
  Style shown = s.style;
  const std::vector<Element> selected = s.selectedElements();
  // With none or several selected, the defaults show: two elements with stroke widths 1 and 4 show
  // s.style's width, not either one.
  if (selected.size() != 1) return shown;
  const Element& e = selected.front();
  readString(e, Field::StrokeColor, shown.strokeColor);
  readString(e, Field::BackgroundColor, shown.backgroundColor);
  readString(e, Field::FillStyle, shown.fillStyle);
  readNumber(e, Field::StrokeWidth, shown.strokeWidth);
  readString(e, Field::StrokeStyle, shown.strokeStyle);
  readNumber(e, Field::Roughness, shown.roughness);
  readNumber(e, Field::Opacity, shown.opacity);
  readString(e, Field::FontFamily, shown.fontFamily);
  readString(e, Field::StartArrowhead, shown.startArrowhead);
  readString(e, Field::EndArrowhead, shown.endArrowhead);
  readString(e, Field::LabelPosition, shown.labelPosition);
  return shown;
}

}  // namespace plenk
