// The top bar against real stores and the real host commands, with a fake in
// place of the system's dialogs: what is enabled when, the name and its
// unsaved-changes dot, zooming, the ER switch, export, save and the window
// buttons.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>

#include "../WidgetsApp.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/feedback/PromptStore.h"
#include "editor/model/SceneStore.h"
#include "editor/presentation/PresentationStore.h"
#include "editor/shell/topbar/BarButton.h"
#include "editor/shell/topbar/ExportMenu.h"
#include "editor/shell/topbar/Popover.h"
#include "editor/shell/topbar/SaveMenu.h"
#include "editor/shell/topbar/TopBar.h"
#include "editor/shell/topbar/WindowButtons.h"
#include "editor/theme/ThemeStore.h"
#include "editor/widgets/SegmentedRow.h"
#include "editor/widgets/Swatch.h"
#include "editor/workspace/DocumentCommands.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/WorkspaceHost.h"
#include "editor/workspace/WorkspaceStore.h"
#include "host/CommandBridge.h"
#include "host/HostCommands.h"
#include "host/PendingOpen.h"
#include "platform/json/JsonReader.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

// Answers every save dialog with `savePath` (nothing: the user cancels) and
// records what was asked and shown.
class FakeDialogs : public NativeDialogs {
 public:
  std::optional<std::string> savePath;
  std::vector<std::string> suggested;
  std::vector<std::vector<FileFilter>> filters;
  std::vector<std::string> messages;

  void chooseFolder(PathChosen done) override { done(std::nullopt); }
  void openFile(const std::optional<std::string>&, const std::vector<FileFilter>&, PathChosen done) override {
    done(std::nullopt);
  }
  void saveFile(const std::string& suggestedPath, const std::vector<FileFilter>& fileFilters,
                PathChosen done) override {
    suggested.push_back(suggestedPath);
    filters.push_back(fileFilters);
    done(savePath);
  }
  void message(const std::string& text) override { messages.push_back(text); }
};

class LightSystem : public SystemScheme {
 public:
  bool prefersDark() const override { return false; }
};

// Pumps the event loop until `done` returns true, sleeping between events instead of spinning.
// There is no timeout, so a condition that never comes true hangs the test rather than failing it.
void waitUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Builds a left-button event at a point local to `widget` and delivers it with sendEvent, so the
// widget's handler has already run when this returns.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// A 200×100 rectangle at (100, 50) with the given id. The export cases expect 232×132 pixels at
// scale 1, 32 more than the shape in each direction.
Element rectangle(const char* id) {
  auto json = parseJson(std::string(R"({"id":")") + id +
                        R"(","type":"rectangle","x":100,"y":50,"width":200,"height":100,"strokeColor":"#1e1e1e",)"
                        R"("backgroundColor":"#ff0000","fillStyle":"solid","strokeWidth":2,"roughness":0,"seed":1})");
  return Element(*json);
}

class TopBarTest : public ::testing::Test {
 protected:
  // Replaces the host's `write_png` command on the bridge with a wrapper, then builds the window:
  // the bar on top, a stretching canvas below.
  TopBarTest() {
    // Every picture the host writes is counted, so a test can wait for it.
    for (HostCommand row : commands.table()) {
      if (row.name != "write_png") continue;
      // The wrapper keeps the original `run` by value and counts after it returns, whether the
      // write succeeded or not, so a waiting test knows the file is finished.
      row.run = [run = row.run, this](const Json& args) {
        Result<Json> result = run(args);
        ++pngWrites;
        return result;
      };
      bridge.addCommand(row);
    }
    window.resize(1500, 400);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The bar is handed the stores and services declared below. It is parented to the window,
    // which owns and deletes it.
    bar = new TopBar({scene, workspace, documents, host, dialogs, theme, presentation}, &window);
    layout->addWidget(bar);
    // The canvas takes all the height left under the bar. It gives tests a place outside the bar
    // to press.
    canvas = new QWidget(&window);
    layout->addWidget(canvas, 1);
    window.show();
  }

  // Finds a widget by object name anywhere under the window. When none is found it records a
  // non-fatal failure naming the widget and returns nullptr.
  template <typename T = BarButton>
  T* child(const char* name) const {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  std::string path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }

  // The commit comes first so that adding the rectangle is a single undoable step: the first
  // test's "undone" step expects undo to take the rectangle away and leave undo disabled.
  void addRectangle() {
    scene.commit();
    scene.addElement(rectangle("r"));
  }

  // The first member, so the QApplication exists before any widget below is built. Members are
  // built in declaration order, and each store refers only to ones above it.
  QApplication& app = testing::widgetsApp();
  QTemporaryDir dir;
  PendingOpen pending;
  HostCommands commands{pending};
  CommandBridge bridge{commands};
  // Atomic because the wrapped command bumps it while a test polls it in waitUntil.
  std::atomic<int> pngWrites{0};
  FakeDialogs dialogs;
  SceneStore scene;
  WorkspaceHost host{&bridge};
  WorkspaceStore workspace{host, dialogs, scene};
  PromptStore prompts;
  DocumentCommands documents{scene, workspace, host, prompts, dialogs};
  MemoryStorage storage;
  LightSystem system;
  ThemeStore theme{storage, system};
  NoticeStore notices;
  PresentationStore presentation{&bridge, notices};
  // Last, so it goes first: the bar watches everything above.
  QWidget window;
  TopBar* bar = nullptr;
  QWidget* canvas = nullptr;
};

TEST_F(TopBarTest, CommandsAreEnabledOnlyWhileTheyCanAct) {
  const std::vector<const char*> names = {"undoButton",    "redoButton",   "deleteButton",       "exportButton",
                                          "saveButton",    "saveMoreButton", "presentationButton", "settingsButton"};
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<bool> enabled;  // in the order of names
  };
  // The steps share one scene and run in order, each acting and then checking all eight buttons.
  // Save-more and presentation stay enabled throughout, and settings stays disabled throughout.
  // Selecting the id "gone" turns delete off again, so delete needs a selection that names an
  // existing element. After the undo, save stays on until markSaved.
  const std::vector<Step> steps = {
      {"a new scene", [] {}, {false, false, false, false, false, true, true, false}},
      {"a shape added", [&] { addRectangle(); }, {true, false, false, true, true, true, true, false}},
      {"the shape selected", [&] { scene.select({"r"}); }, {true, false, true, true, true, true, true, false}},
      {"a selected id that names nothing", [&] { scene.select({"gone"}); },
       {true, false, false, true, true, true, true, false}},
      {"undone", [&] { scene.undo(); }, {false, true, false, false, true, true, true, false}},
      {"saved", [&] { scene.markSaved(); }, {false, true, false, false, false, true, true, false}},
  };
  for (const Step& step : steps) {
    step.act();
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(child(names[i])->isEnabled(), step.enabled[i]) << step.what << ": " << names[i];
    }
  }
}

TEST_F(TopBarTest, ShowsTheDocumentNameWithADotWhileUnsaved) {
  EXPECT_EQ(bar->documentName(), "Untitled diagram");
  EXPECT_FALSE(bar->showsUnsavedMark());
  addRectangle();
  EXPECT_TRUE(bar->showsUnsavedMark());
  // Mixed separators and an upper-case extension: the name is what follows the last slash of
  // either kind, minus the extension, giving "Flow".
  workspace.setCurrentFile(std::string("C:\\work\\flows/Flow.PLENK"));
  EXPECT_EQ(bar->documentName(), "Flow");
  scene.markSaved();
  EXPECT_FALSE(bar->showsUnsavedMark());
}

TEST_F(TopBarTest, PresentationButtonFollowsTheStore) {
  BarButton* button = child("presentationButton");
  ASSERT_NE(button, nullptr);
  struct Shown {
    bool open;
    const char* text;
    const char* toolTip;
  };
  for (const Shown& shown : {Shown{true, "Presenting", "Close the presentation window"},
                             Shown{false, "Presentation", "Open a presentation window to drag onto a projector"}}) {
    presentation.setOpen(shown.open);
    EXPECT_EQ(button->text(), shown.text);
    EXPECT_EQ(button->toolTip(), shown.toolTip);
    EXPECT_EQ(button->isChecked(), shown.open);
  }
  // This host has no presentation window: the press says why and the button stays.
  button->click();
  // The failed open is reported through the notice store after the click returns, so the test
  // waits for the message.
  waitUntil([&] { return notices.message().has_value(); });
  EXPECT_EQ(*notices.message(), "Could not open presentation view: Unknown command: open_presentation_window");
  EXPECT_EQ(button->text(), "Presentation");
  EXPECT_FALSE(presentation.open());
}

TEST_F(TopBarTest, ZoomButtonsWorkAboutTheViewportCentre) {
  scene.setViewport(800, 600);
  // The scene point under the middle (400, 300) of the 800×600 viewport. Every zoom step below
  // keeps it fixed.
  const auto centreInScene = [&] { return screenToScene(scene.state().camera, 400, 300); };
  scene.setCamera({10, 20, 2.5});
  EXPECT_EQ(child("zoomResetButton")->text(), "250%");

  const Point centre = centreInScene();
  // Zoom in multiplies by 1.2: 2.5 becomes 3.0. Two zoom-outs divide by 1.2 twice: 3.0 becomes
  // 2.5, then about 2.0833, which the label rounds to "208%".
  child("zoomInButton")->click();
  EXPECT_DOUBLE_EQ(scene.state().camera.zoom, 3.0);
  child("zoomOutButton")->click();
  child("zoomOutButton")->click();
  EXPECT_NEAR(scene.state().camera.zoom, 2.5 / 1.2, 1e-12);
  EXPECT_EQ(child("zoomResetButton")->text(), "208%");
  child("zoomResetButton")->click();
  EXPECT_EQ(scene.state().camera.zoom, 1.0);
  EXPECT_EQ(child("zoomResetButton")->text(), "100%");
  // Compared with the point taken before any click, so the centre held through all four steps and
  // the reset.
  EXPECT_NEAR(centreInScene().x, centre.x, 1e-9);
  EXPECT_NEAR(centreInScene().y, centre.y, 1e-9);

  // At either end a further step leaves the camera exactly as it was.
  for (const auto& [zoom, button] : {std::pair{kMaxZoom, "zoomInButton"}, {kMinZoom, "zoomOutButton"}}) {
    const Camera limit{5, 7, zoom};
    scene.setCamera(limit);
    child(button)->click();
    EXPECT_EQ(scene.state().camera, limit) << button;
  }
}

TEST_F(TopBarTest, KindBadgeAndNotationSwitchFollowTheKind) {
  const std::vector<std::pair<const char*, const char*>> kinds = {
      {"freestyle", "Freestyle"}, {"flowchart", "Flow Chart"}, {"object", "Class Diagram"},
      {"er", "ER Diagram"},       {"mindmap", "Mind Map"},     {"sequence", ""},
  };
  auto* badge = window.findChild<QLabel*>("kindBadge");
  ASSERT_NE(badge, nullptr);
  for (const auto& [kind, text] : kinds) {
    // A fresh document with only the kind set. "sequence" has no badge text, so its badge is
    // hidden, and the notation switch shows only for "er".
    Document document;
    document.diagramType = Json(kind);
    scene.loadDocument(document);
    EXPECT_EQ(badge->text(), QString::fromUtf8(text)) << kind;
    EXPECT_EQ(badge->isVisible(), *text != '\0') << kind;
    EXPECT_EQ(child<QWidget>("erNotationSwitch")->isVisible(), std::string_view(kind) == "er") << kind;
  }
}

TEST_F(TopBarTest, NotationSwitchSetsTheNotationAndMarksTheDocumentChanged) {
  scene.loadDocument(defaultDocument("er", "crowsfoot"));
  BarButton* crowsFoot = child("crowsFootButton");
  BarButton* chen = child("chenButton");
  EXPECT_EQ(crowsFoot->text(), "Crow's foot");
  EXPECT_EQ(crowsFoot->toolTip(), "Crow's-foot notation");
  EXPECT_EQ(chen->toolTip(), "Chen notation");
  EXPECT_TRUE(crowsFoot->isChecked());

  // The notation in use: nothing changes.
  crowsFoot->click();
  EXPECT_FALSE(scene.state().dirty);

  // Switching to the other notation writes "chen" into the scene state and marks the scene dirty,
  // which also brings up the unsaved dot.
  chen->click();
  EXPECT_EQ(scene.state().erNotation.stringOr(""), "chen");
  EXPECT_TRUE(scene.state().dirty);
  EXPECT_TRUE(chen->isChecked());
  EXPECT_FALSE(crowsFoot->isChecked());
  EXPECT_TRUE(bar->showsUnsavedMark());
}

TEST_F(TopBarTest, ExportWritesThePictureWithTheChosenScaleAndBackground) {
  addRectangle();
  Popover* panel = bar->exportMenu()->panel();
  // Segments are indexed from zero, so scale n is segment n − 1.
  const auto segment = [&](int scale) {
    return window.findChild<SegmentedRow*>("exportResolution")->segments().at(scale - 1);
  };
  const auto swatch = [&](const QString& name) {
    for (Swatch* s : panel->findChildren<Swatch*>()) {
      if (s->accessibleName() == name) return s;
    }
    ADD_FAILURE() << name.toStdString();
    return static_cast<Swatch*>(nullptr);
  };
  struct Case {
    int scale;  // 0: as the menu starts
    const char* swatch;
    QSize size;
    QColor corner;
  };
  // Choices carry over from one case to the next. The first case shows the defaults: 464×264 is
  // twice 232×132, so the menu starts at scale 2 with a transparent background. Scales 3 and 4
  // give 696×396 and 928×528.
  const std::vector<Case> cases = {
      {0, nullptr, {464, 264}, Qt::transparent},
      {1, "#1e1e1e", {232, 132}, QColor("#1e1e1e")},
      {4, "#ffec99", {928, 528}, QColor("#ffec99")},
      // Going back to transparent after a colour.
      {3, "Transparent", {696, 396}, Qt::transparent},
  };
  // Counts finished writes, so each pass waits for exactly one more than the last.
  int written = 0;
  for (const Case& c : cases) {
    const std::string file = path("picture.png");
    // Each case overwrites the same file. The fake dialog answers the save prompt with it.
    dialogs.savePath = file;
    child("exportButton")->click();
    ASSERT_TRUE(panel->isVisible());
    if (c.scale) segment(c.scale)->click();
    if (c.swatch) swatch(QString::fromLatin1(c.swatch))->click();
    child("exportPngButton")->click();
    EXPECT_FALSE(panel->isVisible());
    waitUntil([&] { return pngWrites == written + 1; });
    ++written;

    // Read back as ARGB32 so that alpha takes part in the comparison. The corner lies in the
    // margin around the shape, so it shows the background alone.
    QImage picture(QString::fromStdString(file));
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(picture.size(), c.size) << c.scale;
    EXPECT_EQ(picture.pixelColor(0, 0).rgba(), c.corner.rgba()) << c.scale;
  }
  // The last save prompt suggested this name and offered a single PNG filter.
  EXPECT_EQ(dialogs.suggested.back(), "plenk-export.png");
  ASSERT_EQ(dialogs.filters.back().size(), 1u);
  EXPECT_EQ(dialogs.filters.back()[0].name, "PNG");
  EXPECT_EQ(dialogs.filters.back()[0].extensions, std::vector<std::string>{"png"});
  // The choices outlast the panel.
  EXPECT_EQ(bar->exportMenu()->scale(), 3);
  EXPECT_EQ(bar->exportMenu()->background(), "transparent");
}

TEST_F(TopBarTest, CustomColourSwatchShowsTheChosenColour) {
  ExportMenu* menu = bar->exportMenu();
  Swatch* custom = nullptr;
  for (Swatch* s : menu->panel()->findChildren<Swatch*>()) {
    if (s->toolTip() == "Custom colour") custom = s;
  }
  ASSERT_NE(custom, nullptr);
  // The custom swatch starts white and unchecked while the background is transparent.
  EXPECT_EQ(custom->colour(), "#ffffff");
  EXPECT_FALSE(custom->isChecked());
  // Hex input is stored lower-cased, and a colour that matches no ready-made swatch checks the
  // custom one and paints it that colour.
  menu->setBackground("#3366CC");
  EXPECT_EQ(menu->background(), "#3366cc");
  EXPECT_EQ(custom->colour(), "#3366cc");
  EXPECT_TRUE(custom->isChecked());
  // A ready-made colour is its own swatch's, not the custom one's.
  menu->setBackground("#ffec99");
  EXPECT_FALSE(custom->isChecked());
  // Going back to transparent resets the custom swatch to white.
  menu->setBackground("transparent");
  EXPECT_EQ(custom->colour(), "#ffffff");
}

TEST_F(TopBarTest, CancelledExportWritesNothing) {
  addRectangle();
  dialogs.savePath.reset();
  child("exportButton")->click();
  child("exportPngButton")->click();
  // The fake dialog answers at once, so one pass of the event loop is enough for any follow-up to
  // run. The dialog was asked once, and there was no write and no message.
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.suggested.size(), 1u);
  EXPECT_EQ(pngWrites, 0);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TopBarTest, PanelsCloseOnAPressElsewhereInTheWindow) {
  addRectangle();
  struct Panel {
    const char* opener;
    Popover* panel;
  };
  // Both the export panel and the save menu are Popovers opened from a bar button.
  for (const Panel& p : {Panel{"exportButton", bar->exportMenu()->panel()},
                         Panel{"saveMoreButton", bar->saveMenu()->menu()}}) {
    child(p.opener)->click();
    ASSERT_TRUE(p.panel->isVisible()) << p.opener;
    // Inside the panel it stays open.
    sendMouse(p.panel, QEvent::MouseButtonPress, {5, 5});
    EXPECT_TRUE(p.panel->isVisible()) << p.opener;
    // A press on the canvas, outside the panel, closes it.
    sendMouse(canvas, QEvent::MouseButtonPress, {200, 100});
    EXPECT_FALSE(p.panel->isVisible()) << p.opener;
    // The opener opens and closes it.
    child(p.opener)->click();
    child(p.opener)->click();
    EXPECT_FALSE(p.panel->isVisible()) << p.opener;
  }
}

TEST_F(TopBarTest, ExportPanelHangsFromTheButtonsRightEdge) {
  addRectangle();
  BarButton* button = child("exportButton");
  button->click();
  Popover* panel = bar->exportMenu()->panel();
  // The button's top-right corner in window coordinates.
  const QPoint buttonTopRight = button->mapTo(&window, QPoint(button->width(), 0));
  EXPECT_EQ(panel->width(), 214);
  // QRect::right() is x + width − 1, so adding one lines the panel's outer edge up with the
  // button's right edge.
  EXPECT_EQ(panel->geometry().right() + 1, buttonTopRight.x());
  // The panel sits 40 pixels below the button's top.
  EXPECT_EQ(panel->y(), buttonTopRight.y() + 40);
}

TEST_F(TopBarTest, SaveFailuresGoToTheMessageBox) {
  addRectangle();
  // A document whose folder is a file cannot be written.
  QFile blocker(QString::fromStdString(path("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The document's folder is the file made above, so writing under it fails.
  workspace.setCurrentFile(path("blocker/doc.plenk"));
  child("saveButton")->click();
  waitUntil([&] { return !dialogs.messages.empty(); });
  EXPECT_FALSE(dialogs.messages[0].empty());
  // The failed save leaves the scene dirty.
  EXPECT_TRUE(scene.state().dirty);

  // Save As to a good place writes the document and makes it current.
  dialogs.savePath = path("report");
  child("saveMoreButton")->click();
  child("saveAsButton")->click();
  EXPECT_FALSE(bar->saveMenu()->menu()->isVisible());
  waitUntil([&] { return !scene.state().dirty; });
  EXPECT_EQ(workspace.state().currentFile, path("report.plenk"));
  EXPECT_EQ(bar->documentName(), "report");
  // Success shows no message: the count is still the one from the failed save.
  EXPECT_EQ(dialogs.messages.size(), 1u);

  // And a Save As that fails is reported the same way.
  scene.addElement(rectangle("s"));
  dialogs.savePath = path("blocker/other");
  child("saveMoreButton")->click();
  child("saveAsButton")->click();
  waitUntil([&] { return dialogs.messages.size() == 2; });
  // The failed Save As leaves the current file as it was.
  EXPECT_EQ(workspace.state().currentFile, path("report.plenk"));
}

TEST_F(TopBarTest, WindowButtonsFollowTheWindowsState) {
  WindowButtons* buttons = bar->windowButtons();
  ASSERT_NE(buttons, nullptr);
  // Three buttons of 46 pixels, as tall as the bar and flush with its right edge: right() is width
  // − 1.
  EXPECT_EQ(buttons->width(), 3 * 46);
  EXPECT_EQ(buttons->height(), TopBar::kHeight);
  EXPECT_EQ(buttons->geometry().right(), bar->width() - 1);
  WindowButton* maximize = buttons->maximizeButton();
  EXPECT_EQ(maximize->toolTip(), "Maximize");
  EXPECT_EQ(maximize->accessibleName(), "Maximize");
  maximize->click();
  EXPECT_TRUE(window.isMaximized());
  EXPECT_EQ(maximize->toolTip(), "Restore");
  // Whoever changes the window's state, the button follows.
  window.showNormal();
  EXPECT_EQ(maximize->toolTip(), "Maximize");

  // A double click on the name in the middle is one on the bar.
  const QWidget* title = child<QWidget>("documentTitle");
  const QPoint middle = title->geometry().center();
  // A double click on the bar over the title maximizes the window, the same as the button.
  sendMouse(bar, QEvent::MouseButtonDblClick, middle);
  EXPECT_TRUE(window.isMaximized());
  EXPECT_EQ(maximize->toolTip(), "Restore");

  buttons->closeButton()->click();
  // The close button closes the window, which leaves it hidden.
  EXPECT_FALSE(window.isVisible());
}

TEST_F(TopBarTest, ColoursFollowTheTheme) {
  // A point three rows down in the middle of the bar, where only the bar's background is painted.
  const QPoint background(bar->width() / 2, 3);
  for (const ThemePref pref : {ThemePref::light, ThemePref::dark}) {
    theme.setPref(pref);
    const QImage picture = bar->grab().toImage();
    // grab() returns device pixels, so the logical point is scaled by the picture's pixel ratio.
    const QPoint device = background * picture.devicePixelRatio();
    EXPECT_EQ(picture.pixelColor(device).rgb(), theme.palette().panel.rgb()) << themePrefText(pref);
    // The bottom row of the grab is the bar's border line.
    const int bottom = picture.height() - 1;
    EXPECT_EQ(picture.pixelColor(device.x(), bottom).rgb(), theme.palette().border.rgb()) << themePrefText(pref);
  }
}

}  // namespace
}  // namespace plenk
