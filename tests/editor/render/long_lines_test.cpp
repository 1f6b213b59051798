#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>

#include "../../assets/GuiApp.h"
#include "editor/model/Style.h"
#include "editor/render/Connectors.h"
#include "editor/render/LongLines.h"
#include "editor/model/Element.h"
#include "editor/render/QtTextMeasurer.h"
#include "editor/render/RenderCaches.h"
#include "editor/render/ScenePainter.h"
#include "editor/render/TextDrawing.h"

namespace plenk {
namespace {

std::string repeated(std::string_view unit, std::size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += unit;
  return s;
}

// The pieces of a long line cover it exactly, in order, never cut inside a
// character, end after a space where the line has spaces, and sum to the
// width the measurer gives it.
TEST(LongLines, PiecesCoverTheLineAndSumToItsMeasuredWidth) {
  testing::guiApp();
  const QtTextMeasurer& measurer = installQtTextMeasurer();
  const struct {
    const char* name;
    std::string line;
    bool spaced;
  } cases[] = {
      {"words", repeated("lorem ipsum dolor ", 5000), true},
      {"one word", repeated("x", 5000), false},
      {"two-byte letters", repeated("\xC3\xA9", 3000), false},
      {"four-byte emoji and spaces", repeated("\xF0\x9F\x91\x8D ", 2000), true},
      {"malformed bytes", repeated("a\xFF\xC3", 2000), false},
  };
  const QFont font = textFont(kDefaultFontFamily, TextStyle{20, false, false});
  for (const auto& c : cases) {
    ASSERT_TRUE(isLongLine(c.line)) << c.name;
    const LongLineLayout layout = longLineLayout(c.line, font);
    ASSERT_FALSE(layout.pieces.empty()) << c.name;
    std::size_t next = 0;
    double previousOffset = -1;
    for (const LinePiece& piece : layout.pieces) {
      EXPECT_EQ(piece.start, next) << c.name;
      EXPECT_GT(piece.length, 0u) << c.name;
      EXPECT_LE(piece.length, kLinePieceBytes + 4) << c.name;
      EXPECT_GT(piece.offset, previousOffset) << c.name;
      previousOffset = piece.offset;
      const auto lead = static_cast<unsigned char>(c.line[piece.start]);
      if (c.name != std::string("malformed bytes")) EXPECT_NE(lead & 0xC0, 0x80) << c.name << " cut inside a character";
      if (c.spaced && piece.start + piece.length < c.line.size()) EXPECT_EQ(c.line[piece.start + piece.length - 1], ' ') << c.name;
      next = piece.start + piece.length;
    }
    EXPECT_EQ(next, c.line.size()) << c.name;
    EXPECT_EQ(layout.width, longLineWidth(c.line, font)) << c.name;
    EXPECT_EQ(measurer.lineWidth(c.line, 20, kDefaultFontFamily, false), layout.width) << c.name;
  }
}

// Whether any pixel of the image has ink.
bool hasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(row[x]) != 0) return true;
    }
  }
  return false;
}

// A line of 4 MB reaches past where Qt's text positions wrap round (about
// 33 million pixels). Drawn in pieces, its last words still stand at the end
// of its measured width and nothing is drawn past it; and a view of its
// middle shows the same glyphs however it is cut into tiles.
TEST(LongLines, AVeryLongLineIsDrawnWhereItIsMeasured) {
  testing::guiApp();
  installQtTextMeasurer();
  const std::string line = repeated("wide words ", 4'000'000);
  const FontSpec font{kDefaultFontFamily, {20, false, false}};
  const double width = textMeasurer().lineWidth(line, 20, kDefaultFontFamily, false);
  ASSERT_GT(width, 34e6);
  ShapedLines lines;
  // A 200 x 40 view whose left edge stands at world x `from`.
  const auto view = [&](double from, int w = 200) {
    QImage image(w, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-from, 0);
    painter.setPen(Qt::black);
    lines.beginPaint();
    drawTextLine(painter, lines, font, line, {0, 5}, HAlign::Left, VAlign::Top);
    return image;
  };
  // The line ends in "words " (the trailing space has no ink).
  EXPECT_TRUE(hasInk(view(width - 150)));
  EXPECT_FALSE(hasInk(view(width + 40)));

  const double middle = std::floor(width / 2);
  const QImage whole = view(middle, 400);
  const QImage left = view(middle, 200);
  const QImage right = view(middle + 200, 200);
  EXPECT_TRUE(hasInk(whole));
  EXPECT_EQ(whole.copy(0, 0, 200, 40), left);
  EXPECT_EQ(whole.copy(200, 0, 200, 40), right);
}

// A text or label of many lines shapes only the lines in view: the lines
// kept after a paint are those of the picture, not the hundred thousand.
TEST(LongLines, OnlyTheLinesInViewAreShaped) {
  testing::guiApp();
  installQtTextMeasurer();
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "line " + std::to_string(i) + "\n";
  const struct {
    const char* type;
    const char* field;
  } cases[] = {{"text", "text"}, {"rectangle", "label"}, {"arrow", "label"}};
  for (const auto& c : cases) {
    JsonObject fields{{"id", Json("a")}, {"type", Json(c.type)}, {"x", Json(0)}, {"y", Json(0)},
                      {"width", Json(200)}, {"height", Json(100)}, {c.field, Json(text)}};
    if (std::string(c.type) == "arrow") fields.push_back({"points", Json(JsonArray{Json(JsonArray{Json(0), Json(0)}), Json(JsonArray{Json(200), Json(100)})})});
    PaintRequest request;
    request.elements = ElementList({Element(Json(std::move(fields)))});
    request.camera = Camera{0, 0, 1};
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    RenderCaches caches;
    paintScene(image, request, &caches);
    EXPECT_TRUE(hasInk(image)) << c.type;
    // Each kept line costs its bytes and a little: a few dozen lines' worth.
    EXPECT_LT(caches.textLines().cost(), 100u * 40) << c.type;
  }
}

// A line is drawn through the points a device pixel can tell apart: the ends
// always, and each point at least a pixel from the last one kept.
TEST(LongLines, ALineKeepsThePointsAPixelCanShow) {
  const std::vector<Point> dense = {{0, 0}, {0.2, 0}, {0.4, 0}, {1.1, 0}, {1.3, 0}, {5, 0}, {5.1, 0}};
  const struct {
    double step;
    std::vector<Point> kept;
  } cases[] = {
      {1, {{0, 0}, {1.1, 0}, {5, 0}, {5.1, 0}}},
      {0.1, dense},
      {0, dense},
      {100, {{0, 0}, {5.1, 0}}},
  };
  for (const auto& c : cases) {
    const std::vector<Point> kept = pointsAsShown(dense, c.step);
    ASSERT_EQ(kept.size(), c.kept.size()) << c.step;
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].x, c.kept[i].x) << c.step << " #" << i;
  }
  // Two points are a line whatever the step.
  EXPECT_EQ(pointsAsShown({{0, 0}, {0.1, 0}}, 10).size(), 2u);
}

double distanceToPolyline(Point p, const std::vector<Point>& line) {
  double best = std::hypot(p.x - line.front().x, p.y - line.front().y);
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Point a = line[i - 1], b = line[i];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
  }
  return best;
}

// A dense line is drawn through the points where it turns: its ends, and
// few enough points that no point of the line lies off the drawn one by more
// than the tolerance (and a little more where the line doubles back).
TEST(LongLines, ADenseLineIsDrawnThroughWhereItTurns) {
  std::vector<Point> wave, zigzag, straight;
  for (int i = 0; i <= 50'000; ++i) {
    wave.push_back({i * 0.02, 300 * std::sin(i * 0.002)});
    // Sharp turns, and a jump at its very end.
    zigzag.push_back({i * 0.02, i == 50'000 ? 0 : (i / 1000) % 2 ? 500 - (i % 1000) * 0.5 : (i % 1000) * 0.5});
    straight.push_back({i * 0.02, i * 0.01});
  }
  const struct {
    const char* name;
    const std::vector<Point>& line;
    std::size_t mostKept;
  } cases[] = {{"wave", wave, 500}, {"zigzag", zigzag, 200}, {"straight", straight, 2}};
  for (const auto& c : cases) {
    for (double tolerance : {0.5, 2.0}) {
      const std::vector<Point> kept = pointsAlongTurns(c.line, tolerance);
      ASSERT_GE(kept.size(), 2u) << c.name;
      EXPECT_LE(kept.size(), c.mostKept) << c.name;
      EXPECT_EQ(kept.front().x, c.line.front().x) << c.name;
      EXPECT_EQ(kept.back().x, c.line.back().x) << c.name;
      double worst = 0;
      for (std::size_t i = 0; i < c.line.size(); i += 7) worst = std::max(worst, distanceToPolyline(c.line[i], kept));
      EXPECT_LE(worst, 1.5 * tolerance) << c.name << " at " << tolerance;
    }
  }
  // A line doubling back on itself keeps its far end.
  const std::vector<Point> back = {{0, 0}, {5, 0}, {10, 0}, {5, 0.1}, {0, 0.1}};
  const std::vector<Point> kept = pointsAlongTurns(back, 0.5);
  EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](Point p) { return p.x == 10; }));
  // Points that are not numbers are kept as they are.
  const std::vector<Point> broken = {{0, 0}, {1, 0}, {NAN, 0}, {3, 0}, {4, 0}};
  const std::vector<Point> keptBroken = pointsAlongTurns(broken, 0.5);
  EXPECT_TRUE(std::any_of(keptBroken.begin(), keptBroken.end(), [](Point p) { return std::isnan(p.x); }));
}

}  // namespace
}  // namespace plenk
