#pragma once
// The style panel floating at the canvas's top-left: the look of the selected
// elements, or with nothing selected and a drawing tool active the style new
// elements get, plus the relationship and cardinality choices of a single
// class-diagram or ER connector. It keeps no state: every change of the
// scene redraws it, and every control writes straight to the store.

#include <QWidget>
#include <vector>

#include "editor/widgets/FloatingPanel.h"
#include "editor/widgets/SegmentedRow.h"
#include "platform/base/Subscription.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QVBoxLayout;

namespace plenk {

class SceneStore;
class Swatch;

inline constexpr int kStylePanelWidth = 200;
inline constexpr int kStylePanelInset = 12;  // from the canvas area's top and left edges

class StylePanel : public FloatingPanel {
  Q_OBJECT
 public:
  StylePanel(SceneStore& store, const ThemeStore& theme, QWidget* parent = nullptr);
  ~StylePanel() override;

  // The captions of the rows shown, top to bottom.
  QStringList shownCaptions() const;

  const std::vector<Swatch*>& strokeSwatches() const { return strokeSwatches_; }
  Swatch* strokePicker() const { return strokePicker_; }
  const std::vector<Swatch*>& backgroundSwatches() const { return backgroundSwatches_; }
  SegmentedRow* fill() const { return fill_; }
  SegmentedRow* strokeWidth() const { return strokeWidth_; }
  SegmentedRow* strokeStyle() const { return strokeStyle_; }
  SegmentedRow* roughness() const { return roughness_; }
  SegmentedRow* font() const { return font_; }
  SegmentedRow* startHead() const { return startHead_; }
  SegmentedRow* endHead() const { return endHead_; }
  SegmentedRow* labelPosition() const { return labelPosition_; }
  QComboBox* relationship() const { return relationship_; }
  QLineEdit* startMultiplicity() const { return startMultiplicity_; }
  QLineEdit* endMultiplicity() const { return endMultiplicity_; }
  QComboBox* startCardinality() const { return startCardinality_; }
  QComboBox* endCardinality() const { return endCardinality_; }
  QLineEdit* relationshipName() const { return relationshipName_; }
  QLineEdit* chenStart() const { return chenStart_; }
  QLineEdit* chenEnd() const { return chenEnd_; }
  QSlider* opacity() const { return opacity_; }

 private:
  struct Row {
    QWidget* box;
    QLabel* caption;
  };

  SceneStore& store_;
  Subscription subscription_;
  QVBoxLayout* rows_ = nullptr;
  std::vector<Row> allRows_;

  Row stroke_{}, background_{}, fillRow_{}, widthRow_{}, styleRow_{}, roughRow_{}, fontRow_{};
  Row startHeadRow_{}, endHeadRow_{}, labelRow_{};
  Row relationRow_{}, startMultRow_{}, endMultRow_{};
  Row startCardRow_{}, endCardRow_{}, nameRow_{}, chenStartRow_{}, chenEndRow_{};
  Row opacityRow_{};

  std::vector<Swatch*> strokeSwatches_;
  Swatch* strokePicker_ = nullptr;
  std::vector<Swatch*> backgroundSwatches_;
  SegmentedRow* fill_ = nullptr;
  SegmentedRow* strokeWidth_ = nullptr;
  SegmentedRow* strokeStyle_ = nullptr;
  SegmentedRow* roughness_ = nullptr;
  SegmentedRow* font_ = nullptr;
  SegmentedRow* startHead_ = nullptr;
  SegmentedRow* endHead_ = nullptr;
  SegmentedRow* labelPosition_ = nullptr;
  QComboBox* relationship_ = nullptr;
  QLineEdit* startMultiplicity_ = nullptr;
  QLineEdit* endMultiplicity_ = nullptr;
  QComboBox* startCardinality_ = nullptr;
  QComboBox* endCardinality_ = nullptr;
  QLineEdit* relationshipName_ = nullptr;
  QLineEdit* chenStart_ = nullptr;
  QLineEdit* chenEnd_ = nullptr;
  QSlider* opacity_ = nullptr;

  Row addRow(const QString& caption, QWidget* control);
  SegmentedRow* addSegments(Row& row, const QString& caption, std::vector<SegmentOption> options, const char* field);
  QLineEdit* addTextRow(Row& row, const QString& caption, const QString& placeholder, const char* field);
  QComboBox* addDropDownRow(Row& row, const QString& caption, const std::vector<std::pair<QString, QString>>& items);
  void build();
  void refresh();
  void themeChanged() override;
};

}  // namespace plenk
