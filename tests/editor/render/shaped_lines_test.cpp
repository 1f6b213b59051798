#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <string>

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

}  // namespace
}  // namespace plenk
