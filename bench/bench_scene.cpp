// The shared benchmark scene (declared in BenchScene.h); holds no benchmarks.

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "assets/BundledFonts.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/MindMetrics.h"
#include "editor/model/Style.h"
#include "editor/model/TextMetrics.h"
#include "editor/render/QtTextMeasurer.h"

namespace plenk::bench {

namespace {

// Builds the mixed bench scene from a single std::mt19937, so the order in which helpers draw from
// rng_ fixes every later element: adding, removing or reordering a draw changes the whole scene
// for a given seed.
class SceneMaker {
 public:
  SceneMaker(int count, unsigned seed)
      : rng_(seed), side_(std::sqrt(static_cast<double>(std::max(count, 1))) * 220) {}

  std::vector<Element> make(int count) {
    std::vector<Element> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      // next() also updates style_, which stays shared by the helpers until the following element
      // overwrites it.
      Element e = next(i);
      // Fixed identities: the factory draws ids and seeds from the system.
      e = e.with({{Field::Id, Json(idFor(i))}, {Field::Seed, Json(static_cast<double>(rng_() % 2147483647u))}});
      // Every 25th element turns; every 12th starts a group of its next neighbours.
      if (i % 25 == 7) e = e.with(Field::Angle, Json(uniform(-std::numbers::pi, std::numbers::pi)));
      // For example, elements 24, 25 and 26 share idFor(2), which is "AAAAAAAAAAAC", with its
      // first letter swapped for G: "GAAAAAAAAAAC".
      if (i % 12 < 3) e = e.with(Field::GroupId, Json("G" + idFor(i / 12).substr(1)));
      // Remembered after the id, angle and group are set, so the next mind node is placed near
      // whatever element came just before it.
      previousX_ = e.x();
      previousY_ = e.y();
      out.push_back(std::move(e));
    }
    return out;
  }

 private:
  Element next(int i) {
    const double x = uniform(0, side_);
    const double y = uniform(0, side_);
    // Position and style are drawn before the kind is chosen, so measured kinds consume the same
    // draws as the others.
    style_.strokeColor = pick({"#1e1e1e", "#e03131", "#1971c2", "#2f9e44"});
    style_.backgroundColor = pick({"transparent", "transparent", "#ffc9c9", "#a5d8ff", "#b2f2bb"});
    style_.fillStyle = pick({"hachure", "cross-hatch", "solid", "dots"});
    // Only the first three font presets are ever used.
    style_.fontFamily = std::string(kFontPresets[static_cast<std::size_t>(rng_() % 3)].fontFamily);
    style_.fontSize = pick({16.0, 20.0, 28.0});
    // A tenth of the scene is measured content: class boxes, entities and texts.
    if (i % 10 == 0) {
      // Element 0 is a class box, 10 an entity, 20 a text, then 30 a class box again.
      switch ((i / 10) % 3) {
        case 0: return classBox(x, y);
        case 1: return entity(x, y);
        default: return text(x, y);
      }
    }
    // Fourteen equally likely kinds; a value of 13 falls to the default branch.
    switch (rng_() % 14) {
      case 0: return shape("rectangle", x, y);
      case 1: return shape("ellipse", x, y);
      case 2: return shape("diamond", x, y);
      case 3: return shape("stadium", x, y);
      case 4: return shape("parallelogram", x, y);
      case 5: return shape("connector", x, y);
      case 6: return note(x, y);
      case 7: return createImageElement(x, y, uniform(60, 300), uniform(60, 300), kPicture);
      case 8: return polyline("line", x, y, i);
      case 9: return polyline("arrow", x, y, i);
      case 10: return freehand(x, y, false);
      case 11: return freehand(x, y, true);
      case 12: return path(x, y);
      // A branch sits near its parent (the element before it), as in a real
      // map, so its ribbon is a short stroke rather than one across the scene.
      default: return mindNode(previousX_ + uniform(160, 360), previousY_ + uniform(-160, 160), i);
    }
  }

  Element shape(std::string_view type, double x, double y) {
    const bool connector = type == "connector";
    // Connector shapes keep a fixed 40 x 40 size; other shapes get a random size.
    const double w = connector ? 40 : uniform(60, 260);
    const double h = connector ? 40 : uniform(40, 180);
    Element e = createElement(type, x, y, style_).with({{Field::Width, Json(w)}, {Field::Height, Json(h)}});
    if (rng_() % 2) e = e.with(Field::Label, Json(words(1 + rng_() % 3)));
    return e;
  }

  Element note(double x, double y) {
    return createElement("note", x, y, style_)
        .with({{Field::Width, Json(200)}, {Field::Height, Json(uniform(120, 240))}, {Field::Text, Json(words(12))}});
  }

  Element text(double x, double y) {
    std::string t = words(2 + rng_() % 4);
    if (rng_() % 2) t.append("\n").append(words(3));
    // The box takes its size from measureText at the element's own font and size, so the stored
    // size matches the text.
    const TextSize size = measureText(t, style_.fontSize, style_.fontFamily);
    return createElement("text", x, y, style_)
        .with({{Field::Width, Json(size.width)}, {Field::Height, Json(size.height)}, {Field::Text, Json(t)}});
  }

  Element classBox(double x, double y) {
    JsonArray attributes;
    JsonArray methods;
    // Zero to five attributes and zero to four methods; only the last method pushed (k == 1) is
    // marked abstract.
    for (unsigned k = rng_() % 6; k > 0; --k) attributes.push_back(Json("- " + word() + ": " + word()));
    for (unsigned k = rng_() % 5; k > 0; --k) {
      methods.push_back(Json::object({{"text", "+ " + word() + "(" + word() + "): void"}, {"abstract", k == 1}}));
    }
    Element e = createElement("object", x, y, style_)
                    .with({{Field::ObjectName, Json(capitalised(word()) + capitalised(word()))},
                           {Field::Attributes, Json(std::move(attributes))},
                           {Field::Methods, Json(std::move(methods))},
                           {Field::ClassKind, Json(pick({"class", "abstract", "interface"}))}});
    // The size is computed after names and members are set, because it depends on them.
    const BoxSize s = classBoxSize(e);
    return e.with({{Field::Width, Json(s.width)}, {Field::Height, Json(s.height)}});
  }

  Element entity(double x, double y) {
    // Every entity starts with the "PK id" column; of the zero to five added columns, the last one
    // gets the FK prefix.
    JsonArray attributes{Json("PK id")};
    for (unsigned k = rng_() % 6; k > 0; --k) {
      attributes.push_back(Json(std::string(k == 1 ? "FK " : "") + word() + "_" + word()));
    }
    Element e = createElement("entity", x, y, style_)
                    .with({{Field::ObjectName, Json(capitalised(word()))}, {Field::Attributes, Json(std::move(attributes))}});
    const BoxSize s = entityBoxSize(e);
    return e.with({{Field::Width, Json(s.width)}, {Field::Height, Json(s.height)}});
  }

  Element polyline(std::string_view type, double x, double y, int i) {
    // Two to four points, starting at the origin, each offset from the one before by up to 250
    // units on each axis.
    std::vector<Point> pts{{0, 0}};
    for (unsigned k = 1 + rng_() % 3; k > 0; --k) pts.push_back(pts.back() + Point{uniform(-250, 250), uniform(-250, 250)});
    Element e = createElement(type, x, y, style_).with(Field::Points, pointsToJson(pts));
    const double w = pts.back().x;
    const double h = pts.back().y;
    e = e.with({{Field::Width, Json(std::abs(w))}, {Field::Height, Json(std::abs(h))}});
    // Bind to nearby-numbered elements (they may lie anywhere: bindings only name ids).
    if (i > 2) {
      e = e.with({{Field::StartBinding, Json::object({{"elementId", idFor(i - 1)}})},
                  {Field::EndBinding, Json::object({{"elementId", idFor(i - 2)}, {"fx", 0.5}, {"fy", 0}})}});
    }
    if (rng_() % 3 == 0) e = e.with(Field::Label, Json(words(2)));
    return e;
  }

  Element freehand(double x, double y, bool loop) {
    std::vector<Point> pts;
    std::vector<Json> pressures;
    // Twenty to seventy-nine samples, with t running from 0 to 1 inclusive.
    const int n = 20 + static_cast<int>(rng_() % 60);
    const double r = uniform(30, 120);
    for (int k = 0; k < n; ++k) {
      const double t = static_cast<double>(k) / (n - 1);
      if (loop) {
        // The loop stops at 97 percent of a turn, so the stroke's ends do not meet.
        const double a = t * 2 * std::numbers::pi * 0.97;
        pts.push_back({r + r * std::cos(a) + uniform(-2, 2), r + r * std::sin(a) + uniform(-2, 2)});
      } else {
        pts.push_back({t * r * 3, 20 * std::sin(t * 9) + uniform(-2, 2)});
      }
      pressures.push_back(Json(uniform(0.3, 0.8)));
    }
    const Point first = pts.front();
    // Points are shifted so that the first one lies at the origin, relative to the element's x and
    // y.
    for (Point& p : pts) p = p - first;
    return createElement("draw", x, y, style_)
        .with({{Field::Points, pointsToJson(pts)}, {Field::Pressures, Json(std::move(pressures))}});
  }

  Element path(double x, double y) {
    const double w = uniform(80, 240);
    const double h = uniform(80, 240);
    JsonArray rings{pointsToJson({{0, 0}, {w, 0}, {w, h}, {0, h}})};
    // Half of the paths also get an inner triangle as a second ring.
    if (rng_() % 2) rings.push_back(pointsToJson({{w / 4, h / 4}, {w * 3 / 4, h / 4}, {w / 2, h * 3 / 4}}));
    return createElement("path", x, y, style_)
        .with({{Field::Width, Json(w)}, {Field::Height, Json(h)}, {Field::Subpaths, Json(std::move(rings))}});
  }

  Element mindNode(double x, double y, int i) {
    const int level = 1 + static_cast<int>(rng_() % 3);
    return createElement("mindNode", x, y, style_)
        .with({{Field::FontFamily, Json(kMindFonts[rng_() % kMindFonts.size()].fontFamily)},
               {Field::Text, Json(word())},
               {Field::MindLevel, Json(level)},
               {Field::MindParent, Json(idFor(i > 0 ? i - 1 : 0))},
               {Field::BranchColor, Json(pick({"#e03131", "#1971c2", "#2f9e44"}))}});
  }

  std::string word() {
    static constexpr const char* kWords[] = {"order",  "customer", "ledger", "account", "invoice", "shipment",
                                             "review", "payment",  "idea",   "branch",  "process", "decide",
                                             "start",  "end",      "total",  "amount",  "name",    "address"};
    return kWords[rng_() % std::size(kWords)];
  }
  std::string words(unsigned n) {
    std::string out;
    for (unsigned k = 0; k < n; ++k) {
      if (k) out += ' ';
      out += word();
    }
    return out;
  }
  static std::string capitalised(std::string w) {
    // Assumes a lowercase ASCII first letter, which holds for every entry of word().
    if (!w.empty()) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    return w;
  }
  // Writes i in base 64 into twelve characters, last digit rightmost, with 'A' as digit zero
  // padding the left. For example, 65 gives "AAAAAAAAAABB" and 0 gives twelve A's.
  static std::string idFor(int i) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    std::string id(12, 'A');
    for (int k = 11; k >= 0 && i > 0; --k, i /= 64) id[static_cast<std::size_t>(k)] = kAlphabet[i % 64];
    return id;
  }
  template <typename T>
  T pick(std::initializer_list<T> options) {
    return options.begin()[rng_() % options.size()];
  }
  // Returns a std::string, so callers such as Json(pick({...})) get a string rather than a raw
  // pointer.
  std::string pick(std::initializer_list<const char*> options) { return pick<const char*>(options); }
  // Draws from the half-open range [lo, hi) using a fresh distribution on each call.
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

  static constexpr const char* kPicture = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAX+XDSwAAAABJRU5ErkJggg==";

  std::mt19937 rng_;
  double side_;
  double previousX_ = 0;
  double previousY_ = 0;
  Style style_;
};

}  // namespace

// Ids and element seeds depend only on count and seed, since both overwrite what the factory drew.
ElementList makeMixedScene(int count, unsigned seed) {
  SceneMaker maker(count, seed);
  return ElementList(maker.make(count));
}

void useRealFonts() {
  // The static local makes the setup run once per process, however many benchmarks call it.
  static const bool ready = [] {
    // A widgets application: the in-place text field is a widget.
    if (!QGuiApplication::instance()) {
      // Defaults to the offscreen platform so the benchmarks need no display; a platform already
      // set in the environment is kept.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      // Static because QApplication keeps references to argc and argv for its whole lifetime.
      static int argc = 1;
      static char name[] = "plenk-bench";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
    // Fonts are registered and the Qt measurer installed only after an application exists.
    registerBundledFonts();
    installQtTextMeasurer();
    return true;
  }();
  (void)ready;
}

}  // namespace plenk::bench
