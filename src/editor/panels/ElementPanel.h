#pragma once
// A properties panel for one selected element: shown while exactly one
// element is selected and the panel accepts it, filled anew only when that
// element's record changes (never for camera moves or edits elsewhere).

#include <optional>

#include "editor/model/Element.h"
#include "editor/model/TextMetrics.h"
#include "editor/panels/SidePanel.h"
#include "platform/base/Subscription.h"

namespace plenk {

class SceneStore;
struct SceneState;

class ElementPanel : public SidePanel {
  Q_OBJECT
 public:
  using Accepts = bool (*)(const SceneState& state, const Element& selected);

  ElementPanel(SceneStore& store, const QString& title, Accepts accepts, QWidget* parent);

  // Exactly one element is selected and `accepts` takes it.
  static bool showsSelection(const SceneState& state, Accepts accepts);

  // The element the panel shows; none while it is hidden.
  const std::optional<Element>& shownElement() const { return shown_; }

 protected:
  // Subscribes and shows the current state; called by the derived
  // constructor once its controls exist.
  void start();
  // Puts the element's values into the controls. `another` is set when it
  // is not the element shown before (rows may start afresh).
  virtual void showElement(const Element& element, bool another) = 0;

  // Writes one field of the shown box together with the box's size after
  // the change, in one update.
  void writeSized(const char* field, Json value, BoxSize (*sizeOf)(const Element&));

  SceneStore& store_;

 private:
  void refresh();

  Accepts accepts_;
  std::optional<Element> shown_;
  Subscription subscription_;
};

}  // namespace plenk
