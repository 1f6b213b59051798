#pragma once
// The floating toolbar: one square button per entry of the open diagram's
// palette. It follows the store (the palette when the kind or the ER notation
// changes, the highlighted button when the tool changes); a click sets the
// tool, or inserts a picture for the "Insert image" entry.

#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "editor/canvas/palette/ToolPalettes.h"
#include "editor/model/SceneStore.h"
#include "platform/base/Subscription.h"

class QAbstractButton;

namespace plenk {

class ThemeStore;

inline constexpr int kToolButtonSize = 38;
inline constexpr int kToolButtonGap = 2;
inline constexpr int kToolBarMargin = 5;
// Distance from the top of the editing area to the bar.
inline constexpr int kToolBarTopOffset = 12;

class ToolBar : public QWidget {
  Q_OBJECT

 public:
  ToolBar(SceneStore& store, const ThemeStore& theme, QWidget* parent = nullptr);
  ~ToolBar() override;

  // Runs when the image entry is clicked, after the click has finished; by
  // default it asks for a picture file and places it.
  std::function<void()> onInsertImage;

  // Keeps the bar centred horizontally in area (in the parent's coordinates),
  // kToolBarTopOffset below its top, also when the palette changes its width.
  void placeIn(const QRect& area);

  // The buttons in palette order (each checked when its tool is current).
  std::vector<QAbstractButton*> buttons() const;
  std::span<const PaletteEntry> entries() const { return entries_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();
  void showActiveTool();
  void clicked(const PaletteEntry& entry);
  void reposition();

  SceneStore& store_;
  std::span<const PaletteEntry> entries_;
  std::vector<QAbstractButton*> buttons_;
  std::optional<QRect> area_;
  const ThemeStore& theme_;
  Subscription subscription_;
};

}  // namespace plenk
