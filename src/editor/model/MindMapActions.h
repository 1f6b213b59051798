#pragma once
// Growing a mind map in the open scene: each action takes its own undo step,
// selects the new node and opens the text editor on it.

#include <string_view>

namespace plenk {

class SceneStore;

// Adds a child below the mind node `nodeId`; nothing when it names no mind node.
void addChildBranch(SceneStore& store, std::string_view nodeId);
// Adds a sibling of the node (a child of its parent); nothing for the central idea.
void addSiblingBranch(SceneStore& store, std::string_view nodeId);

}  // namespace plenk
