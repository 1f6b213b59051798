#pragma once
// Making elements: ids, seeds, the factory, relationship presets and copying
// with fresh identities (paste, duplicate, library assets).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/Style.h"

namespace plenk {

// 12 characters from A-Z a-z 0-9 _ -, drawn from the system's strong source.
std::string newId();
// An integer in [0, 2^31).
std::int64_t newSeed();

// A new element of type at (x, y) styled from style, fields in file order.
Element createElement(std::string_view type, double x, double y, const Style& style);

// A picture element with exactly the fields pictures carry.
Element createImageElement(double x, double y, double width, double height, std::string src);

// Writes `relationType` and its preset's arrowheads and stroke style.
Element applyRelationPreset(const Element& element, std::string_view relationType);
// The crow's-foot preset of ER relationship lines.
Element applyCrowsFootPreset(const Element& element);

// Copies with fresh ids, seeds and group ids, moved by (dx, dy); bindings
// between copied elements follow the copies.
std::vector<Element> cloneElements(const std::vector<Element>& elements, double dx = 0, double dy = 0);

}  // namespace plenk
