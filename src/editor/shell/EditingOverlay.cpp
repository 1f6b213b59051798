/*
 * Creates the overlay's buttons, panels and hint as children of the editing area and keeps them in
 * step with the scene, the workspace and the area's size. update decides what is visible from the
 * scene and workspace state, then calls place. place positions everything against the area's
 * current width and height and restacks it. The event filter reruns place on every resize of the
 * area. The library panel is built on demand by the factory given to enableLibrary, and it is
 * destroyed again when it closes.
 */
#include "editor/shell/EditingOverlay.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/library/LibraryPanel.h"
#include "editor/model/SceneStore.h"
#include "editor/panels/ClassPanel.h"
#include "editor/panels/EntityPanel.h"
#include "editor/panels/MindMapPanel.h"
#include "editor/panels/ValidationPanel.h"
#include "editor/shell/ShellIcons.h"
#include "editor/theme/ThemeStore.h"
#include "editor/workspace/WorkspaceStore.h"

namespace plenk {

namespace {

// The tooltip doubles as the accessible name. Every floating button has the same fixed square
// size, which place relies on for its offsets.
QToolButton* floatingButton(QWidget* parent, const char* name, const QString& tooltip) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setFixedSize(EditingOverlay::kButtonSize, EditingOverlay::kButtonSize);
  button->setIconSize(QSize(20, 20));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

// The area is the QObject parent, so the overlay is deleted along with it.
EditingOverlay::EditingOverlay(QWidget* editingArea, SceneStore& scene, WorkspaceStore& workspace,
                               const ThemeStore& theme)
    : QObject(editingArea), area_(editingArea), scene_(scene), workspace_(workspace), theme_(theme) {
  validate_ = floatingButton(area_, "validateButton", QStringLiteral("Validate diagram"));
  library_ = floatingButton(area_, "libraryButton", QStringLiteral("Library"));
  // Until the library is there its button holds its place.
  library_->setEnabled(false);
  connect(library_, &QToolButton::clicked, this, &EditingOverlay::openLibrary);

  // The properties panels lie over the validation panel when both show.
  validation_ = new ValidationPanel(scene_, theme_, area_);
  classPanel_ = new ClassPanel(scene_, theme_, area_);
  entityPanel_ = new EntityPanel(scene_, theme_, area_);
  mindMapPanel_ = new MindMapPanel(scene_, theme_, area_);
  // Opening the panel makes update hide the button, because the button shows only while the panel
  // is closed.
  connect(validate_, &QToolButton::clicked, this, [this] {
    validation_->setOpen(true);
    update();
  });
  connect(validation_, &ValidationPanel::closed, this, &EditingOverlay::update);

  hint_ = new QWidget(area_);
  hint_->setObjectName("emptyWorkspaceHint");
  hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(hint_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* line = new QLabel(QStringLiteral("Select a diagram in the sidebar, or click + to create one."), hint_);
  line->setObjectName("emptyHintText");
  line->setAlignment(Qt::AlignCenter);
  auto* muted = new QLabel(QStringLiteral("(You can sketch here - create or save a file so nothing is lost.)"), hint_);
  muted->setObjectName("emptyHintMuted");
  muted->setAlignment(Qt::AlignCenter);
  layout->addWidget(line);
  layout->addWidget(muted);

  area_->installEventFilter(this);
  sceneChanges_ = scene_.subscribe([this](const SceneState& before, const SceneState& after) {
    // Only a change of diagram kind, or elements going from none to some (or back), can change
    // what update shows. Other edits do not trigger it.
    if (before.diagramType != after.diagramType || before.elements.empty() != after.elements.empty()) update();
  });
  connect(&workspace_, &WorkspaceStore::changed, this, &EditingOverlay::update);
  connect(&theme_, &ThemeStore::changed, this, &EditingOverlay::applyTheme);
  // Both run once here, so icons, visibility and placement are right before the first signal
  // arrives.
  applyTheme();
  update();
}

void EditingOverlay::enableLibrary(std::function<LibraryPanel*(QWidget* area)> make) {
  makeLibraryPanel_ = std::move(make);
  // Passing an empty function disables the button again.
  library_->setEnabled(static_cast<bool>(makeLibraryPanel_));
}

LibraryPanel* EditingOverlay::libraryPanel() const { return libraryPanel_; }

void EditingOverlay::openLibrary() {
  // A second open while the panel exists does nothing. If the factory returns null, the button
  // stays visible and nothing else changes.
  if (libraryPanel_ || !makeLibraryPanel_) return;
  libraryPanel_ = makeLibraryPanel_(area_);
  if (!libraryPanel_) return;
  connect(libraryPanel_, &LibraryPanel::closed, this, [this] {
    // Closing forgets the fields: the next opening starts afresh.
    if (libraryPanel_) {
      libraryPanel_->hide();
      // Deletion is deferred so the panel is not destroyed while it is still emitting closed.
      libraryPanel_->deleteLater();
    }
    libraryPanel_ = nullptr;
    update();
  });
  libraryPanel_->show();
  update();
}

void EditingOverlay::applyTheme() {
  const QColor ink = theme_.palette().text;
  validate_->setIcon(floatingIcon(FloatingIcon::validate, ink));
  library_->setIcon(floatingIcon(FloatingIcon::library, ink));
}

void EditingOverlay::update() {
  const SceneState& scene = scene_.state();
  const WorkspaceState& workspace = workspace_.state();
  validate_->setVisible(ValidationPanel::shownFor(scene) && !validation_->isOpen());
  // The hint shows only with a folder open, no file chosen and an empty scene.
  hint_->setVisible(workspace.rootPath && !workspace.currentFile && scene.elements.empty());
  library_->setVisible(!libraryPanel_);
  place();
}

void EditingOverlay::place() {
  const int w = area_->width();
  // In an 800 px wide area the validate button sits at x 704 and the library button at x 750, both
  // at y 12, leaving an 8 px gap between them.
  validate_->move(w - kValidateRightInset - kButtonSize, kButtonInset);
  library_->move(w - kButtonInset - kButtonSize, kButtonInset);
  const QSize hint = hint_->sizeHint();
  // The hint is centred at its preferred size: a 300 by 40 hint in an 800 by 600 area lands at
  // (250, 280).
  hint_->setGeometry((w - hint.width()) / 2, (area_->height() - hint.height()) / 2, hint.width(), hint.height());
  validate_->raise();
  library_->raise();
  const QRect whole(0, 0, w, area_->height());
  // The panels are raised in this order, above the buttons, so each later panel covers the earlier
  // ones where they overlap.
  for (SidePanel* panel : std::initializer_list<SidePanel*>{validation_, classPanel_, entityPanel_, mindMapPanel_}) {
    panel->placeIn(whole);
    panel->raise();
  }
  // Over the other panels of the right edge while it is open.
  if (libraryPanel_) {
    libraryPanel_->placeIn(whole);
    libraryPanel_->raise();
  }
}

bool EditingOverlay::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on to the base class, so the area still handles its own resize.
  if (watched == area_ && event->type() == QEvent::Resize) place();
  return QObject::eventFilter(watched, event);
}

}  // namespace plenk
