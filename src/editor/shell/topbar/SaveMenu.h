#pragma once
// The save control of the top bar: " Save" (disabled while the document has
// no unsaved changes) joined to "▾", which opens a small menu holding
// "Save As…". Failures of either are shown in the system's message box.

#include <QPointer>
#include <QWidget>

#include "editor/shell/topbar/Popover.h"
#include "platform/base/Subscription.h"

namespace plenk {

class BarButton;
class DocumentCommands;
class NativeDialogs;
class SceneStore;
class ThemeStore;

class SaveMenu : public QWidget {
  Q_OBJECT
 public:
  SaveMenu(SceneStore& scene, DocumentCommands& commands, NativeDialogs& dialogs, const ThemeStore& theme,
           QWidget* parent = nullptr);
  ~SaveMenu() override;

  BarButton* saveButton() const { return save_; }
  BarButton* moreButton() const { return more_; }
  Popover* menu() const { return menu_; }

 private:
  void save();
  void saveAs();

  SceneStore& scene_;
  DocumentCommands& commands_;
  NativeDialogs& dialogs_;
  Subscription subscription_;
  BarButton* save_ = nullptr;
  BarButton* more_ = nullptr;
  QPointer<Popover> menu_;
};

}  // namespace plenk
