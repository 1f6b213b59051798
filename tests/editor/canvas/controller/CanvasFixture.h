/*
 * Builds scene elements as plain JSON records and drives a CanvasController bound to its own
 * SceneStore through synthetic pointer events. The element builders wrap a JSON object in an
 * Element, and `at` packs screen coordinates, shift, button and pressure into a PointerInput. The
 * fixture counts repaints, sizes the canvas, and then sets the camera to the origin at zoom 1.
 * That last step comes after the resize, so any fit the first size triggers is overwritten. Read
 * helpers go through the store's state: undo steps are the length of the past history, and a
 * missing id reports a test failure instead of crashing.
 */
#pragma once
// A canvas controller on a scene store of its own, driven by plain pointer
// events. The viewport is 800 x 600 and the camera sits at the origin at zoom
// 1, so viewport pixels and scene units agree until a test moves the camera.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../ToolNames.h"
#include "editor/canvas/CanvasController.h"
#include "editor/model/Element.h"
#include "editor/model/ElementList.h"
#include "editor/model/SceneStore.h"

namespace plenk::canvas_test {

inline Element record(std::initializer_list<std::pair<std::string_view, Json>> fields) {
  return Element(Json::object(fields));
}

inline Element shape(std::string_view type, std::string_view id, double x, double y, double w, double h) {
  return record({{"id", id}, {"type", type}, {"x", x}, {"y", y}, {"width", w}, {"height", h}, {"angle", 0}});
}

inline Element rect(std::string_view id, double x, double y, double w, double h) {
  return shape("rectangle", id, x, y, w, h);
}

inline Element line(std::string_view id, double x, double y, const std::vector<Point>& points,
                    std::string_view type = "line") {
  return record({{"id", id}, {"type", type}, {"x", x}, {"y", y}, {"width", 0}, {"height", 0}, {"angle", 0},
                 {"points", pointsToJson(points)}, {"startBinding", nullptr}, {"endBinding", nullptr}});
}

inline Element mindNode(std::string_view id, double x, double y, int level, Json parent) {
  return record({{"id", id}, {"type", "mindNode"}, {"x", x}, {"y", y}, {"width", 0}, {"height", 0}, {"angle", 0},
                 {"fontSize", 20}, {"text", "idea"}, {"mindLevel", level}, {"mindParent", std::move(parent)}});
}

inline PointerInput at(double sx, double sy, bool shift = false, int button = 0, double pressure = 0) {
  PointerInput in;
  in.sx = sx;
  in.sy = sy;
  in.shift = shift;
  in.button = button;
  in.pressure = pressure;
  return in;
}

class CanvasFixture : public ::testing::Test {
 protected:
  CanvasFixture() {
    // Counting repaints lets tests check that something, such as a decoded picture, asks for
    // another frame.
    canvas.onRepaint = [this] { ++repaints; };
    canvas.resize(800, 600);
    store.setCamera({0, 0, 1});
  }

  const SceneState& state() const { return store.state(); }
  // Puts elements in the scene without an undo step.
  void scene(std::vector<Element> elements) { store.setElements(ElementList(std::move(elements))); }
  // On a missing id this records a failure and returns a static empty Element, so the test can go
  // on without dereferencing null. The reference stays valid because the fallback is static.
  const Element& el(std::string_view id) const {
    const Element* e = state().elements.find(id);
    if (!e) ADD_FAILURE() << "no element " << id;
    static const Element none;
    return e ? *e : none;
  }
  // Each committed gesture is expected to add exactly one entry here. A count of 0 therefore means
  // nothing reached the undo history.
  std::size_t steps() const { return state().past.size(); }
  const std::vector<std::string>& selected() const { return state().selectedIds; }
  void useTool(std::string_view name) { store.setTool(toolNamed(name)); }

  void press(double x, double y, bool shift = false) { canvas.pointerDown(at(x, y, shift)); }
  void moveTo(double x, double y, bool shift = false) { canvas.pointerMove(at(x, y, shift)); }
  void release(double x, double y, bool shift = false) { canvas.pointerUp(at(x, y, shift)); }
  void click(double x, double y, bool shift = false) {
    press(x, y, shift);
    release(x, y, shift);
  }
  // One intermediate move at the midpoint comes before the final one, so the controller always
  // sees two moves. For example, drag(100, 100, 200, 150) moves to (150, 125) and then to (200,
  // 150).
  void drag(double x0, double y0, double x1, double y1, bool shift = false) {
    press(x0, y0, shift);
    moveTo((x0 + x1) / 2, (y0 + y1) / 2, shift);
    moveTo(x1, y1, shift);
    release(x1, y1, shift);
  }

  SceneStore store;
  // Members initialise in declaration order, so the store exists before the controller takes it;
  // swapping these two lines would hand the controller an unbuilt store.
  CanvasController canvas{store};
  int repaints = 0;
};

}  // namespace plenk::canvas_test
