#include "editor/panels/ElementPanel.h"

#include "editor/model/SceneStore.h"
#include "editor/panels/PanelSelection.h"

namespace plenk {

ElementPanel::ElementPanel(SceneStore& store, const QString& title, Accepts accepts, QWidget* parent)
    : SidePanel(kPropertiesPanelWidth, title, parent), store_(store), accepts_(accepts) {}

bool ElementPanel::showsSelection(const SceneState& state, Accepts accepts) {
  const std::optional<Element> selected = soleSelected(state);
  return selected && accepts(state, *selected);
}

void ElementPanel::writeSized(const char* field, Json value, BoxSize (*sizeOf)(const Element&)) {
  if (!shown_) return;
  const Json patch = Json::object({{field, std::move(value)}});
  const BoxSize size = sizeOf(shown_->merged(patch));
  store_.updateElement(shown_->id(), patch.with("width", Json(size.width)).with("height", Json(size.height)));
}

void ElementPanel::start() {
  subscription_ = store_.subscribe([this](const SceneState& before, const SceneState& after) {
    if (selectionPanelsAffected(before, after)) refresh();
  });
  refresh();
}

void ElementPanel::refresh() {
  const SceneState& s = store_.state();
  std::optional<Element> selected = soleSelected(s);
  const bool visible = selected && accepts_(s, *selected);
  setVisible(visible);
  if (!visible) {
    shown_.reset();
    return;
  }
  if (shown_ && shown_->sameAs(*selected)) return;
  const bool another = !shown_ || shown_->id() != selected->id();
  shown_ = std::move(selected);
  showElement(*shown_, another);
}

}  // namespace plenk
