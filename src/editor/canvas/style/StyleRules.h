#pragma once
// When the style panel shows, which of its rows apply, and the values it
// shows: all read from the scene alone, so the panel keeps no state.

#include <initializer_list>
#include <optional>
#include <string_view>

#include "editor/model/Element.h"
#include "editor/model/ElementTraits.h"
#include "editor/model/SceneStore.h"
#include "editor/model/Style.h"

namespace plenk {

// Shown with something selected or a drawing tool active; in a mind map only
// for one selected line or arrow (nodes have their own panel there).
bool stylePanelVisible(const SceneState& s);

// Some selected element's type passes `applies`, or, with nothing selected,
// the type the tool shows the style rows of does.
bool styleRowApplies(const SceneState& s, bool (*applies)(const ElementTraits&));

// The one selected line or arrow, when exactly one element is selected and it is one.
std::optional<Element> singleSelectedConnector(const SceneState& s);

// With exactly one element selected, its own values where it has them;
// otherwise the style defaults.
Style displayedStyle(const SceneState& s);

}  // namespace plenk
