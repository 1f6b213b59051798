#include "editor/theme/Palette.h"

#include <array>

namespace plenk {

namespace {

// The modal backdrop: a dark ink at about a third in light, black at a little
// over half in dark, so the card stands out in both.
constexpr int kLightBackdropAlpha = 82;
constexpr int kDarkBackdropAlpha = 140;
// Floating panels let a hint of the canvas through.
constexpr int kFloatingPanelAlpha = 235;

QColor withAlpha(QColor colour, int alpha) {
  colour.setAlpha(alpha);
  return colour;
}

Palette makeLight() {
  Palette p;
  p.background = QColor(0xf7, 0xf7, 0xfa);
  p.panel = QColor(0xff, 0xff, 0xff);
  p.panel2 = QColor(0xf1, 0xf1, 0xf5);
  p.border = QColor(0xe4, 0xe4, 0xec);
  p.gridDot = QColor(0xe4, 0xe4, 0xec);
  p.text = QColor(0x1e, 0x1e, 0x24);
  p.muted = QColor(0x8a, 0x8a, 0x99);
  p.accent = QColor(0xfc, 0xff, 0x74);
  p.accentStrong = QColor(0xe4, 0xe8, 0x4a);
  p.accentSoft = QColor(0xfb, 0xfd, 0xcf);
  p.accentInk = QColor(0x33, 0x33, 0x0a);
  p.accentSoftInk = QColor(0x33, 0x33, 0x0a);
  p.ring = QColor(0x26, 0x26, 0x2e);
  p.warn = QColor(0xf0, 0x8c, 0x00);
  p.danger = QColor(0xe0, 0x31, 0x31);
  p.backdrop = QColor(0x1e, 0x1e, 0x28, kLightBackdropAlpha);
  p.floatingPanel = withAlpha(p.panel, kFloatingPanelAlpha);
  return p;
}

Palette makeDark() {
  Palette p;
  p.background = QColor(0x16, 0x16, 0x1a);
  p.panel = QColor(0x1e, 0x1e, 0x24);
  p.panel2 = QColor(0x2a, 0x2a, 0x33);
  p.border = QColor(0x34, 0x34, 0x3f);
  p.gridDot = QColor(0xf0, 0xf0, 0xf4);
  p.text = QColor(0xe9, 0xe9, 0xf0);
  p.muted = QColor(0x94, 0x94, 0xa6);
  p.accent = QColor(0xfc, 0xff, 0x74);
  p.accentStrong = QColor(0xc8, 0xcc, 0x3e);
  p.accentSoft = QColor(0x3b, 0x3b, 0x22);
  p.accentInk = QColor(0x1a, 0x1a, 0x05);
  p.accentSoftInk = QColor(0xfc, 0xff, 0x74);
  p.ring = QColor(0xe9, 0xe9, 0xf0);
  p.warn = QColor(0xff, 0xa9, 0x4d);
  p.danger = QColor(0xff, 0x6b, 0x6b);
  p.backdrop = QColor(0, 0, 0, kDarkBackdropAlpha);
  p.floatingPanel = withAlpha(p.panel, kFloatingPanelAlpha);
  return p;
}

struct Token {
  QStringView name;
  QColor Palette::*colour;
};

constexpr std::array<Token, 17> kTokens{{
    {u"background", &Palette::background},
    {u"panel", &Palette::panel},
    {u"panel2", &Palette::panel2},
    {u"border", &Palette::border},
    {u"gridDot", &Palette::gridDot},
    {u"text", &Palette::text},
    {u"muted", &Palette::muted},
    {u"accent", &Palette::accent},
    {u"accentStrong", &Palette::accentStrong},
    {u"accentSoft", &Palette::accentSoft},
    {u"accentInk", &Palette::accentInk},
    {u"accentSoftInk", &Palette::accentSoftInk},
    {u"ring", &Palette::ring},
    {u"warn", &Palette::warn},
    {u"danger", &Palette::danger},
    {u"backdrop", &Palette::backdrop},
    {u"floatingPanel", &Palette::floatingPanel},
}};

const QColor* tokenColour(QStringView name, const Palette& palette) {
  for (const Token& token : kTokens) {
    if (token.name == name) return &(palette.*token.colour);
  }
  return nullptr;
}

}  // namespace

const Palette& paletteFor(ThemeName theme) {
  static const Palette light = makeLight();
  static const Palette dark = makeDark();
  return theme == ThemeName::dark ? dark : light;
}

QString styleSheetColour(const QColor& colour) {
  if (colour.alpha() == 255) return colour.name(QColor::HexRgb);
  // The alpha is written as the fraction CSS uses. The style sheet reader
  // turns it into 0..255 by cutting off what follows the point, so the
  // fraction aims at the middle of the wanted step.
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(colour.red())
      .arg(colour.green())
      .arg(colour.blue())
      .arg(QString::number((colour.alpha() + 0.5) / 255.0, 'f', 4));
}

QString themedStyleSheet(QStringView styleSheetTemplate, const Palette& palette) {
  QString out;
  out.reserve(styleSheetTemplate.size() + styleSheetTemplate.size() / 4);
  qsizetype i = 0;
  while (i < styleSheetTemplate.size()) {
    const qsizetype open = styleSheetTemplate.indexOf(u'{', i);
    if (open < 0) break;
    const qsizetype close = styleSheetTemplate.indexOf(u'}', open + 1);
    if (close < 0) break;
    const QStringView name = styleSheetTemplate.mid(open + 1, close - open - 1);
    // A rule's own braces hold more than one name (and the next token may
    // start inside them), so only the brace itself is passed over.
    const QColor* colour = tokenColour(name, palette);
    if (!colour) {
      out += styleSheetTemplate.mid(i, open + 1 - i);
      i = open + 1;
      continue;
    }
    out += styleSheetTemplate.mid(i, open - i);
    out += styleSheetColour(*colour);
    i = close + 1;
  }
  out += styleSheetTemplate.mid(i);
  return out;
}

void paintPanelFrame(QPainter& painter, const QRect& rect, const Palette& palette, double radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.border, 1));
  painter.setBrush(palette.panel);
  painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.restore();
}

}  // namespace plenk
