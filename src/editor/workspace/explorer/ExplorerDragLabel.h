#pragma once
// The small label that follows the pointer while a file is dragged in the
// Explorer: the file's icon and display name, 8 pixels right of and below
// the pointer, above everything in the window and blind to the pointer.

#include <QWidget>

#include "editor/workspace/explorer/ExplorerIcons.h"

namespace plenk {

class ThemeStore;

class ExplorerDragLabel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kOffset = 8;

  ExplorerDragLabel(QWidget* window, ExplorerIcon icon, const QString& name, const ThemeStore& theme);
  QString name() const { return name_; }
  // Places the label for a pointer at this point of the window.
  void follow(QPoint pointerInWindow);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ThemeStore& theme_;
  ExplorerIcon icon_;
  QString name_;
};

}  // namespace plenk
