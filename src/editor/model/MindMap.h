#pragma once
// Mind-map trees: queries over the parent links and the making of new nodes.
// The tree is held only by each node's `mindParent`; every query scans the
// list in order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "editor/model/Style.h"

namespace plenk {

// The first mind node holding the id (ids may repeat in a file, and a
// non-node may hold it too); the pointer points into `elements`.
const Element* findMindNode(const ElementList& elements, std::string_view id) noexcept;
// The first mind node whose level is 0 or missing; the pointer points into `elements`.
const Element* findCentralIdea(const ElementList& elements);
// Ids of the mind nodes whose parent is `id`, in list order.
std::vector<std::string> mindChildren(const ElementList& elements, std::string_view id);
// Ids of every node below `id` (each once, so a cycle of links ends the walk).
std::vector<std::string> mindDescendants(const ElementList& elements, std::string_view id);
// The level-1 node above `id` (or `id` itself at level 1), if any.
std::optional<std::string> levelOneAncestor(const ElementList& elements, std::string_view id);

// The eight colours main branches take in turn.
const std::vector<std::string>& branchPalette();
std::string nextBranchColor(const ElementList& elements);

// A new central idea whose box is centred on (x, y).
Element createCentralIdea(double x, double y, const Style& style);
// A new child of `parent`, placed round it.
Element createChildNode(const Element& parent, const ElementList& elements, const Style& style);

}  // namespace plenk
