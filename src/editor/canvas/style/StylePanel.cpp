/*
 * A floating panel that shows the style of the current selection and writes the user's changes
 * back to the scene store. build() creates every row once, in a fixed order, and records each
 * row's box and caption in allRows_. refresh() reads the store's state, sets each control's shown
 * value, and hides the rows that do not apply to the selection or diagram kind. A store
 * subscription calls refresh() on every change except those showsAlike treats as equal. Style rows
 * write through setStyle, while relation, cardinality and multiplicity rows write through
 * updateElement on the single selected connector.
 */
#include "editor/canvas/style/StylePanel.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "editor/canvas/style/StyleRules.h"
#include "editor/model/SceneStore.h"
#include "editor/theme/ThemeStore.h"
#include "editor/widgets/Swatch.h"

namespace plenk {

namespace {

// Used both as the panel's margins and as the gap between rows.
constexpr int kRowSpacing = FloatingPanel::kPadding;
constexpr int kCaptionGap = 4;
// Opacity runs from 10 to 100 in tens, both on the slider and in what is written to the style.
constexpr int kOpacityStep = 10;
constexpr int kOpacityMin = 10;
constexpr int kOpacityMax = 100;

// swatchLine reads exactly five entries, so each of these arrays needs at least five colours.
const char* const kStrokeColours[] = {"#1e1e1e", "#e03131", "#2f9e44", "#1971c2", "#f08c00"};
// refresh hides the Fill row when the shown background equals this "transparent" string exactly.
const char* const kBackgroundColours[] = {"transparent", "#ffc9c9", "#b2f2bb", "#a5d8ff", "#ffec99"};

// The braced names are filled in by themedStyleSheet with the theme's colours in themeChanged.
constexpr char kStyleSheet[] = R"(
QLabel#styleCaption { color: {muted}; font-size: 11px; font-weight: bold; background: transparent; }
QLineEdit, QComboBox { color: {text}; background: {panel}; border: 1px solid {border}; border-radius: 6px;
  padding: 2px 6px; }
QLineEdit:focus, QComboBox:focus { border-color: {accentStrong}; }
)";

// Uses the view's size rather than a terminator, because a string_view need not be
// null-terminated.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Rounds to the nearest ten, then clamps: 47 gives 50, 45 gives 50 (lround rounds halves away from
// zero), 3 gives 0 and is clamped to 10, and 104 gives 100.
int snappedOpacity(double value) {
  const int snapped = static_cast<int>(std::lround(value / kOpacityStep)) * kOpacityStep;
  return std::clamp(snapped, kOpacityMin, kOpacityMax);
}

// "35" for whole numbers, the shortest form otherwise.
QString opacityText(double value) {
  // Non-finite values read "100", which matches the slider's fallback to kOpacityMax in refresh.
  if (!std::isfinite(value)) return QStringLiteral("100");
  // With 'g' and six significant digits, 35.0 reads "35" and 35.5 reads "35.5".
  return QString::number(value, 'g', 6);
}

void showText(QLineEdit* field, std::string_view value) {
  // Only a different text is put back, so the echo of the user's own
  // keystroke leaves the cursor where it is.
  const QString text = qs(value);
  if (field->text() == text) return;
  const QSignalBlocker quiet(field);
  field->setText(text);
}

void showChoice(QComboBox* box, std::string_view value) {
  const QSignalBlocker quiet(box);
  // findData returns -1 when no item carries the value, which leaves the box with no selection.
  // The blocker keeps currentIndexChanged from running the write-back handlers connected in build.
  box->setCurrentIndex(box->findData(qs(value)));
}

// Camera moves and viewport changes come by the dozen while panning; they
// change nothing the panel shows.
bool showsAlike(const SceneState& a, const SceneState& b) {
  // Any difference in elements, tool, selection, style, diagram type or ER notation counts as a
  // change.
  return a.elements.sameAs(b.elements) && a.tool == b.tool && a.selectedIds == b.selectedIds && a.style == b.style &&
         a.diagramType == b.diagramType && a.erNotation == b.erNotation;
}

}  // namespace

// Order matters here: build() creates the controls, then themeChanged styles them, then the
// subscription is made and a first refresh sets visibility and values.
StylePanel::StylePanel(SceneStore& store, const ThemeStore& theme, QWidget* parent)
    : FloatingPanel(theme, Frame::floating, parent), store_(store) {
  setObjectName(QStringLiteral("properties-panel"));
  setFixedWidth(kStylePanelWidth);
  build();
  // The qualified name binds this call to StylePanel's own version.
  StylePanel::themeChanged();
  subscription_ = store_.subscribe([this](const SceneState& before, const SceneState& after) {
    if (showsAlike(before, after)) return;
    refresh();
  });
  refresh();
}

StylePanel::~StylePanel() = default;

// Puts the caption above the control in a box of their own and reparents the control into that
// box. Controls made without a parent get it here. allRows_ keeps the rows in creation order,
// which is the order shownCaptions reports. The returned Row is a copy holding the box and caption
// pointers.
StylePanel::Row StylePanel::addRow(const QString& caption, QWidget* control) {
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kCaptionGap);
  auto* label = new QLabel(caption, box);
  label->setObjectName(QStringLiteral("styleCaption"));
  column->addWidget(label);
  control->setParent(box);
  column->addWidget(control);
  rows_->addWidget(box);
  allRows_.push_back({box, label});
  return allRows_.back();
}

// A pick writes a one-key style object, for example {"fillStyle": "dots"}, through setStyle. The
// field name is copied into a std::string so the lambda owns it. The row comes back through the
// out parameter so refresh can show or hide it.
SegmentedRow* StylePanel::addSegments(Row& row, const QString& caption, std::vector<SegmentOption> options,
                                      const char* field) {
  auto* segments = new SegmentedRow(theme(), std::move(options));
  const std::string name = field;
  connect(segments, &SegmentedRow::picked, this, [this, segments, name](int index) {
    store_.setStyle(Json::object({{name, segments->value(index)}}));
  });
  row = addRow(caption, segments);
  return segments;
}

// textEdited fires only for the user's edits, not for setText, so showText does not write back.
// Typing "1" into Start multiplicity sends updateElement(id, {"startLabel": "1"}). The edit is
// dropped when no single connector is selected.
QLineEdit* StylePanel::addTextRow(Row& row, const QString& caption, const QString& placeholder, const char* field) {
  auto* edit = new QLineEdit;
  edit->setPlaceholderText(placeholder);
  const std::string name = field;
  connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
    if (const auto connector = singleSelectedConnector(store_.state())) {
      store_.updateElement(connector->id(), Json::object({{name, Json(text.toStdString())}}));
    }
  });
  row = addRow(caption, edit);
  return edit;
}

// Each value is stored as item data, so showChoice can find it with findData. No handler is
// connected here; the caller connects its own.
QComboBox* StylePanel::addDropDownRow(Row& row, const QString& caption,
                                      const std::vector<std::pair<QString, QString>>& items) {
  auto* box = new QComboBox;
  for (const auto& [label, value] : items) box->addItem(label, value);
  row = addRow(caption, box);
  return box;
}

void StylePanel::build() {
  rows_ = new QVBoxLayout(this);
  rows_->setContentsMargins(kRowSpacing, kRowSpacing, kRowSpacing, kRowSpacing);
  rows_->setSpacing(kRowSpacing);

  // Builds five swatches for the given colours. The trailing stretch keeps them on the left. The
  // layout is returned so the caller can add more widgets after the stretch.
  const auto swatchLine = [this](const char* const* colours, std::vector<Swatch*>& out) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (int i = 0; i < 5; ++i) {
      auto* swatch = new Swatch(theme(), QString::fromLatin1(colours[i]), Swatch::Size::compact, line);
      layout->addWidget(swatch);
      out.push_back(swatch);
    }
    layout->addStretch(1);
    return std::pair{line, layout};
  };

  auto [strokeLine, strokeLayout] = swatchLine(kStrokeColours, strokeSwatches_);
  // Sits after the stretch, at the right end of the stroke line. refresh gives it the shown stroke
  // colour, and clicking it opens the colour dialog seeded with that colour.
  strokePicker_ = new Swatch(theme(), QString::fromLatin1(kStrokeColours[0]), Swatch::Size::compact, strokeLine);
  strokeLayout->addWidget(strokePicker_);
  for (Swatch* swatch : strokeSwatches_) {
    connect(swatch, &Swatch::clicked, this, [this, swatch] {
      store_.setStyle(Json::object({{"strokeColor", Json(swatch->colour().toStdString())}}));
    });
  }
  connect(strokePicker_, &Swatch::clicked, this, [this] {
    const QColor chosen = QColorDialog::getColor(QColor(strokePicker_->colour()), this);
    // A cancelled dialog returns an invalid colour, which writes nothing. Otherwise name() gives
    // the "#rrggbb" form.
    if (chosen.isValid()) store_.setStyle(Json::object({{"strokeColor", Json(chosen.name().toStdString())}}));
  });
  stroke_ = addRow(QStringLiteral("Stroke"), strokeLine);

  auto [backgroundLine, backgroundLayout] = swatchLine(kBackgroundColours, backgroundSwatches_);
  for (Swatch* swatch : backgroundSwatches_) {
    connect(swatch, &Swatch::clicked, this, [this, swatch] {
      store_.setStyle(Json::object({{"backgroundColor", Json(swatch->colour().toStdString())}}));
    });
  }
  background_ = addRow(QStringLiteral("Background"), backgroundLine);

  fill_ = addSegments(fillRow_, QStringLiteral("Fill"),
                      {{"Hachure", "hachure"}, {"Cross", "cross-hatch"}, {"Dots", "dots"}, {"Solid", "solid"}},
                      "fillStyle");
  strokeWidth_ = addSegments(widthRow_, QStringLiteral("Stroke width"),
                             {{"Thin", Json(1)}, {"Bold", Json(2)}, {"XBold", Json(4)}}, "strokeWidth");
  strokeStyle_ = addSegments(styleRow_, QStringLiteral("Stroke style"),
                             {{"Solid", "solid"}, {"Dashed", "dashed"}, {"Dotted", "dotted"}}, "strokeStyle");
  roughness_ = addSegments(roughRow_, QStringLiteral("Roughness"),
                           {{"Smooth", Json(0)}, {"Medium", Json(1)}, {"Rough", Json(2)}}, "roughness");
  // The font options come from kFontPresets in their order, and each writes the preset's font
  // family.
  std::vector<SegmentOption> fonts;
  for (const FontPreset& preset : kFontPresets) fonts.push_back({qs(preset.label), Json(preset.fontFamily)});
  font_ = addSegments(fontRow_, QStringLiteral("Font"), std::move(fonts), "fontFamily");
  // The start and end rows share these options and each gets its own copy.
  const std::vector<SegmentOption> heads = {
      {"-", "none"}, {QStringLiteral("→"), "arrow"}, {QStringLiteral("▶"), "triangle"}, {QStringLiteral("●"), "dot"}};
  startHead_ = addSegments(startHeadRow_, QStringLiteral("Start head"), heads, "startArrowhead");
  endHead_ = addSegments(endHeadRow_, QStringLiteral("End head"), heads, "endArrowhead");
  labelPosition_ = addSegments(labelRow_, QStringLiteral("Label"), {{"On line", "on-line"}, {"Parallel", "parallel"}},
                               "labelPosition");

  // The caption capitalises the first letter ("association" becomes "Association"), while the item
  // data keeps the raw relation type.
  std::vector<std::pair<QString, QString>> relations;
  for (const RelationPreset& preset : kRelationPresets) {
    QString label = qs(preset.relationType);
    label[0] = label[0].toUpper();
    relations.emplace_back(label, qs(preset.relationType));
  }
  relationship_ = addDropDownRow(relationRow_, QStringLiteral("Relationship"), relations);
  // The combo's indices line up with kRelationPresets because the items were added in the same
  // order. One update writes the relation type together with both heads and the stroke style.
  // Index -1 means no selection and writes nothing.
  connect(relationship_, &QComboBox::currentIndexChanged, this, [this](int index) {
    const auto connector = singleSelectedConnector(store_.state());
    if (!connector || index < 0 || index >= static_cast<int>(kRelationPresets.size())) return;
    const RelationPreset& preset = kRelationPresets[static_cast<std::size_t>(index)];
    store_.updateElement(connector->id(), Json::object({{"relationType", Json(preset.relationType)},
                                                        {"startArrowhead", Json(preset.startArrowhead)},
                                                        {"endArrowhead", Json(preset.endArrowhead)},
                                                        {"strokeStyle", Json(preset.strokeStyle)}}));
  });
  startMultiplicity_ = addTextRow(startMultRow_, QStringLiteral("Start multiplicity"), QStringLiteral("e.g. 1"),
                                  "startLabel");
  endMultiplicity_ = addTextRow(endMultRow_, QStringLiteral("End multiplicity"), QStringLiteral("e.g. N"), "endLabel");

  // Crow's-foot cardinality is stored as the connector's arrowhead: each value goes into
  // startArrowhead or endArrowhead.
  const std::vector<std::pair<QString, QString>> cardinalities = {{"One", "cf-one"},
                                                                  {"Many", "cf-many"},
                                                                  {"Zero or one", "cf-zero-one"},
                                                                  {"One or many", "cf-one-many"},
                                                                  {"Zero or many", "cf-zero-many"}};
  const auto writeHead = [this](QComboBox* box, const char* field) {
    const std::string name = field;
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, name](int index) {
      const auto connector = singleSelectedConnector(store_.state());
      if (!connector || index < 0) return;
      store_.updateElement(connector->id(), Json::object({{name, Json(box->itemData(index).toString().toStdString())}}));
    });
  };
  startCardinality_ = addDropDownRow(startCardRow_, QStringLiteral("Start cardinality"), cardinalities);
  writeHead(startCardinality_, "startArrowhead");
  endCardinality_ = addDropDownRow(endCardRow_, QStringLiteral("End cardinality"), cardinalities);
  writeHead(endCardinality_, "endArrowhead");
  relationshipName_ = addTextRow(nameRow_, QStringLiteral("Label"), QStringLiteral("relationship"), "label");
  // The Chen rows write the same startLabel and endLabel fields as the multiplicity rows, but
  // refresh never shows both groups at once.
  chenStart_ = addTextRow(chenStartRow_, QStringLiteral("Start cardinality"), QStringLiteral("e.g. 1"), "startLabel");
  chenEnd_ = addTextRow(chenEndRow_, QStringLiteral("End cardinality"), QStringLiteral("e.g. N"), "endLabel");

  opacity_ = new QSlider(Qt::Horizontal);
  opacity_->setRange(kOpacityMin, kOpacityMax);
  opacity_->setSingleStep(kOpacityStep);
  opacity_->setPageStep(kOpacityStep);
  opacity_->setTickInterval(kOpacityStep);
  connect(opacity_, &QSlider::valueChanged, this, [this](int value) {
    // A drag passes through every integer; only the tens are values.
    const int snapped = snappedOpacity(value);
    // setValue re-emits valueChanged with the snapped value, and that second call passes this
    // check and writes. A drag to 47 becomes 50, so only tens ever reach the store.
    if (snapped != value) {
      opacity_->setValue(snapped);
      return;
    }
    store_.setStyle(Json::object({{"opacity", Json(snapped)}}));
  });
  // The caption is only a starting text; refresh replaces it with the shown opacity.
  opacityRow_ = addRow(QStringLiteral("Opacity · 100%"), opacity_);
}

void StylePanel::refresh() {
  const SceneState& s = store_.state();
  const bool visible = stylePanelVisible(s);
  setVisible(visible);
  // When hidden, the panel skips every update, so the controls keep the values from the last
  // visible refresh.
  if (!visible) return;

  const Style shown = displayedStyle(s);
  const QString strokeColour = qs(shown.strokeColor);
  // A swatch is marked by exact string equality, so "#E03131" would not mark the "#e03131" swatch.
  // A custom colour marks none, and only the picker shows it.
  for (Swatch* swatch : strokeSwatches_) swatch->setChecked(swatch->colour() == strokeColour);
  strokePicker_->setColour(strokeColour);
  const QString backgroundColour = qs(shown.backgroundColor);
  for (Swatch* swatch : backgroundSwatches_) swatch->setChecked(swatch->colour() == backgroundColour);

  fillRow_.box->setVisible(shown.backgroundColor != "transparent");
  fill_->setShownValue(Json(shown.fillStyle));
  strokeWidth_->setShownValue(Json(shown.strokeWidth));
  strokeStyle_->setShownValue(Json(shown.strokeStyle));
  roughness_->setShownValue(Json(shown.roughness));

  fontRow_.box->setVisible(styleRowApplies(s, [](const ElementTraits& t) { return t.takesFont; }));
  font_->setShownValue(Json(shown.fontFamily));

  const DiagramKind kind = s.diagramKind();
  // Object and ER diagrams have their own connector rows, so the arrowhead and label-position rows
  // appear only for connectors in other kinds.
  const bool heads = styleRowApplies(s, [](const ElementTraits& t) { return t.connector; }) &&
                     kind != DiagramKind::Object && kind != DiagramKind::Er;
  for (Row* row : {&startHeadRow_, &endHeadRow_, &labelRow_}) row->box->setVisible(heads);
  startHead_->setShownValue(Json(shown.startArrowhead));
  endHead_->setShownValue(Json(shown.endArrowhead));
  labelPosition_->setShownValue(Json(shown.labelPosition));

  // Every relation and ER row needs exactly one selected connector. The Object kind shows the
  // relation rows, and the ER notation picks between the crow's-foot rows and the Chen rows.
  const std::optional<Element> connector = singleSelectedConnector(s);
  const bool relation = connector && kind == DiagramKind::Object;
  for (Row* row : {&relationRow_, &startMultRow_, &endMultRow_}) row->box->setVisible(relation);
  const std::string_view notation = s.erNotation.stringOr("");
  const bool crowsFoot = connector && kind == DiagramKind::Er && namesNotation(notation, ErNotation::CrowsFoot);
  for (Row* row : {&startCardRow_, &endCardRow_, &nameRow_}) row->box->setVisible(crowsFoot);
  const bool chen = connector && kind == DiagramKind::Er && namesNotation(notation, ErNotation::Chen);
  for (Row* row : {&chenStartRow_, &chenEndRow_}) row->box->setVisible(chen);
  // Values are set even for hidden rows. Missing fields fall back to "association" and to the
  // crow's-foot start and end defaults.
  if (connector) {
    const Element& e = *connector;
    showChoice(relationship_, e.string(Field::RelationType, "association"));
    showText(startMultiplicity_, e.string(Field::StartLabel));
    showText(endMultiplicity_, e.string(Field::EndLabel));
    showChoice(startCardinality_, e.string(Field::StartArrowhead, kCrowsFootStart));
    showChoice(endCardinality_, e.string(Field::EndArrowhead, kCrowsFootEnd));
    showText(relationshipName_, e.string(Field::Label));
    showText(chenStart_, e.string(Field::StartLabel));
    showText(chenEnd_, e.string(Field::EndLabel));
  }

  // The caption shows the unsnapped value while the slider shows the snapped one. An opacity of 35
  // reads "Opacity · 35%" with the slider at 40, because lround(3.5) is 4.
  opacityRow_.caption->setText(QStringLiteral("Opacity · %1%").arg(opacityText(shown.opacity)));
  {
    // Without the blocker, the slider's handler would write the snapped value back into the style.
    const QSignalBlocker quiet(opacity_);
    opacity_->setValue(snappedOpacity(std::isfinite(shown.opacity) ? shown.opacity : kOpacityMax));
  }
  // Rows were just shown or hidden, so the layout is activated first. That way sizeHint's height
  // covers only the visible rows, and the width stays fixed.
  rows_->activate();
  resize(kStylePanelWidth, sizeHint().height());
}

QStringList StylePanel::shownCaptions() const {
  QStringList captions;
  for (const Row& row : allRows_) {
    // isHidden reads the box's own flag, so the list reflects the last refresh even while the
    // panel itself is hidden.
    if (!row.box->isHidden()) captions << row.caption->text();
  }
  return captions;
}

// Rebuilds the sheet from the current theme colours, so a theme switch restyles every caption,
// edit and combo.
void StylePanel::themeChanged() { setStyleSheet(themedStyleSheet(QString::fromUtf8(kStyleSheet), colours())); }

}  // namespace plenk
