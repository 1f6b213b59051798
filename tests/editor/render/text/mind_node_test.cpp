#include <QBuffer>
#include <cmath>

#include "editor/model/MindMetrics.h"
#include "editor/render/ImageCache.h"
#include "editor/render/MindNodes.h"
#include "editor/render/TextBoxes.h"
#include "PaintHarness.h"

namespace plenk {
namespace {

using testing::Canvas;
using testing::elementFrom;
using testing::PaintTest;

TEST(BranchRibbonGeometry, WidthsTaperByLevel) {
  struct Case {
    double level;
    double start;
    double end;
  };
  for (const Case c : {Case{1, 15, 6}, Case{2, 9, 3.6}, Case{3, 6, 2.4}, Case{4, 4, 2}, Case{7, 4, 2}}) {
    const BranchRibbon r = branchRibbon({0, 0, 100, 40}, {300, 100, 80, 30}, false, c.level);
    EXPECT_EQ(r.startWidth, c.start) << c.level;
    EXPECT_DOUBLE_EQ(r.endWidth, c.end) << c.level;
  }
}

TEST(BranchRibbonGeometry, RightAndLeftChildren) {
  const Rect parent{0, 0, 100, 40};
  // Right side, from a branch node: leaves the parent's bottom-right corner and
  // ends at the child's bottom-left corner, its underline running right.
  const BranchRibbon right = branchRibbon(parent, {300, 100, 80, 30}, false, 2);
  EXPECT_EQ(right.underline[0], (Point{300, 130}));
  EXPECT_EQ(right.underline[1], (Point{380, 130}));
  ASSERT_EQ(right.polygon.size(), 54u);
  // The ribbon starts in a point at S and ends the end width wide at E.
  EXPECT_EQ(right.polygon.front(), (Point{100, 40}));
  EXPECT_EQ(right.polygon.back(), (Point{100, 40}));
  EXPECT_NEAR(std::hypot(right.polygon[26].x - right.polygon[27].x, right.polygon[26].y - right.polygon[27].y),
              right.endWidth, 1e-9);
  EXPECT_NEAR((right.polygon[26].y + right.polygon[27].y) / 2, 130, 1e-9);

  // Left side: ends at the child's bottom-right corner, underline running left,
  // from the parent's bottom-left corner.
  const BranchRibbon left = branchRibbon(parent, {-300, 100, 80, 30}, false, 2);
  EXPECT_EQ(left.underline[0], (Point{-220, 130}));
  EXPECT_EQ(left.underline[1], (Point{-300, 130}));
  EXPECT_EQ(left.polygon.front(), (Point{0, 40}));
}

TEST(BranchRibbonGeometry, FromTheRootItLeavesTheBorderTowardsTheChild) {
  const Rect root{0, 0, 200, 100};  // centre (100, 50)
  // End point (400, 150): the ray (300, 100) leaves the box through its right edge.
  const BranchRibbon r = branchRibbon(root, {400, 120, 80, 30}, true, 1);
  EXPECT_NEAR(r.polygon.front().x, 200, 1e-9);
  EXPECT_NEAR(r.polygon.front().y, 50 + 100.0 / 3, 1e-9);
  // A child straight below: through the bottom edge.
  const BranchRibbon below = branchRibbon(root, {100, 300, 80, 30}, true, 1);
  EXPECT_NEAR(below.polygon.front().x, 100, 1e-6);
  EXPECT_NEAR(below.polygon.front().y, 100, 1e-6);
}

TEST(MindBoxGeometry, RootCornersAndPath) {
  EXPECT_EQ(rootCornerRadius(300, 80), 30);
  EXPECT_EQ(rootCornerRadius(300, 40), 20);
  EXPECT_EQ(rootCornerRadius(20, 100), 10);
  const QPainterPath path = roundedBoxPath({0, 0, 200, 80}, 30);
  EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 200, 80));
  EXPECT_TRUE(path.contains(QPointF(100, 40)));
  EXPECT_FALSE(path.contains(QPointF(2, 2)));  // a corner is cut round
}

class MindPaint : public PaintTest {};

TEST_F(MindPaint, EditedNodeKeepsRibbonAndBoxButNotTheKeyword) {
  const Element root = elementFrom(R"({"id": "root", "type": "mindNode", "x": 0, "y": 0, "mindLevel": 0,
      "text": "Centre", "strokeColor": "#000000", "backgroundColor": "transparent"})");
  const Element child = elementFrom(R"({"id": "kid", "type": "mindNode", "x": 400, "y": 200, "mindLevel": 1,
      "mindParent": "root", "branchColor": "#e03131", "text": "branch"})");
  const BoxSize rootSize = mindNodeSize(root);
  const BoxSize childSize = mindNodeSize(child);
  for (const bool edited : {false, true}) {
    Canvas canvas(700, 400);
    canvas.byId = ElementIndex(ElementList({root, child}));
    drawMindNode(canvas.ctx, *canvas.byId.find("root"), edited);
    drawMindNode(canvas.ctx, *canvas.byId.find("kid"), edited);
    // The root's box is filled with the default colour, its centre shows the keyword unless edited.
    EXPECT_EQ(canvas.at(8, rootSize.height / 2), QColor("#fff3bf"));
    EXPECT_EQ(canvas.anyInk(420, 200, 400 + childSize.width - 20, 200 + childSize.height - 4), !edited);
    // The underline under the child, in the branch colour.
    EXPECT_EQ(canvas.at(400 + childSize.width / 2, 200 + childSize.height), QColor("#e03131"));
  }
}

TEST_F(MindPaint, MissingParentGivesNoRibbon) {
  const Element orphan = elementFrom(R"({"id": "kid", "type": "mindNode", "x": 100, "y": 100, "mindLevel": 2,
      "mindParent": "gone", "text": ""})");
  Canvas canvas(400, 400);
  drawMindNode(canvas.ctx, orphan, false);
  EXPECT_FALSE(canvas.anyInk(0, 0, 400, 400));
}

TEST_F(MindPaint, RootImageIsClippedToTheRoundedBox) {
  // A red 4x4 PNG as a data URL.
  QImage red(4, 4, QImage::Format_ARGB32);
  red.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  red.save(&buffer, "PNG");
  const std::string src = "data:image/png;base64," + bytes.toBase64().toStdString();
  ImageCache::instance().finishDecoding(std::vector<std::string>{src});

  const Element root = elementFrom(R"({"type": "mindNode", "x": 0, "y": 0, "mindLevel": 0, "text": "",
      "strokeColor": "#000000", "src": ")" + src + R"("})");
  const BoxSize size = mindNodeSize(root);
  Canvas canvas(static_cast<int>(size.width) + 20, static_cast<int>(size.height) + 20);
  drawMindNode(canvas.ctx, root, false);
  EXPECT_EQ(canvas.at(size.width / 2, size.height / 2), QColor(Qt::red));
  EXPECT_EQ(canvas.at(1, 1).alpha(), 0) << "outside the round corner";
  EXPECT_EQ(canvas.at(size.width / 2, 0.5).rgb(), QColor(Qt::black).rgb()) << "border on top of the picture";
}

}  // namespace
}  // namespace plenk
