/*
 * Builds the library panel and wires it to the stores. Buttons and Enter go to LibraryCommands and
 * LibraryStore, and results come back as notices. AssetGrid drag signals become ghost updates in
 * the store and, on release, a call to the drop callback. Library changes swap between the empty
 * hint and the grid. Selection changes from the scene enable or disable "Create from selection".
 * Theme changes refill the stylesheet template and redraw the icons in the palette's colours.
 */
#include "editor/library/LibraryPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/feedback/NoticeStore.h"
#include "editor/library/AssetGrid.h"
#include "editor/library/LibraryCommands.h"
#include "editor/library/LibraryStore.h"
#include "editor/model/SceneStore.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

constexpr int kSpacing = FloatingPanel::kPadding;

// The braced names are palette entries; themedStyleSheet fills them with the current theme's
// colours.
constexpr char kStyleSheet[] = R"(
QLabel#libraryTitle { color: {text}; font-size: 14px; font-weight: bold; background: transparent; }
QLabel#libraryHint { color: {muted}; font-size: 12px; background: transparent; }
QToolButton#libraryHeaderButton { color: {muted}; background: transparent; border: none; border-radius: 6px;
  font-size: 13px; padding: 0px; }
QToolButton#libraryHeaderButton:hover { color: {text}; background: {panel2}; }
QToolButton#libraryHeaderButton:disabled { color: {border}; }
QLineEdit { color: {text}; background: {panel}; border: 1px solid {border}; border-radius: 6px; padding: 3px 6px; }
QLineEdit:focus { border-color: {accentStrong}; }
QPushButton#libraryCreate { color: {accentInk}; background: {accent}; border: 1px solid {accentStrong};
  border-radius: 6px; padding: 5px 8px; font-size: 12px; }
QPushButton#libraryCreate:hover { background: {accentStrong}; }
QPushButton#libraryCreate:disabled { color: {muted}; background: {panel2}; border-color: {border}; }
QAbstractScrollArea#assetGrid { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }
QScrollBar::handle:vertical { background: {border}; border-radius: 3px; min-height: 24px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)";

enum class PanelIcon { import, exportTo, plus };

// Line icons in the given colour, drawn at twice their size for sharp edges.
QIcon panelIcon(PanelIcon which, const QColor& colour) {
  constexpr int kSize = 16;
  // A 32×32 image at device pixel ratio 2, so the drawing below works in 16 logical units.
  QImage image(2 * kSize, 2 * kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(2);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  switch (which) {
    case PanelIcon::import:
    // Import and export share the tray and the shaft and differ only in which way the arrowhead
    // points.
    case PanelIcon::exportTo: {
      // A tray with an arrow going into it or coming out of it.
      QPainterPath tray;
      tray.moveTo(2.5, 10);
      tray.lineTo(2.5, 13.5);
      tray.lineTo(13.5, 13.5);
      tray.lineTo(13.5, 10);
      p.drawPath(tray);
      p.drawLine(QPointF(8, 2), QPointF(8, 10));
      // Import puts the tip at 10, on the tray, with barbs above it at 6.5; export puts the tip at
      // 2 with barbs below at 5.5, so the arrow leaves the tray.
      const double tip = which == PanelIcon::import ? 10 : 2;
      const double back = which == PanelIcon::import ? 6.5 : 5.5;
      p.drawLine(QPointF(8, tip), QPointF(4.5, back));
      p.drawLine(QPointF(8, tip), QPointF(11.5, back));
      break;
    }
    case PanelIcon::plus:
      p.drawLine(QPointF(8, 3), QPointF(8, 13));
      p.drawLine(QPointF(3, 8), QPointF(13, 8));
      break;
  }
  // The painter must end before the image is turned into a pixmap.
  p.end();
  return QIcon(QPixmap::fromImage(image));
}

// The shared object name lets one stylesheet rule style all header buttons; with no focus,
// clicking them leaves the keyboard focus in the fields.
QToolButton* headerButton(QWidget* parent, const QString& tooltip) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QStringLiteral("libraryHeaderButton"));
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setFixedSize(24, 24);
  button->setIconSize(QSize(16, 16));
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

LibraryPanel::LibraryPanel(LibraryPanelServices services, const ThemeStore& theme, QWidget* parent)
    : FloatingPanel(theme, Frame::docked, parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("libraryPanel"));
  setFixedWidth(kWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kSpacing, kSpacing, kSpacing - 4, kSpacing);
  column->setSpacing(8);

  auto* header = new QHBoxLayout;
  header->setSpacing(2);
  title_ = new QLabel(QStringLiteral("Library"), this);
  title_->setObjectName(QStringLiteral("libraryTitle"));
  header->addWidget(title_, 1);
  import_ = headerButton(this, QStringLiteral("Open a .plenklib library and merge it in"));
  export_ = headerButton(this, QStringLiteral("Export the library as a .plenklib file"));
  close_ = headerButton(this, QStringLiteral("Close"));
  // Close shows a text glyph rather than a drawn icon, so themeChanged leaves it alone.
  close_->setText(QStringLiteral("✕"));
  header->addWidget(import_);
  header->addWidget(export_);
  header->addWidget(close_);
  column->addLayout(header);

  auto* fields = new QHBoxLayout;
  fields->setContentsMargins(0, 0, 4, 0);
  fields->setSpacing(6);
  name_ = new QLineEdit(this);
  name_->setPlaceholderText(QStringLiteral("Object name"));
  // Starts as "General", the same as the default group makeAsset uses for an empty one.
  group_ = new QLineEdit(QStringLiteral("General"), this);
  group_->setPlaceholderText(QStringLiteral("Group"));
  fields->addWidget(name_, 3);
  fields->addWidget(group_, 2);
  column->addLayout(fields);
  create_ = new QPushButton(QStringLiteral(" Create from selection"), this);
  create_->setObjectName(QStringLiteral("libraryCreate"));
  create_->setCursor(Qt::PointingHandCursor);
  auto* createRow = new QHBoxLayout;
  createRow->setContentsMargins(0, 0, 4, 4);
  createRow->addWidget(create_);
  column->addLayout(createRow);

  hint_ = new QLabel(this);
  hint_->setObjectName(QStringLiteral("libraryHint"));
  hint_->setWordWrap(true);
  hint_->setTextFormat(Qt::RichText);
  hint_->setText(QStringLiteral(
      "No assets yet. Select some objects, click “Create from selection”, then drag them from here onto the "
      "canvas to reuse. You can also open a shared <code>.plenklib</code> library."));
  hint_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  hint_->setContentsMargins(0, 4, 4, 0);
  column->addWidget(hint_);
  grid_ = new AssetGrid(services_.thumbnails, theme, this);
  column->addWidget(grid_, 1);
  column->addStretch(0);

  // Only announces the request; whoever owns the panel does the closing.
  connect(close_, &QToolButton::clicked, this, [this] { Q_EMIT closed(); });
  connect(import_, &QToolButton::clicked, this, &LibraryPanel::runImport);
  connect(export_, &QToolButton::clicked, this, &LibraryPanel::runExport);
  connect(create_, &QPushButton::clicked, this, &LibraryPanel::createFromSelection);
  // Enter in either field does what the button does.
  connect(name_, &QLineEdit::returnPressed, this, &LibraryPanel::createFromSelection);
  connect(group_, &QLineEdit::returnPressed, this, &LibraryPanel::createFromSelection);

  // An id the store no longer has changes nothing, since removeAsset returns early when no asset
  // was dropped.
  connect(grid_, &AssetGrid::deleteClicked, this, [this](const std::string& id) { services_.library.removeAsset(id); });
  connect(grid_, &AssetGrid::dragStarted, this, [this](const Asset& asset, QPoint at) {
    // The drag starts the ghost with the card's thumbnail at the pointer's window position.
    services_.library.setGhost(LibraryGhost{asset.thumbnail, static_cast<double>(at.x()), static_cast<double>(at.y())});
  });
  connect(grid_, &AssetGrid::dragMoved, this, [this](QPoint at) {
    const std::optional<LibraryGhost>& ghost = services_.library.state().ghost;
    // Moves after the ghost has been cleared are ignored, so a late move cannot bring the picture
    // back.
    if (!ghost) return;
    services_.library.setGhost(LibraryGhost{ghost->thumbnail, static_cast<double>(at.x()), static_cast<double>(at.y())});
  });
  connect(grid_, &AssetGrid::dragEnded, this, [this](const Asset& asset, QPoint at) {
    // The ghost is cleared before the drop, so it is gone even when the drop lands off the canvas
    // or no drop callback was given.
    services_.library.setGhost(std::nullopt);
    if (services_.drop) services_.drop(asset, at);
  });

  connect(&services_.library, &LibraryStore::changed, this, &LibraryPanel::libraryChanged);
  // The Subscription is kept in sceneChanges_; only a change of the selected ids updates the
  // create button.
  sceneChanges_ = services_.scene.subscribe([this](const SceneState& before, const SceneState& after) {
    if (before.selectedIds != after.selectedIds) selectionChanged();
  });
  // Applies the styling, then brings the buttons, hint and grid in line with the current library
  // and selection.
  LibraryPanel::themeChanged();
  libraryChanged();
  selectionChanged();
}

LibraryPanel::~LibraryPanel() {
  // A drag cut short leaves no picture behind.
  services_.library.setGhost(std::nullopt);
}

void LibraryPanel::themeChanged() {
  const Palette& palette = colours();
  setStyleSheet(themedStyleSheet(QString::fromUtf8(kStyleSheet), palette));
  import_->setIcon(panelIcon(PanelIcon::import, palette.muted));
  export_->setIcon(panelIcon(PanelIcon::exportTo, palette.muted));
  // The plus takes the button's text colour while enabled and the muted colour while disabled.
  create_->setIcon(panelIcon(PanelIcon::plus, create_->isEnabled() ? palette.accentInk : palette.muted));
}

void LibraryPanel::placeIn(const QRect& area) {
  // Right-aligned: an area starting at x 0 and 1000 wide puts the panel at x 740, 260 wide, at the
  // area's top and height.
  setGeometry(area.x() + area.width() - kWidth, area.y(), kWidth, area.height());
}

void LibraryPanel::libraryChanged() {
  const AssetList& assets = services_.library.state().assets;
  const bool empty = assets->empty();
  export_->setEnabled(!empty);
  // An empty library shows only the hint and disables export; otherwise only the grid shows.
  hint_->setVisible(empty);
  grid_->setVisible(!empty);
  grid_->setAssets(assets);
}

void LibraryPanel::selectionChanged() {
  const bool any = !services_.scene.state().selectedElements().empty();
  // Skips the work when the enabled state already matches; the tooltip is empty only before the
  // first call, so the constructor's call always sets the tooltip and icon.
  if (create_->isEnabled() == any && !create_->toolTip().isEmpty()) return;
  create_->setEnabled(any);
  create_->setToolTip(any ? QStringLiteral("Create an asset from the selection")
                          : QStringLiteral("Select objects on the canvas first"));
  create_->setIcon(panelIcon(PanelIcon::plus, any ? colours().accentInk : colours().muted));
}

void LibraryPanel::createFromSelection() {
  const std::vector<Element> selected = services_.scene.state().selectedElements();
  if (selected.empty()) return;
  // makeAsset trims the texts and falls back to the default name and group; elements with no
  // bounds make no asset.
  services_.library.addAsset(name_->text().toStdString(), group_->text().toStdString(), selected);
  // The group stays, so several assets go into one group in a row.
  name_->clear();
}

void LibraryPanel::runImport() {
  services_.commands.importLibraryDialog(
      [notices = &services_.notices](const Result<std::optional<int>>& added) {
        // An error becomes a notice; an empty result gives none; a count, even zero, goes through
        // importedNotice.
        if (!added) return notices->notify(added.error());
        if (*added) notices->notify(importedNotice(**added));
      });
}

void LibraryPanel::runExport() {
  services_.commands.exportLibrary(
      [notices = &services_.notices, library = &services_.library](const Result<std::optional<std::string>>& path) {
        if (!path) return notices->notify(path.error());
        // The count is the library's size when the callback runs, not the number of assets written
        // before.
        if (*path) notices->notify(exportedNotice(static_cast<int>(library->assets().size()), **path));
      });
}

}  // namespace plenk
