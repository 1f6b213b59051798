#pragma once
// The entity properties panel of crow's-foot ER diagrams: the name and the
// attributes of the one selected entity, each attribute with its key marker
// on a button of its own. Every change writes the changed field with the
// box's new size in one update, recording no undo step.

#include <string>
#include <string_view>
#include <vector>

#include "editor/panels/ElementPanel.h"

class QLineEdit;
class QToolButton;

namespace plenk {

class MemberRows;

class EntityPanel : public ElementPanel {
  Q_OBJECT
 public:
  EntityPanel(SceneStore& store, const ThemeStore& theme, QWidget* parent = nullptr);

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
  void showRow(int i, std::string_view stored);

  // The key each row's button shows. While the user types in a row, its
  // text is composed with this key, and the row keeps showing what was
  // typed as long as that composes to the stored attribute: composing trims,
  // so a space typed at the end is not stored yet, and a marker typed into a
  // keyless attribute ("FK" on the way to "FKey") is a key only for a moment.
  std::vector<std::string> rowKeys_;
  int typingRow_ = -1;

  QLineEdit* name_ = nullptr;
  QToolButton* addAttribute_ = nullptr;
  MemberRows* attributes_ = nullptr;
};

}  // namespace plenk
