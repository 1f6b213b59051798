// The validation panel: when it shows, its summary, errors before warnings,
// and selection by click.

#include "editor/panels/ValidationPanel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolButton>

#include "PanelScene.h"
#include "editor/panels/FindingList.h"

namespace plenk {
namespace {

using test::record;

// Builds a finding with a placeholder message; only the severity matters to the summary, and the
// optional id names the element it is about.
ValidationIssue issue(Severity severity, std::optional<std::string> id = std::nullopt) {
  return {severity, "m", std::move(id)};
}

// The rows check the wording: the singular only for a count of exactly 1, the plural for 0 and for
// larger counts, and the pass line when there are no findings.
TEST(ValidationSummary, CountsErrorsAndWarningsWithTheirSingulars) {
  const Severity E = Severity::Error;
  const Severity W = Severity::Warning;
  const struct {
    std::vector<ValidationIssue> findings;
    const char* summary;
  } cases[] = {
      {{}, "✓ All rules pass"},
      {{issue(E), issue(W)}, "1 error · 1 warning"},
      {{issue(E), issue(E), issue(E), issue(E)}, "4 errors · 0 warnings"},
      {{issue(W), issue(W)}, "0 errors · 2 warnings"},
      {{issue(E), issue(E), issue(W)}, "2 errors · 1 warning"},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidationPanel::summaryFor(c.findings), QString::fromUtf8(c.summary));
}

// Lists the finding messages in the order the list holds them, which is the order they are shown.
QStringList messages(const FindingList* list) {
  QStringList out;
  for (const ValidationIssue& f : list->findings()) out << QString::fromStdString(f.message);
  return out;
}

// Clicks at the centre of an entry in the list's own coordinates. sendEvent delivers the press and
// release at once, so their effect on the store can be checked right after the call.
void click(FindingList* list, int entry) {
  const QPointF at = list->entryRect(entry).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, list->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(list, &press);
  QApplication::sendEvent(list, &release);
}

class ValidationPanelTest : public ::testing::Test, public testing::PanelScene {
 protected:
  // The panel is opened so that it follows the store. The list gets a fixed size so that entryRect
  // has a width to lay entries out against.
  void SetUp() override {
    panel.setOpen(true);
    panel.list()->resize(236, 400);
  }
  ValidationPanel panel{store, theme.store, &area};
};

// A panel made here starts closed and hidden, at 260 wide; the table below then drives the
// fixture's open panel through each kind.
TEST_F(ValidationPanelTest, StartsClosedAndShowsOnlyWhileOpenInAKindWithRules) {
  ValidationPanel fresh(store, theme.store, &area);
  EXPECT_FALSE(fresh.isOpen());
  EXPECT_TRUE(fresh.isHidden());
  EXPECT_EQ(fresh.width(), 260);
  EXPECT_EQ(fresh.title(), "Validation");

  const struct {
    const char* kind;
    bool shown;
  } kinds[] = {{"flowchart", true}, {"object", true}, {"er", true}, {"mindmap", true}, {"freestyle", false}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    scene(k.kind, {});
    EXPECT_EQ(ValidationPanel::shownFor(store.state()), k.shown);
    EXPECT_EQ(!panel.isHidden(), k.shown);
  }
  // A drawing without rules hides the panel but leaves it open for the next diagram.
  EXPECT_TRUE(panel.isOpen());
  // After the freestyle row the panel is still open, so a diagram kind with rules shows it again
  // without reopening.
  scene("flowchart", {});
  EXPECT_FALSE(panel.isHidden());
}

// One click must emit closed exactly once and also leave the panel closed and hidden.
TEST_F(ValidationPanelTest, TheCloseButtonClosesAndTellsTheWindow) {
  scene("flowchart", {});
  QSignalSpy closed(&panel, &ValidationPanel::closed);
  EXPECT_EQ(panel.closeButton()->text(), "✕");
  EXPECT_EQ(panel.closeButton()->toolTip(), "Close");
  panel.closeButton()->click();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(panel.isOpen());
  EXPECT_TRUE(panel.isHidden());
}

// The summary label is rich text whose pass colour follows the theme. The theme is set back to
// light before the error checks.
TEST_F(ValidationPanelTest, ANewFlowchartPassesAndAnUnconnectedProcessGivesFourErrors) {
  scene("flowchart", {});
  EXPECT_EQ(panel.summary(), "✓ All rules pass");
  EXPECT_TRUE(panel.summaryLabel()->text().contains("#2f9e44"));
  theme.show(ThemeName::dark);
  EXPECT_TRUE(panel.summaryLabel()->text().contains("#51cf66"));
  theme.show(ThemeName::light);

  // A lone rectangle breaks four flowchart rules: there is no start terminal, no end terminal, no
  // incoming arrow and no outgoing arrow. Its default label "Process" is quoted in the last two
  // messages.
  store.addElement(record("p", "rectangle"));
  EXPECT_EQ(panel.summary(), "4 errors · 0 warnings");
  EXPECT_TRUE(panel.summaryLabel()->text().contains("<b>4</b> errors · <b>0</b> warnings"));
  EXPECT_EQ(messages(panel.list()), QStringList({
                                        "Missing a Start terminal (no incoming, at least one outgoing)",
                                        "Missing an End terminal (no outgoing, at least one incoming)",
                                        "Process \"Process\" has no incoming arrow",
                                        "Process \"Process\" must have exactly 1 outgoing arrow (has 0)",
                                    }));
}

// A label of megabytes is quoted in its findings; the list shows the start
// of each such message, and lays out as quickly as any other.
TEST_F(ValidationPanelTest, AHugeLabelIsQuotedOnlyInPart) {
  // The label starts with é, a character of two bytes in UTF-8, followed by two million w's.
  const std::string huge(2'000'000, 'w');
  scene("flowchart", {record("p", "rectangle", {{"label", Json("é" + huge)}})});
  ASSERT_EQ(panel.summary(), "4 errors · 0 warnings");
  const QStringList shown = messages(panel.list());
  ASSERT_EQ(shown.size(), 4);
  EXPECT_EQ(shown[0], "Missing a Start terminal (no incoming, at least one outgoing)");
  EXPECT_TRUE(shown[2].startsWith("Process \"éwww")) << shown[2].left(40).toStdString();
  EXPECT_TRUE(shown[2].endsWith(QString::fromUtf8("…")));
  // Each long message is cut to 200 characters and ends with a one-character ellipsis, which gives
  // 201.
  EXPECT_EQ(shown[2].size(), 201);
  // The entry still gets a real height, so the cut message is laid out like any other.
  EXPECT_GT(panel.list()->entryRect(2).height(), 0);
}

// n2 names the missing parent "gone", which gives the error. n1 has no text, which gives the
// warning. The error comes first although n1 is listed before n2.
TEST_F(ValidationPanelTest, ErrorsAreListedBeforeWarnings) {
  scene("mindmap", {record("c", "mindNode", {{"mindLevel", Json(0)}, {"text", Json("Idea")}}),
                    record("n1", "mindNode", {{"mindLevel", Json(1)}, {"mindParent", Json("c")}}),
                    record("n2", "mindNode", {{"mindLevel", Json(1)}, {"mindParent", Json("gone")}, {"text", Json("x")}})});
  EXPECT_EQ(panel.summary(), "1 error · 1 warning");
  EXPECT_EQ(messages(panel.list()), QStringList({"Branch is not connected to the map", "Branch has no keyword"}));
}

// Both rectangles are selected and the camera is moved, so the test can show that a click replaces
// the selection and leaves the camera alone.
TEST_F(ValidationPanelTest, AClickSelectsTheNamedElementAloneAndLeavesTheView) {
  scene("flowchart", {record("p", "rectangle"), record("q", "rectangle")}, {"p", "q"});
  store.setCamera(Camera{120, -40, 2});
  FindingList* list = panel.list();
  ASSERT_EQ(list->findings()[0].message, "Missing a Start terminal (no incoming, at least one outgoing)");
  // The first finding names no element, so it has no tooltip and clicking it must change nothing.
  EXPECT_EQ(list->toolTipAt(list->entryRect(0).center()), "");
  click(list, 0);  // names no element: nothing happens
  EXPECT_EQ(store.state().selectedIds, (std::vector<std::string>{"p", "q"}));

  // Index 4 follows the list's order: the two terminal errors, then p's two errors, then q's
  // first.
  const int aboutQ = 4;  // Q's "has no incoming arrow"
  ASSERT_EQ(list->findings()[aboutQ].elementId, std::optional<std::string>("q"));
  EXPECT_EQ(list->toolTipAt(list->entryRect(aboutQ).center()), "Select node");
  click(list, aboutQ);
  EXPECT_EQ(store.state().selectedIds, (std::vector<std::string>{"q"}));
  EXPECT_EQ(store.state().camera, (Camera{120, -40, 2}));
}

// The same entity passes under crow's foot, while under Chen the rules report that there are no
// entities yet.
TEST_F(ValidationPanelTest, SwitchingTheNotationRerunsTheRules) {
  scene("er", {record("e", "entity", {{"attributes", Json::array({Json("PK id")})}})});
  EXPECT_EQ(panel.summary(), "✓ All rules pass");
  store.setErNotation("chen");
  EXPECT_EQ(messages(panel.list()), QStringList({"No entities yet"}));
  store.setErNotation("crowsfoot");
  EXPECT_EQ(panel.summary(), "✓ All rules pass");
}

// The element is added while the panel is closed, and opening the panel must show findings for the
// store as it is now.
TEST_F(ValidationPanelTest, AClosedPanelCatchesUpWhenOpened) {
  scene("flowchart", {});
  panel.setOpen(false);
  store.addElement(record("p", "rectangle"));
  panel.setOpen(true);
  EXPECT_EQ(panel.summary(), "4 errors · 0 warnings");
}

}  // namespace
}  // namespace plenk
