#pragma once
// The library panel along the right edge of the editing area: a header with
// the title and the import, export and close buttons, a row to turn the
// selection into an asset (name, group, "Create from selection"), and the
// assets by group. A card dragged from the panel carries the ghost picture
// with the pointer and is handed to `drop` where it is let go.
//
// The panel exists only while open: its fields start empty and "General"
// each time.

#include <QPointer>
#include <functional>
#include <string>

#include "editor/library/Asset.h"
#include "editor/widgets/FloatingPanel.h"
#include "platform/base/Subscription.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace plenk {

class AssetGrid;
class LibraryCommands;
class LibraryStore;
class LibraryThumbnails;
class NoticeStore;
class SceneStore;

// Places a dragged asset at a window position; nothing happens off the canvas.
using AssetDrop = std::function<void(const Asset& asset, QPoint windowPos)>;

struct LibraryPanelServices {
  LibraryStore& library;
  LibraryCommands& commands;
  SceneStore& scene;
  NoticeStore& notices;
  LibraryThumbnails& thumbnails;
  AssetDrop drop;
};

class LibraryPanel : public FloatingPanel {
  Q_OBJECT
 public:
  static constexpr int kWidth = 260;

  LibraryPanel(LibraryPanelServices services, const ThemeStore& theme, QWidget* parent = nullptr);
  ~LibraryPanel() override;

  // At the right edge of `area` (in the parent's coordinates), as high as it.
  void placeIn(const QRect& area);

  QLineEdit* nameField() const { return name_; }
  QLineEdit* groupField() const { return group_; }
  QPushButton* createButton() const { return create_; }
  QToolButton* importButton() const { return import_; }
  QToolButton* exportButton() const { return export_; }
  QToolButton* closeButton() const { return close_; }
  QLabel* emptyHint() const { return hint_; }
  AssetGrid* grid() const { return grid_; }

  // Makes an asset of the selection with the fields' texts, as the button
  // and Enter do; nothing without a selection.
  void createFromSelection();

 Q_SIGNALS:
  void closed();

 protected:
  void themeChanged() override;

 private:
  void libraryChanged();
  void selectionChanged();
  void runImport();
  void runExport();

  LibraryPanelServices services_;
  QLabel* title_ = nullptr;
  QToolButton* import_ = nullptr;
  QToolButton* export_ = nullptr;
  QToolButton* close_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* group_ = nullptr;
  QPushButton* create_ = nullptr;
  QLabel* hint_ = nullptr;
  AssetGrid* grid_ = nullptr;
  Subscription sceneChanges_;
};

}  // namespace plenk
