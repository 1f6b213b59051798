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
  // The document is of the panel's kind (and notation).
  using KindFits = bool (*)(const SceneState& state);

  ElementPanel(SceneStore& store, const ThemeStore& theme, const QString& title, KindFits kindFits, ElementType type,
               QWidget* parent);

  // The document fits and exactly one element is selected, of that type.
  static bool showsSelection(const SceneState& state, KindFits kindFits, ElementType type);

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

  KindFits kindFits_;
  ElementType type_;
  std::optional<Element> shown_;
  std::size_t shownPlace_ = 0;
  Subscription subscription_;
};

}  // namespace plenk
