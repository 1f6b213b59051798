/*
 * Checks the pure helpers that carry a presentation from presenter to view: fitting the
 * presenter's visible area into the view's size, mapping the presenter's pointer, naming the file
 * and the diagram kind, and packing a scene into an event payload with an attachment and reading
 * it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "editor/presentation/PresentationScene.h"

namespace plenk {
namespace {

// Makes a scene that holds only the presenter's canvas size and camera.
PresentationScene presenterCanvas(double w, double h, Camera camera = {}) {
  PresentationScene scene;
  scene.viewportW = w;
  scene.viewportH = h;
  scene.camera = camera;
  return scene;
}

struct CameraCase {
  const char* what;
  PresentationScene scene;
  double width, height;
  Camera expected;
};

TEST(PresentationCamera, ShowsThePresentersAreaScaledAndCentred) {
  // Every expected camera follows zoom = z * min(W/w, H/h), with a floor of 0.0001, and x = cx +
  // w/(2z) - W/(2*zoom), and likewise for y. The presenter's centre therefore stays in the middle
  // of the view. For the taller view, zoom = 0.5 and y = 0 + 400/2 - 400/(2*0.5) = -200.
  const CameraCase cases[] = {
      // 1200 x 800 at zoom 1 in 1920 x 1080: the height fills, 150 pixels
      // (about 111 units) more on either side.
      {"wider view", presenterCanvas(1200, 800), 1920, 1080, Camera{-1000.0 / 9, 0, 1.35}},
      {"same size", presenterCanvas(1920, 1080, Camera{40, -20, 2}), 1920, 1080, Camera{40, -20, 2}},
      {"taller view", presenterCanvas(800, 400, Camera{0, 0, 1}), 400, 400, Camera{0, -200, 0.5}},
      {"no viewport: the view's own", presenterCanvas(0, 0, Camera{10, 10, 3}), 640, 480, Camera{10, 10, 3}},
      {"zoom never reaches 0", presenterCanvas(1e9, 1e9, Camera{0, 0, 0.1}), 10, 10,
       Camera{5e9 - 5 / 0.0001, 5e9 - 5 / 0.0001, 0.0001}},
  };
  for (const CameraCase& c : cases) {
    const Camera got = presentationCamera(c.scene, c.width, c.height);
    EXPECT_NEAR(got.zoom, c.expected.zoom, 1e-9) << c.what;
    // The tolerance grows with the size of the value, so the huge centre in the last row is
    // compared relatively.
    EXPECT_NEAR(got.x, c.expected.x, 1e-6 * std::max(1.0, std::abs(c.expected.x))) << c.what;
    EXPECT_NEAR(got.y, c.expected.y, 1e-6 * std::max(1.0, std::abs(c.expected.y))) << c.what;
  }
}

// A 1200 x 800 canvas fits a 1920 x 1080 view at 1.35, which leaves (1920 - 1620) / 2 = 150 pixels
// on the left and right.
TEST(PresentationCamera, PresenterPointerLandsWhereItPoints) {
  const PresentationScene scene = presenterCanvas(1200, 800);
  const auto at = [&](PresenterCursor cursor, const PresentationScene* s = nullptr, double w = 1920, double h = 1080) {
    return presenterCursorTarget(s, cursor, w, h);
  };
  const std::optional<Point> centre = at({600, 400, true}, &scene);
  ASSERT_TRUE(centre);
  EXPECT_DOUBLE_EQ(centre->x, 960);
  EXPECT_DOUBLE_EQ(centre->y, 540);
  const std::optional<Point> corner = at({0, 0, true}, &scene);
  ASSERT_TRUE(corner);
  EXPECT_DOUBLE_EQ(corner->x, 150);
  EXPECT_DOUBLE_EQ(corner->y, 0);
  // A hidden pointer, a missing scene or a zero view width each give no point.
  EXPECT_FALSE(at({600, 400, false}, &scene)) << "hidden";
  EXPECT_FALSE(at({600, 400, true})) << "no scene yet";
  EXPECT_FALSE(at({600, 400, true}, &scene, 0, 1080)) << "no size";
}

// The title is the last path part after either slash. Only a final ".plenk" is dropped, in any
// letter case, so ".plenk.bak" and ".plenklib" stay and a bare ".plenk" gives an empty title. A
// kind without a label is shown as it is.
TEST(PresentationScene, TitlesAndKindLabels) {
  const std::pair<std::optional<std::string>, const char*> titles[] = {
      {std::nullopt, "Untitled diagram"},
      {std::string("C:\\work\\flows/Flow.PLENK"), "Flow"},
      {std::string("/home/a/plan.plenk"), "plan"},
      {std::string("/home/a/plan.plenk.bak"), "plan.plenk.bak"},
      {std::string("/home/a/shapes.plenklib"), "shapes.plenklib"},
      {std::string(".plenk"), ""},
  };
  for (const auto& [file, title] : titles) EXPECT_EQ(presentationTitle(file), title) << file.value_or("none");
  const std::pair<const char*, const char*> kinds[] = {{"freestyle", "Freestyle"}, {"flowchart", "Flow Chart"},
                                                       {"object", "Class Diagram"}, {"er", "ER Diagram"},
                                                       {"mindmap", "Mind Map"}, {"gantt", "gantt"}};
  for (const auto& [kind, label] : kinds) EXPECT_EQ(presentationKindLabel(kind), label);
}

TEST(PresentationScene, TravelsAsPayloadAndAttachment) {
  PresentationScene scene = presenterCanvas(1200, 800, Camera{1, 2, 3});
  scene.elements = ElementList({Element(Json::object({{"id", "a"}, {"type", "rectangle"}}))});
  scene.selectedIds = {"a"};
  scene.title = "Flow";
  scene.theme = "dark";
  scene.diagramType = "er";
  // The elements travel in the attachment and the other fields in the payload, and the read-back
  // list is the same list.
  const PresentationScene back = sceneFromEvent(scenePayload(scene), sceneAttachment(scene));
  EXPECT_TRUE(back.elements.sameAs(scene.elements)) << "the list itself, not a copy";
  EXPECT_EQ(back.camera, scene.camera);
  EXPECT_EQ(back.viewportW, 1200);
  EXPECT_EQ(back.selectedIds, scene.selectedIds);
  EXPECT_EQ(back.title, "Flow");
  EXPECT_EQ(back.theme, "dark");
  EXPECT_EQ(back.diagramType, "er");
  // A payload that lost its attachment, or carries odd values, still reads.
  const PresentationScene bare = sceneFromEvent(Json::object({{"camera", "x"}, {"selectedIds", Json::array({1, "b"})}}), {});
  EXPECT_TRUE(bare.elements.empty());
  EXPECT_EQ(bare.camera, Camera{});
  EXPECT_EQ(bare.selectedIds, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace plenk
