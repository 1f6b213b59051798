#pragma once
// The class properties panel: name, kind, attributes and methods of the one
// selected class box in a class diagram. Every change writes the changed
// field with the box's new size in one update, recording no undo step.

#include "editor/panels/ElementPanel.h"

class QLineEdit;
class QToolButton;

namespace plenk {

class MemberRows;
class SegmentedRow;

class ClassPanel : public ElementPanel {
  Q_OBJECT
 public:
  ClassPanel(SceneStore& store, const ThemeStore& theme, QWidget* parent = nullptr);

  // Exactly one element selected, a class box, in a class diagram.
  static bool shownFor(const SceneState& state);

  QLineEdit* nameField() const { return name_; }
  SegmentedRow* kind() const { return kind_; }
  QToolButton* addAttributeButton() const { return addAttribute_; }
  MemberRows* attributes() const { return attributes_; }
  QToolButton* addMethodButton() const { return addMethod_; }
  MemberRows* methods() const { return methods_; }

 protected:
  void showElement(const Element& element, bool another) override;

 private:
  // Writes the patch with the box's size after it.
  void write(const char* field, Json value);

  QLineEdit* name_ = nullptr;
  SegmentedRow* kind_ = nullptr;
  QToolButton* addAttribute_ = nullptr;
  MemberRows* attributes_ = nullptr;
  QToolButton* addMethod_ = nullptr;
  MemberRows* methods_ = nullptr;
};

}  // namespace plenk
