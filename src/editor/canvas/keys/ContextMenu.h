#pragma once
// The canvas's right-click menu: the edit commands for the selection, opened
// at the pointer as a small panel floating over the window. It closes when an
// entry is chosen, on any press elsewhere in the window, on Escape and when
// the window loses the focus.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include "editor/canvas/CanvasController.h"
#include "editor/canvas/commands/EditorCommands.h"
#include "editor/model/ElementList.h"
#include "platform/base/Subscription.h"

namespace plenk {

class SceneStore;
class SystemClipboard;
class ThemeStore;
struct SceneState;

// One row of the menu, read from the command table; a row without a command
// is a divider.
struct MenuItem {
  std::optional<CommandId> command;
  std::string_view label;
  std::string hint;  // the command's key, shown beside the label
  std::string_view tooltip;
};

// The rows, top to bottom.
std::span<const MenuItem> contextMenuItems();

// One entry: its label on the left, its key hint right-aligned in small muted
// type, and faded while disabled.
class ContextMenuEntry : public QAbstractButton {
  Q_OBJECT
 public:
  ContextMenuEntry(const MenuItem& item, const ThemeStore& theme, QWidget* parent);

  const MenuItem& item() const { return item_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  MenuItem item_;
  const ThemeStore& theme_;
};

class CanvasContextMenu : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMinWidth = 190;

  // Floats over `window`, hidden until openAt.
  CanvasContextMenu(SceneStore& store, const ThemeStore& theme, QWidget* window);
  ~CanvasContextMenu() override;

  // Receives the selected elements, in list order, for "Export to PNG".
  void setExportSelection(std::function<void(ElementList)> exportSelection);
  // Pastes through the system clipboard and offers "Copy as PNG" and "Copy as SVG".
  void setSystemClipboard(SystemClipboard* clipboard) { clipboard_ = clipboard; }
  // Told after the menu has closed, however it closed.
  std::function<void()> onClosed;

  // Opens (or moves) the menu with its top-left corner at the anchor's window
  // position, kept inside the window.
  void openAt(const ContextAnchor& anchor);
  void closeMenu();
  bool isOpen() const { return isVisible(); }

  const std::vector<ContextMenuEntry*>& entries() const { return entries_; }
  ContextMenuEntry* entry(std::string_view label) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void refresh();
  bool enabled(CommandId command) const;
  void choose(const MenuItem& item);
  bool insideMenu(const QObject* target) const;

  SceneStore& store_;
  QPointer<QWidget> window_;
  std::vector<ContextMenuEntry*> entries_;
  std::function<void(ElementList)> exportSelection_;
  SystemClipboard* clipboard_ = nullptr;
  ContextAnchor anchor_;
  const ThemeStore& theme_;
  // Keeps the entries' states current while the menu is open.
  Subscription subscription_;
};

}  // namespace plenk
