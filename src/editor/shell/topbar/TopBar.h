#pragma once
// The bar across the top of the main window: the product mark, the
// document's kind (with the ER notation switch), its name with a dot while
// it has unsaved changes, the editing and view commands, export, save and,
// where the system draws none for our frameless window, the window buttons.
// Its own background and the name in the middle move the window; a double
// click there maximises or restores it.
//
// Everything shown follows the scene, the workspace and the theme.

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/canvas/commands/EditorCommands.h"
#include "editor/model/DiagramKind.h"
#include "editor/model/ElementList.h"
#include "editor/shell/WindowDragArea.h"
#include "platform/base/Subscription.h"

class QHBoxLayout;
class QLabel;

namespace plenk {

class BarButton;
class DocumentCommands;
class DocumentTitle;
class ExportMenu;
class NativeDialogs;
class PresentationStore;
class SaveMenu;
class SceneStore;
class SegmentedRow;
struct SceneState;
class ThemeStore;
class UpdateStore;
class WindowButtons;
class WorkspaceHost;
class WorkspaceStore;
enum class TopBarIcon;

struct TopBarContext {
  SceneStore& scene;
  WorkspaceStore& workspace;
  DocumentCommands& commands;
  WorkspaceHost& host;     // writes exported pictures
  NativeDialogs& dialogs;  // the export's save dialog and the save failures' message box
  const ThemeStore& theme;
  PresentationStore& presentation;
  // The update button follows this store; without one it never shows.
  UpdateStore* updates = nullptr;
  // What the gear button does; without it the gear is disabled.
  std::function<void()> openSettings;
};

// The badge text of a diagram kind; empty for a kind we do not know.
QString kindBadgeText(DiagramKind kind);

class TopBar : public WindowDragArea {
  Q_OBJECT
 public:
  static constexpr int kHeight = 48;
  // The zoom buttons multiply or divide the zoom by this.
  static constexpr double kZoomStep = 1.2;
  // On macOS the system's own window buttons sit at the bar's left end.
  static constexpr int kMacWindowButtonsSpace = 78;
  // Below these widths labels give way to their icons (see fitToWidth).
  static constexpr int kNarrowWidth = 1120;
  static constexpr int kNarrowestWidth = 960;

  explicit TopBar(const TopBarContext& context, QWidget* parent = nullptr);
  ~TopBar() override;

  // The name shown in the middle, and whether the unsaved-changes dot shows.
  QString documentName() const;
  bool showsUnsavedMark() const;

  ExportMenu* exportMenu() const { return exportMenu_; }
  SaveMenu* saveMenu() const { return saveMenu_; }
  // Null where the system draws the window buttons.
  WindowButtons* windowButtons() const { return windowButtons_; }
  BarButton* updateButton() const { return updateButton_; }

 // The window's own minimum decides how narrow the bar gets; the bar then
  // makes its labels fit (fitToWidth) rather than holding the window wide.
  QSize minimumSizeHint() const override { return QSize(0, kHeight); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitToWidth();
  BarButton* addButton(QLayout* row, const char* name, const QString& toolTip);
  void addDivider(QLayout* row);
  void showScene(const SceneState& s);
  void showName();
  void showUpdate();
  void showPresentation();
  void restyle();
  // Zoom to z about the viewport's centre.
  void zoomTo(double z);
  // A button that runs the command, with its label and keys as its tooltip.
  BarButton* addCommandButton(QLayout* row, const char* name, CommandId command, TopBarIcon glyph);
  // Whether the delete button has anything to delete; worked out again only
  // when the elements or the selection changed (not on a pan or a zoom).
  bool deleteEnabled(const SceneState& s);

  TopBarContext context_;
  Subscription sceneSubscription_;

  QLabel* kindBadge_ = nullptr;
  QLabel* productName_ = nullptr;
  BarButton* presentation_ = nullptr;
  SegmentedRow* erSwitch_ = nullptr;
  DocumentTitle* title_ = nullptr;
  BarButton* undo_ = nullptr;
  BarButton* redo_ = nullptr;
  BarButton* delete_ = nullptr;
  BarButton* zoomLabel_ = nullptr;
  // Between the presentation button and settings: where the update button
  // and its divider will show.
  QHBoxLayout* updateSlot_ = nullptr;
  QWidget* updateDivider_ = nullptr;
  BarButton* updateButton_ = nullptr;
  ExportMenu* exportMenu_ = nullptr;
  SaveMenu* saveMenu_ = nullptr;
  WindowButtons* windowButtons_ = nullptr;

  // Whether the delete button is enabled, kept for the element list and
  // selection it was worked out for.
  ElementList selectionElements_;
  std::vector<std::string> selectionIds_;
  bool deleteEnabled_ = false;
};

}  // namespace plenk
