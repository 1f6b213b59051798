#include "editor/render/TextDrawing.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QFont>
#include <QHash>
#include <QString>
#include <QTextLayout>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "assets/FontList.h"
#include "editor/model/Style.h"

namespace plenk {

std::string_view fontFamilyOf(const Element& element) {
  return element.string(Field::FontFamily, kDefaultFontFamily);
}

double fontSizeOf(const Element& element, double fallback) { return element.number(Field::FontSize, fallback); }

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

// A line shaped once: its glyph runs (positioned from the layout's top-left),
// the distance from that top to the baseline, and its advance. Shaping is the
// dearest part of drawing text, and the same lines are drawn on every paint.
struct ShapedLine {
  std::shared_ptr<QTextLayout> layout;
  double baselineOffset = 0;
  double advance = 0;
};

struct FontInfo {
  double ascent = 0;
  double descent = 0;
};

class ShapedLineCache {
 public:
  ShapedLine line(const QFont& font, std::string_view text) {
    std::lock_guard lock(mutex_);
    // Keeps memory bounded for documents whose texts change all the time.
    if (lines_.size() >= kMaxLines || fontIds_.size() >= kMaxFonts) {
      lines_.clear();
      fontIds_.clear();
    }
    // Fonts are told apart by their request (QFont's == and qHash), which is
    // far cheaper than spelling out their key text for every line drawn.
    auto id = fontIds_.constFind(font);
    if (id == fontIds_.constEnd()) id = fontIds_.insert(font, static_cast<std::uint32_t>(fontIds_.size()));
    const std::uint32_t fontId = id.value();
    keyBuffer_.assign(reinterpret_cast<const char*>(&fontId), sizeof fontId);
    keyBuffer_.append(text);
    if (auto found = lines_.find(keyBuffer_); found != lines_.end()) return found->second;
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    auto layout = std::make_shared<QTextLayout>(qtext, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    if (textLine.isValid()) textLine.setLineWidth(1e9);
    layout->endLayout();
    ShapedLine shaped;
    shaped.layout = layout;
    shaped.baselineOffset = textLine.isValid() ? textLine.ascent() : 0;
    shaped.advance = QFontMetricsF(font).horizontalAdvance(qtext);
    return lines_.emplace(keyBuffer_, std::move(shaped)).first->second;
  }

  FontInfo info(const QFont& font) {
    std::lock_guard lock(mutex_);
    if (auto found = fonts_.constFind(font); found != fonts_.constEnd()) return found.value();
    const QFontMetricsF metrics(font);
    const FontInfo info{metrics.ascent(), metrics.descent()};
    if (fonts_.size() >= kMaxFonts) fonts_.clear();
    fonts_.insert(font, info);
    return info;
  }

 private:
  static constexpr std::size_t kMaxLines = 50000;
  static constexpr qsizetype kMaxFonts = 4096;
  std::mutex mutex_;
  std::unordered_map<std::string, ShapedLine> lines_;
  QHash<QFont, std::uint32_t> fontIds_;
  std::string keyBuffer_;
  QHash<QFont, FontInfo> fonts_;
};

ShapedLineCache& shapedLines() {
  static ShapedLineCache cache;
  return cache;
}

}  // namespace

void drawTextLine(QPainter& painter, const QFont& font, std::string_view line, Point at, HAlign align,
                  VAlign valign) {
  if (line.empty()) return;
  ShapedLineCache& cache = shapedLines();
  const ShapedLine shaped = cache.line(font, line);
  const FontInfo info = cache.info(font);
  double left = at.x;
  if (align == HAlign::Centre) left -= shaped.advance / 2;
  const double extent = info.ascent + info.descent;
  const double em = font.pixelSize() > 0 ? font.pixelSize() : extent;
  const double emAscent = extent > 0 ? em * info.ascent / extent : em;
  const double baseline = valign == VAlign::Top ? at.y + emAscent : at.y + emAscent - em / 2;
  if (painter.transform().type() > QTransform::TxScale) {
    // Turned text takes another way through the paint engine; drawn directly
    // it stays exactly as it has always looked.
    painter.setFont(font);
    painter.drawText(QPointF(left, baseline), shaped.layout->text());
    return;
  }
  shaped.layout->draw(&painter, QPointF(left, baseline - shaped.baselineOffset));
}

}  // namespace plenk
