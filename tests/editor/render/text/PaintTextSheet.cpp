// plenk-paint-text-sheet: paints a document (connectors, labels, text, notes,
// class, entity and mind-map boxes) into a PNG to look at.
// Usage: plenk-paint-text-sheet IN.plenk OUT.png [scale] [background]
//        [--edit=ID] [--override=ID:ROW]...

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/BundledFonts.h"
#include "editor/model/Document.h"
#include "editor/model/Geometry.h"
#include "editor/render/QtTextMeasurer.h"
#include "editor/render/ScenePainter.h"

using namespace plenk;

int main(int argc, char** argv) {
  // A QGuiApplication must exist before fonts are registered or text is measured and painted, so
  // it is created ahead of argument checks.
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: plenk-paint-text-sheet IN.plenk OUT.png [scale] [background]\n");
    return 2;
  }
  registerBundledFonts();
  installQtTextMeasurer();

  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const QByteArray text = file.readAll();
  const Result<Document> doc = parseDocument(std::string_view(text.constData(), static_cast<size_t>(text.size())));
  if (!doc) {
    std::fprintf(stderr, "%s\n", doc.error().c_str());
    return 1;
  }

  const double scale = argc > 3 ? std::atof(argv[3]) : 1.5;
  // The fourth argument is taken as the background only when it does not start with '-', so an
  // option flag there leaves the default white.
  const std::string background = argc > 4 && argv[4][0] != '-' ? argv[4] : "#ffffff";
  PaintRequest request;
  request.elements = doc->elements;
  request.background = background;
  // Options are scanned from the third argument on, so they may follow IN and OUT in any order;
  // the scale and background arguments match neither prefix and are skipped.
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with("--edit=")) request.editingId = arg.substr(7);
    if (arg.starts_with("--override=")) {
      const auto colon = arg.find(':');
      // 11 is the length of "--override=", so "--override=box1:2" gives id "box1" and row 2;
      // repeated flags for one id add rows to its set.
      request.overrides[arg.substr(11, colon - 11)].insert(std::atoi(arg.c_str() + colon + 1));
    }
  }
  const std::optional<Rect> bounds = sceneBounds(doc->elements);
  // A document with no bounds is framed as a 100 by 100 area at the origin.
  const Rect area = bounds.value_or(Rect{0, 0, 100, 100});
  constexpr double kMargin = 40;
  // The camera starts 40 units above and left of the content at zoom 1, and dpr carries the scale;
  // bounds 100 wide at scale 1.5 give (100 + 80) * 1.5 = 270 pixels.
  request.camera = {area.x - kMargin, area.y - kMargin, 1};
  request.dpr = scale;
  QImage scene(static_cast<int>((area.width + 2 * kMargin) * scale), static_cast<int>((area.height + 2 * kMargin) * scale),
               QImage::Format_ARGB32_Premultiplied);
  paintScene(scene, request);

  QImage out(scene.size(), QImage::Format_ARGB32_Premultiplied);
  // The painted scene is laid over a plain fill of the background, with "transparent" keeping
  // alpha 0.
  out.fill(background == "transparent" ? QColor(Qt::transparent) : QColor::fromString(background));
  QPainter painter(&out);
  painter.drawImage(0, 0, scene);
  painter.end();
  // The exit status is 0 only when the image was written; QImage picks the format from OUT's
  // extension.
  return out.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
