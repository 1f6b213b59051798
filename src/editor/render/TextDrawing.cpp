#include "editor/render/TextDrawing.h"

#include <QFontMetricsF>
#include <QString>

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

void drawTextLine(QPainter& painter, const QFont& font, std::string_view line, Point at, HAlign align,
                  VAlign valign) {
  if (line.empty()) return;
  const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  const QFontMetricsF metrics(font);
  double left = at.x;
  if (align == HAlign::Centre) left -= metrics.horizontalAdvance(text) / 2;
  const double extent = metrics.ascent() + metrics.descent();
  const double em = font.pixelSize() > 0 ? font.pixelSize() : extent;
  const double emAscent = extent > 0 ? em * metrics.ascent() / extent : em;
  const double baseline = valign == VAlign::Top ? at.y + emAscent : at.y + emAscent - em / 2;
  painter.setFont(font);
  painter.drawText(QPointF(left, baseline), text);
}

}  // namespace plenk
