#include "editor/render/ClassBoxes.h"
#include "editor/render/TextBoxes.h"
#include "editor/render/TextDrawing.h"

#include <algorithm>
#include <string>

#include "editor/model/Style.h"
#include "editor/model/TextMetrics.h"
#include "PaintHarness.h"

namespace plenk {
namespace {

using testing::Canvas;
using testing::elementFrom;
using testing::PaintTest;

// The first and last image rows with ink within a band of rows.
std::pair<int, int> inkSpan(const std::vector<int>& rows, int from, int to) {
  int first = -1;
  int last = -1;
  for (int r : rows) {
    if (r < from || r >= to) continue;
    if (first < 0) first = r;
    last = r;
  }
  return {first, last};
}

TEST(NoteGeometry, FoldIsAtMostSixteenAndShrinksWithTheNote) {
  EXPECT_EQ(noteFoldSize(100, 40), 16);
  EXPECT_EQ(noteFoldSize(40, 200), 12);
  EXPECT_EQ(noteFoldSize(100, 20), 10);
}

TEST(ClassBoxGeometry, CompartmentsFollowTheKindAndTheMembers) {
  struct Case {
    const char* json;
    int headerRows;
    double headerBottom;
    double attributesBottom;
  };
  // fontSize 16: rows 24 high.
  for (const Case c : {
           Case{R"~({"type": "object", "x": 10, "y": 100, "classKind": "interface",
                   "methods": [{"text": "a()"}, {"text": "b()"}]})~", 2, 148, 172},
           Case{R"~({"type": "object", "x": 10, "y": 100, "attributes": ["a", "b", "c"]})~", 1, 124, 196},
           Case{R"~({"type": "object", "x": 10, "y": 100, "attributes": "not a list", "methods": 7})~", 1, 124, 148},
       }) {
    const Element element = elementFrom(c.json);
    const ClassBoxLayout layout = classBoxLayout(element);
    EXPECT_EQ(layout.headerRows, c.headerRows) << c.json;
    EXPECT_EQ(layout.headerBottom, c.headerBottom) << c.json;
    EXPECT_EQ(layout.attributesBottom, c.attributesBottom) << c.json;
    EXPECT_EQ(layout.methodRowCentre(1), c.attributesBottom + 36) << c.json;
    // The frame takes the computed size, not the stored one.
    const BoxSize size = classBoxSize(element);
    EXPECT_EQ(layout.frame, (Rect{10, 100, size.width, size.height})) << c.json;
  }
}

TEST(ClassBoxGeometry, OverrideMarkerSitsInsideTheRightEdge) {
  const auto corners = overrideMarker({0, 0, 200, 100}, 50);
  EXPECT_EQ(corners[0], (Point{189, 46}));
  EXPECT_EQ(corners[1], (Point{194, 53}));
  EXPECT_EQ(corners[2], (Point{184, 53}));
}

class TextPaint : public PaintTest {};

TEST_F(TextPaint, TextLinesStepByALineHeight) {
  Canvas canvas(200, 120);
  drawText(canvas.ctx, elementFrom(R"~({"type": "text", "x": 10, "y": 10, "text": "H\nH", "fontSize": 20,
      "strokeColor": "#000000"})~"));
  const std::vector<int> rows = canvas.inkRows(0, 200);
  const auto first = inkSpan(rows, 0, 30);
  const auto second = inkSpan(rows, 30, 120);
  ASSERT_GE(first.first, 5);  // capitals reach up to about the em box top at y = 10
  EXPECT_EQ(second.first - first.first, 25);
  EXPECT_EQ(second.second - first.second, 25);
  // Left-aligned at x: no ink left of it.
  EXPECT_FALSE(canvas.anyInk(0, 0, 9, 120));
  EXPECT_EQ(canvas.at(10 + 3, (first.first + first.second) / 2.0).rgb(), QColor(Qt::black).rgb());
}

TEST_F(TextPaint, DrawnWidthIsTheMeasuredWidthAtEveryZoom) {
  // Boxes are sized by measuring; the text drawn in them must take that width
  // whatever the zoom, or words would spill out of class boxes when zoomed.
  const Element text = elementFrom(R"~({"type": "text", "x": 10, "y": 10, "text": "Mississippi wwwww",
      "fontSize": 17, "strokeColor": "#000000"})~");
  const double measured = textMeasurer().lineWidth("Mississippi wwwww", 17, kDefaultFontFamily, false);
  for (const double scale : {0.5, 1.0, 2.5, 7.0}) {
    Canvas canvas(static_cast<int>(measured) + 40, 50, scale);
    drawText(canvas.ctx, text);
    const QImage& image = canvas.done();
    int rightmost = -1;
    for (int px = 0; px < image.width(); ++px)
      for (int py = 0; py < image.height(); ++py)
        if (image.pixelColor(px, py).alpha() > 0) rightmost = px;
    // Within one pixel and the last letter's side bearing.
    EXPECT_NEAR((rightmost + 1) / scale, 10 + measured, 1 / scale + 0.5) << "scale " << scale;
  }
}

TEST_F(TextPaint, MiddleLineOfAThreeLineLabelIsCentred) {
  const char* shape = R"~({"type": "rectangle", "x": 0, "y": 0, "width": 200, "height": 200, "fontSize": 20,
      "label": %s})~";
  auto labelled = [&](const char* label) {
    std::string json(shape);
    json.replace(json.find("%s"), 2, label);
    return elementFrom(json);
  };
  Canvas three(200, 200);
  drawShapeLabel(three.ctx, labelled(R"("x\nH\nx")"));
  Canvas one(200, 200);
  drawShapeLabel(one.ctx, labelled(R"("H")"));
  const auto middle = inkSpan(three.inkRows(0, 200), 88, 112);
  const auto single = inkSpan(one.inkRows(0, 200), 0, 200);
  EXPECT_EQ(middle, single);
  // Centred horizontally: ink of "H" is balanced around x = 100.
  EXPECT_TRUE(one.anyInk(90, 80, 100, 120));
  EXPECT_TRUE(one.anyInk(100, 80, 110, 120));
  EXPECT_FALSE(one.anyInk(0, 0, 85, 200));
}

TEST_F(TextPaint, EmptyOrMissingTextsDrawNothing) {
  Canvas canvas(200, 200);
  drawText(canvas.ctx, elementFrom(R"~({"type": "text", "x": 10, "y": 10})~"));
  drawText(canvas.ctx, elementFrom(R"~({"type": "text", "x": 10, "y": 10, "text": 42})~"));
  drawShapeLabel(canvas.ctx, elementFrom(R"~({"type": "rectangle", "width": 100, "height": 100, "label": ""})~"));
  EXPECT_FALSE(canvas.anyInk(0, 0, 200, 200));
}

// Only a positive, finite size is a size: anything else takes the fallback.
TEST(FontSize, PositiveElseTheFallback) {
  const struct {
    const char* size;
    double want;
  } cases[] = {{"14", 14}, {"0.5", 0.5}, {"0", 20}, {"-12", 20}, {"\"big\"", 20}, {"null", 20}, {"1e400", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const Element e = elementFrom(std::string(R"({"type": "text", "fontSize": )") + c.size + "}");
    EXPECT_EQ(fontSizeOf(e, 20), c.want);
  }
}

TEST_F(TextPaint, NoteHasAFoldAndItsDefaultFill) {
  Canvas canvas(200, 100, 4);  // 4 pixels a unit: the 1-unit outline covers whole pixels
  drawNote(canvas.ctx, elementFrom(R"~({"type": "note", "x": 10, "y": 10, "width": 100, "height": 40,
      "backgroundColor": "transparent", "strokeColor": "#000000", "text": ""})~"));
  EXPECT_EQ(canvas.at(30, 40), QColor("#fff9c4"));
  // The folded corner is cut off the body: transparent outside the fold line.
  EXPECT_EQ(canvas.at(110 - 2, 10 + 1).alpha(), 0);
  // The fold's own edges: down from (94, 10) and across at y = 26.
  EXPECT_EQ(canvas.at(94, 18).rgb(), QColor(Qt::black).rgb());
  EXPECT_EQ(canvas.at(102, 26).rgb(), QColor(Qt::black).rgb());

  Canvas coloured(200, 100);
  drawNote(coloured.ctx, elementFrom(R"~({"type": "note", "x": 10, "y": 10, "width": 100, "height": 40,
      "backgroundColor": "#d3f9d8"})~"));
  EXPECT_EQ(coloured.at(30, 40), QColor("#d3f9d8"));
}

TEST_F(TextPaint, NoteTextWrapsAndIsCutAtTheEdge) {
  Canvas canvas(300, 200);
  // A word far wider than the note, and more lines than fit.
  drawNote(canvas.ctx, elementFrom(R"~({"type": "note", "x": 10, "y": 10, "width": 100, "height": 60,
      "backgroundColor": "#ffffff", "fontSize": 16,
      "text": "Supercalifragilisticexpialidocious\na\nb\nc\nd\ne"})~"));
  EXPECT_FALSE(canvas.anyInk(111, 0, 300, 200)) << "nothing right of the note";
  EXPECT_FALSE(canvas.anyInk(0, 71, 300, 200)) << "nothing below the note";
  // The long word continues on the second line (y 28..48).
  EXPECT_TRUE(canvas.anyInk(18, 30, 60, 46));
}

TEST_F(TextPaint, OverrideMarkersOnlyWithAnOverrideSet) {
  const Element box = elementFrom(R"~({"type": "object", "x": 0, "y": 0, "fontSize": 16, "objectName": "Square",
      "backgroundColor": "#ffffff", "fillStyle": "solid", "roughness": 0,
      "methods": [{"text": "+ area()"}, {"text": "+ name()"}]})~");
  const ClassBoxLayout layout = classBoxLayout(box);
  const QColor blue("#1971c2");
  auto markerPixel = [&](Canvas& canvas, int row) {
    const auto c = overrideMarker(layout.frame, layout.methodRowCentre(row));
    return canvas.at((c[0].x + c[1].x + c[2].x) / 3, (c[0].y + c[1].y + c[2].y) / 3);
  };
  const std::set<int> overrides{1, 5, -1};  // rows that do not exist are ignored
  Canvas marked(300, 200);
  drawClassBox(marked.ctx, box, &overrides);
  EXPECT_EQ(markerPixel(marked, 1), blue);
  EXPECT_NE(markerPixel(marked, 0), blue);

  Canvas plain(300, 200);
  drawClassBox(plain.ctx, box, nullptr);
  EXPECT_NE(markerPixel(plain, 1), blue);
}

TEST_F(TextPaint, ClassBoxDividersAtTheCompartmentBottoms) {
  const Element box = elementFrom(R"~({"type": "object", "x": 0, "y": 0, "fontSize": 16, "objectName": "I",
      "classKind": "interface", "strokeColor": "#000000", "roughness": 0, "methods": [{"text": "a()"}]})~");
  Canvas canvas(300, 200);
  drawClassBox(canvas.ctx, box, nullptr);
  // Two header rows (48), one empty attribute row (72); between the dividers nothing is written.
  EXPECT_GT(canvas.at(75, 48).alpha(), 100);
  EXPECT_GT(canvas.at(75, 72).alpha(), 100);
  EXPECT_FALSE(canvas.anyInk(4, 50, 140, 70));
  // "«interface»" in the first row, the name in the second.
  EXPECT_TRUE(canvas.anyInk(4, 4, 140, 22));
  EXPECT_TRUE(canvas.anyInk(4, 28, 140, 44));
}

TEST_F(TextPaint, EntityKeysAndUnderlinedPrimaryKeys) {
  const Element box = elementFrom(R"~({"type": "entity", "x": 0, "y": 0, "fontSize": 16, "objectName": "Order",
      "strokeColor": "#000000", "roughness": 0, "attributes": ["pk id", "FK owner_id", "pkey"]})~");
  Canvas canvas(400, 200);
  drawEntityBox(canvas.ctx, box);
  const double row = 24;
  const double textX = 8 + 1.4 * 16;
  auto centre = [&](int i) { return row + i * row + row / 2; };
  // Row 0: "PK" then the underlined "id".
  const double idWidth = textMeasurer().lineWidth("id", 16, kDefaultFontFamily, false);
  const double underline = centre(0) + 0.55 * 16;
  EXPECT_GT(canvas.at(textX + 1, underline).alpha(), 100);
  EXPECT_GT(canvas.at(textX + idWidth - 1, underline).alpha(), 100);
  EXPECT_TRUE(canvas.anyInk(8, centre(0) - 5, textX - 2, centre(0) + 5)) << "key drawn";
  // Row 1: a key, no underline under its text.
  EXPECT_TRUE(canvas.anyInk(8, centre(1) - 5, textX - 2, centre(1) + 5));
  EXPECT_EQ(canvas.at(textX + 2, centre(1) + 0.55 * 16).alpha(), 0);
  // Row 2: "pkey" is no key: the key column stays empty and the text starts in the text column.
  EXPECT_FALSE(canvas.anyInk(4, centre(2) - 8, textX - 1, centre(2) + 8));
  EXPECT_TRUE(canvas.anyInk(textX, centre(2) - 8, textX + 20, centre(2) + 8));
}

TEST_F(TextPaint, SanitizersFindNothingWhenMalformedBoxesDraw) {
  // Fields of the wrong type read as their defaults; nothing may crash.
  for (const char* json : {
           R"~({"type": "object", "attributes": [1, null, {"a": 2}], "methods": ["text", 3, {"text": 5}]})~",
           R"~({"type": "object", "classKind": 7, "objectName": ["x"], "fontSize": "big"})~",
           R"~({"type": "entity", "attributes": [["pk"], "PK", "fk", "  "], "objectName": null})~",
           R"~({"type": "note", "width": -50, "height": -20, "text": "neg"})~",
           R"~({"type": "note", "width": 0, "height": 0, "text": "zero"})~",
           R"~({"type": "text", "text": "\n\n\r\n", "fontSize": -4})~",
       }) {
    Canvas canvas(200, 200);
    const Element element = elementFrom(json);
    const std::set<int> overrides{0, 1, 2, 100};
    drawClassBox(canvas.ctx, element, &overrides);
    drawEntityBox(canvas.ctx, element);
    drawNote(canvas.ctx, element);
    drawText(canvas.ctx, element);
    drawShapeLabel(canvas.ctx, element);
    canvas.done();
  }
}

}  // namespace
}  // namespace plenk
