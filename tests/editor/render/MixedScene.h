/*
 * Builds elements of every type whose styles, sizes and positions come from one Mersenne Twister
 * seeded in the constructor. make asks next for each element, then stamps it with the id "e<i>", a
 * draw seed and, for some indices, an angle or opacity. next draws a style, picks the type from i
 * % 17 and leaves the geometry to shape, line or freehand. All draws share rng_, so the scene
 * depends on their order as well as on the seed: adding or reordering any pick or uniform call
 * changes every later element.
 */
#pragma once
// A random scene of every element type with the style variety the painter
// reacts to, the same for the same seed: for tests that compare paints.

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/ElementFactory.h"
#include "editor/model/ElementList.h"
#include "editor/model/Field.h"
#include "editor/model/Style.h"
#include "platform/json/Json.h"

namespace plenk::test {

// Random elements of every type with the style variety the painter reacts
// to: fills, dashes, roughness, widths, opacity, rotation, labels that
// overflow their shapes, heads of every kind, end labels, mind-map branches.
class MixedScene {
 public:
  explicit MixedScene(unsigned seed) : rng_(seed) {}

  // Returns an empty list for a count of 0 or less. Ids run e0, e1, … in index order, and the
  // mind-node parents in next depend on that.
  ElementList make(int count) {
    std::vector<Element> out;
    for (int i = 0; i < count; ++i) {
      Element e = next(i);
      // The draw seed is rng_() % 100000 plus one, so it lies in 1..100000 and is never 0.
      e = e.with({{Field::Id, Json("e" + std::to_string(i))}, {Field::Seed, Json(static_cast<double>(1 + rng_() % 100000))}});
      // Indices 1, 5, 9, … get an angle in [-pi, pi).
      if (i % 4 == 1) e = e.with(Field::Angle, Json(uniform(-std::numbers::pi, std::numbers::pi)));
      // Indices 2, 11, 20, … get an opacity in [20, 100).
      if (i % 9 == 2) e = e.with(Field::Opacity, Json(uniform(20, 100)));
      out.push_back(std::move(e));
    }
    return ElementList(std::move(out));
  }

 private:
  // Position, style and label are drawn for every element before its type is chosen, so types that
  // ignore them still consume those draws.
  Element next(int i) {
    const double x = uniform(0, 1400);
    const double y = uniform(0, 1000);
    Style style;
    style.strokeColor = pick({"#1e1e1e", "#e03131", "#1971c2", "transparent"});
    style.backgroundColor = pick({"transparent", "#ffc9c9", "#a5d8ff", "#b2f2bb"});
    style.fillStyle = pick({"hachure", "cross-hatch", "solid", "dots", "none"});
    style.strokeWidth = pick({1.0, 2.0, 4.0, 9.0});
    style.strokeStyle = pick({"solid", "dashed", "dotted"});
    style.roughness = pick({0.0, 1.0, 2.0, 3.5});
    style.fontSize = pick({16.0, 20.0, 36.0});
    style.startArrowhead = pick({"none", "arrow", "triangle", "diamond", "dot", "cf-zero-many", "cf-one"});
    style.endArrowhead = pick({"arrow", "triangle-hollow", "diamond-filled", "cf-zero-one", "cf-one-many", "none"});
    style.labelPosition = pick({"on-line", "parallel"});
    const std::string label = pick({"", "a", "a label far wider than its shape", "two\nlines", "tab\tstop"});
    switch (i % 17) {
      case 0: return shape("rectangle", x, y, style, label);
      case 1: return shape("ellipse", x, y, style, label);
      case 2: return shape("diamond", x, y, style, label);
      case 3: return shape("stadium", x, y, style, label);
      case 4: return shape("parallelogram", x, y, style, label);
      case 5: return shape("connector", x, y, style, label);
      case 6: return shape("hexagon", x, y, style, label);
      case 7: return shape("note", x, y, style, "").with(Field::Text, Json("a note with some words to wrap round"));
      case 8: return createImageElement(x, y, uniform(20, 200), uniform(20, 200), "");
      case 9:
      // The type follows the parity of i, not the case: i = 9 gives an arrow, i = 10 a line, i =
      // 26 a line and i = 27 an arrow.
      case 10: return line(i % 2 ? "arrow" : "line", x, y, style, label);
      case 11: return freehand(x, y, style);
      case 12: {
        const double w = uniform(40, 200);
        const double h = uniform(40, 200);
        // An outer w × h rectangle and a triangle lying inside it.
        JsonArray rings{pointsToJson({{0, 0}, {w, 0}, {w, h}, {0, h}}),
                        pointsToJson({{w / 4, h / 4}, {w * 3 / 4, h / 4}, {w / 2, h * 3 / 4}})};
        return createElement("path", x, y, style)
            .with({{Field::Width, Json(w)}, {Field::Height, Json(h)}, {Field::Subpaths, Json(std::move(rings))},
                   {Field::Label, Json(label)}});
      }
      case 13: {
        JsonArray attributes{Json("- name: string"), Json("- a much longer attribute: type")};
        JsonArray methods{Json::object({{"text", "+ run(): void"}, {"abstract", true}})};
        return createElement("object", x, y, style)
            .with({{Field::ObjectName, Json("Order")}, {Field::Attributes, Json(std::move(attributes))},
                   {Field::Methods, Json(std::move(methods))}, {Field::ClassKind, Json(pick({"class", "interface"}))}});
      }
      case 14: {
        JsonArray attributes{Json("PK id"), Json("FK customer_id"), Json("total")};
        return createElement("entity", x, y, style)
            .with({{Field::ObjectName, Json("Invoice")}, {Field::Attributes, Json(std::move(attributes))}});
      }
      case 15: {
        // An empty label is replaced so that the text element always has words.
        const std::string text = label.empty() ? std::string("text") : label;
        return createElement("text", x, y, style)
            .with({{Field::Width, Json(40)}, {Field::Height, Json(20)}, {Field::Text, Json(text)}});
      }
      default: {
        // A branch of the previous mind node, or a root for the first.
        const bool root = i < 17;
        // Only i = 16 satisfies i < 17 in this case, so there is at most one root.
        Element e = createElement("mindNode", x, y, style)
                        .with({{Field::Text, Json(root ? "central idea" : "branch")},
                               {Field::MindLevel, Json(root ? 0 : 1 + static_cast<int>(rng_() % 3))},
                               {Field::BranchColor, Json("#2f9e44")}});
        // Relies on make's "e<i>" ids: i = 33 names e16 and i = 50 names e33, so the branches form
        // a chain. Their drawn level of 1..3 does not follow that depth.
        if (!root) e = e.with(Field::MindParent, Json("e" + std::to_string(i - 17)));
        return e;
      }
    }
  }

  Element shape(std::string_view type, double x, double y, const Style& style, const std::string& label) {
    // Some tall stadiums, whose arcs bulge out of their box.
    const double w = uniform(10, 260);
    // The && binds before ?:, so rng_ is drawn only for stadiums. On an odd draw h = 3w (w = 50
    // gives 150), and no second uniform is drawn.
    const double h = type == "stadium" && rng_() % 2 ? w * 3 : uniform(10, 180);
    return createElement(type, x, y, style)
        .with({{Field::Width, Json(w)}, {Field::Height, Json(h)}, {Field::Label, Json(label)}});
  }

  Element line(std::string_view type, double x, double y, const Style& style, const std::string& label) {
    std::vector<Point> pts{{0, 0}};
    // Adds 1 to 3 points after the origin, each up to ±300 per axis from the last. Width and
    // height come from the last point alone.
    for (unsigned k = 1 + rng_() % 3; k > 0; --k) pts.push_back(pts.back() + Point{uniform(-300, 300), uniform(-300, 300)});
    return createElement(type, x, y, style)
        .with({{Field::Points, pointsToJson(pts)},
               {Field::Width, Json(std::abs(pts.back().x))},
               {Field::Height, Json(std::abs(pts.back().y))},
               {Field::Label, Json(label)},
               {Field::StartLabel, Json(pick({"", "0..*", "1"}))},
               {Field::EndLabel, Json(pick({"", "many", "N"}))}});
  }

  Element freehand(double x, double y, const Style& style) {
    std::vector<Point> pts;
    const int n = 12 + static_cast<int>(rng_() % 30);
    const double r = uniform(20, 120);
    const bool loop = rng_() % 2;
    for (int k = 0; k < n; ++k) {
      const double t = static_cast<double>(k) / (n - 1);
      // n is 12..41, so n - 1 is never zero. A loop spans a full turn and returns to its start;
      // otherwise the angle stops at 3 radians, giving an open arc.
      const double a = t * (loop ? 2 * std::numbers::pi : 3);
      pts.push_back({r * std::cos(a) + uniform(-3, 3), r * std::sin(a) + uniform(-3, 3)});
    }
    return createElement("draw", x, y, style).with(Field::Points, pointsToJson(pts));
  }

  // The index is taken modulo the list's size, so the list must not be empty. The chosen string is
  // copied into a std::string.
  std::string pick(std::initializer_list<const char*> options) { return options.begin()[rng_() % options.size()]; }
  double pick(std::initializer_list<double> options) { return options.begin()[rng_() % options.size()]; }
  // A fresh distribution per call keeps no state of its own between draws; the result lies in [lo,
  // hi).
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

  std::mt19937 rng_;
};

}  // namespace plenk::test
