#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <string>
#include <thread>

#include "../../assets/GuiApp.h"
#include "editor/model/Style.h"
#include "editor/render/TextDrawing.h"

namespace plenk {
namespace {

// Text is placed by a shaped line's advance and measured for bounds by the
// font's metrics: the two must agree to the last bit, or centred labels
// drift from the boxes measured for them.
TEST(ShapedLines, AdvanceIsWhatTheFontMetricsGive) {
  testing::guiApp();
  const char* texts[] = {
      "",     " ",  "Hello world",  "trailing spaces   ", "\ttab\tstops", "AVAWAV Ta To", "ﬁfl office",
      "e\xCC\x81 combining",        "日本語の文章",      "👍🏽 👩‍💻 ok",  "مرحبا بالعالم", "क्षत्रिय",
      "mixed Größe ✓ 123",          "\xC2\xA0nbsp\xC2\xA0"};
  ShapedLines lines;
  for (const auto& preset : kFontPresets) {
    for (const TextStyle style : {TextStyle{16, false, false}, TextStyle{20, true, false}, TextStyle{33.5, false, true}}) {
      const QFontMetricsF metrics(textFont(preset.fontFamily, style));
      for (const char* text : texts) {
        lines.beginPaint();
        const double advance = lines.line(FontSpec{preset.fontFamily, style}, text).advance;
        EXPECT_EQ(advance, metrics.horizontalAdvance(QString::fromUtf8(text)))
            << preset.fontFamily << " " << style.size << " [" << text << "]";
      }
    }
  }
}

// A line is shaped once for the whole program; every painting thread draws
// its glyphs in a face of its own and must leave the same pixels, whether the
// glyphs are shared (the font's first face holds them all) or the line needs
// fallback faces and is laid out per thread.
TEST(ShapedLines, EveryThreadDrawsTheOneShapeAlike) {
  testing::guiApp();
  struct Case {
    const char* text;
    bool latin;  // every glyph in the first face, a bundled font
  };
  // The last needs whatever faces the machine has for its script and emoji.
  const Case cases[] = {{"Hello world", true}, {"AVAWAV Ta To", true}, {"office fit", true}, {"日本語 and 👍🏽", false}};
  const FontSpec font{kFontPresets[0].fontFamily, TextStyle{20, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::shared_ptr<const LineShape> here = lineShape(font, c.text);
    if (c.latin) EXPECT_TRUE(here->glyphsShared);
    EXPECT_EQ(lineShape(font, c.text), here) << "shaped again";
    const auto drawn = [&](std::shared_ptr<const LineShape>* seen) {
      ShapedLines lines;
      QImage image(400, 60, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      painter.scale(1.5, 1.5);  // as a zoomed camera draws
      drawTextLine(painter, lines, font, c.text, {4.3, 20.2}, HAlign::Left);
      painter.end();
      if (seen) *seen = lines.line(font, c.text).shape;
      return image;
    };
    std::shared_ptr<const LineShape> elsewhere;
    QImage other;
    std::thread worker([&] { other = drawn(&elsewhere); });
    worker.join();
    EXPECT_EQ(elsewhere, here) << "the worker shaped the line again";
    const QImage mine = drawn(nullptr);
    EXPECT_TRUE(mine == other) << "threads drew different pixels";
    bool inked = false;
    for (int y = 0; y < mine.height() && !inked; ++y) {
      for (int x = 0; x < mine.width() && !inked; ++x) inked = qAlpha(mine.pixel(x, y)) > 0;
    }
    EXPECT_TRUE(inked);
  }
  // Forgotten shapes are made anew, from the same text alike.
  const std::shared_ptr<const LineShape> before = lineShape(font, "Hello world");
  forgetLineShapes();
  const std::shared_ptr<const LineShape> after = lineShape(font, "Hello world");
  EXPECT_NE(after, before);
  EXPECT_EQ(after->advance, before->advance);
  EXPECT_EQ(after->glyphs, before->glyphs);
}

}  // namespace
}  // namespace plenk
