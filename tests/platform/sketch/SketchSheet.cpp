// plenk-sketch-sheet: draws every sketch operation in every fill style at
// roughness 0, 1 and 2, dashed and dotted outlines, a path with a hole, and
// freehand strokes of rising pressure, into one PNG to look at.
// Usage: plenk-sketch-sheet [out.png]   (default: sketch-sheet.png)

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/freehand/Freehand.h"
#include "platform/sketch/SketchDrawer.h"

using namespace plenk;
using sketch::FillStyle;
using sketch::Point;
using sketch::SketchCanvas;
using sketch::SketchOptions;

namespace {

// Grid geometry: twelve columns, one per roughness (0 to 2) and fill style pair, and one row per
// operation. kLeft leaves room for the row labels drawn at x 6, and kTop leaves room for the two
// header lines drawn at y 18 and 38.
constexpr int kCellW = 118;
constexpr int kCellH = 104;
constexpr int kLeft = 110;
constexpr int kTop = 50;

// These three arrays are indexed together by the style column s, so the name, FillStyle and fill
// colour of a column must stay in the same order.
const char* kStyleNames[] = {"hachure", "cross-hatch", "dots", "solid"};
const FillStyle kStyles[] = {FillStyle::Hachure, FillStyle::CrossHatch, FillStyle::Dots, FillStyle::Solid};
const char* kFills[] = {"#a5d8ff", "#ffc9c9", "#b2f2bb", "#ffec99"};

// A square with a square hole and a half-round top: move, line, arc and close.
std::string holePath(double x, double y) {
  // std::to_string prints six decimals, so every coordinate appears in the path text as, for
  // example, 30.000000.
  auto n = [](double v) { return std::to_string(v); };
  // The outline starts at (x, y+30), arcs with radii 40 and 30 over to (x+80, y+30), then runs
  // down and back. A second subpath uses relative h and v moves to draw a 36 by 36 square from
  // (x+22, y+28) inside that outline.
  return "M " + n(x) + " " + n(y + 30) + " A 40 30 0 0 1 " + n(x + 80) + " " + n(y + 30) + " L " + n(x + 80) +
         " " + n(y + 80) + " L " + n(x) + " " + n(y + 80) + " Z M " + n(x + 22) + " " + n(y + 28) + " h 36 v 36 h -36 z";
}

// Stadium as the scene painter builds it.
std::string stadiumPath(double x, double y, double w, double h) {
  // r is half the shorter side, taken as an absolute value so negative sizes still give a positive
  // radius. For 88 by 54, r is 27, so the straight edges run from x+27 to x+61 and each end is one
  // arc of radius 27.
  const double r = std::min(std::fabs(h) / 2, std::fabs(w) / 2);
  auto n = [](double v) { return std::to_string(v); };
  return "M " + n(x + r) + " " + n(y) + " L " + n(x + w - r) + " " + n(y) + " A " + n(r) + " " + n(r) + " 0 0 1 " +
         n(x + w - r) + " " + n(y + h) + " L " + n(x + r) + " " + n(y + h) + " A " + n(r) + " " + n(r) + " 0 0 1 " +
         n(x + r) + " " + n(y) + " Z";
}

// op picks the shape for a row; 0 to 7 match opNames in main, and any other value draws nothing.
// Every shape is placed relative to the cell's top-left corner (x, y) and fits in about 100 by 90.
void drawOperation(SketchCanvas& c, int op, double x, double y, const SketchOptions& o) {
  switch (op) {
    case 0: c.rectangle(x + 8, y + 12, 84, 66, o); break;
    case 1: c.ellipse(x + 50, y + 45, 90, 64, o); break;
    case 2: c.circle(x + 50, y + 45, 74, o); break;
    case 3: {
      std::vector<Point> star;
      for (int k = 0; k < 10; ++k) {
        // The ten points alternate an outer radius of 42 and an inner radius of 18. They start
        // straight up at -pi/2 and step 36 degrees each, giving a five-pointed star centred at
        // (x+50, y+47).
        const double a = -std::numbers::pi / 2 + k * std::numbers::pi / 5, r = k % 2 ? 18 : 42;
        star.push_back({x + 50 + r * std::cos(a), y + 47 + r * std::sin(a)});
      }
      c.polygon(star, o);
      break;
    }
    // Both path strings are built at the origin, and the cell position is passed to path as a
    // separate offset.
    case 4: c.path(holePath(0, 0), {x + 10, y + 5}, o); break;
    case 5: c.path(stadiumPath(0, 0, 88, 54), {x + 6, y + 18}, o); break;
    case 6: {
      std::vector<Point> zig;
      // Six points 17 apart alternate between y+20 and y+70, spanning x+6 to x+91.
      for (int k = 0; k < 6; ++k) zig.push_back({x + 6 + k * 17.0, y + (k % 2 ? 70 : 20)});
      c.polyline(zig, o);
      break;
    }
    case 7: c.line(x + 8, y + 78, x + 92, y + 14, o); break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Falls back to the offscreen platform so the sheet renders without a display; a platform the
  // caller already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sketch-sheet.png");

  const char* opNames[] = {"rectangle", "ellipse", "circle", "polygon", "path (hole)", "path (stadium)",
                           "polyline", "line"};
  // Eight operation rows, two dash rows and two freehand rows.
  const int rows = 8 + 2 + 2;
  // For example, 110 + 12*118 + 20 = 1546 wide and 50 + 12*104 + 20 = 1318 high.
  QImage img(kLeft + 12 * kCellW + 20, kTop + rows * kCellH + 20, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  p.setFont(font);
  sketch::SketchCache cache;
  // The canvas holds the cache by pointer, so the cache is declared first and lives as long as the
  // canvas does.
  SketchCanvas canvas(p, &cache);

  for (int r = 0; r < 3; ++r) {
    p.setPen(Qt::black);
    // Each roughness header starts its group of four style columns, 4*kCellW = 472 px apart.
    p.drawText(kLeft + r * 4 * kCellW, 18, QStringLiteral("roughness %1").arg(r));
    for (int s = 0; s < 4; ++s) {
      p.setPen(QColor("#555"));
      p.drawText(kLeft + (r * 4 + s) * kCellW + 4, 38, kStyleNames[s]);
    }
  }
  p.setPen(QColor("#ddd"));
  // Grey separators sit 4 px left of columns 4 and 8, between the roughness groups, over the full
  // image height.
  for (int r = 1; r < 3; ++r) p.drawLine(kLeft + r * 4 * kCellW - 4, 0, kLeft + r * 4 * kCellW - 4, img.height());

  for (int op = 0; op < 8; ++op) {
    const double y = kTop + op * kCellH;
    p.setPen(Qt::black);
    p.drawText(6, static_cast<int>(y + 50), opNames[op]);
    for (int r = 0; r < 3; ++r) {
      for (int s = 0; s < 4; ++s) {
        SketchOptions o;
        // The seed depends on the operation and style but not on roughness, so the three roughness
        // cells of one shape share a seed. For example, op 2 with style 1 gets 1000 + 74 + 1 =
        // 1075.
        o.seed = 1000 + op * 37 + s;
        o.roughness = r;
        o.strokeColor = "#1e1e1e";
        o.strokeWidth = 2;
        // The polyline and the line (ops 6 and 7) are open shapes, so they get an empty fill
        // colour.
        o.fillColor = op >= 6 ? "" : kFills[s];
        o.fillStyle = kStyles[s];
        // save and restore keep any painter state changed while drawing one cell from carrying
        // into the next.
        canvas.painter().save();
        drawOperation(canvas, op, kLeft + (r * 4 + s) * kCellW, y, o);
        canvas.painter().restore();
      }
    }
  }

  // Dashed and dotted outlines (strokeWidth 2: dashes 8/8, dots 2/6), hachure fill
  // that stays solid-lined, with the hole of the path kept empty.
  const char* dashNames[] = {"dashed", "dotted"};
  for (int d = 0; d < 2; ++d) {
    const double y = kTop + (8 + d) * kCellH;
    p.setPen(Qt::black);
    p.drawText(6, static_cast<int>(y + 50), dashNames[d]);
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 4; ++k) {
        SketchOptions o;
        // The seed depends only on the column, so the dashed and dotted rows repeat the same
        // shapes at each roughness.
        o.seed = 77 + k;
        o.roughness = r;
        o.strokeColor = "#1971c2";
        o.strokeWidth = 2;
        // dashPatternFor reads o.strokeWidth, so the width must be set before this line.
        o.dashPattern = sketch::dashPatternFor(d == 0 ? "dashed" : "dotted", o.strokeWidth);
        o.fillColor = k == 3 ? "" : "#d0bfff";
        o.fillStyle = k == 1 ? FillStyle::CrossHatch : FillStyle::Hachure;
        // Column k maps to rectangle, ellipse (cross-hatched), hole path and polyline; the
        // polyline in k 3 has no fill.
        const int op = k == 0 ? 0 : k == 1 ? 1 : k == 2 ? 4 : 6;
        drawOperation(canvas, op, kLeft + (r * 4 + k) * kCellW, y, o);
      }
    }
  }

  // Freehand strokes: pressure rising 0 -> 1 along a wave, at three sizes; steady
  // pressures 0, 0.5 and 1; speed-simulated pressure; and a sketchy closed loop
  // with a hachure fill inside, as the painter draws a closed stroke.
  for (int row = 0; row < 2; ++row) {
    const double y = kTop + (10 + row) * kCellH;
    p.setPen(Qt::black);
    p.drawText(6, static_cast<int>(y + 50), row == 0 ? "freehand" : "freehand (2)");
    for (int k = 0; k < 6; ++k) {
      // Each freehand stroke spans two cells (236 px) and is 210 px wide, so six strokes fill the
      // twelve columns.
      const double x0 = kLeft + k * 2 * kCellW + 10;
      std::vector<freehand::StrokeSample> samples;
      const int n = 120;
      for (int i = 0; i < n; ++i) {
        // t runs from 0 to 1 over the 120 samples; in the default branch it also becomes the
        // pressure.
        const double t = static_cast<double>(i) / (n - 1);
        freehand::StrokeSample sm;
        if (row == 1 && k == 5) {
          // The loop runs 1.02 turns so its end passes its start, and a fivefold sine adds a
          // wobble to x.
          const double a = t * 2 * std::numbers::pi * 1.02;
          sm = {x0 + 100 + 70 * std::cos(a) + 6 * std::sin(5 * a), y + 48 + 36 * std::sin(a), 0.5};
        } else {
          // In row 1 the wave's height of 26 is scaled by cos(t*7), so it shrinks and flips sign
          // along the stroke.
          sm = {x0 + t * 210, y + 48 + 26 * std::sin(t * 2 * std::numbers::pi * 1.5) * (row == 1 ? std::cos(t * 7) : 1), t};
        }
        samples.push_back(sm);
      }
      freehand::FreehandOptions fo;
      double strokeWidth = row == 0 ? 1 + k * 0.6 : 2;
      // Size is 4.5 times the width. Row 0 widths go from 1 to 4 in steps of 0.6, giving sizes 4.5
      // to 18.
      fo.size = strokeWidth * 4.5;
      fo.thinning = 0.6;
      fo.smoothing = 0.5;
      fo.streamline = 0.5;
      fo.simulatePressure = false;
      if (row == 1) {
        // Columns 0, 1 and 2 override the rising pressure with a steady 0, 0.5 and 1.
        if (k < 3) for (auto& sm : samples) sm.pressure = k * 0.5;
        if (k == 3) fo.simulatePressure = true;
        if (k == 4) {  // a hand-written zig-zag with a sharp turn
          samples.clear();
          for (int i = 0; i < 60; ++i) {
            const double t = i / 59.0;
            // x goes out 150 px by t = 0.5 and then comes back, making the sharp turn mid-stroke
            // while pressure rises from 0.3 to 1.
            samples.push_back({x0 + 20 + (t < 0.5 ? t : 1 - t) * 300, y + 10 + t * 80, 0.3 + 0.7 * t});
          }
        }
        if (k == 5) {
          std::vector<Point> loop;
          // The fill polygon is drawn from the raw samples before the stroke, so the freehand
          // outline is painted on top of it.
          for (const auto& sm : samples) loop.push_back({sm.x, sm.y});
          SketchOptions so;
          so.seed = 9;
          so.roughness = 1;
          so.strokeColor = "none";
          so.strokeWidth = 2;
          so.fillColor = "#a5d8ff";
          canvas.polygon(loop, so);
        }
      }
      // The outline points are joined into one closed polygon. With the winding fill rule, parts
      // where the outline crosses itself stay filled instead of leaving gaps.
      const auto outline = freehand::freehandOutline(samples, fo);
      QPainterPath path;
      path.setFillRule(Qt::WindingFill);
      for (std::size_t i = 0; i < outline.size(); ++i) {
        if (i == 0) path.moveTo(outline[i].x, outline[i].y);
        else path.lineTo(outline[i].x, outline[i].y);
      }
      path.closeSubpath();
      p.fillPath(path, QColor(row == 0 ? "#1e1e1e" : "#c2255c"));
    }
  }
  // Painting ends before the image is saved. The exit code is 1 only when the PNG cannot be
  // written.
  p.end();
  if (!img.save(out)) return 1;
  return 0;
}
