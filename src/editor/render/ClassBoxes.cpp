// Class boxes (compartments for name, attributes and methods) and entity
// boxes (name and key-marked attribute rows). Only the frames are sketched;
// dividers and text are exact.

#include <string>

#include "editor/model/TextMetrics.h"
#include "editor/render/ClassBoxes.h"
#include "editor/render/TextBoxes.h"
#include "editor/render/TextDrawing.h"

namespace plenk {

namespace {

// Left inset of row texts, and of the key column in entity boxes, from the frame's left edge.
constexpr double kRowInset = 8;
constexpr double kStereotypeScale = 0.82;
constexpr double kKeyScale = 0.8;
// Entity texts start this many font sizes right of the key column.
constexpr double kKeyColumn = 1.4;
// The PK underline sits this many font sizes below the row centre.
constexpr double kUnderlineDrop = 0.55;
const QColor kOverrideMarkerColor(0x19, 0x71, 0xc2);

void drawDivider(QPainter& painter, double x, double width, double y) {
  painter.drawLine(QPointF(x, y), QPointF(x + width, y));
}

}  // namespace

// Rows stack from the top: the header takes one row, or two for an interface (stereotype, then
// name), the attributes take at least one, and the methods start at attributesBottom. With y 100,
// row height 30, an interface and 3 attributes: headerBottom 160, attributesBottom 250, and method
// 0 is centred at 265.
ClassBoxLayout classBoxLayout(const Element& element) {
  ClassBoxLayout layout;
  const BoxSize size = classBoxSize(element);
  layout.frame = {element.x(), element.y(), size.width, size.height};
  layout.fontSize = fontSizeOf(element, kBoxDefaultFontSize);
  layout.rowHeight = kBoxRowFactor * layout.fontSize;
  layout.headerRows = element.string(Field::ClassKind) == "interface" ? 2 : 1;
  layout.headerBottom = element.y() + layout.headerRows * layout.rowHeight;
  // An empty compartment still takes one row.
  const std::size_t attributes = std::max<std::size_t>(element.get(Field::Attributes).asArray().size(), 1);
  layout.attributesBottom = layout.headerBottom + static_cast<double>(attributes) * layout.rowHeight;
  return layout;
}

// A small triangle near the right edge: its apex lies 11 in and 4 above the row centre, and its
// base runs from 16 in to 6 in, 3 below.
std::array<Point, 3> overrideMarker(const Rect& frame, double rowCentre) {
  const double right = frame.x + frame.width;
  return {{{right - 11, rowCentre - 4}, {right - 6, rowCentre + 3}, {right - 16, rowCentre + 3}}};
}

void drawClassBox(PaintContext& ctx, const Element& element, const std::set<int>* overrides) {
  const ClassBoxLayout layout = classBoxLayout(element);
  const Rect& frame = layout.frame;
  // Only the frame goes through the sketch canvas; dividers, text and markers are drawn exactly
  // with the painter, between save and restore, so that its pen and brush do not carry over.
  ctx.sketch.rectangle(frame.x, frame.y, frame.width, frame.height, sketchOptions(element));

  QPainter& painter = ctx.painter;
  painter.save();
  const QColor stroke = strokeColorOf(element);
  painter.setPen(QPen(stroke, 1));
  drawDivider(painter, frame.x, frame.width, layout.headerBottom);
  drawDivider(painter, frame.x, frame.width, layout.attributesBottom);

  const std::string_view family = fontFamilyOf(element);
  const double c = layout.fontSize;
  const double u = layout.rowHeight;
  const std::string_view kind = element.string(Field::ClassKind);
  const bool isInterface = kind == "interface";
  const double centreX = frame.x + frame.width / 2;
  // Walks down the header rows, one row per text line.
  double rowCentre = frame.y + u / 2;
  if (isInterface) {
    drawTextLine(painter, ctx.caches.textLines(), FontSpec{family, {kStereotypeScale * c, false, false}}, "«interface»", {centreX, rowCentre},
                 HAlign::Centre);
    rowCentre += u;
  }
  // The name is bold, and also italic for an abstract class.
  drawTextLine(painter, ctx.caches.textLines(), FontSpec{family, {c, true, kind == "abstract"}}, element.string(Field::ObjectName),
               {centreX, rowCentre}, HAlign::Centre);

  const FontSpec regular = FontSpec{family, {c, false, false}};
  const FontSpec italic = FontSpec{family, {c, false, true}};
  const double textX = frame.x + kRowInset;
  const JsonArray& attributes = element.get(Field::Attributes).asArray();
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    // The same row centres that classBoxLayout gives, so text and dividers line up.
    drawTextLine(painter, ctx.caches.textLines(), regular, attributes[i].asString(), {textX, layout.attributeRowCentre(static_cast<int>(i))},
                 HAlign::Left);
  }
  const JsonArray& methods = element.get(Field::Methods).asArray();
  for (std::size_t i = 0; i < methods.size(); ++i) {
    const Json& method = methods[i];
    // Every method of an interface is italic; otherwise a method's own "abstract" flag decides.
    const bool abstract = isInterface || method["abstract"].asBool();
    drawTextLine(painter, ctx.caches.textLines(), abstract ? italic : regular, method["text"].asString(),
                 {textX, layout.methodRowCentre(static_cast<int>(i))}, HAlign::Left);
  }

  // A null set draws no markers, and indices outside the method rows are skipped.
  if (overrides) {
    // No pen, so each marker is a plain filled triangle in the marker colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kOverrideMarkerColor);
    for (const int row : *overrides) {
      if (row < 0 || static_cast<std::size_t>(row) >= methods.size()) continue;
      const auto corners = overrideMarker(frame, layout.methodRowCentre(row));
      const QPointF triangle[] = {{corners[0].x, corners[0].y}, {corners[1].x, corners[1].y},
                                  {corners[2].x, corners[2].y}};
      painter.drawPolygon(triangle, 3);
    }
  }
  painter.restore();
}

void drawEntityBox(PaintContext& ctx, const Element& element) {
  const BoxSize size = entityBoxSize(element);
  const double x = element.x();
  const double y = element.y();
  const double w = size.width;
  ctx.sketch.rectangle(x, y, w, size.height, sketchOptions(element));

  QPainter& painter = ctx.painter;
  painter.save();
  const QColor stroke = strokeColorOf(element);
  const QPen exactPen(stroke, 1);
  painter.setPen(exactPen);
  const double s = fontSizeOf(element, kBoxDefaultFontSize);
  const double row = kBoxRowFactor * s;
  // The divider under the single header row.
  drawDivider(painter, x, w, y + row);

  const std::string_view family = fontFamilyOf(element);
  drawTextLine(painter, ctx.caches.textLines(), FontSpec{family, {s, true, false}}, element.string(Field::ObjectName),
               {x + w / 2, y + row / 2}, HAlign::Centre);

  const FontSpec keyFont = FontSpec{family, {kKeyScale * s, true, false}};
  const FontSpec textFontRegular = FontSpec{family, {s, false, false}};
  // Every text starts in one column, keyed or not.
  const double textX = x + kRowInset + kKeyColumn * s;
  const JsonArray& attributes = element.get(Field::Attributes).asArray();
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    // Attribute i is centred one and a half rows below its top edge plus i rows: with y 0 and a
    // 30-unit row, row 0 is centred at 45 and row 1 at 75.
    const double centre = y + row + static_cast<double>(i) * row + row / 2;
    const AttributeKey split = splitAttributeKey(attributes[i].asString());
    // Keys are drawn smaller and bold at the inset, left of the column where all texts start.
    if (!split.key.empty()) drawTextLine(painter, ctx.caches.textLines(), keyFont, split.key, {x + kRowInset, centre}, HAlign::Left);
    drawTextLine(painter, ctx.caches.textLines(), textFontRegular, split.text, {textX, centre}, HAlign::Left);
    // Only primary-key rows are underlined, across the measured width of the regular-weight text,
    // so the line matches what was drawn.
    if (split.key == "PK" && !split.text.empty()) {
      const double underlineY = centre + kUnderlineDrop * s;
      const double width = textMeasurer().lineWidth(split.text, s, family, false);
      painter.drawLine(QPointF(textX, underlineY), QPointF(textX + width, underlineY));
    }
  }
  painter.restore();
}

}  // namespace plenk
