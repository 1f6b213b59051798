/*
 * Shared base of the single-element properties panels. refresh decides visibility from the store
 * state and refills the controls through showElement. writeSized is the write path, patching one
 * field together with the box size worked out from the patched record.
 */
#include "editor/panels/ElementPanel.h"

#include "editor/model/Binding.h"
#include "editor/model/SceneStore.h"
#include "editor/panels/PanelSelection.h"

namespace plenk {

ElementPanel::ElementPanel(SceneStore& store, const ThemeStore& theme, const QString& title, KindFits kindFits,
                           ElementType type, QWidget* parent)
    : SidePanel(theme, kPropertiesPanelWidth, title, parent), store_(store), kindFits_(kindFits), type_(type) {}

bool ElementPanel::showsSelection(const SceneState& state, KindFits kindFits, ElementType type) {
  if (!kindFits(state)) return false;
  const std::optional<Element> selected = soleSelected(state);
  return selected && selected->elementType() == type;
}

void ElementPanel::writeSized(const char* field, Json value, BoxSize (*sizeOf)(const Element&)) {
  // Nothing is written while the panel is hidden.
  if (!shown_) return;
  const Json patch = Json::object({{field, std::move(value)}});
  // The size is taken from the record as it will be after the patch.
  const BoxSize size = sizeOf(shown_->merged(patch));
  const bool resized = size.width != shown_->width() || size.height != shown_->height();
  store_.updateElement(shown_->id(), patch.with("width", Json(size.width)).with("height", Json(size.height)));
  // Lines bound to the box keep meeting its outline as it grows or shrinks.
  if (resized) store_.setElements(rerouteBoundLines(store_.state().elements));
}

void ElementPanel::start() {
  subscription_ = store_.subscribe([this](const SceneState& before, const SceneState& after) {
    // Other store changes leave the controls untouched.
    if (selectionPanelsAffected(before, after)) refresh();
  });
  refresh();
}

void ElementPanel::refresh() {
  const SceneState& s = store_.state();
  // Only the panel of the document's kind looks for the selected element.
  std::optional<Element> selected = kindFits_(s) ? soleSelected(s, shownPlace_) : std::nullopt;
  const bool visible = selected && selected->elementType() == type_;
  setVisible(visible);
  if (!visible) {
    shown_.reset();
    return;
  }
  // When sameAs holds, the controls are not refilled.
  if (shown_ && shown_->sameAs(*selected)) return;
  // another is true when no element was shown before or the selection moved to a different id.
  const bool another = !shown_ || shown_->id() != selected->id();
  shown_ = std::move(selected);
  showElement(*shown_, another);
}

}  // namespace plenk
