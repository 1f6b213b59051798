#pragma once
// Drawing lines of text in world units with the fonts text is measured in.
//
// Text is drawn with the very QFont the text measurer uses (fontFromList at the
// world-unit size), under the painter's camera transform, so measured and drawn
// widths agree at every zoom.
//
// Vertical placement works on the em box: the font's ascent and descent scaled
// so that together they make one font size. A top-aligned line has the em box's
// top at the given y; a middle-aligned line has the em box's middle there. Fonts
// with tall ascenders (Playpen Sans reaches 1.5 em from ascent to descent) then
// still sit where a font of ordinary proportions would.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "editor/model/Element.h"
#include "editor/model/TextMetrics.h"
#include "editor/model/Point.h"
#include "editor/render/LongLines.h"
#include "platform/base/BoundedCache.h"

namespace plenk {

struct TextStyle {
  double size = 20;
  bool bold = false;
  bool italic = false;
};

// The element's `fontFamily`, or the default list when absent.
std::string_view fontFamilyOf(const Element& element);
// The element's `fontSize` when it is a positive, finite number, else `fallback`.
double fontSizeOf(const Element& element, double fallback);
QFont textFont(std::string_view fontFamily, const TextStyle& style);

// A font as the painter asks for it: a font list and a style. Cheaper to
// tell apart than the QFont it makes.
struct FontSpec {
  std::string_view family;
  TextStyle style;
};

// A colour text as QColor; texts Qt cannot read give `fallback`.
QColor colorFromText(std::string_view text, const QColor& fallback = Qt::black);
// The colour text is drawn in: `strokeColor`, or the default stroke colour
// when it is missing or unreadable.
QColor strokeColorOf(const Element& element);

// Splits at line breaks ("\r\n" counts as one); an empty text gives one empty line.
std::vector<std::string_view> splitLines(std::string_view text);

enum class HAlign { Left, Centre };
enum class VAlign { Top, Middle };

// A line of text as shaping gave it, kept once for the whole program and
// shared by every thread: measuring a text and drawing it, on any number of
// painting threads, shape it once. Immutable once made.
struct LineShape {
  // From the layout's top to its baseline, the line's advance, and the
  // font's em box: its size in world units and the part above the baseline.
  double baselineOffset = 0;
  double advance = 0;
  double em = 0;
  double emAscent = 0;
  // The glyphs and their places (from the layout's top-left) when the
  // font's first face holds every one of them: any thread draws them in its
  // own copy of that face. Otherwise empty, and `glyphsShared` false: the
  // line is laid out again by each thread that draws it (fallback faces).
  bool glyphsShared = false;
  QList<quint32> glyphs;
  QList<QPointF> positions;
};

// The shape of one line (not a long one: see isLongLine), made on the
// calling thread when no thread made it yet. Any thread.
std::shared_ptr<const LineShape> lineShape(const FontSpec& font, std::string_view text);
// Forgets every shape kept (fonts were added, caches are emptied).
void forgetLineShapes();

// Lines of text as this thread draws them, kept: the shared shape with what
// drawing it on this thread needs (the glyph run in this thread's face, or a
// layout of its own). Not thread-safe; each painting thread or view owns its
// own (see RenderCaches).
class ShapedLines {
 public:
  struct Line {
    std::shared_ptr<const LineShape> shape;
    double baselineOffset = 0;
    double advance = 0;
    double em = 0;        // the font's size in world units
    double emAscent = 0;  // the part of the em box above the baseline
    // How this thread draws it: the shared glyphs in this thread's face, or,
    // when the line needs fallback faces, a layout of its own.
    QGlyphRun run;
    std::shared_ptr<QTextLayout> layout;
    // The glyphs' outlines, positioned like the layout; made when the line
    // is first drawn turned.
    mutable std::optional<QPainterPath> outline;
  };

  ShapedLines();
  ~ShapedLines();
  void beginPaint();
  void clear();
  std::size_t cost() const;

  const Line& line(const FontSpec& font, std::string_view text);

  // A line too long to shape whole (isLongLine), laid out in pieces whose
  // glyphs are shaped by `line` as they are drawn.
  struct LongLine {
    std::string family;
    TextStyle style;
    std::string text;
    LongLineLayout layout;
  };
  const LongLine& longLine(const FontSpec& font, std::string_view text);

 private:
  // Long lines kept: each holds a copy of its text, and a scene shows few.
  static constexpr std::size_t kLongLinesKept = 4;
  // This thread's copy of a font's first face, by font.
  QRawFont faceFor(const FontSpec& font);

  BoundedCache<Line> lines_;
  std::vector<LongLine> long_;
  std::vector<std::pair<std::string, QRawFont>> faces_;
  // The thread whose faces the lines hold: font faces belong to the thread
  // that made them, so a cache that moves to another thread starts over.
  std::thread::id thread_;
  std::string keyBuffer_;
};

// What the painter's device shows, in the painter's current coordinates
// (the bounding box when turned); none when the transform cannot be undone.
std::optional<QRectF> shownArea(const QPainter& painter);
// Whether a line of text whose em box starts at `top` and is `em` high may
// leave ink in `area` (none: it may). Glyphs reach past their em box (Playpen
// Sans by half an em): a line counts as two ems taller on both sides.
bool lineMayShow(const std::optional<QRectF>& area, double top, double em);

// While one lives, the calling thread draws text whose em box comes out
// smaller than `belowDevicePixels` on the device as a bar of about the
// line's width ("greeking"): text that size cannot be read, and shaping it
// would cost more than the rest of the picture. A paint opens one for the
// threshold its request asks for (PaintRequest::greekBelow): thumbnails and
// the canvas seen from far away, never exported pictures, which may be
// enlarged. Nested scopes restore the one before.
class GreekedText {
 public:
  explicit GreekedText(double belowDevicePixels);
  ~GreekedText();
  GreekedText(const GreekedText&) = delete;
  GreekedText& operator=(const GreekedText&) = delete;

 private:
  double before_;
};

// Whether text of size `em` comes out greeked through `painter` on this thread.
bool isGreeked(const QPainter& painter, double em);

// Measures as greeked lines are drawn: by their characters' advances,
// unshaped. Text that comes out greeked is wrapped and sized with it, as
// exact widths would not show.
const TextMeasurer& greekedMeasurer();

// Draws one line starting at `at.x` (Left) or centred on it (Centre), its em
// box's top (Top) or middle (Middle) at `at.y`, in the painter's current pen.
void drawTextLine(QPainter& painter, ShapedLines& shaped, const FontSpec& font, std::string_view line, Point at,
                  HAlign align, VAlign valign = VAlign::Middle);

}  // namespace plenk
