#pragma once
// What the properties panels read from the scene: the one selected element,
// and whether a change of the scene can change what a panel shows.

#include <optional>

#include "editor/model/Element.h"
#include "editor/model/SceneStore.h"

namespace plenk {

// The selected element when exactly one existing element is selected.
std::optional<Element> soleSelected(const SceneState& s);

// The same, for a caller asking after every edit: `place` remembers where
// the element stood, and while one id is selected and the element at that
// place still has it, the list is not searched again.
std::optional<Element> soleSelected(const SceneState& s, std::size_t& place);

// False for changes a properties panel never shows: camera and viewport
// moves, the tool, the history, the dirty flag.
bool selectionPanelsAffected(const SceneState& before, const SceneState& after);

}  // namespace plenk
