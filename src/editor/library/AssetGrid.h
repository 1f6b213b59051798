#pragma once
// The library panel's list: one group per category in the order the
// categories first occur, each a small upper-case title above a grid of two
// columns of asset cards (thumbnail on white, name cut with an ellipsis, a
// delete button in the corner while the pointer is over the card).
//
// It is painted, not built of widgets: the layout is a list of rectangles
// made when first needed, and a paint draws only the rows it shows, so a
// library of thousands opens as fast as one of ten.

#include <QAbstractScrollArea>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "editor/library/Asset.h"

namespace plenk {

class LibraryThumbnails;
class ThemeStore;

class AssetGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  static constexpr int kColumns = 2;
  static constexpr int kGap = 8;
  static constexpr int kTitleHeight = 22;
  static constexpr int kPictureHeight = 66;
  static constexpr int kCardHeight = kPictureHeight + 30;
  static constexpr int kDeleteSize = 18;

  AssetGrid(LibraryThumbnails& thumbnails, const ThemeStore& theme, QWidget* parent = nullptr);

  void setAssets(AssetList assets);

  // Where things are, in the viewport's coordinates at the current scroll
  // position (tests and the panel).
  std::optional<QRect> cardRect(std::size_t index);
  QRect deleteRect(std::size_t index);
  // The titles of the groups in their order.
  std::vector<std::string> groupTitles();
  // The asset under a viewport point, if any.
  std::optional<std::size_t> assetAt(QPoint point);
  int contentHeight();

 Q_SIGNALS:
  // The main button went down on a card (not on its delete button), moved
  // and came up; positions in window pixels.
  void dragStarted(const Asset& asset, QPoint windowPos);
  void dragMoved(QPoint windowPos);
  void dragEnded(const Asset& asset, QPoint windowPos);
  void deleteClicked(const std::string& id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  struct Item {
    QRect rect;  // in content coordinates
    std::size_t index;  // the asset, or for a title the first asset of its group
    bool title;
  };
  void layOut();
  void invalidate();
  QRect inViewport(const QRect& content) const;
  QPoint windowPos(QPoint viewportPos) const;
  void paintCard(QPainter& painter, const Asset& asset, const QRect& rect, bool hovered);
  void setHovered(std::optional<std::size_t> index);

  LibraryThumbnails& thumbnails_;
  AssetList assets_ = makeAssetList({});
  const ThemeStore& theme_;
  bool laidOut_ = false;
  int laidOutWidth_ = -1;
  int contentHeight_ = 0;
  std::vector<Item> items_;  // in content order, top to bottom
  std::vector<std::size_t> cardItem_;  // item of each asset
  std::optional<std::size_t> hovered_;
  // The asset the main button went down on (a copy: the list may change
  // meanwhile), and whether that was on its delete button.
  std::optional<Asset> pressed_;
  bool pressedDelete_ = false;
};

}  // namespace plenk
