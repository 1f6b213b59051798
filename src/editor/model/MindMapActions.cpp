/*
 * Grows a mind map through the store: a child is built from the found parent, one undo step is
 * committed, then the child is added, selected and opened for editing; a sibling is added as a
 * child of the node's parent.
 */
#include "editor/model/MindMapActions.h"

#include <string>

#include "editor/model/MindMap.h"
#include "editor/model/SceneStore.h"

namespace plenk {

void addChildBranch(SceneStore& store, std::string_view nodeId) {
  const SceneState& state = store.state();
  const Element* parent = findMindNode(state.elements, nodeId);
  if (!parent) return;
  // Built before the commit, while `parent` still points into the current state.
  const Element child = createChildNode(*parent, state.elements, state.style);
  const std::string id(child.id());
  store.commit();
  store.addElement(child);
  store.select({id});
  store.setEditingId(id);
}

void addSiblingBranch(SceneStore& store, std::string_view nodeId) {
  const Element* node = findMindNode(store.state().elements, nodeId);
  if (!node) return;
  // Copied out: the store's state is replaced by the actions that follow.
  const std::string parent(node->string(Field::MindParent));
  if (!parent.empty()) addChildBranch(store, parent);
}

}  // namespace plenk
