// The class properties panel writes each change with the box's new size,
// records no undo step and keeps the caret where the user types.

#include "editor/panels/ClassPanel.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "PanelScene.h"
#include "editor/widgets/SegmentedRow.h"
#include "editor/model/Binding.h"
#include "editor/model/TextMetrics.h"
#include "editor/panels/MemberRows.h"

namespace plenk {
namespace {

using test::record;
using testing::typeInto;

// Runs each test against a fresh PanelScene: the shared application, a new store, a theme and a
// hidden parent widget. The panel is built before SetUp loads the scene, so what it shows must
// come from following the store, not from what existed at construction.
class ClassPanelTest : public ::testing::Test, public testing::PanelScene {
 protected:
  void SetUp() override {
    // The stored width 150 and height 100 are not what classBoxSize gives for this content, so a
    // test passes only if the panel writes the computed size.
    scene("object",
          {record("cls", "object",
                  {{"objectName", Json("Shape")},
                   {"attributes", Json::array({Json("- id: int")})},
                   {"methods", Json::array({Json::object({{"text", Json("+ area()")}, {"abstract", Json(false)}})})},
                   {"width", Json(150)},
                   {"height", Json(100)}})},
          {"cls"});
  }
  // Looked up by id on each call, so every assertion reads the record the store holds after the
  // latest change. An unknown id yields a default Element rather than failing.
  const Element& box() const { return find("cls"); }
  // The box always has the size its content asks for.
  void expectSized() const {
    // The expected size comes from the same classBoxSize the metrics tests pin down, so this check
    // holds whichever measurer is installed.
    const BoxSize size = classBoxSize(box());
    EXPECT_EQ(box().width(), size.width);
    EXPECT_EQ(box().height(), size.height);
  }
  // Picks a segment by its visible label. Returns null when no label matches.
  static QAbstractButton* segment(SegmentedRow* control, const QString& label) {
    for (QAbstractButton* b : control->segments()) {
      if (b->text() == label) return b;
    }
    return nullptr;
  }

  // Declared after the PanelScene base, so store, theme and area already exist when the panel is
  // constructed. The area is its parent, which keeps it from opening a window of its own.
  ClassPanel panel{store, theme.store, &area};
};

TEST_F(ClassPanelTest, ShowsTheBoxAndItsControls) {
  EXPECT_EQ(panel.title(), "Class");
  EXPECT_EQ(panel.width(), 272);
  EXPECT_EQ(panel.nameField()->text(), "Shape");
  // Checks the row labels and tooltips the user sees, and that each row's field holds the stored
  // member text.
  EXPECT_EQ(panel.kind()->activeLabel(), "Class");  // no classKind reads as a class
  EXPECT_EQ(panel.addAttributeButton()->toolTip(), "Add attribute");
  EXPECT_EQ(panel.addMethodButton()->toolTip(), "Add method");
  ASSERT_EQ(panel.attributes()->count(), 1);
  EXPECT_EQ(panel.attributes()->row(0).field->text(), "- id: int");
  EXPECT_EQ(panel.attributes()->row(0).field->placeholderText(), "+ name: Type");
  EXPECT_EQ(panel.attributes()->row(0).remove->toolTip(), "Remove");
  ASSERT_EQ(panel.methods()->count(), 1);
  const MemberRow& method = panel.methods()->row(0);
  EXPECT_EQ(method.field->text(), "+ area()");
  EXPECT_EQ(method.field->placeholderText(), "+ method()");
  EXPECT_EQ(method.toggle->text(), "A");
  EXPECT_EQ(method.toggle->toolTip(), "Abstract method");
  EXPECT_FALSE(method.toggle->isChecked());
  EXPECT_EQ(method.remove->toolTip(), "Remove");
}

TEST_F(ClassPanelTest, TypingTheNameWritesEveryKeystrokeWithoutAStepAndKeepsTheCaret) {
  QLineEdit* name = panel.nameField();
  // With the caret after "Sh", each character is inserted before "ape". The 17 characters move it
  // to 2 + 17 = 19, which holds only if the write to the store after every keystroke leaves the
  // caret alone.
  name->setCursorPosition(2);  // Sh|ape
  typeInto(name, "XYZWVUTSRQPONMLKJ");
  EXPECT_EQ(box().string(Field::ObjectName), "ShXYZWVUTSRQPONMLKJape");
  EXPECT_EQ(name->cursorPosition(), 19);
  expectSized();
  EXPECT_GT(box().width(), 150);  // the long name widened the box
  // An empty past means no undo step was recorded. Dirty shows the document still counts as
  // modified.
  EXPECT_TRUE(store.state().past.isEmpty());
  EXPECT_TRUE(store.state().dirty);
}

TEST_F(ClassPanelTest, KindButtonsWriteTheKind) {
  // Height taken from the content, not from the stored 100, so the comparison below measures only
  // what the kind adds.
  const double classHeight = classBoxSize(box()).height;
  segment(panel.kind(), "Interface")->click();
  EXPECT_EQ(box().string(Field::ClassKind), "interface");
  EXPECT_EQ(panel.kind()->activeLabel(), "Interface");
  EXPECT_GT(box().height(), classHeight);  // the «interface» line is a row of its own
  expectSized();
  // Only the stored kind and the absence of an undo step are checked for Abstract.
  segment(panel.kind(), "Abstract")->click();
  EXPECT_EQ(box().string(Field::ClassKind), "abstract");
  EXPECT_TRUE(store.state().past.isEmpty());
}

TEST_F(ClassPanelTest, ALineBoundToTheBoxFollowsItsOutlineWhenItGrows) {
  // An inheritance arrow from below, ending on the box's bottom edge.
  const Element arrow = record("up", "arrow",
                               {{"x", Json(75)},
                                {"y", Json(300)},
                                {"points", Json::array({Json::array({Json(0), Json(0)}), Json::array({Json(0), Json(-200)})})},
                                {"endBinding", Json::object({{"elementId", Json("cls")}})}});
  // rerouteBoundLines runs once here to put the tip on the box's bottom edge. The test never calls
  // it again, so after the kind change it is the panel's write that must move the tip.
  store.setElements(rerouteBoundLines(ElementList({box(), arrow})));
  // The tip's absolute y is the arrow's origin plus its last point's offset: 300 + (-200) = 100
  // before rerouting.
  const auto tipY = [&] { return find("up").y() + find("up").points().back().y; };
  // A tolerance of 8 rather than an exact match, so the test does not rest on the precise spot
  // rerouting picks on the edge.
  EXPECT_NEAR(tipY(), box().y() + box().height(), 8);
  segment(panel.kind(), "Interface")->click();
  EXPECT_NEAR(tipY(), box().y() + box().height(), 8) << "the tip stays on the grown box's edge, not inside it";
}

TEST_F(ClassPanelTest, AttributesAreAddedEditedAndRemoved) {
  // Adding appends an empty string to the stored list and gives the panel a second row for it.
  panel.addAttributeButton()->click();
  ASSERT_EQ(box().get(Field::Attributes), Json::array({Json("- id: int"), Json("")}));
  ASSERT_EQ(panel.attributes()->count(), 2);
  // Typing into the new row fills that entry in place instead of appending another one.
  typeInto(panel.attributes()->row(1).field, "+ name: String");
  EXPECT_EQ(box().get(Field::Attributes), Json::array({Json("- id: int"), Json("+ name: String")}));
  expectSized();

  // Removing row 0 shifts the remaining attribute up. The panel's rows follow, so row 0 now shows
  // "+ name: String".
  panel.attributes()->row(0).remove->click();
  EXPECT_EQ(box().get(Field::Attributes), Json::array({Json("+ name: String")}));
  EXPECT_EQ(panel.attributes()->count(), 1);
  EXPECT_EQ(panel.attributes()->row(0).field->text(), "+ name: String");
  // The last one gone, the box keeps an empty row and its least width.
  panel.attributes()->row(0).remove->click();
  // With every attribute removed, an empty array stays stored rather than the field being dropped.
  EXPECT_EQ(box().get(Field::Attributes), Json::array({}));
  EXPECT_EQ(panel.attributes()->count(), 0);
  // "Shape" is short enough that the minimum width still wins.
  EXPECT_EQ(box().width(), kBoxMinWidth);
  expectSized();
  EXPECT_TRUE(store.state().past.isEmpty());
}

TEST_F(ClassPanelTest, MethodsAreAddedToggledEditedAndRemoved) {
  panel.addMethodButton()->click();
  // Methods are stored as objects with a text and an abstract flag, and a new one starts blank and
  // not abstract.
  const Json blank = Json::object({{"text", Json("")}, {"abstract", Json(false)}});
  const Json area = Json::object({{"text", Json("+ area()")}, {"abstract", Json(false)}});
  ASSERT_EQ(box().get(Field::Methods), Json::array({area, blank}));

  // The toggle sets abstract on the new method. Typing afterwards keeps that flag, as the expected
  // object shows.
  panel.methods()->row(1).toggle->click();
  EXPECT_TRUE(panel.methods()->row(1).toggle->isChecked());
  typeInto(panel.methods()->row(1).field, "+ draw()");
  EXPECT_EQ(box().get(Field::Methods)[1], Json::object({{"text", Json("+ draw()")}, {"abstract", Json(true)}}));
  expectSized();

  panel.methods()->row(1).toggle->click();
  // The fallback is true, so this fails if abstract is missing or not a boolean, not only if it is
  // true.
  EXPECT_FALSE(box().get(Field::Methods)[1]["abstract"].asBool(true));
  panel.methods()->row(0).remove->click();
  EXPECT_EQ(box().get(Field::Methods), Json::array({Json::object({{"text", Json("+ draw()")}, {"abstract", Json(false)}})}));
  // After the first method is removed, row 0 shows what was row 1, so the rows are rebuilt from
  // the stored list.
  EXPECT_EQ(panel.methods()->row(0).field->text(), "+ draw()");
}

TEST_F(ClassPanelTest, MembersOfAMalformedFileAreShownAsEmptyAndReplacedWhenEdited) {
  // Replaces the fixture's scene under the panel that already exists: attributes is a number, and
  // methods holds a bare string and a number.
  scene("object",
        {record("cls", "object", {{"attributes", Json(7)}, {"methods", Json::array({Json("run()"), Json(3)})}})},
        {"cls"});
  // A non-array attributes field gives no rows. Each methods entry still gets a row, even the ones
  // that are not objects.
  EXPECT_EQ(panel.attributes()->count(), 0);
  ASSERT_EQ(panel.methods()->count(), 2);
  // "run()" is a plain string, not an object with a text, so its row shows empty.
  EXPECT_EQ(panel.methods()->row(0).field->text(), "");
  typeInto(panel.methods()->row(0).field, "x");
  // Editing that row replaces the entry with a well-formed object that is not abstract.
  EXPECT_EQ(box().get(Field::Methods)[0], Json::object({{"text", Json("x")}, {"abstract", Json(false)}}));
  EXPECT_EQ(box().get(Field::Methods)[1], Json(3));  // untouched entries stay as the file had them
  panel.addAttributeButton()->click();
  // Adding to the non-array field starts a new array holding just the empty entry, and the 7 is
  // gone.
  EXPECT_EQ(box().get(Field::Attributes), Json::array({Json("")}));
}

TEST_F(ClassPanelTest, AnotherBoxReplacesTheRowsAndTexts) {
  scene("object",
        {record("a", "object", {{"objectName", Json("A")}, {"attributes", Json::array({Json("x"), Json("y")})}}),
         record("b", "object", {{"objectName", Json("B")}})},
        {"a"});
  ASSERT_EQ(panel.attributes()->count(), 2);
  // Selecting another box rebuilds the panel from that record. "b" has no members, so both lists
  // empty out.
  store.select({"b"});
  EXPECT_EQ(panel.nameField()->text(), "B");
  EXPECT_EQ(panel.attributes()->count(), 0);
  EXPECT_EQ(panel.methods()->count(), 0);
}

}  // namespace
}  // namespace plenk
