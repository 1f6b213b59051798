#pragma once
// The export control of the top bar: an icon button (disabled while the
// scene is empty) that opens a panel with the picture's resolution, its
// background and the "Export PNG" button. The choices stay as they are for
// as long as the control lives; they are not saved.

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "editor/shell/topbar/Popover.h"
#include "platform/base/Subscription.h"

class QColorDialog;

namespace plenk {

class BarButton;
class NativeDialogs;
class SceneStore;
class SegmentedRow;
class Swatch;
class ThemeStore;
class WorkspaceHost;

class ExportMenu : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPanelWidth = 214;
  // The panel hangs this far below the button's top edge.
  static constexpr int kPanelOffset = 40;
  static constexpr int kDefaultScale = 2;

  ExportMenu(SceneStore& scene, WorkspaceHost& host, NativeDialogs& dialogs, const ThemeStore& theme,
             QWidget* parent = nullptr);
  ~ExportMenu() override;

  int scale() const { return scale_; }
  // A colour as #rrggbb, or "transparent".
  const std::string& background() const { return background_; }
  void setScale(int scale);
  void setBackground(std::string background);

  BarButton* button() const { return button_; }
  Popover* panel() const { return panel_; }

 private:
  void buildPanel();
  void showChoices();
  void pickCustomColour();
  void exportNow();
  void exportVectorNow(int format);

  SceneStore& scene_;
  WorkspaceHost& host_;
  NativeDialogs& dialogs_;
  const ThemeStore& theme_;
  Subscription subscription_;
  int scale_ = kDefaultScale;
  std::string background_ = "transparent";

  BarButton* button_ = nullptr;
  QPointer<Popover> panel_;
  SegmentedRow* resolution_ = nullptr;
  std::vector<Swatch*> swatches_;  // transparent, the fixed colours, then the custom colour
  QPointer<QColorDialog> colourDialog_;
};

}  // namespace plenk
