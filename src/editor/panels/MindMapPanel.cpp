/*
 * Edits the selected mind-map node in one of two modes, chosen in showElement by whether the node
 * is at level 0. The central idea shows size, font, text colour and background groups, each
 * writing one field through write with updateElement. Any other node shows the branch palette and
 * the fade preview. A palette pick goes to recolour, which recolours the node's whole level-one
 * branch with commit and setElements. The groups are collected into centralGroups_ and
 * branchGroups_ so that showElement can switch their visibility in one pass each.
 */
#include "editor/panels/MindMapPanel.h"

#include <QGridLayout>
#include <QPushButton>

#include "editor/model/MindMap.h"
#include "editor/model/MindMetrics.h"
#include "editor/model/SceneStore.h"
#include "editor/model/Style.h"
#include "editor/panels/BranchRecolor.h"
#include "editor/panels/FadeStrip.h"
#include "editor/render/FontList.h"
#include "editor/widgets/SegmentedRow.h"
#include "editor/widgets/SwatchRow.h"

namespace plenk {

namespace {

// Swatches and chooser fit one line of the panel at this many columns.
constexpr int kSwatchColumns = 9;
constexpr double kFontButtonPixels = 15;
constexpr int kFontButtonHeight = 32;
constexpr const char* kCentralDefaultBackground = "#fff3bf";
constexpr const char* kCentralDefaultText = "#1e1e24";  // the text colour of a new node
// One preview cell per step, in this order, each made by tintColor from the shown branch colour.
constexpr double kFadeSteps[] = {0, 0.16, 0.32, 0.48};

bool mindMap(const SceneState& s) { return s.diagramKind() == DiagramKind::Mindmap; }

// The swatches follow the order of branchPalette().
QStringList branchSwatches() {
  QStringList colours;
  for (const std::string& colour : plenk::branchPalette()) colours << fromUtf8(colour);
  return colours;
}

}  // namespace

bool MindMapPanel::shownFor(const SceneState& state) { return showsSelection(state, mindMap, ElementType::MindNode); }

MindMapPanel::MindMapPanel(SceneStore& store, const ThemeStore& theme, QWidget* parent)
    : ElementPanel(store, theme, QStringLiteral("Central idea"), mindMap, ElementType::MindNode, parent) {
  setObjectName(QStringLiteral("mindmap-panel"));

  // Each segment stores its font size as a Json number, and picked's index selects it through
  // value.
  size_ = new SegmentedRow(theme, {{QStringLiteral("S"), Json(14)},
                                   {QStringLiteral("M"), Json(20)},
                                   {QStringLiteral("L"), Json(28)},
                                   {QStringLiteral("XL"), Json(40)}});
  connect(size_, &SegmentedRow::picked, this, [this](int index) { write("fontSize", size_->value(index)); });
  centralGroups_.push_back(addGroup(QStringLiteral("Size"), size_));

  auto* fontGrid = new QWidget;
  auto* grid = new QGridLayout(fontGrid);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(4);
  // Two columns: font i goes to row i / 2 and column i % 2. For example, the fifth font (i = 4)
  // lands at row 2, column 0.
  for (std::size_t i = 0; i < kMindFonts.size(); ++i) {
    const MindFont& font = kMindFonts[i];
    auto* button = new QPushButton(fromUtf8(font.label), fontGrid);
    button->setObjectName(QStringLiteral("panelFont"));
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // The fonts stand differently tall; the buttons do not.
    button->setFixedHeight(kFontButtonHeight);
    // Each label is written in the font it stands for.
    button->setFont(fontFromList(font.fontFamily, kFontButtonPixels, false));
    const std::string family(font.fontFamily);
    // The flip-back undoes the button's own toggle, so only showElement decides which font shows
    // as checked.
    connect(button, &QPushButton::clicked, this, [this, button, family] {
      button->setChecked(!button->isChecked());
      write("fontFamily", Json(family));
    });
    grid->addWidget(button, static_cast<int>(i / 2), static_cast<int>(i % 2));
    fonts_.push_back(button);
  }
  centralGroups_.push_back(addGroup(QStringLiteral("Font style"), fontGrid));

  // The text colour swatches start with the same colour as kCentralDefaultText.
  textColour_ = new SwatchRow(theme, {"#1e1e24", "#e03131", "#1971c2", "#2f9e44", "#7048e8"}, kSwatchColumns);
  connect(textColour_, &SwatchRow::picked, this,
          [this](const QString& colour) { write("strokeColor", Json(colour.toStdString())); });
  centralGroups_.push_back(addGroup(QStringLiteral("Text colour"), textColour_));

  background_ = new SwatchRow(
      theme, {"transparent", "#fff3bf", "#ffec99", "#d0ebff", "#d3f9d8", "#ffd8a8", "#eebefa", "#ffffff"}, kSwatchColumns);
  connect(background_, &SwatchRow::picked, this,
          [this](const QString& colour) { write("backgroundColor", Json(colour.toStdString())); });
  centralGroups_.push_back(addGroup(QStringLiteral("Background"), background_));

  palette_ = new SwatchRow(theme, branchSwatches(), kSwatchColumns);
  connect(palette_, &SwatchRow::picked, this, &MindMapPanel::recolour);
  branchGroups_.push_back(addGroup(QStringLiteral("Palette"), palette_));
  fades_ = new FadeStrip(theme);
  branchGroups_.push_back(addGroup(QStringLiteral("Fades by depth"), fades_));

  start();
}

// With nothing shown, nothing is written. The update object holds only the one field.
void MindMapPanel::write(const char* field, Json value) {
  if (!shownElement()) return;
  store_.updateElement(shownElement()->id(), Json::object({{field, std::move(value)}}));
}

// With nothing shown, nothing happens.
void MindMapPanel::recolour(const QString& colour) {
  if (!shownElement()) return;
  const std::string nodeId(shownElement()->id());
  const ElementList& elements = store_.state().elements;
  // The whole main branch changes, whichever of its nodes is selected.
  const std::string root = levelOneAncestor(elements, nodeId).value_or(nodeId);
  // commit runs before setElements, and the recoloured list then replaces all elements at once.
  store_.commit();
  store_.setElements(recolorBranch(store_.state().elements, root, colour.toStdString()));
}

// central_ and the title are set before the groups are switched, so showsCentralIdea matches what
// is visible.
void MindMapPanel::showElement(const Element& e, bool) {
  central_ = mindLevel(e) == 0;
  setTitle(central_ ? QStringLiteral("Central idea") : QStringLiteral("Branch colour"));
  for (QWidget* group : centralGroups_) group->setVisible(central_);
  for (QWidget* group : branchGroups_) group->setVisible(!central_);

  if (central_) {
    // A missing font size shows kMindDefaultFontSize.
    size_->setShownValue(Json(e.number(Field::FontSize, kMindDefaultFontSize)));
    const std::string_view family = e.string(Field::FontFamily);
    for (std::size_t i = 0; i < kMindFonts.size(); ++i) {
      // Only a stored string can check a font. With a missing or non-string family, no button is
      // checked.
      fonts_[i]->setChecked(e.get(Field::FontFamily).isString() && kMindFonts[i].fontFamily == family);
    }
    const QString stroke = fromUtf8(e.string(Field::StrokeColor));
    // An empty stroke shows the text colour a new node has.
    textColour_->setShown(stroke, stroke.isEmpty() ? QString::fromLatin1(kCentralDefaultText) : stroke,
                          Qt::CaseSensitive);
    // A missing background reads as "transparent". An empty or transparent fill shows the central
    // idea's default background colour.
    const QString fill = fromUtf8(e.string(Field::BackgroundColor, "transparent"));
    const bool noFill = fill.isEmpty() || fill == QLatin1String("transparent");
    background_->setShown(fill, noFill ? QString::fromLatin1(kCentralDefaultBackground) : fill, Qt::CaseSensitive);
    return;
  }
  // An empty branch colour shows kMindDefaultBranchColor. The palette match ignores case, so
  // "#ABC" and "#abc" select the same swatch.
  const std::string_view stored = e.string(Field::BranchColor);
  const QString colour = stored.empty() ? fromUtf8(kMindDefaultBranchColor) : fromUtf8(stored);
  palette_->setShown(fromUtf8(stored), colour, Qt::CaseInsensitive);
  std::vector<QColor> fades;
  // The fades are computed from the colour shown, so a node without a stored colour previews the
  // default branch colour.
  for (const double step : kFadeSteps) fades.emplace_back(fromUtf8(tintColor(colour.toStdString(), step)));
  fades_->setColours(std::move(fades));
}

}  // namespace plenk
