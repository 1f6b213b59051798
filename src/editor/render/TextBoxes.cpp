/*
 * Draws free text, shape labels and notes line by line through drawTextLine and the paint's
 * text-line cache, passing over lines that cannot reach the shown area so that long texts cost
 * only the lines that show. Each function saves the painter, sets the pen to the element's stroke
 * colour and restores the painter at the end. A note draws its body with a folded corner, then
 * wraps its text to the inner width, from the note cache when tuning enables caches, and clips
 * that text to its box.
 */
#include "editor/render/TextBoxes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/model/TextMetrics.h"
#include "editor/render/PaintTuning.h"
#include "editor/render/TextDrawing.h"
#include "platform/sketch/SketchOptions.h"

namespace plenk {

namespace {

constexpr double kLabelDefaultSize = 20;
constexpr double kNoteFoldMax = 16;
constexpr double kNotePadding = 8;
constexpr std::string_view kNoteDefaultFill = "#fff9c4";

}  // namespace

// Lines go top-down from the element's corner, one line height apart; an empty text draws nothing.
void drawText(PaintContext& ctx, const Element& element) {
  const std::string_view text = element.string(Field::Text);
  if (text.empty()) return;
  const double size = fontSizeOf(element, kTextDefaultFontSize);
  const double lineHeight = kLineHeightFactor * size;
  const FontSpec font = FontSpec{fontFamilyOf(element), {size, false, false}};
  QPainter& painter = ctx.painter;
  painter.save();
  painter.setPen(strokeColorOf(element));
  double top = element.y();
  // Lines off the surface are not shaped: a text of a million lines costs
  // the lines that show.
  const std::optional<QRectF> shown = shownArea(painter);
  for (std::string_view line : splitLines(text)) {
    if (lineMayShow(shown, top, size))
      drawTextLine(painter, ctx.caches.textLines(), font, line, {element.x(), top}, HAlign::Left, VAlign::Top);
    top += lineHeight;
  }
  painter.restore();
}

void drawShapeLabel(PaintContext& ctx, const Element& element) {
  const std::string_view label = element.string(Field::Label);
  if (label.empty()) return;
  const double size = fontSizeOf(element, kLabelDefaultSize);
  const double lineHeight = kLineHeightFactor * size;
  const std::vector<std::string_view> lines = splitLines(label);
  const FontSpec font = FontSpec{fontFamilyOf(element), {size, false, false}};
  const double centreX = element.x() + element.width() / 2;
  // Centres the block on the box: with 3 lines of line height 25, the first line's centre sits 25
  // above the box centre and the last sits 25 below.
  double centreY = element.y() + element.height() / 2 - static_cast<double>(lines.size() - 1) * lineHeight / 2;
  QPainter& painter = ctx.painter;
  painter.save();
  painter.setPen(strokeColorOf(element));
  const std::optional<QRectF> shown = shownArea(painter);
  for (std::string_view line : lines) {
    // The visibility test takes the line's em box as starting half a size above its centre.
    if (lineMayShow(shown, centreY - size / 2, size))
      drawTextLine(painter, ctx.caches.textLines(), font, line, {centreX, centreY}, HAlign::Centre);
    centreY += lineHeight;
  }
  painter.restore();
}

// The fold is at most 16 units, 30% of the width and half the height: a 40 by 20 note gets min(16,
// 12, 10) = 10.
double noteFoldSize(double width, double height) { return std::min({kNoteFoldMax, width * 0.3, height * 0.5}); }

void drawNote(PaintContext& ctx, const Element& element) {
  const double x = element.x();
  const double y = element.y();
  const double w = element.width();
  const double h = element.height();
  const double fold = noteFoldSize(w, h);
  const std::string_view background = element.string(Field::BackgroundColor);
  // A background that isPaintedColor accepts but QColor cannot parse also falls back to the
  // default note fill.
  const QColor fill = sketch::isPaintedColor(background) ? colorFromText(background, colorFromText(kNoteDefaultFill))
                                                         : colorFromText(kNoteDefaultFill);
  const QColor stroke = strokeColorOf(element);

  QPainter& painter = ctx.painter;
  painter.save();
  QPen pen(stroke, 1);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(fill);
  // The body cuts the top-right corner diagonally; the polyline then draws the flap's two inner
  // edges.
  const QPointF body[] = {{x, y}, {x + w - fold, y}, {x + w, y + fold}, {x + w, y + h}, {x, y + h}};
  painter.drawPolygon(body, 5);
  const QPointF foldLine[] = {{x + w - fold, y}, {x + w - fold, y + fold}, {x + w, y + fold}};
  painter.drawPolyline(foldLine, 3);

  const std::string_view text = element.string(Field::Text);
  if (!text.empty()) {
    const double size = fontSizeOf(element, kBoxDefaultFontSize);
    const double lineHeight = kLineHeightFactor * size;
    const std::string_view family = fontFamilyOf(element);
    const FontSpec font = FontSpec{family, {size, false, false}};
    // The normalized box lets notes of negative width or height still clip their text; restore
    // undoes the clip.
    painter.setClipRect(QRectF(x, y, w, h).normalized(), Qt::IntersectClip);
    painter.setPen(stroke);
    double top = y + kNotePadding;
    const double wrapWidth = w - 2 * kNotePadding;
    // Greeked lines are bars: wrapped by their own widths, nothing is shaped.
    const TextMeasurer& measurer = isGreeked(painter, size) ? greekedMeasurer() : textMeasurer();
    const bool cached = paintTuning().caches;
    // Without caches the lines are wrapped afresh on every paint, and the reference below points
    // at this local vector, which lives through the loop.
    const std::vector<std::string> fresh =
        cached ? std::vector<std::string>() : wrapText(text, wrapWidth, size, family, measurer);
    const std::vector<std::string>& lines =
        cached ? ctx.caches.noteLines().wrapped(text, wrapWidth, size, family, measurer) : fresh;
    // Lines below the note are clipped away: a pasted text of thousands of
    // lines costs only the lines that show. Glyphs may reach above their em
    // box, so a line goes only once it starts well below the bottom edge.
    const double hidden = std::max(y, y + h) + 2 * lineHeight;
    for (const std::string& line : lines) {
      if (top > hidden) break;
      drawTextLine(painter, ctx.caches.textLines(), font, line, {x + kNotePadding, top}, HAlign::Left, VAlign::Top);
      top += lineHeight;
    }
  }
  painter.restore();
}

}  // namespace plenk
