/*
 * Builds the top bar's export control: an icon button that toggles a Popover panel where the user
 * picks a scale from 1× to 4× and a background (transparent, three fixed colours, or a custom
 * colour from a QColorDialog), then exports PNG, SVG or PDF. The choices live only in scale_ and
 * background_. setScale and setBackground normalise them and call showChoices, which writes them
 * back onto the resolution row and the swatches. A scene subscription enables the button only
 * while the scene has elements. Each export button closes the panel and hands the current elements
 * and choices to exportPng or exportVector.
 */
#include "editor/shell/topbar/ExportMenu.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <tuple>

#include "editor/model/SceneStore.h"
#include "editor/shell/topbar/BarButton.h"
#include "editor/shell/topbar/ExportPng.h"
#include "editor/shell/topbar/Popover.h"
#include "editor/theme/ThemeStore.h"
#include "editor/widgets/SegmentedRow.h"
#include "editor/widgets/Swatch.h"

namespace plenk {
namespace {

// Resolution segments run from 1 to kMaxScale, and setScale clamps to the same range, so segment
// index i always means scale i + 1.
constexpr int kMaxScale = 4;
constexpr int kPadding = 12;
constexpr const char* kTransparent = "transparent";
// The ready-made backgrounds after "transparent": white, the ink of the
// canvas, and a note yellow. They are picture colours, not interface ones.
constexpr std::array<const char*, 3> kFixedBackgrounds = {"#ffffff", "#1e1e1e", "#ffec99"};
// The custom colour's swatch shows this while the background is transparent.
constexpr const char* kCustomDefault = "#ffffff";

// This is an exact string compare, so it matches only after setBackground has normalised the value
// to lowercase #rrggbb; the fixed entries are already in that form.
bool isFixedBackground(const std::string& background) {
  for (const char* fixed : kFixedBackgrounds) {
    if (background == fixed) return true;
  }
  return false;
}

}  // namespace

ExportMenu::ExportMenu(SceneStore& scene, WorkspaceHost& host, NativeDialogs& dialogs, const ThemeStore& theme,
                       QWidget* parent)
    : QWidget(parent), scene_(scene), host_(host), dialogs_(dialogs), theme_(theme) {
  setObjectName("exportMenu");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  button_ = new BarButton(theme_, BarButton::Look::plain, this);
  button_->setObjectName("exportButton");
  button_->setGlyph(TopBarIcon::exportImage);
  button_->setToolTip(tr("Export diagram to PNG"));
  button_->setAccessibleName(tr("Export diagram to PNG"));
  layout->addWidget(button_);

  buildPanel();
  // buildPanel must run before this connect, since the connect needs panel_ to exist.
  connect(button_, &BarButton::clicked, panel_, &Popover::toggle);

  // panel_ is a QPointer, so the null check also covers a panel that Qt has already destroyed.
  const auto follow = [this](const SceneState& s) {
    const bool any = !s.elements.empty();
    button_->setEnabled(any);
    // With nothing left to export the panel has no purpose.
    if (!any && panel_) panel_->close();
  };
  follow(scene_.state());
  // follow runs only when the scene goes from empty to non-empty or back; edits that keep at least
  // one element leave the button alone.
  subscription_ = scene_.subscribe([follow](const SceneState& before, const SceneState& after) {
    if (before.elements.empty() != after.elements.empty()) follow(after);
  });
}

// The subscription is dropped first so no scene change reaches a half-destroyed menu; both
// pointers are QPointers, so deleting one that is already gone deletes null.
ExportMenu::~ExportMenu() {
  subscription_.reset();
  delete colourDialog_;
  // Once opened the panel lives in the window, not under us.
  delete panel_;
}

void ExportMenu::buildPanel() {
  // The panel's top-right corner goes to the button's right edge, 40 px below its top, so the
  // panel hangs down and to the left of the button; Popover::place stops its left edge at 0.
  panel_ = new Popover(theme_, button_, [](const QWidget& anchor) { return QPoint(anchor.width(), kPanelOffset); });
  panel_->setObjectName("exportPanel");
  panel_->setFixedWidth(kPanelWidth);
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(8);

  column->addWidget(new QLabel(tr("Resolution"), panel_));
  resolution_ = new SegmentedRow(theme_, SegmentedRow::Look::joined, panel_);
  resolution_->setObjectName("exportResolution");
  // Four segments labelled 1× to 4×. The row reports a 0-based index, hence setScale(index + 1).
  for (int scale = 1; scale <= kMaxScale; ++scale) {
    auto* segment = new BarButton(theme_, BarButton::Look::plain, resolution_);
    segment->setText(QString::number(scale) + QStringLiteral("×"));
    segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    resolution_->addSegment(segment);
  }
  connect(resolution_, &SegmentedRow::picked, this, [this](int index) { setScale(index + 1); });
  column->addWidget(resolution_);

  column->addSpacing(4);
  column->addWidget(new QLabel(tr("Background"), panel_));
  auto* swatchRow = new QHBoxLayout;
  swatchRow->setSpacing(4);
  // Swatches are pushed in creation order, which showChoices relies on: the front one is
  // transparent, the back one is custom, and every one between is a fixed colour. A swatch without
  // a tooltip gets its colour string as its accessible name.
  const auto addSwatch = [&](const char* colour, const QString& toolTip) {
    auto* swatch = new Swatch(theme_, QString::fromLatin1(colour), Swatch::Size::large, panel_);
    if (!toolTip.isEmpty()) swatch->setToolTip(toolTip);
    swatch->setAccessibleName(toolTip.isEmpty() ? QString::fromLatin1(colour) : toolTip);
    swatchRow->addWidget(swatch);
    swatches_.push_back(swatch);
    return swatch;
  };
  connect(addSwatch(kTransparent, tr("Transparent")), &Swatch::clicked, this, [this] { setBackground(kTransparent); });
  for (const char* colour : kFixedBackgrounds) {
    connect(addSwatch(colour, {}), &Swatch::clicked, this, [this, colour] { setBackground(colour); });
  }
  // The custom swatch starts as kCustomDefault; showChoices repaints it with the current
  // background whenever that background is not transparent.
  Swatch* custom = addSwatch(kCustomDefault, tr("Custom colour"));
  custom->setPlusMark(true);
  connect(custom, &Swatch::clicked, this, &ExportMenu::pickCustomColour);
  swatchRow->addStretch(1);
  column->addLayout(swatchRow);

  column->addSpacing(4);
  auto* exportButton = new BarButton(theme_, BarButton::Look::primary, panel_);
  exportButton->setObjectName("exportPngButton");
  exportButton->setText(tr("Export PNG"));
  exportButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(exportButton, &BarButton::clicked, this, &ExportMenu::exportNow);
  column->addWidget(exportButton);
  // The same picture as vectors, with the same background.
  for (const auto& [format, label, name] : {std::tuple{PictureFormat::svg, tr("Export SVG…"), "exportSvgButton"},
                                            std::tuple{PictureFormat::pdf, tr("Export PDF…"), "exportPdfButton"}}) {
    auto* vector = new BarButton(theme_, BarButton::Look::plain, panel_);
    vector->setObjectName(QString::fromLatin1(name));
    vector->setText(label);
    vector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // format is copied into the capture so each button keeps its own format; exportVectorNow casts
    // the int back.
    connect(vector, &BarButton::clicked, this, [this, format = format] { exportVectorNow(static_cast<int>(format)); });
    column->addWidget(vector);
  }

  // Marks the defaults (scale 2, transparent) on the freshly built controls.
  showChoices();
}

void ExportMenu::setScale(int scale) {
  // Out-of-range scales are clamped rather than rejected; for example, 0 becomes 1 and 9 becomes
  // 4.
  scale_ = std::clamp(scale, 1, kMaxScale);
  showChoices();
}

// Any string QColor can parse is turned into lowercase #rrggbb; for example, "#FFF" and "white"
// both become "#ffffff" and then check the white fixed swatch.
void ExportMenu::setBackground(std::string background) {
  if (background != kTransparent) {
    const QColor colour(QString::fromStdString(background));
    // Anything that is not a colour leaves the choice as it was.
    if (!colour.isValid()) return;
    background = colour.name().toStdString();
  }
  background_ = std::move(background);
  showChoices();
}

void ExportMenu::showChoices() {
  // scale_ is always 1..4 here, so the segment index 0..3 is in range.
  resolution_->setCurrent(scale_ - 1);
  const bool transparent = background_ == kTransparent;
  swatches_.front()->setChecked(transparent);
  // Walks only the fixed swatches, from index 1 to size - 2. A fixed swatch is checked when its
  // colour string equals background_ exactly.
  for (std::size_t i = 1; i + 1 < swatches_.size(); ++i) {
    swatches_[i]->setChecked(!transparent && swatches_[i]->colour().toStdString() == background_);
  }
  Swatch* custom = swatches_.back();
  // While the background is transparent the custom swatch shows white. Otherwise it shows the
  // chosen colour, even a fixed one, but it is checked only for a colour outside the fixed set.
  custom->setColour(QString::fromStdString(transparent ? kCustomDefault : background_));
  custom->setChecked(!transparent && !isFixedBackground(background_));
}

void ExportMenu::pickCustomColour() {
  // The dialog is built once and reused. With WA_DeleteOnClose, Qt deletes it when it closes, the
  // QPointer then reads null, and the next pick builds a new dialog.
  if (!colourDialog_) {
    colourDialog_ = new QColorDialog(window());
    colourDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(colourDialog_, &QColorDialog::colorSelected, this,
            [this](const QColor& colour) { setBackground(colour.name().toStdString()); });
  }
  // The dialog starts from the custom swatch's colour, which is white while the background is
  // transparent.
  colourDialog_->setCurrentColor(QColor(swatches_.back()->colour()));
  // open() returns at once; the chosen colour arrives later through colorSelected and goes through
  // the same normalising setBackground.
  colourDialog_->open();
}

void ExportMenu::exportNow() {
  // Closes the panel, then exports the scene's elements as they are at this moment, with the
  // current scale and background.
  panel_->close();
  exportPng(scene_.state().elements, scale_, background_, host_, dialogs_);
}

void ExportMenu::exportVectorNow(int format) {
  panel_->close();
  // Turns the int back into the PictureFormat that buildPanel cast it from.
  exportVector(static_cast<PictureFormat>(format), scene_.state().elements, scale_, background_, host_, dialogs_);
}

}  // namespace plenk
