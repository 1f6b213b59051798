#pragma once
// The entity properties panel of crow's-foot ER diagrams: the name and the
// attributes of the one selected entity, each attribute with its key marker
// on a button of its own. Every change writes the changed field with the
// box's new size in one update, recording no undo step.

#include "editor/panels/ElementPanel.h"

class QLineEdit;
class QToolButton;

namespace plenk {

class MemberRows;

class EntityPanel : public ElementPanel {
  Q_OBJECT
 public:
  EntityPanel(SceneStore& store, QWidget* parent = nullptr);

  // Exactly one element selected, an entity, in a crow's-foot ER diagram.
  static bool shownFor(const SceneState& state);

  QLineEdit* nameField() const { return name_; }
  QToolButton* addAttributeButton() const { return addAttribute_; }
  MemberRows* attributes() const { return attributes_; }

 protected:
  void showElement(const Element& element, bool another) override;

 private:
  void write(const char* field, Json value);
  void writeAttribute(int i, const std::string& attribute);

  QLineEdit* name_ = nullptr;
  QToolButton* addAttribute_ = nullptr;
  MemberRows* attributes_ = nullptr;
};

}  // namespace plenk
