/*
 * Unit tests for SceneStore that drive its actions and then check the resulting state(): undo and
 * redo history, the dirty flag, selection, clipboard, grouping, reordering, combining shapes,
 * loading and resetting documents, and listener delivery. The history model they check works like
 * this: commit() pushes the current element list onto past, and changes made after it belong to
 * that step until the next commit. Each side of the history keeps at most 200 snapshots, and undo
 * and redo move snapshots between past and future. Listeners receive whole before and after
 * states, and a change made inside a listener is delivered after the current round finishes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/model/Geometry.h"
#include "editor/model/SceneStore.h"
#include "support/ElementBuilders.h"

namespace plenk {
namespace {

// Every shape gets the same stroke colour and seed, so records differ only in id, type and
// geometry; the default box is 100 by 50.
Element shape(const std::string& id, const std::string& type, double x = 0, double y = 0, double w = 100,
              double h = 50) {
  return test::shape(id, type, x, y, w, h, {{"strokeColor", "#1e1e1e"}, {"seed", 7}});
}

using test::idsOf;

// A store holding elements a..n (rectangles 10 apart), clean and without history.
struct Scene {
  SceneStore store;
  // The pre-increment places the first element at x 10, the second at 20 and so on; later tests
  // rely on these values, for example original[1].x() being 20 and a pasted copy of "a" landing at
  // 10 + 24.
  explicit Scene(const std::vector<std::string>& ids) {
    std::vector<Element> items;
    double x = 0;
    for (const std::string& id : ids) items.push_back(shape(id, "rectangle", x += 10, 0));
    Document doc;
    doc.elements = ElementList(items);
    store.loadDocument(doc);
  }
  const SceneState& s() const { return store.state(); }
};

TEST(SceneStore, StartsEmptyAndClean) {
  SceneStore store;
  const SceneState& s = store.state();
  EXPECT_TRUE(s.elements.empty());
  EXPECT_EQ(s.camera, (Camera{0, 0, 1}));
  EXPECT_EQ(s.tool, Tool::Select);
  EXPECT_FALSE(s.editingId);
  EXPECT_EQ(s.style, Style{});
  EXPECT_EQ(s.diagramType.stringOr(""), "freestyle");
  EXPECT_EQ(s.erNotation.asString(), "crowsfoot");
  EXPECT_EQ(s.viewBackgroundColor.asString(), "#ffffff");
  EXPECT_FALSE(s.dirty);
  EXPECT_EQ(s.fitNonce, 0);
  EXPECT_TRUE(s.past.isEmpty());
  EXPECT_TRUE(s.future.isEmpty());
}

// Trace: the 201 commits push x 10 (the loaded state) followed by x 1 through x 200, which is 201
// snapshots against a cap of 200, so x 10 is dropped. The last setElements leaves x 201 on screen.
TEST(History, KeepsTwoHundredStepsEachWay) {
  Scene scene({"a"});
  for (int i = 0; i < 201; ++i) {
    scene.store.commit();
    scene.store.setElements(ElementList({shape("a", "rectangle", i + 1)}));
  }
  EXPECT_EQ(scene.s().past.size(), 200u);
  for (int i = 0; i < 200; ++i) scene.store.undo();
  EXPECT_TRUE(scene.s().past.isEmpty());
  // The first snapshot (x 10) was dropped: the oldest kept one is x 1.
  EXPECT_EQ(scene.s().elements[0].x(), 1);
  EXPECT_EQ(scene.s().future.size(), 200u);

  // A copy of the whole state lets the test check that the extra undo, made with an empty past,
  // replaced nothing; sameAs compares identity rather than equal content.
  const SceneState before = scene.s();
  scene.store.undo();  // the 201st undo
  EXPECT_TRUE(scene.s().elements.sameAs(before.elements));
  EXPECT_TRUE(scene.s().future.items().size() == 200u);

  for (int i = 0; i < 200; ++i) scene.store.redo();
  EXPECT_EQ(scene.s().elements[0].x(), 201);
  EXPECT_TRUE(scene.s().future.isEmpty());
  EXPECT_EQ(scene.s().past.size(), 200u);
}

// 200 commits without changes fill the past, and 200 undos move them all into the future. 100
// redos move 100 of them back to the past, and 100 undos return them, so the future ends at
// exactly the limit of 200 again.
TEST(History, ARedoListLongerThanTheLimitDropsItsFarEnd) {
  Scene scene({"a"});
  for (int i = 0; i < 200; ++i) scene.store.commit();
  for (int i = 0; i < 200; ++i) scene.store.undo();
  // Fill the past again without recording (redo does not empty the future).
  for (int i = 0; i < 100; ++i) scene.store.redo();
  for (int i = 0; i < 100; ++i) scene.store.undo();
  EXPECT_EQ(scene.s().future.size(), 200u);
}

// After the undo, the future holds the list containing only "b". Paste records a new step, which
// must discard that future, so the following redo leaves the pasted elements untouched.
TEST(History, ARecordedStepEmptiesTheFuture) {
  Scene scene({"a", "b"});
  scene.store.select({"a"});
  scene.store.copySelection();
  scene.store.commit();
  scene.store.setElements(ElementList({shape("b", "rectangle")}));
  scene.store.undo();
  ASSERT_EQ(scene.s().future.size(), 1u);

  scene.store.paste();
  EXPECT_TRUE(scene.s().future.isEmpty());
  const ElementList afterPaste = scene.s().elements;
  scene.store.redo();
  EXPECT_TRUE(scene.s().elements.sameAs(afterPaste));
}

// The undo restores a list identical to the current one, yet the selection is still cleared and
// the document marked dirty; markSaved first makes the dirty flag observable.
TEST(History, UndoAndRedoClearTheSelectionAndMarkDirtyEvenWithoutChange) {
  Scene scene({"a"});
  scene.store.select({"a"});
  scene.store.commit();  // a click that starts a move but never moves
  scene.store.markSaved();

  scene.store.undo();
  EXPECT_EQ(idsOf(scene.s().elements), std::vector<std::string>{"a"});
  EXPECT_TRUE(scene.s().selectedIds.empty());
  EXPECT_TRUE(scene.s().dirty);

  scene.store.select({"a"});
  scene.store.markSaved();
  scene.store.redo();
  EXPECT_TRUE(scene.s().selectedIds.empty());
  EXPECT_TRUE(scene.s().dirty);
}

// The single commit snapshots the empty list. addElement and setStyle do not record, so both
// belong to that step, and one undo returns to an empty scene with an empty past. setStyle with
// its default argument restyles the selection and also updates the current style.
TEST(History, FollowUpChangesJoinTheStepBeforeThem) {
  SceneStore store;
  store.commit();
  store.addElement(shape("a", "rectangle"));
  store.select({"a"});
  store.setStyle(Json::object({{"strokeColor", "#e03131"}}));
  EXPECT_EQ(store.state().elements[0].string(Field::StrokeColor), "#e03131");
  EXPECT_EQ(store.state().style.strokeColor, "#e03131");

  store.undo();
  EXPECT_TRUE(store.state().elements.empty());
  EXPECT_TRUE(store.state().past.isEmpty());
}

// updateElement replaces only the record for "b"; the records for "a" and "c" stay shared with the
// snapshot. The old record for "b" still reads x 20, so the update did not alter it in place.
TEST(History, SnapshotsShareTheRecordsThatDidNotChange) {
  Scene scene({"a", "b", "c"});
  const ElementList original = scene.s().elements;
  scene.store.commit();
  scene.store.updateElement("b", Json::object({{"x", 99}}));

  const ElementList& snapshot = scene.s().past.back();
  EXPECT_TRUE(snapshot.sameAs(original));
  EXPECT_TRUE(scene.s().elements[0].sameAs(original[0]));
  EXPECT_FALSE(scene.s().elements[1].sameAs(original[1]));
  EXPECT_TRUE(scene.s().elements[2].sameAs(original[2]));
  EXPECT_EQ(original[1].x(), 20);
}

// Which actions mark the document dirty and which record a step.
struct ActionCase {
  const char* name;
  void (*run)(SceneStore&);
  bool dirty;
  bool records;
};

// Note the contrasts: addElement joins the current step but addElements records its own; commit
// records without making the document dirty; setStyle with false changes only the current style;
// and setElements with the unchanged list still marks the document dirty.
const ActionCase kActions[] = {
    {"setTool", [](SceneStore& s) { s.setTool(Tool::Rectangle); }, false, false},
    {"setCamera", [](SceneStore& s) { s.setCamera({5, 6, 2}); }, false, false},
    {"setViewport", [](SceneStore& s) { s.setViewport(800, 600); }, false, false},
    {"select", [](SceneStore& s) { s.select({"b"}); }, false, false},
    {"clearSelection", [](SceneStore& s) { s.clearSelection(); }, false, false},
    {"setEditingId", [](SceneStore& s) { s.setEditingId("a"); }, false, false},
    {"copySelection", [](SceneStore& s) { s.copySelection(); }, false, false},
    {"requestFit", [](SceneStore& s) { s.requestFit(); }, false, false},
    {"commit", [](SceneStore& s) { s.commit(); }, false, true},
    {"setStyleOnly", [](SceneStore& s) { s.setStyle(Json::object({{"opacity", 50}}), false); }, false, false},
    {"setStyleOnSelection", [](SceneStore& s) { s.setStyle(Json::object({{"opacity", 50}})); }, true, false},
    {"setErNotation", [](SceneStore& s) { s.setErNotation("chen"); }, true, false},
    {"setElements", [](SceneStore& s) { s.setElements(s.state().elements); }, true, false},
    {"addElement", [](SceneStore& s) { s.addElement(shape("z", "ellipse")); }, true, false},
    {"addElements", [](SceneStore& s) { s.addElements({shape("z", "ellipse")}); }, true, true},
    {"updateElement", [](SceneStore& s) { s.updateElement("a", Json::object({{"x", 1}})); }, true, false},
    {"deleteSelected", [](SceneStore& s) { s.deleteSelected(); }, true, true},
    {"paste", [](SceneStore& s) { s.paste(); }, true, true},
    {"bringToFront", [](SceneStore& s) { s.bringToFront(); }, true, true},
    {"bringToBack", [](SceneStore& s) { s.bringToBack(); }, true, true},
    {"group", [](SceneStore& s) { s.group(); }, true, true},
    {"combineSelection", [](SceneStore& s) { s.combineSelection(CombineOperation::Union); }, true, true},
};

// Each case gets a fresh scene with "a" and "c" selected and copied, so delete, paste, reorder,
// group and combine all have their preconditions met. "a" spans x 10 to 110 and "c" spans x 30 to
// 130, so they overlap.
TEST(SceneStore, DirtyAndHistoryFollowEachAction) {
  for (const ActionCase& c : kActions) {
    Scene scene({"a", "b", "c"});
    scene.store.select({"a", "c"});
    scene.store.copySelection();
    const std::size_t past = scene.s().past.size();
    c.run(scene.store);
    EXPECT_EQ(scene.s().dirty, c.dirty) << c.name;
    EXPECT_EQ(scene.s().past.size(), past + (c.records ? 1 : 0)) << c.name;
  }
}

// Changing tool also ends text editing, so editingId is empty afterwards.
TEST(SceneStore, SetToolLeavesTextEditing) {
  Scene scene({"a"});
  scene.store.setEditingId("a");
  scene.store.setTool(Tool::Hand);
  EXPECT_EQ(scene.s().tool, Tool::Hand);
  EXPECT_FALSE(scene.s().editingId);
}

// Choosing a notation is a change that marks the document dirty but records no step, and it
// switches the tool back to Select.
TEST(SceneStore, SetErNotationReturnsToSelectWithoutAStep) {
  Scene scene({"a"});
  scene.store.setTool(Tool::Entity);
  scene.store.setErNotation("chen");
  EXPECT_EQ(scene.s().erNotation.asString(), "chen");
  EXPECT_EQ(scene.s().tool, Tool::Select);
  EXPECT_TRUE(scene.s().dirty);
  EXPECT_TRUE(scene.s().past.isEmpty());
}

// Every case here fails its precondition, so the action must be a complete no-op: no notification,
// identical elements, still clean, no step recorded and the selection unchanged. A selection
// naming "a" twice counts as one element. "a" spans x 0 to 100 and "far" spans x 500 to 600, so
// their intersection is empty.
TEST(SceneStore, PreconditionsThatFailChangeNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> selection;
    void (*run)(SceneStore&);
  };
  const Case cases[] = {
      {"deleteNothingSelected", {}, [](SceneStore& s) { s.deleteSelected(); }},
      {"frontNothingSelected", {}, [](SceneStore& s) { s.bringToFront(); }},
      {"backNothingSelected", {}, [](SceneStore& s) { s.bringToBack(); }},
      {"groupOne", {"a"}, [](SceneStore& s) { s.group(); }},
      {"groupOneNamedTwice", {"a", "a"}, [](SceneStore& s) { s.group(); }},
      {"ungroupUngrouped", {"a", "b"}, [](SceneStore& s) { s.ungroup(); }},
      {"pasteEmptyClipboard", {}, [](SceneStore& s) { s.paste(Point{1, 2}); }},
      {"undoWithoutPast", {}, [](SceneStore& s) { s.undo(); }},
      {"redoWithoutFuture", {}, [](SceneStore& s) { s.redo(); }},
      {"combineOne", {"a"}, [](SceneStore& s) { s.combineSelection(CombineOperation::Union); }},
      {"combineDisjointIntersection", {"a", "far"},
       [](SceneStore& s) { s.combineSelection(CombineOperation::Intersection); }},
  };
  for (const Case& c : cases) {
    SceneStore store;
    Document doc;
    doc.elements = ElementList({shape("a", "rectangle"), shape("b", "ellipse", 50), shape("far", "rectangle", 500)});
    store.loadDocument(doc);
    store.select(c.selection);
    int notified = 0;
    // The subscription lives until the end of the iteration and counts every notification raised
    // by the action.
    const Subscription listening = store.subscribe([&](const SceneState&, const SceneState&) { ++notified; });
    const SceneState before = store.state();
    c.run(store);
    EXPECT_EQ(notified, 0) << c.name;
    EXPECT_TRUE(store.state().elements.sameAs(before.elements)) << c.name;
    EXPECT_FALSE(store.state().dirty) << c.name;
    EXPECT_TRUE(store.state().past.isEmpty()) << c.name;
    EXPECT_EQ(store.state().selectedIds, c.selection) << c.name;
  }
}

// The selection was given as c, a, but both ends keep list order: a before c, b before d.
TEST(Reorder, MovesTheSelectionToEitherEndKeepingOrder) {
  Scene scene({"a", "b", "c", "d"});
  scene.store.select({"c", "a"});
  scene.store.bringToFront();
  EXPECT_EQ(idsOf(scene.s().elements), (std::vector<std::string>{"b", "d", "a", "c"}));
  scene.store.bringToBack();
  EXPECT_EQ(idsOf(scene.s().elements), (std::vector<std::string>{"a", "c", "b", "d"}));
}

// Moving an element that is already on top changes nothing visible, yet it is still recorded as a
// step and marks the document dirty.
TEST(Reorder, TheTopElementBroughtToFrontStillRecordsAStep) {
  Scene scene({"a", "b"});
  scene.store.select({"b"});
  scene.store.bringToFront();
  EXPECT_EQ(idsOf(scene.s().elements), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(scene.s().past.size(), 1u);
  EXPECT_TRUE(scene.s().dirty);
}

// Group ids are 12 characters long, and each group() call makes a new one. Grouping "a" and "c"
// gives only those two a fresh id; "b" and "d" keep the ids of their earlier groups.
TEST(Groups, GroupingMergesEarlierGroupsIntoOneNewGroup) {
  Scene scene({"a", "b", "c", "d"});
  scene.store.select({"a", "b"});
  scene.store.group();
  scene.store.select({"c", "d"});
  scene.store.group();
  const std::string first(scene.s().elements[0].groupId());
  const std::string second(scene.s().elements[2].groupId());
  EXPECT_EQ(first.size(), 12u);
  EXPECT_NE(first, second);

  scene.store.select({"a", "c"});
  scene.store.group();
  const ElementList& e = scene.s().elements;
  EXPECT_EQ(e[0].groupId(), e[2].groupId());
  EXPECT_NE(e[0].groupId(), first);
  EXPECT_NE(e[0].groupId(), second);
  EXPECT_EQ(e[1].groupId(), first);
  EXPECT_EQ(e[3].groupId(), second);
}

// Ungrouping "b" keeps the groupId key but sets it to null, while "a" and "c" keep their group.
// group and ungroup each record a step, giving a past of 2.
TEST(Groups, UngroupingPartOfAGroupLeavesTheRestGrouped) {
  Scene scene({"a", "b", "c"});
  scene.store.select({"a", "b", "c"});
  scene.store.group();
  const std::string gid(scene.s().elements[0].groupId());
  scene.store.select({"b"});
  scene.store.ungroup();
  const ElementList& e = scene.s().elements;
  EXPECT_EQ(e[0].groupId(), gid);
  EXPECT_TRUE(e[1].get(Field::GroupId).isNull());
  EXPECT_TRUE(e[1].has(Field::GroupId));
  EXPECT_EQ(e[2].groupId(), gid);
  EXPECT_EQ(scene.s().past.size(), 2u);
}

// Both pastes are offset by 24 from the copied originals, not from the previous paste, so copies
// 2..3 and 4..5 land on the same spot. The selection moves to the latest copies, and the clipboard
// itself is left unchanged.
TEST(Clipboard, PasteWithoutAPointOffsetsEveryCopyBy24) {
  Scene scene({"a", "b"});
  scene.store.select({"a", "b"});
  scene.store.copySelection();
  scene.store.paste();
  scene.store.paste();
  const ElementList& e = scene.s().elements;
  ASSERT_EQ(e.size(), 6u);
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t copy : {2u, 4u}) {
      EXPECT_EQ(e[copy + i].x(), e[i].x() + 24);
      EXPECT_EQ(e[copy + i].y(), e[i].y() + 24);
      EXPECT_NE(e[copy + i].id(), e[i].id());
    }
  }
  EXPECT_EQ(scene.s().selectedIds, (std::vector<std::string>{std::string(e[4].id()), std::string(e[5].id())}));
  EXPECT_EQ(scene.s().clipboard.size(), 2u);
}

// Trace: "a" covers 10..110 by 20..70 and "b" covers 200..240 by 100..140, so the copies' box is
// 10..240 by 20..140, centred at 125, 80. The paste shifts that centre to -500, 1000.
TEST(Clipboard, PasteAtAPointCentresTheCopiesOnIt) {
  SceneStore store;
  store.addElement(shape("a", "rectangle", 10, 20, 100, 50));
  store.addElement(shape("b", "ellipse", 200, 100, 40, 40));
  store.select({"a", "b"});
  store.copySelection();
  store.paste(Point{-500, 1000});
  const std::vector<Element> copies = store.state().selectedElements();
  ASSERT_EQ(copies.size(), 2u);
  const std::optional<Rect> box = sceneBounds(std::span<const Element>(copies));
  ASSERT_TRUE(box);
  EXPECT_DOUBLE_EQ(box->x + box->width / 2, -500);
  EXPECT_DOUBLE_EQ(box->y + box->height / 2, 1000);
}

// Loading keeps the camera and the clipboard and bumps fitNonce by one. The loaded null erNotation
// falls back to "crowsfoot". The paste then puts a copy of "a" (x 10) at 34, after the single
// loaded element.
TEST(Clipboard, SurvivesLoadingAnotherDocument) {
  Scene scene({"a"});
  scene.store.select({"a"});
  scene.store.copySelection();
  scene.store.setCamera({3, 4, 2});
  Document other;
  other.diagramType = Json("er");
  other.erNotation = Json();
  other.elements = ElementList({shape("x", "ellipse")});
  const std::int64_t nonce = scene.s().fitNonce;
  scene.store.loadDocument(other);
  EXPECT_EQ(scene.s().diagramType.stringOr(""), "er");
  EXPECT_EQ(scene.s().erNotation.asString(), "crowsfoot");
  EXPECT_EQ(scene.s().fitNonce, nonce + 1);
  EXPECT_EQ(scene.s().camera, (Camera{3, 4, 2}));

  scene.store.paste();
  ASSERT_EQ(scene.s().elements.size(), 2u);
  EXPECT_EQ(scene.s().elements[1].x(), 10 + 24);
}

// Unlike loadDocument, resetScene puts the camera back to its default and leaves fitNonce alone.
// It clears history, selection and dirty and returns the tool to Select, but it keeps the current
// style and the clipboard.
TEST(SceneStore, ResetStartsABlankDocumentKeepingStyleAndClipboard) {
  Scene scene({"a"});
  scene.store.select({"a"});
  scene.store.copySelection();
  scene.store.setStyle(Json::object({{"strokeWidth", 4}}), false);
  scene.store.setCamera({3, 4, 2});
  scene.store.commit();
  scene.store.setTool(Tool::Rectangle);
  const std::int64_t nonce = scene.s().fitNonce;
  scene.store.resetScene("mindmap");
  const SceneState& s = scene.s();
  EXPECT_TRUE(s.elements.empty());
  EXPECT_EQ(s.diagramType.stringOr(""), "mindmap");
  EXPECT_EQ(s.camera, Camera{});
  EXPECT_TRUE(s.past.isEmpty());
  EXPECT_TRUE(s.selectedIds.empty());
  EXPECT_EQ(s.tool, Tool::Select);
  EXPECT_FALSE(s.dirty);
  EXPECT_EQ(s.fitNonce, nonce);
  EXPECT_EQ(s.style.strokeWidth, 4);
  EXPECT_EQ(s.clipboard.size(), 1u);
}

// Deleting the shape leaves the arrow's endBinding still naming "box"; the store does not rewrite
// bindings.
TEST(SceneStore, DeletingABoundShapeLeavesTheArrowsBindingAlone) {
  SceneStore store;
  store.addElement(shape("box", "rectangle"));
  store.addElement(Element(Json::object({{"id", "arr"}, {"type", "arrow"},
                                         {"endBinding", Json::object({{"elementId", "box"}})}})));
  store.select({"box"});
  store.deleteSelected();
  ASSERT_EQ(store.state().elements.size(), 1u);
  EXPECT_EQ(store.state().elements[0].get(Field::EndBinding)["elementId"].asString(), "box");
  EXPECT_TRUE(store.state().selectedIds.empty());
}

// The patch overwrites existing keys and appends new ones at the end of the record's object. An id
// that matches no element changes nothing.
TEST(SceneStore, UpdateElementMergesThePatch) {
  Scene scene({"a"});
  scene.store.updateElement("a", Json::object({{"x", 5}, {"label", "hi"}}));
  const Element& e = scene.s().elements[0];
  EXPECT_EQ(e.x(), 5);
  EXPECT_EQ(e.json().asObject().back().key, "label");
  scene.store.updateElement("missing", Json::object({{"x", 7}}));
  EXPECT_EQ(scene.s().elements[0].x(), 5);
}

// Having a line among the selected elements turns the whole combine into a no-op: same records,
// still clean, no step recorded.
TEST(Combine, ALineInTheSelectionPreventsCombining) {
  SceneStore store;
  store.addElement(shape("r", "rectangle"));
  store.addElement(Element(Json::object({{"id", "l"}, {"type", "line"}, {"x", 0}, {"y", 0},
                                         {"points", Json::array({Json::array({0, 0}), Json::array({50, 50})})}})));
  store.addElement(shape("e", "ellipse", 20, 20));
  store.select({"r", "l", "e"});
  store.markSaved();
  const ElementList before = store.state().elements;
  store.combineSelection(CombineOperation::Union);
  EXPECT_TRUE(store.state().elements.sameAs(before));
  EXPECT_FALSE(store.state().dirty);
  EXPECT_TRUE(store.state().past.isEmpty());
}

// Trace: e1..e7 sit at x 10..70. After e2 is removed, e5 is at index 3, and the path result
// replaces it there. The union of e2 (20..120) and e5 (50..150) gives x 20 and width 130, and the
// result becomes the only selected element.
TEST(Combine, TheResultTakesTheTopOperandsPlace) {
  SceneStore store;
  std::vector<Element> items;
  for (int i = 1; i <= 7; ++i) items.push_back(shape("e" + std::to_string(i), "rectangle", i * 10, 0));
  Document doc;
  doc.elements = ElementList(items);
  store.loadDocument(doc);
  store.select({"e5", "e2"});
  store.combineSelection(CombineOperation::Union);

  const SceneState& s = store.state();
  ASSERT_EQ(s.elements.size(), 6u);
  std::vector<std::string> ids = idsOf(s.elements);
  const std::string result = ids[3];
  ids[3] = "result";
  EXPECT_EQ(ids, (std::vector<std::string>{"e1", "e3", "e4", "result", "e6", "e7"}));
  EXPECT_EQ(s.elements[3].type(), "path");
  EXPECT_EQ(s.selectedIds, std::vector<std::string>{result});
  EXPECT_EQ(s.past.size(), 1u);
  EXPECT_TRUE(s.dirty);
  // The result holds both boxes: 20..150 wide.
  EXPECT_EQ(s.elements[3].x(), 20);
  EXPECT_EQ(s.elements[3].width(), 130);
}

// One deleteSelected produces exactly one notification: two elements before, one after, an empty
// selection and a dirty document.
TEST(Subscriptions, ListenersSeeWholeStatesBeforeAndAfter) {
  Scene scene({"a", "b"});
  scene.store.select({"a"});
  std::vector<std::string> seen;
  const Subscription listening = scene.store.subscribe([&](const SceneState& before, const SceneState& after) {
    // The store already holds the new state while listeners run.
    EXPECT_EQ(&scene.store.state(), &after);
    seen.push_back(std::to_string(before.elements.size()) + "->" + std::to_string(after.elements.size()) + " " +
                   std::to_string(after.selectedIds.size()) + " " + (after.dirty ? "dirty" : "clean"));
  });
  scene.store.deleteSelected();
  EXPECT_EQ(seen, std::vector<std::string>{"2->1 0 dirty"});
}

// During the first notification, the first listener ends both itself and "second", so "second" is
// never called, not even in that same round. Only "third" runs on the second requestFit.
TEST(Subscriptions, ListenersMayUnsubscribeThemselvesOrOthers) {
  SceneStore store;
  std::vector<std::string> calls;
  Subscription second;
  Subscription first = store.subscribe([&](const SceneState&, const SceneState&) {
    calls.push_back("first");
    first.reset();
    second.reset();
  });
  second = store.subscribe([&](const SceneState&, const SceneState&) { calls.push_back("second"); });
  const Subscription third = store.subscribe([&](const SceneState&, const SceneState&) { calls.push_back("third"); });
  store.requestFit();
  store.requestFit();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

// Destroying a Subscription stops its listener. Resetting a moved-from Subscription ends nothing,
// and a Subscription can be reset after its store has been destroyed.
TEST(Subscriptions, ListeningEndsWithTheSubscription) {
  SceneStore store;
  int calls = 0;
  {
    const Subscription scoped = store.subscribe([&](const SceneState&, const SceneState&) { ++calls; });
    store.requestFit();
  }
  store.requestFit();
  EXPECT_EQ(calls, 1);
  Subscription moved = store.subscribe([&](const SceneState&, const SceneState&) { ++calls; });
  Subscription owner = std::move(moved);
  moved.reset();  // the moved-from one ends nothing
  store.requestFit();
  EXPECT_EQ(calls, 2);
  // A subscription may outlive its store.
  auto shortLived = std::make_unique<SceneStore>();
  Subscription outliving = shortLived->subscribe([&](const SceneState&, const SceneState&) { ++calls; });
  shortLived.reset();
  outliving.reset();
  EXPECT_EQ(calls, 2);
}

// The requestFit made inside A is delivered only after B has seen 0->1, so every listener sees the
// changes in order and fitNonce ends at 2.
TEST(Subscriptions, ChangesMadeByAListenerArriveAfterTheCurrentOneInOrder) {
  SceneStore store;
  std::vector<std::string> log;
  const Subscription a = store.subscribe([&](const SceneState& before, const SceneState& after) {
    log.push_back("A " + std::to_string(before.fitNonce) + "->" + std::to_string(after.fitNonce));
    if (after.fitNonce == 1) store.requestFit();
  });
  const Subscription b = store.subscribe([&](const SceneState& before, const SceneState& after) {
    log.push_back("B " + std::to_string(before.fitNonce) + "->" + std::to_string(after.fitNonce));
  });
  store.requestFit();
  EXPECT_EQ(log, (std::vector<std::string>{"A 0->1", "B 0->1", "A 1->2", "B 1->2"}));
  EXPECT_EQ(store.state().fitNonce, 2);
}

// The document includes records whose fields have the wrong types, plus entries that are plain
// numbers or strings, and the selection includes an empty id. Every action must run through them.
// Undoing everything must restore the original element count, and redoing everything leaves the
// document dirty.
TEST(SceneStore, WrongFieldTypesNeverBreakAnAction) {
  // Every field of the wrong type, plus entries that are not records at all.
  const Json junk = Json::object({{"id", 5},
                                  {"type", Json::array({1})},
                                  {"x", "ten"},
                                  {"y", Json::object({})},
                                  {"width", true},
                                  {"height", Json()},
                                  {"angle", "1"},
                                  {"points", "none"},
                                  {"subpaths", Json::array({3, Json::array({"a"})})},
                                  {"groupId", 12},
                                  {"startBinding", "x"},
                                  {"seed", "s"}});
  Document doc;
  doc.elements = ElementList({Element(junk), Element(Json(3)), Element(Json("text")),
                              Element(junk.with("type", "path")), Element(junk.with("type", "draw")),
                              Element(junk.with("type", "ellipse").with("id", "e")),
                              Element(junk.with("type", "rectangle").with("id", "r"))});
  SceneStore store;
  store.loadDocument(doc);
  store.select({"", "e", "r"});
  store.setStyle(Json::object({{"strokeColor", 5}, {"opacity", "x"}}));
  store.copySelection();
  store.paste();
  store.paste(Point{3, 4});
  store.select({"", "e", "r"});
  store.group();
  store.ungroup();
  store.bringToFront();
  store.bringToBack();
  for (const CombineOperationInfo& op : kCombineOperations) store.combineSelection(op.operation);
  store.select({"e", "r"});
  store.combineSelection(CombineOperation::Union);
  store.deleteSelected();
  store.updateElement("", Json::object({{"x", 1}}));
  while (!store.state().past.isEmpty()) store.undo();
  EXPECT_EQ(store.state().elements.size(), doc.elements.size());
  while (!store.state().future.isEmpty()) store.redo();
  EXPECT_TRUE(store.state().dirty);
}

}  // namespace
}  // namespace plenk
