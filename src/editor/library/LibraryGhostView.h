#pragma once
// The picture that follows the pointer while an asset is dragged from the
// library panel: the asset's thumbnail 96 pixels wide (at most 96 high) on
// white with a thin accent border, 85 % opaque, centred on the pointer above
// everything else in the window. It never catches the pointer.

#include <QWidget>

namespace plenk {

class LibraryStore;
class LibraryThumbnails;
class ThemeStore;

class LibraryGhostView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSide = 96;

  // `parent` covers the window; the ghost's position is in window pixels.
  LibraryGhostView(LibraryStore& library, LibraryThumbnails& thumbnails, const ThemeStore& theme, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void follow();

  LibraryStore& library_;
  LibraryThumbnails& thumbnails_;
  const ThemeStore& theme_;
};

}  // namespace plenk
