#pragma once
// What floats over the canvas apart from its own palette and minimap: the
// "Validate diagram" button of the structured kinds and the validation panel
// it opens, the properties panels of class boxes, entities and mind-map
// nodes along the right edge, the "Library" button, and the hint shown in an
// empty workspace. They follow the editing area's size; the hint never
// catches the pointer.

#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/base/Subscription.h"

class QAbstractButton;
class QLabel;
class QToolButton;
class QWidget;

namespace plenk {

class ClassPanel;
class EntityPanel;
class LibraryPanel;
class MindMapPanel;
class SceneStore;
class ThemeStore;
class ValidationPanel;
class WorkspaceStore;

class EditingOverlay : public QObject {
  Q_OBJECT
 public:
  static constexpr int kButtonSize = 38;
  static constexpr int kButtonInset = 12;
  static constexpr int kValidateRightInset = 58;

  EditingOverlay(QWidget* editingArea, SceneStore& scene, WorkspaceStore& workspace, const ThemeStore& theme);

  QToolButton* validateButton() const { return validate_; }
  QToolButton* libraryButton() const { return library_; }
  // Makes the "Library" button open the panel `make` builds in the area;
  // the panel lives only while it is open.
  void enableLibrary(std::function<LibraryPanel*(QWidget* area)> make);
  void openLibrary();
  LibraryPanel* libraryPanel() const;
  QWidget* emptyHint() const { return hint_; }
  ValidationPanel* validationPanel() const { return validation_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void update();
  void place();
  void applyTheme();

  QWidget* area_;
  SceneStore& scene_;
  WorkspaceStore& workspace_;
  const ThemeStore& theme_;
  QToolButton* validate_ = nullptr;
  QToolButton* library_ = nullptr;
  QWidget* hint_ = nullptr;
  ValidationPanel* validation_ = nullptr;
  ClassPanel* classPanel_ = nullptr;
  EntityPanel* entityPanel_ = nullptr;
  MindMapPanel* mindMapPanel_ = nullptr;
  std::function<LibraryPanel*(QWidget* area)> makeLibraryPanel_;
  QPointer<LibraryPanel> libraryPanel_;
  Subscription sceneChanges_;
};

}  // namespace plenk
