/*
 * Tests for StylePanel that drive a SceneStore directly (scene kind, elements, selection, tool)
 * and then check which captioned rows the panel shows and what its controls write back. Most tests
 * use a fixture panel parented to a bare widget: a test sets the store and reads the panel, or
 * clicks and types in the panel and reads the store. With a selection, the controls write to the
 * selected elements; with only a drawing tool active, they write to the store's default style. The
 * last two tests build a full CanvasArea to check where the panel sits, how tall it is, and how it
 * leaves the keyboard and the wheel to the canvas.
 */
#include "editor/canvas/style/StylePanel.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QKeyEvent>
#include <string>
#include <vector>

#include "../../shell/WidgetsApp.h"
#include "../../theme/TestTheme.h"
#include "support/ElementBuilders.h"
#include "../ToolNames.h"
#include "editor/canvas/CanvasArea.h"
#include "editor/canvas/CanvasWidget.h"
#include "editor/model/SceneStore.h"
#include "editor/widgets/Swatch.h"

namespace plenk {
namespace {

using plenk::test::record;

// Keystrokes as the user types them, one event per character.
void typeInto(QWidget* field, const QString& text) {
  // Each character goes out as a key press with key code 0 and the character as its text, so the
  // field takes it as typed text rather than a named key; no release event is sent.
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &press);
  }
}

class StylePanelTest : public ::testing::Test {
 protected:
  // The store is reset first, then filled, then given a selection, so the selected ids name
  // elements that are already present; the tool comes last and defaults to "select".
  void scene(std::string_view kind, std::vector<Element> elements, std::vector<std::string> selected,
             std::string tool = "select") {
    store.resetScene(kind);
    store.setElements(ElementList(std::move(elements)));
    store.select(std::move(selected));
    store.setTool(toolNamed(tool));
  }
  // Linear scan of the store's current elements; returns null when no element has the id.
  const Element* find(std::string_view id) const {
    for (const Element& e : store.state().elements) {
      if (e.id() == id) return &e;
    }
    return nullptr;
  }
  static void click(QAbstractButton* button) { button->click(); }
  // Returns the first segment whose text matches the label, or null; callers pass the result
  // straight to click, so the label must exist.
  static QAbstractButton* segment(SegmentedRow* control, const QString& label) {
    for (QAbstractButton* b : control->segments()) {
      if (b->text() == label) return b;
    }
    return nullptr;
  }

  // Members are built in declaration order, so the application exists before the store, the theme,
  // the area and the panel.
  QApplication& app = plenk::testing::widgetsApp();  // before any widget
  SceneStore store;
  testing::TestTheme theme;
  QWidget area;  // never shown, so the panel opens no window of its own
  // Declared last so the store and the theme it reads from are already built when the panel is
  // constructed.
  StylePanel panel{store, theme.store, &area};
};

const QStringList kGeneralRows = {"Stroke", "Stroke width", "Stroke style", "Roughness", "Opacity · 100%"};

// One table row: kind goes to resetScene and tool is looked up by toolNamed; captions are listed
// in the panel's display order.
struct ShowCase {
  const char* name;
  std::string kind;
  std::string tool;
  std::vector<Element> elements;
  std::vector<std::string> selected;
  QStringList captions;  // empty: hidden
};

TEST_F(StylePanelTest, ShowsTheRowsThatApply) {
  // The opacity caption carries the element's own value (40 gives "Opacity · 40%"); Fill appears
  // only with a non-transparent background; two arrows lose the relationship row; a mind-map node,
  // or a selection naming no element, hides the panel.
  const std::vector<ShowCase> cases = {
      {"select tool, nothing selected", "freestyle", "select", {}, {}, {}},
      {"hand tool, nothing selected", "freestyle", "hand", {}, {}, {}},
      {"rectangle tool",
       "freestyle",
       "rectangle",
       {},
       {},
       {"Stroke", "Background", "Stroke width", "Stroke style", "Roughness", "Font", "Opacity · 100%"}},
      {"association tool shows only the general rows",
       "object",
       "association",
       {},
       {},
       {"Stroke", "Background", "Stroke width", "Stroke style", "Roughness", "Opacity · 100%"}},
      {"freestyle line",
       "freestyle",
       "select",
       {record("l", "line")},
       {"l"},
       {"Stroke", "Background", "Stroke width", "Stroke style", "Roughness", "Start head", "End head", "Label",
        "Opacity · 100%"}},
      {"text and line",
       "freestyle",
       "select",
       {record("t", "text"), record("l", "line")},
       {"t", "l"},
       {"Stroke", "Background", "Stroke width", "Stroke style", "Roughness", "Font", "Start head", "End head",
        "Label", "Opacity · 100%"}},
      {"class-diagram arrow",
       "object",
       "select",
       {record("a", "arrow")},
       {"a"},
       {"Stroke", "Background", "Stroke width", "Stroke style", "Roughness", "Relationship", "Start multiplicity",
        "End multiplicity", "Opacity · 100%"}},
      {"class-diagram: two arrows get no relationship",
       "object",
       "select",
       {record("a", "arrow"), record("b", "arrow")},
       {"a", "b"},
       {"Stroke", "Background", "Stroke width", "Stroke style", "Roughness", "Opacity · 100%"}},
      {"crow's-foot connector",
       "er",
       "select",
       {record("a", "line")},
       {"a"},
       {"Stroke", "Background", "Stroke width", "Stroke style", "Roughness", "Start cardinality", "End cardinality",
        "Label", "Opacity · 100%"}},
      {"mind-map node", "mindmap", "select", {record("n", "mindNode")}, {"n"}, {}},
      {"mind-map drawing tool, nothing selected", "mindmap", "rectangle", {}, {}, {}},
      {"mind-map cross-link line",
       "mindmap",
       "select",
       {record("n", "mindNode"), record("l", "line", {{"opacity", Json(40)}})},
       {"l"},
       {"Stroke", "Background", "Stroke width", "Stroke style", "Roughness", "Start head", "End head", "Label",
        "Opacity · 40%"}},
      {"a selected id that no longer exists", "freestyle", "select", {record("a", "line")}, {"gone"}, {}},
      {"rectangle with a fill",
       "freestyle",
       "select",
       {record("r", "rectangle", {{"backgroundColor", Json("#ffc9c9")}})},
       {"r"},
       {"Stroke", "Background", "Fill", "Stroke width", "Stroke style", "Roughness", "Font", "Opacity · 100%"}},
  };
  // The same panel is reused for every case, and scene resets the store each time, so no case
  // inherits the previous selection or tool.
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    scene(c.kind, c.elements, c.selected, c.tool);
    // Hidden must match an empty caption list; captions are only compared when the panel is shown.
    EXPECT_EQ(panel.isHidden(), c.captions.isEmpty());
    if (!c.captions.isEmpty()) {
      EXPECT_EQ(panel.shownCaptions(), c.captions);
    }
  }
}

// The rectangle tool is active with nothing selected, so the clicks go to the store's default
// style: "Code" is font preset 2 and "XBold" is width 4, while the existing rectangle gains
// neither field.
TEST_F(StylePanelTest, DrawingToolChangesOnlyTheDefaults) {
  scene("freestyle", {record("r", "rectangle")}, {}, "rectangle");
  click(segment(panel.font(), "Code"));
  click(segment(panel.strokeWidth(), "XBold"));
  EXPECT_EQ(store.state().style.fontFamily, kFontPresets[2].fontFamily);
  EXPECT_EQ(store.state().style.strokeWidth, 4);
  EXPECT_FALSE(find("r")->has(Field::FontFamily));
  EXPECT_FALSE(find("r")->has(Field::StrokeWidth));
  EXPECT_EQ(panel.font()->activeLabel(), "Code");
  EXPECT_EQ(panel.strokeWidth()->activeLabel(), "XBold");
}

TEST_F(StylePanelTest, ActiveButtonWritesAgain) {
  // Two selected show the default (Bold) as active; clicking it still sets both.
  scene("freestyle",
        {record("a", "rectangle", {{"strokeWidth", Json(1)}}), record("b", "line", {{"strokeWidth", Json(4)}})},
        {"a", "b"});
  // a has width 1 and b has width 4; they differ, so the panel shows the default Bold as active.
  ASSERT_EQ(panel.strokeWidth()->activeLabel(), "Bold");
  // Clicking the already active segment still writes 2 to both elements and marks the scene dirty.
  click(segment(panel.strokeWidth(), "Bold"));
  EXPECT_EQ(find("a")->number(Field::StrokeWidth), 2);
  EXPECT_EQ(find("b")->number(Field::StrokeWidth), 2);
  EXPECT_TRUE(store.state().dirty);
}

TEST_F(StylePanelTest, SeveralSelectedShowTheDefaultsAndPickingSetsThemAll) {
  // The two strokes differ, so no element colour can be shown and the default #1e1e1e is the only
  // checked swatch.
  scene("freestyle",
        {record("a", "rectangle", {{"strokeColor", Json("#e03131")}}),
         record("b", "ellipse", {{"strokeColor", Json("#2f9e44")}})},
        {"a", "b"});
  // Collects the colours of the checked stroke swatches; an empty list means none is checked.
  const auto active = [&] {
    QStringList out;
    for (Swatch* s : panel.strokeSwatches()) {
      if (s->isChecked()) out << s->colour();
    }
    return out;
  };
  EXPECT_EQ(active(), QStringList{"#1e1e1e"});
  // Swatch 3 holds #1971c2; picking it writes to both selected elements and also to the default
  // style.
  panel.strokeSwatches()[3]->click();
  EXPECT_EQ(find("a")->string(Field::StrokeColor), "#1971c2");
  EXPECT_EQ(find("b")->string(Field::StrokeColor), "#1971c2");
  EXPECT_EQ(store.state().style.strokeColor, "#1971c2");
  EXPECT_EQ(active(), QStringList{"#1971c2"});
  EXPECT_EQ(panel.strokeSwatches()[3]->toolTip(), "#1971c2");

  // One selected: its own value, and the picker shows it.
  store.select({"a"});
  // With a single selection and a colour that no swatch holds, no swatch is checked and the picker
  // shows the value instead.
  store.updateElement("a", Json::object({{"strokeColor", Json("#123456")}}));
  EXPECT_TRUE(active().isEmpty());
  EXPECT_EQ(panel.strokePicker()->colour(), "#123456");
}

TEST_F(StylePanelTest, TransparentBackgroundHidesFill) {
  // The rectangle stores fillStyle "dots" but its background is transparent, so Fill starts
  // hidden.
  scene("freestyle", {record("r", "rectangle", {{"fillStyle", Json("dots")}})}, {"r"});
  EXPECT_FALSE(panel.shownCaptions().contains("Fill"));
  // Swatch 2 gives a real background, and Fill appears showing the element's stored "Dots".
  panel.backgroundSwatches()[2]->click();
  EXPECT_EQ(find("r")->string(Field::BackgroundColor), "#b2f2bb");
  EXPECT_TRUE(panel.shownCaptions().contains("Fill"));
  EXPECT_EQ(panel.fill()->activeLabel(), "Dots");
  // Swatch 0 is the transparent one; choosing it hides Fill again.
  panel.backgroundSwatches()[0]->click();
  EXPECT_EQ(panel.backgroundSwatches()[0]->toolTip(), "transparent");
  EXPECT_FALSE(panel.shownCaptions().contains("Fill"));
}

TEST_F(StylePanelTest, FontReachesEverySelectedElement) {
  scene("freestyle", {record("t", "text"), record("l", "line")}, {"t", "l"});
  // "Normal" is font preset 1; it reaches a line as well as a text.
  click(segment(panel.font(), "Normal"));
  EXPECT_EQ(find("t")->string(Field::FontFamily), kFontPresets[1].fontFamily);
  EXPECT_EQ(find("l")->string(Field::FontFamily), kFontPresets[1].fontFamily);
}

TEST_F(StylePanelTest, ClassDiagramRelationship) {
  // With no relation type stored, the arrow shows as Association; its startLabel fills the start
  // multiplicity.
  scene("object", {record("a", "arrow", {{"startLabel", Json("1")}})}, {"a"});
  EXPECT_EQ(panel.relationship()->currentText(), "Association");
  EXPECT_EQ(panel.startMultiplicity()->text(), "1");
  EXPECT_EQ(panel.startMultiplicity()->placeholderText(), "e.g. 1");
  EXPECT_EQ(panel.endMultiplicity()->placeholderText(), "e.g. N");
  // A copy of the defaults, taken to show that the relationship's derived fields go only to the
  // element.
  const Style defaults = store.state().style;
  // Choosing Implementation also sets dashed stroke, a hollow-triangle end head and no start head
  // on the element, and the stroke-style row follows.
  panel.relationship()->setCurrentIndex(panel.relationship()->findText("Implementation"));
  const Element* a = find("a");
  EXPECT_EQ(a->string(Field::RelationType), "implementation");
  EXPECT_EQ(a->string(Field::StrokeStyle), "dashed");
  EXPECT_EQ(a->string(Field::EndArrowhead), "triangle-hollow");
  EXPECT_EQ(a->string(Field::StartArrowhead), "none");
  EXPECT_EQ(store.state().style, defaults);
  EXPECT_EQ(panel.strokeStyle()->activeLabel(), "Dashed");
}

TEST_F(StylePanelTest, TypingKeepsTheCursorAndWritesEveryKeystroke) {
  scene("object", {record("a", "arrow")}, {"a"});
  QLineEdit* field = panel.endMultiplicity();
  // Each keystroke writes the whole field text into EndLabel.
  typeInto(field, "0..");
  EXPECT_EQ(find("a")->string(Field::EndLabel), "0..");
  // Inserting "1" after position 1 gives "01.." and moves the caret to 2, so writing back does not
  // reset the field's text or caret.
  field->setCursorPosition(1);
  typeInto(field, "1");
  EXPECT_EQ(find("a")->string(Field::EndLabel), "01..");
  EXPECT_EQ(field->cursorPosition(), 2);
  // A change from elsewhere (undo, another selection) does reach the field.
  store.updateElement("a", Json::object({{"endLabel", Json("N")}}));
  EXPECT_EQ(field->text(), "N");
}

TEST_F(StylePanelTest, CrowsFootAndChenCardinalities) {
  // The ER line has no stored heads, so it shows One and Many; its label fills the relationship
  // name.
  scene("er", {record("c", "line", {{"label", Json("owns")}})}, {"c"});
  EXPECT_EQ(panel.startCardinality()->currentText(), "One");
  EXPECT_EQ(panel.endCardinality()->currentText(), "Many");
  EXPECT_EQ(panel.relationshipName()->text(), "owns");
  EXPECT_EQ(panel.relationshipName()->placeholderText(), "relationship");
  // The chosen cardinality becomes the element's start arrowhead "cf-zero-many"; the default start
  // arrowhead stays "none".
  panel.startCardinality()->setCurrentIndex(panel.startCardinality()->findText("Zero or many"));
  EXPECT_EQ(find("c")->string(Field::StartArrowhead), "cf-zero-many");
  EXPECT_EQ(store.state().style.startArrowhead, "none");

  // In Chen notation the Label row disappears and the cardinalities become text fields that write
  // StartLabel and EndLabel.
  store.setErNotation("chen");
  EXPECT_EQ(panel.shownCaptions(), (QStringList{"Stroke", "Background", "Stroke width", "Stroke style", "Roughness",
                                                "Start cardinality", "End cardinality", "Opacity · 100%"}));
  typeInto(panel.chenStart(), "M");
  EXPECT_EQ(find("c")->string(Field::StartLabel), "M");
  EXPECT_EQ(panel.chenEnd()->placeholderText(), "e.g. N");
}

TEST_F(StylePanelTest, OpacityStaysInTensFromTenToHundred) {
  scene("freestyle", {record("r", "rectangle")}, {"r"});
  QSlider* slider = panel.opacity();
  EXPECT_EQ(slider->minimum(), 10);
  // Values below the minimum are clamped to 10.
  slider->setValue(0);
  EXPECT_EQ(slider->value(), 10);
  // 47 is rounded to the nearest ten, 50, both in the slider and in the element and caption.
  slider->setValue(47);
  EXPECT_EQ(find("r")->number(Field::Opacity), 50);
  EXPECT_TRUE(panel.shownCaptions().contains("Opacity · 50%"));
  // One single step down goes from 50 to 40, so the step is 10.
  slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(find("r")->number(Field::Opacity), 40);
  // A file may hold less; the slider still keeps to its range.
  store.updateElement("r", Json::object({{"opacity", Json(3)}}));
  // Stored opacity 3 puts the slider at its floor of 10, while the caption still shows the
  // element's own 3%.
  EXPECT_EQ(slider->value(), 10);
  EXPECT_TRUE(panel.shownCaptions().contains("Opacity · 3%"));
}

// Builds its own CanvasArea rather than using the fixture; the area creates and places the panel
// itself.
TEST(StylePanelPlacement, FloatsAtTheAreasTopLeftAndKeepsItsClicks) {
  plenk::testing::widgetsApp();
  SceneStore store;
  testing::TestTheme theme;
  CanvasArea area(store, theme.store);
  area.resize(900, 600);
  store.setTool(Tool::Rectangle);
  StylePanel* panel = area.stylePanel();
  EXPECT_FALSE(panel->isHidden());
  // With the rectangle tool active the panel sits 12 px in from the area's top-left corner and is
  // 200 px wide.
  EXPECT_EQ(panel->geometry().topLeft(), QPoint(12, 12));
  EXPECT_EQ(panel->width(), 200);
  // The panel's height follows its rows.
  const int withFont = panel->height();
  // The draw tool has no Font row, so the panel becomes shorter.
  store.setTool(Tool::Draw);
  EXPECT_LT(panel->height(), withFont);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 4), QPointF(112, 16), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // The event is marked ignored before sending, so isAccepted afterwards shows that the panel took
  // the click instead of passing it to the canvas.
  press.ignore();
  QApplication::sendEvent(panel, &press);
  EXPECT_TRUE(press.isAccepted());
  // Select with nothing selected hides the panel.
  store.setTool(Tool::Select);
  EXPECT_TRUE(panel->isHidden());
}

// Clicking a list, a button or the slider leaves the keyboard with the
// canvas; the wheel passing over a list or the slider scrolls the canvas
// instead of changing the value under the pointer.
TEST(StylePanelInput, ControlsLeaveTheKeyboardAndTheWheelToTheCanvas) {
  plenk::testing::widgetsApp();
  SceneStore store;
  testing::TestTheme theme;
  CanvasArea area(store, theme.store);
  area.resize(900, 600);
  // Shown, so that isVisible reflects the rows actually displayed.
  area.show();
  StylePanel* panel = area.stylePanel();
  // Lists the class names of visible child widgets that can take the keyboard focus.
  const auto focusTakers = [panel] {
    QStringList takers;
    for (const QWidget* w : panel->findChildren<QWidget*>()) {
      if (w->isVisible() && w->focusPolicy() != Qt::NoFocus) takers << w->metaObject()->className();
    }
    return takers;
  };
  // Rows shown only in a kind are made ready when they first show.
  store.resetScene("er");
  store.setElements(ElementList({record("a", "arrow")}));
  store.select({"a"});
  // Lets the newly shown rows settle before their visibility is checked.
  QApplication::processEvents();
  ASSERT_TRUE(panel->startCardinality()->isVisible());
  EXPECT_EQ(focusTakers(), QStringList{"QLineEdit"});  // the relationship's name

  store.resetScene("object");
  store.setElements(ElementList({record("a", "arrow")}));
  store.select({"a"});
  QApplication::processEvents();
  ASSERT_TRUE(panel->relationship()->isVisible());
  EXPECT_EQ(focusTakers(), QStringList(2, "QLineEdit"));  // the multiplicities

  // A combo box and the slider: each gets a wheel step down, and the camera must scroll while
  // neither value moves.
  const std::vector<QWidget*> valued = {panel->relationship(), panel->opacity()};
  for (QWidget* control : valued) {
    SCOPED_TRACE(control->metaObject()->className());
    const Camera before = store.state().camera;
    const QPointF at = QPointF(control->rect().center());
    QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &wheel);
    EXPECT_GT(store.state().camera.y, before.y);
    // Elements lacking RelationType read as "association", so this shows the wheel wrote nothing.
    EXPECT_EQ(store.state().elements[0].string(Field::RelationType, "association"), "association");
    EXPECT_EQ(panel->relationship()->currentText(), "Association");
    EXPECT_EQ(panel->opacity()->value(), 100);
  }
}

}  // namespace
}  // namespace plenk
