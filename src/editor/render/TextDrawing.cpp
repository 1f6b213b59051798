#include "editor/render/TextDrawing.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QFont>
#include <QString>
#include <QPaintEngine>
#include <QTextLayout>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <string>
#include <utility>

#include "assets/BundledFonts.h"
#include "editor/render/FontList.h"
#include "editor/render/LongLines.h"
#include "editor/render/QtTextMeasurer.h"
#include "editor/render/SurfaceArea.h"
#include "editor/model/Style.h"

namespace plenk {

std::string_view fontFamilyOf(const Element& element) {
  return element.string(Field::FontFamily, kDefaultFontFamily);
}

double fontSizeOf(const Element& element, double fallback) {
  const double size = element.number(Field::FontSize, fallback);
  return std::isfinite(size) && size > 0 ? size : fallback;
}

QFont textFont(std::string_view fontFamily, const TextStyle& style) {
  QFont font = fontFromList(fontFamily, style.size, style.bold);
  font.setItalic(style.italic);
  return font;
}

QColor colorFromText(std::string_view text, const QColor& fallback) {
  const QColor color = QColor::fromString(QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())));
  return color.isValid() ? color : fallback;
}

QColor strokeColorOf(const Element& element) {
  static const QColor kDefault = colorFromText(Style{}.strokeColor);
  return colorFromText(element.string(Field::StrokeColor), kDefault);
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

namespace {

// Shaped lines kept across paints: a line costs about its length in glyphs
// plus the layout's own bookkeeping.
constexpr std::size_t kShapedLinesBudget = 2'000'000;
// Shapes kept for the whole program: each costs its text's bytes for the
// key and about 24 bytes a glyph. A document may hold a hundred thousand
// keywords; past the budget the store starts over rather than grow.
constexpr std::size_t kLineShapesBudgetBytes = 96u << 20;
constexpr std::size_t kShapeOverheadBytes = 160;

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The key of a line in a font: the style's bytes, the font list with its
// length, the text.
void shapeKey(std::string& key, const FontSpec& spec, std::string_view text) {
  const TextStyle& style = spec.style;
  const char flags = static_cast<char>((style.bold ? 1 : 0) | (style.italic ? 2 : 0));
  const auto familyLength = static_cast<std::uint32_t>(spec.family.size());
  key.assign(reinterpret_cast<const char*>(&style.size), sizeof style.size);
  key.push_back(flags);
  key.append(reinterpret_cast<const char*>(&familyLength), sizeof familyLength);
  key.append(spec.family);
  key.append(text);
}

struct ShapeStore {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const LineShape>, KeyHash, std::equal_to<>> shapes;
  std::size_t bytes = 0;
  std::uint64_t registrations = 0;  // of bundled fonts, when the shapes were made
};

ShapeStore& shapeStore() {
  // Never destroyed: painting threads may still ask while the program ends.
  static ShapeStore* const store = new ShapeStore;
  return *store;
}

std::shared_ptr<LineShape> shapeNow(const FontSpec& spec, std::string_view text) {
  const QFont font = textFont(spec.family, spec.style);
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QTextLayout layout(qtext, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  // Keeps the glyphs of the layout for glyphRuns, which would shape anew.
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine textLine = layout.createLine();
  if (textLine.isValid()) textLine.setLineWidth(1e9);
  layout.endLayout();
  const QFontMetricsF metrics(font);
  auto shape = std::make_shared<LineShape>();
  shape->baselineOffset = textLine.isValid() ? textLine.ascent() : 0;
  // The laid-out line's advance is the metrics' advance of the same text
  // and font, without shaping the text a second time.
  shape->advance = textLine.isValid() ? textLine.horizontalAdvance() : metrics.horizontalAdvance(qtext);
  // Lines sit on the em box: ascent and descent scaled to one font size.
  const double extent = metrics.ascent() + metrics.descent();
  shape->em = font.pixelSize() > 0 ? font.pixelSize() : extent;
  shape->emAscent = extent > 0 ? shape->em * metrics.ascent() / extent : shape->em;
  // Glyphs all from the font's first face can be drawn by any thread in its
  // own copy of that face; glyphs of fallback faces stay with a layout.
  const QRawFont first = QRawFont::fromFont(font);
  const QList<QGlyphRun> runs = layout.glyphRuns();
  bool shared = first.isValid();
  for (const QGlyphRun& run : runs) shared = shared && run.rawFont() == first;
  if (shared) {
    for (const QGlyphRun& run : runs) {
      shape->glyphs.append(run.glyphIndexes());
      shape->positions.append(run.positions());
    }
  }
  shape->glyphsShared = shared && shape->glyphs.size() == shape->positions.size();
  return shape;
}

}  // namespace

std::shared_ptr<const LineShape> lineShape(const FontSpec& spec, std::string_view text) {
  ShapeStore& store = shapeStore();
  thread_local std::string key;
  shapeKey(key, spec, text);
  {
    std::lock_guard lock(store.mutex);
    if (const std::uint64_t now = bundledFontRegistrations(); now != store.registrations) {
      store.shapes.clear();
      store.bytes = 0;
      store.registrations = now;
    }
    if (const auto found = store.shapes.find(key); found != store.shapes.end()) return found->second;
  }
  // Shaped outside the lock, so that threads shape different lines side by
  // side; two threads shaping the same line keep the first.
  std::shared_ptr<const LineShape> made = shapeNow(spec, text);
  const std::size_t cost = key.size() + kShapeOverheadBytes + 24 * static_cast<std::size_t>(made->glyphs.size());
  std::lock_guard lock(store.mutex);
  if (store.bytes + cost > kLineShapesBudgetBytes) {
    store.shapes.clear();
    store.bytes = 0;
  }
  const auto [it, added] = store.shapes.try_emplace(key, made);
  if (added) store.bytes += cost;
  return it->second;
}

void forgetLineShapes() {
  ShapeStore& store = shapeStore();
  std::lock_guard lock(store.mutex);
  store.shapes.clear();
  store.bytes = 0;
}

ShapedLines::ShapedLines() : lines_(kShapedLinesBudget) {}
ShapedLines::~ShapedLines() = default;

void ShapedLines::beginPaint() { lines_.beginPaint(); }
void ShapedLines::clear() {
  lines_.clear();
  long_.clear();
  faces_.clear();
}
std::size_t ShapedLines::cost() const { return lines_.cost(); }

const ShapedLines::LongLine& ShapedLines::longLine(const FontSpec& spec, std::string_view text) {
  const TextStyle& style = spec.style;
  for (const LongLine& kept : long_) {
    // Equal lengths first: comparing the bytes of two long lines costs little
    // next to laying one out, and only happens when they may be the same.
    if (kept.text.size() == text.size() && kept.style.size == style.size && kept.style.bold == style.bold &&
        kept.style.italic == style.italic && kept.family == spec.family && kept.text == text) {
      return kept;
    }
  }
  if (long_.size() >= kLongLinesKept) long_.erase(long_.begin());
  LongLine laid;
  laid.family = std::string(spec.family);
  laid.style = style;
  laid.text = std::string(text);
  laid.layout = longLineLayout(text, textFont(spec.family, style));
  long_.push_back(std::move(laid));
  return long_.back();
}

QRawFont ShapedLines::faceFor(const FontSpec& spec) {
  // The font's key without a text; a view uses a handful of fonts.
  shapeKey(keyBuffer_, spec, {});
  for (const auto& [key, face] : faces_) {
    if (key == keyBuffer_) return face;
  }
  constexpr std::size_t kFacesKept = 64;
  if (faces_.size() >= kFacesKept) faces_.clear();
  faces_.emplace_back(keyBuffer_, QRawFont::fromFont(textFont(spec.family, spec.style)));
  return faces_.back().second;
}

const ShapedLines::Line& ShapedLines::line(const FontSpec& spec, std::string_view text) {
  if (const std::thread::id here = std::this_thread::get_id(); here != thread_) {
    lines_.clear();
    faces_.clear();
    thread_ = here;
  }
  shapeKey(keyBuffer_, spec, text);
  if (Line* kept = lines_.find(keyBuffer_)) return *kept;
  Line shaped;
  shaped.shape = lineShape(spec, text);
  const LineShape& shape = *shaped.shape;
  shaped.baselineOffset = shape.baselineOffset;
  shaped.advance = shape.advance;
  shaped.em = shape.em;
  shaped.emAscent = shape.emAscent;
  if (shape.glyphsShared) {
    shaped.run.setRawFont(faceFor(spec));
    shaped.run.setGlyphIndexes(shape.glyphs);
    shaped.run.setPositions(shape.positions);
  } else {
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    auto layout = std::make_shared<QTextLayout>(qtext, textFont(spec.family, spec.style));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    if (textLine.isValid()) textLine.setLineWidth(1e9);
    layout->endLayout();
    shaped.layout = std::move(layout);
  }
  shapeKey(keyBuffer_, spec, text);  // faceFor used the buffer
  return lines_.findOrAdd(keyBuffer_, [&] { return std::pair(std::move(shaped), 16 + text.size()); });
}

namespace {

// The outlines of a line's glyphs, placed as its layout places them.
QPainterPath glyphOutlines(const ShapedLines::Line& line) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  const QList<QGlyphRun> runs = line.layout ? line.layout->glyphRuns() : QList<QGlyphRun>{line.run};
  for (const QGlyphRun& run : runs) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
      path.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    }
  }
  return path;
}

}  // namespace

std::optional<QRectF> shownArea(const QPainter& painter) {
  bool invertible = false;
  const QTransform back = painter.transform().inverted(&invertible);
  if (!invertible) return std::nullopt;
  return back.mapRect(surfaceArea(painter));
}

namespace {

// How far, in ems, glyphs are taken to reach past their em box when lines
// off the surface are passed over: Playpen Sans reaches half an em above it,
// and a margin keeps accents and swashes of other fonts.
constexpr double kGlyphReachEms = 2;

}  // namespace

bool lineMayShow(const std::optional<QRectF>& area, double top, double em) {
  if (!area) return true;
  const double slack = kGlyphReachEms * std::abs(em) + 1;
  // Numbers that are not finite compare false: such a line is drawn as before.
  return !(top - slack > area->bottom() || top + std::abs(em) + slack < area->top());
}

namespace {

// Draws a shaped line with its layout's top-left at `origin`.
void drawShaped(QPainter& painter, const ShapedLines::Line& shaped, QPointF origin) {
  // An SVG picture would name our fonts, which the machine showing it may
  // lack: it gets the glyphs' outlines too.
  const QPaintEngine* engine = painter.paintEngine();
  const bool svg = engine && engine->type() == QPaintEngine::SVG;
  if (painter.transform().type() > QTransform::TxScale || svg) {
    // Turned, every line would need glyphs rendered at its own angle, which
    // the font engine cannot keep for long: fill the glyphs' outlines instead.
    // They are made once and kept with the line.
    if (!shaped.outline) shaped.outline = glyphOutlines(shaped);
    if (svg && painter.hasClipping()) {
      // Qt's SVG writer drops clips: the outlines are cut to it here.
      painter.fillPath(shaped.outline->translated(origin).intersected(painter.clipPath()), painter.pen().color());
      return;
    }
    const QTransform before = painter.transform();
    painter.translate(origin);
    painter.fillPath(*shaped.outline, painter.pen().color());
    painter.setTransform(before);
    return;
  }
  if (shaped.layout) {
    shaped.layout->draw(&painter, origin);
  } else if (!shaped.run.glyphIndexes().isEmpty()) {
    painter.drawGlyphRun(origin, shaped.run);
  }
}

// A long line: only its pieces that reach the painted surface are shaped and
// drawn, each at its own offset. Which pieces those are depends on the
// surface alone, so every paint of the same surface draws the same glyphs.
void drawLongLine(QPainter& painter, ShapedLines& lines, const FontSpec& font, std::string_view line, Point at,
                  HAlign align, VAlign valign) {
  const ShapedLines::LongLine& laid = lines.longLine(font, line);
  const std::vector<LinePiece>& pieces = laid.layout.pieces;
  if (pieces.empty()) return;
  const std::optional<QRectF> shown = shownArea(painter);
  if (!shown) return;
  const QRectF& area = *shown;
  // The em box of the line, from its first piece (every piece has the font's).
  const ShapedLines::Line& first = lines.line(font, line.substr(pieces[0].start, pieces[0].length));
  const double left = align == HAlign::Centre ? at.x - laid.layout.width / 2 : at.x;
  const double top = valign == VAlign::Top ? at.y : at.y - first.em / 2;
  // Glyphs may reach past their advance and their em box: a few ems of slack.
  if (!lineMayShow(area, top, first.em)) return;
  const double slack = kGlyphReachEms * first.em + 1;
  const double from = area.left() - slack - left;
  const double to = area.right() + slack - left;
  // The first piece that may end after `from`: pieces are in order of offset.
  auto it = std::upper_bound(pieces.begin(), pieces.end(), from,
                             [](double x, const LinePiece& piece) { return x < piece.offset; });
  if (it != pieces.begin()) --it;
  for (; it != pieces.end() && it->offset <= to; ++it) {
    const ShapedLines::Line& shaped = lines.line(font, line.substr(it->start, it->length));
    const double baseline = top + shaped.emAscent;
    drawShaped(painter, shaped, QPointF(left + it->offset, baseline - shaped.baselineOffset));
  }
}

}  // namespace

namespace {

// Text drawn smaller than this many device pixels is greeked on this thread;
// zero draws every glyph.
thread_local double greekBelow = 0;

// A greeked line's bar: as wide as the line's characters' advances, so it
// lies where the shaped line would (within a few percent), across the middle
// of its em box, in the pen's colour thinned as small glyphs thin it. A long
// line's width is the one its layout keeps; nothing is shaped.
void drawGreeked(QPainter& painter, ShapedLines& lines, const FontSpec& font, std::string_view line, Point at,
                 HAlign align, VAlign valign) {
  const double em = font.style.size;
  const double width = isLongLine(line) ? lines.longLine(font, line).layout.width
                                        : greekedMeasurer().lineWidth(line, em, font.family, font.style.bold);
  const double left = align == HAlign::Centre ? at.x - width / 2 : at.x;
  const double middle = valign == VAlign::Top ? at.y + em / 2 : at.y;
  QColor colour = painter.pen().color();
  colour.setAlphaF(colour.alphaF() * 0.45f);
  painter.fillRect(QRectF(left, middle - em * 0.2, width, em * 0.4), colour);
}

}  // namespace

GreekedText::GreekedText(double belowDevicePixels) : before_(greekBelow) {
  greekBelow = std::isfinite(belowDevicePixels) && belowDevicePixels > 0 ? belowDevicePixels : 0;
}

GreekedText::~GreekedText() { greekBelow = before_; }

bool isGreeked(const QPainter& painter, double em) {
  if (!(greekBelow > 0) || !std::isfinite(em)) return false;
  const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
  return em * scale < greekBelow;
}

const TextMeasurer& greekedMeasurer() { return characterAdvanceMeasurer(); }

void drawTextLine(QPainter& painter, ShapedLines& lines, const FontSpec& font, std::string_view line, Point at,
                  HAlign align, VAlign valign) {
  if (line.empty()) return;
  if (isGreeked(painter, font.style.size)) {
    drawGreeked(painter, lines, font, line, at, align, valign);
    return;
  }
  if (isLongLine(line)) {
    drawLongLine(painter, lines, font, line, at, align, valign);
    return;
  }
  const ShapedLines::Line& shaped = lines.line(font, line);
  double left = at.x;
  if (align == HAlign::Centre) left -= shaped.advance / 2;
  const double baseline =
      valign == VAlign::Top ? at.y + shaped.emAscent : at.y + shaped.emAscent - shaped.em / 2;
  drawShaped(painter, shaped, QPointF(left, baseline - shaped.baselineOffset));
}

}  // namespace plenk
