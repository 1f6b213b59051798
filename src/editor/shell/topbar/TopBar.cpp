/*
 * Builds the window's top bar, which also serves as the area for dragging the window. On the left
 * are the product mark, name, diagram-kind badge and, for ER diagrams, a notation switch. In the
 * centre is the document title with an unsaved-changes dot. On the right are undo, redo, delete,
 * zoom, fit, presentation, update, settings, export and save. The bar reads from the stores in
 * TopBarContext: a scene subscription drives showScene, and change signals from the presentation,
 * update, workspace and theme stores drive showPresentation, showUpdate, showName and restyle.
 * Clicks write back through those stores or through runCommand, and resizes hide labels without
 * removing any command.
 */
#include "editor/shell/topbar/TopBar.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "editor/model/Camera.h"
#include "editor/model/SceneStore.h"
#include "editor/settings/UpdateStore.h"
#include "editor/presentation/PresentationStore.h"
#include "editor/shell/topbar/BarButton.h"
#include "editor/shell/topbar/ExportMenu.h"
#include "editor/shell/topbar/SaveMenu.h"
#include "editor/shell/topbar/TopBarIcons.h"
#include "editor/shell/topbar/WindowButtons.h"
#include "editor/theme/ThemeStore.h"
#include "editor/widgets/SegmentedRow.h"
#include "editor/workspace/DocumentCommands.h"
#include "editor/workspace/WorkspaceStore.h"

namespace plenk {

namespace {

#ifdef Q_OS_MACOS
// On macOS the system draws the window buttons, so the bar leaves room for them on the left and
// adds no WindowButtons of its own.
constexpr bool kSystemDrawsWindowButtons = true;
#else
constexpr bool kSystemDrawsWindowButtons = false;
#endif

constexpr int kSideMargin = 16;
constexpr int kMarkSize = 24;
constexpr int kGroupSpacing = 2;
constexpr int kZoomLabelWidth = 60;
constexpr int kTitlePixels = 13;
constexpr double kDotSize = 7;
constexpr int kDotGap = 7;

// themedStyleSheet fills the braced placeholders from the palette; restyle reapplies the sheet on
// each theme change.
constexpr const char16_t* kStyle = uR"(
#topBar { background: {panel}; border-bottom: 1px solid {border}; }
#productName { color: {text}; font-weight: 700; font-size: 15px; }
#kindBadge {
  color: {muted}; background: {panel2}; border-radius: 6px;
  padding: 2px 8px; font-size: 12px; font-weight: 600;
}
)";

// The product mark at the bar's left end.
class ProductMark : public QWidget {
 public:
  ProductMark(const ThemeStore& theme, QWidget* parent) : QWidget(parent), theme_(theme) {
    setFixedSize(kMarkSize, kMarkSize);
    setAccessibleName(QStringLiteral("Plenk"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintProductMark(p, QRectF(rect()), theme_.palette().accent, theme_.palette().accentInk);
  }

 private:
  const ThemeStore& theme_;
};

// A short upright line between groups of buttons.
class BarDivider : public QWidget {
 public:
  BarDivider(const ThemeStore& theme, QWidget* parent) : QWidget(parent), theme_(theme) {
    // 13 px wide with the 1 px line at x = 6, leaving about 6 px of space on each side.
    setFixedSize(13, 20);
    // Presses pass through to the bar beneath, so they can still start a window drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(QRect(width() / 2, 0, 1, height()), theme_.palette().border);
  }

 private:
  const ThemeStore& theme_;
};

}  // namespace

// The document's name in the middle of the bar, shortened to fit, and the
// dot of unsaved changes after it. It takes no presses: the bar under it
// moves the window.
class DocumentTitle : public QWidget {
 public:
  DocumentTitle(const ThemeStore& theme, QWidget* parent) : QWidget(parent), theme_(theme) {
    setObjectName("documentTitle");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The ignored horizontal policy lets the layout give the title whatever width is left over;
    // the text is then elided to that width instead of pushing the other widgets aside.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont f = font();
    f.setPixelSize(kTitlePixels);
    f.setWeight(QFont::Medium);
    setFont(f);
  }

  const QString& name() const { return name_; }
  bool dirty() const { return dirty_; }

  void display(const QString& name, bool dirty) {
    // Skips the repaint when nothing changed, since showName runs on every scene change.
    if (name == name_ && dirty == dirty_) return;
    name_ = name;
    dirty_ = dirty;
    setAccessibleName(name);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const Palette& c = theme_.palette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The width the dot needs after the text: 7 + 7 = 14 px when dirty, otherwise 0.
    const double mark = dirty_ ? kDotGap + kDotSize : 0;
    // The name is elided to leave room for the dot, then text and dot are centred as one. For
    // example, with width 300, 100 px of text and the dot shown, x = round((300 - 100 - 14) / 2) =
    // 93, and the dot starts at 93 + 100 + 7 = 200.
    const QString text = fontMetrics().elidedText(name_, Qt::ElideRight, std::max(0, width() - int(std::ceil(mark))));
    const double textWidth = fontMetrics().horizontalAdvance(text);
    const double x = std::round((width() - textWidth - mark) / 2);
    p.setPen(c.text);
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    if (dirty_) {
      p.setPen(Qt::NoPen);
      p.setBrush(c.warn);
      p.drawEllipse(QRectF(x + textWidth + kDotGap, (height() - kDotSize) / 2, kDotSize, kDotSize));
    }
  }

 private:
  const ThemeStore& theme_;
  QString name_;
  bool dirty_ = false;
};

QString kindBadgeText(DiagramKind kind) {
  const std::string_view label = kindRow(kind).label;
  // Passes an explicit length, so the string_view needs no terminator.
  return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

TopBar::TopBar(const TopBarContext& context, QWidget* parent) : WindowDragArea(parent), context_(context) {
  setObjectName("topBar");
  setFixedHeight(kHeight);
  const ThemeStore& theme = context_.theme;

  auto* bar = new QHBoxLayout(this);
  // The left margin is 16 px plus the macOS button space on macOS. The right margin is 16 px on
  // macOS and 0 elsewhere, where WindowButtons end the row.
  const int leftMargin = kSideMargin + (kSystemDrawsWindowButtons ? kMacWindowButtonsSpace : 0);
  bar->setContentsMargins(leftMargin, 0, kSystemDrawsWindowButtons ? kSideMargin : 0, 0);
  bar->setSpacing(0);

  // Left: the product and the document's kind.
  bar->addWidget(new ProductMark(theme, this));
  bar->addSpacing(8);
  productName_ = new QLabel(QStringLiteral("Plenk"), this);
  productName_->setObjectName("productName");
  bar->addWidget(productName_);
  bar->addSpacing(10);
  kindBadge_ = new QLabel(this);
  kindBadge_->setObjectName("kindBadge");
  bar->addWidget(kindBadge_, 0, Qt::AlignVCenter);
  bar->addSpacing(8);
  erSwitch_ = new SegmentedRow(theme, SegmentedRow::Look::joined, this);
  erSwitch_->setObjectName("erNotationSwitch");
  const auto addNotation = [this, &theme](ErNotation choice, const QString& text, const QString& toolTip,
                                          const char* name) {
    auto* button = new BarButton(theme, BarButton::Look::plain, erSwitch_);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(toolTip);
    // Each segment stores its notation's text as its value; the picked handler reads it back by
    // index.
    erSwitch_->addSegment(button, Json(std::string(erNotationText(choice))));
  };
  addNotation(ErNotation::CrowsFoot, QStringLiteral("Crow's foot"), QStringLiteral("Crow's-foot notation"),
              "crowsFootButton");
  addNotation(ErNotation::Chen, QStringLiteral("Chen"), QStringLiteral("Chen notation"), "chenButton");
  // Turns the picked index back into the notation text stored with that segment.
  connect(erSwitch_, &SegmentedRow::picked, this, [this](int index) {
    const std::string notation(erSwitch_->value(index).stringOr(""));
    // Choosing the notation already in use changes nothing, so it must not
    // mark the document as changed either.
    if (context_.scene.state().erNotation.stringOr("") != notation) context_.scene.setErNotation(notation);
  });
  bar->addWidget(erSwitch_);

  // Centre: the document's name, over the bar's own background.
  title_ = new DocumentTitle(theme, this);
  // Stretch 1 gives the title all free width, pushing the right-hand group to the far end.
  bar->addWidget(title_, 1);

  // Right: the commands.
  auto* right = new QHBoxLayout;
  right->setSpacing(kGroupSpacing);
  bar->addLayout(right);

  undo_ = addCommandButton(right, "undoButton", CommandId::Undo, TopBarIcon::undo);
  redo_ = addCommandButton(right, "redoButton", CommandId::Redo, TopBarIcon::redo);
  delete_ = addCommandButton(right, "deleteButton", CommandId::Delete, TopBarIcon::trash);

  addDivider(right);
  BarButton* zoomOut = addButton(right, "zoomOutButton", tr("Zoom out"));
  zoomOut->setText(QStringLiteral("−"));
  // Zoom out divides the current zoom by kZoomStep and zoom in multiplies it; zoomTo clamps the
  // result and keeps the viewport's centre fixed.
  connect(zoomOut, &BarButton::clicked, this, [this] { zoomTo(context_.scene.state().camera.zoom / kZoomStep); });
  zoomLabel_ = addButton(right, "zoomResetButton", tr("Reset to 100%"));
  zoomLabel_->setFixedWidth(kZoomLabelWidth);
  // Clicking the percentage resets the zoom to 1, shown as 100%.
  connect(zoomLabel_, &BarButton::clicked, this, [this] { zoomTo(1); });
  BarButton* zoomIn = addButton(right, "zoomInButton", tr("Zoom in"));
  zoomIn->setText(QStringLiteral("+"));
  connect(zoomIn, &BarButton::clicked, this, [this] { zoomTo(context_.scene.state().camera.zoom * kZoomStep); });
  // Shows the − and + signs at 17 px so they read as icons next to the glyph buttons.
  for (BarButton* sign : {zoomOut, zoomIn}) {
    QFont f = sign->font();
    f.setPixelSize(17);
    sign->setFont(f);
  }
  BarButton* fit = addButton(right, "zoomFitButton", tr("Zoom to fit"));
  fit->setText(tr("Fit"));
  connect(fit, &BarButton::clicked, this, [this] { context_.scene.requestFit(); });

  addDivider(right);
  presentation_ = addButton(right, "presentationButton", QString());
  presentation_->setGlyph(TopBarIcon::presentation);
  presentation_->setCheckable(true);
  // The click only toggles the store. The checked state comes back through showPresentation when
  // the store reports the change, because BarButton never checks itself on a click.
  connect(presentation_, &BarButton::clicked, this, [this] { context_.presentation.toggle(); });
  connect(&context_.presentation, &PresentationStore::changed, this, &TopBar::showPresentation);
  showPresentation();

  // The update button and its divider show while an update is available,
  // downloading or ready.
  updateSlot_ = new QHBoxLayout;
  updateSlot_->setSpacing(kGroupSpacing);
  right->addLayout(updateSlot_);
  updateDivider_ = new BarDivider(theme, this);
  updateSlot_->addWidget(updateDivider_);
  updateButton_ = new BarButton(theme, BarButton::Look::primary, this);
  updateButton_->setObjectName("updateButton");
  updateSlot_->addWidget(updateButton_);
  connect(updateButton_, &BarButton::clicked, this, [this] {
    // context_.updates may be null; showUpdate then keeps the button hidden, and a click does
    // nothing.
    if (!context_.updates) return;
    // Available starts the install and ready restarts. Downloading has no action, and the button
    // is disabled in that state.
    if (context_.updates->state().status == UpdateStatus::available) {
      context_.updates->install();
    } else if (context_.updates->state().status == UpdateStatus::ready) {
      context_.updates->restart();
    }
  });
  if (context_.updates) connect(context_.updates, &UpdateStore::changed, this, &TopBar::showUpdate);
  showUpdate();

  addDivider(right);
  BarButton* settings = addButton(right, "settingsButton", tr("Settings"));
  settings->setGlyph(TopBarIcon::gear);
  settings->setAccessibleName(tr("Settings"));
  // Settings stays disabled when the context gives no openSettings callback.
  settings->setEnabled(bool(context_.openSettings));
  connect(settings, &BarButton::clicked, this, [this] {
    if (context_.openSettings) context_.openSettings();
  });

  exportMenu_ = new ExportMenu(context_.scene, context_.host, context_.dialogs, theme, this);
  right->addWidget(exportMenu_);
  right->addSpacing(6);
  saveMenu_ = new SaveMenu(context_.scene, context_.commands, context_.dialogs, theme, this);
  right->addWidget(saveMenu_);

  // Off macOS the bar draws its own window buttons at the far right, 10 px after the commands.
  if (!kSystemDrawsWindowButtons) {
    bar->addSpacing(10);
    windowButtons_ = new WindowButtons(theme, this);
    bar->addWidget(windowButtons_);
  }

  // Applies the style now and follows the theme, the workspace (for the name) and the scene.
  // showScene runs once here so the bar matches the current state before any change arrives.
  restyle();
  connect(&theme, &ThemeStore::changed, this, &TopBar::restyle);
  connect(&context_.workspace, &WorkspaceStore::changed, this, &TopBar::showName);
  sceneSubscription_ = context_.scene.subscribe([this](const SceneState&, const SceneState& after) { showScene(after); });
  showScene(context_.scene.state());
}

// The scene subscription is dropped first so no change reaches a half-destroyed bar.
TopBar::~TopBar() { sceneSubscription_.reset(); }

void TopBar::resizeEvent(QResizeEvent* event) {
  WindowDragArea::resizeEvent(event);
  // Every resize reapplies the width rules.
  fitToWidth();
}

void TopBar::fitToWidth() {
  // A narrow window keeps every command: the labels that have an icon
  // beside them go first, then the product's name beside its mark.
  const bool narrow = width() < kNarrowWidth;
  const bool narrowest = width() < kNarrowestWidth;
  // showPresentation checks width() itself to decide whether its label shows.
  showPresentation();
  saveMenu_->saveButton()->setText(narrow ? QString() : QStringLiteral(" ") + tr("Save"));
  saveMenu_->saveButton()->setToolTip(narrow ? tr("Save") : QString());
  productName_->setVisible(!narrowest);
}

void TopBar::showPresentation() {
  const bool open = context_.presentation.open();
  const QString label = open ? tr("Presenting") : tr("Presentation");
  presentation_->setChecked(open);
  // The label disappears in a narrow bar, but the accessible name and the tooltip keep it.
  presentation_->setText(width() < kNarrowWidth ? QString() : label);
  presentation_->setAccessibleName(label);
  presentation_->setToolTip(open ? tr("Close the presentation window")
                                 : tr("Open a presentation window to drag onto a projector"));
}

BarButton* TopBar::addButton(QLayout* row, const char* name, const QString& toolTip) {
  auto* button = new BarButton(context_.theme, BarButton::Look::plain, this);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(toolTip);
  row->addWidget(button);
  return button;
}

BarButton* TopBar::addCommandButton(QLayout* row, const char* name, CommandId command, TopBarIcon glyph) {
  const CommandRow& entry = commandRow(command);
  // The tooltip is the command's label with its shortcut; the accessible name is the bare label.
  BarButton* button = addButton(row, name, QString::fromStdString(labelWithShortcut(command)));
  button->setGlyph(glyph);
  button->setAccessibleName(QString::fromUtf8(entry.label.data(), static_cast<qsizetype>(entry.label.size())));
  connect(button, &BarButton::clicked, this, [this, command] {
    // Clicks go through the shared command runner and are marked as coming from a button.
    runCommand(command, CommandHooks{context_.scene}, CommandCall{CommandSource::Button});
  });
  return button;
}

void TopBar::addDivider(QLayout* row) { row->addWidget(new BarDivider(context_.theme, this)); }

void TopBar::showScene(const SceneState& s) {
  const QString badge = kindBadgeText(s.diagramKind());
  kindBadge_->setText(badge);
  // An unknown kind has an empty badge, which would show as a blank pill.
  kindBadge_->setVisible(!badge.isEmpty());
  erSwitch_->setVisible(s.diagramKind() == DiagramKind::Er);
  const std::string_view notation = s.erNotation.stringOr("");
  // Maps the stored notation to segment 0 or 1; any other value, including an empty one, marks no
  // segment.
  erSwitch_->setCurrent(namesNotation(notation, ErNotation::CrowsFoot) ? 0
                        : namesNotation(notation, ErNotation::Chen)    ? 1
                                                                       : -1);

  undo_->setEnabled(commandEnabled(CommandId::Undo, CommandScope{s}));
  redo_->setEnabled(commandEnabled(CommandId::Redo, CommandScope{s}));
  // Delete uses a cached check, while undo and redo are asked afresh on each change.
  delete_->setEnabled(deleteEnabled(s));
  // Shows the clamped zoom as a rounded percentage; for example, 1.234 shows as 123%.
  zoomLabel_->setText(QString::number(std::lround(clampZoom(s.camera.zoom) * 100)) + QStringLiteral("%"));
  // Calling showName here makes the dirty dot follow every scene change, not only workspace
  // changes.
  showName();
}

void TopBar::showName() {
  title_->display(QString::fromStdString(context_.commands.documentDisplayName()), context_.scene.state().dirty);
}

void TopBar::showUpdate() {
  const UpdateState* s = context_.updates ? &context_.updates->state() : nullptr;
  // A package kept for the user to install has nothing to restart into.
  const bool shown = s && (s->status == UpdateStatus::available || s->status == UpdateStatus::downloading ||
                           (s->status == UpdateStatus::ready && !s->keptAt));
  updateDivider_->setVisible(shown);
  updateButton_->setVisible(shown);
  if (!shown) return;
  // An absent version leaves a gap in the texts below rather than failing.
  const QString version = QString::fromStdString(s->version.value_or(""));
  updateButton_->setToolTip(tr("Plenk ") + version + tr(" is available"));
  // Disabled only while downloading, the one shown state with no action.
  updateButton_->setEnabled(s->status != UpdateStatus::downloading);
  if (s->status == UpdateStatus::available) {
    updateButton_->setText(tr("Update to ") + version);
  } else if (s->status == UpdateStatus::downloading) {
    // Progress is clamped to 0..1 and shown as a percentage; for example, 0.426 shows as "Updating
    // 43%". Without a progress value the text is "Updating…".
    updateButton_->setText(s->progress ? tr("Updating ") + QString::number(std::lround(std::clamp(*s->progress, 0.0, 1.0) * 100)) +
                                             QStringLiteral("%")
                                       : tr("Updating…"));
  } else {
    updateButton_->setText(tr("Restart to update"));
  }
}

QString TopBar::documentName() const { return title_->name(); }

bool TopBar::showsUnsavedMark() const { return title_->dirty(); }

bool TopBar::deleteEnabled(const SceneState& s) {
  // An empty selection answers false without touching the cache.
  if (s.selectedIds.empty()) return false;
  // Recomputes only when the elements (compared with sameAs) or the selected ids differ from the
  // last ones seen. Otherwise the cached answer stands, so scene changes such as camera moves
  // don't repeat the command check.
  if (!s.elements.sameAs(selectionElements_) || s.selectedIds != selectionIds_) {
    selectionElements_ = s.elements;
    selectionIds_ = s.selectedIds;
    deleteEnabled_ = commandEnabled(CommandId::Delete, CommandScope{s});
  }
  return deleteEnabled_;
}

void TopBar::zoomTo(double z) {
  const SceneState& s = context_.scene.state();
  // zoomAt zooms about the viewport's centre, so the point in the middle of the view stays where
  // it is.
  const Camera next = zoomAt(s.camera, clampZoom(z), s.viewport.w / 2, s.viewport.h / 2);
  // The same zoom about the same point is the same camera; recomputing it
  // would only let rounding move the view.
  if (next.zoom != s.camera.zoom) context_.scene.setCamera(next);
}

void TopBar::restyle() {
  // Refills the palette placeholders, then repaints so the custom-painted children pick up the new
  // colours.
  setStyleSheet(themedStyleSheet(kStyle, context_.theme.palette()));
  update();
}

}  // namespace plenk
