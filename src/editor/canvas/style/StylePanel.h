#pragma once
// The style panel floating at the canvas's top-left: the look of the selected
// elements, or with nothing selected and a drawing tool active the style new
// elements get, plus the relationship and cardinality choices of a single
// class-diagram or ER connector. It keeps no state: every change of the
// scene redraws it, and every control writes straight to the store.

#include <QWidget>
#include <vector>

#include "editor/canvas/style/SegmentedControl.h"
#include "editor/theme/FloatingPanel.h"
#include "platform/base/Subscription.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QVBoxLayout;

namespace plenk {

class SceneStore;
class StyleSwatch;

inline constexpr int kStylePanelWidth = 200;
inline constexpr int kStylePanelInset = 12;  // from the canvas area's top and left edges

class StylePanel : public FloatingPanel {
  Q_OBJECT
 public:
  explicit StylePanel(SceneStore& store, QWidget* parent = nullptr);
  ~StylePanel() override;

  void setDark(bool dark);

  // The captions of the rows shown, top to bottom.
  QStringList shownCaptions() const;

  const std::vector<StyleSwatch*>& strokeSwatches() const { return strokeSwatches_; }
  StyleSwatch* strokePicker() const { return strokePicker_; }
  const std::vector<StyleSwatch*>& backgroundSwatches() const { return backgroundSwatches_; }
  SegmentedControl* fill() const { return fill_; }
  SegmentedControl* strokeWidth() const { return strokeWidth_; }
  SegmentedControl* strokeStyle() const { return strokeStyle_; }
  SegmentedControl* roughness() const { return roughness_; }
  SegmentedControl* font() const { return font_; }
  SegmentedControl* startHead() const { return startHead_; }
  SegmentedControl* endHead() const { return endHead_; }
  SegmentedControl* labelPosition() const { return labelPosition_; }
  QComboBox* relationship() const { return relationship_; }
  QLineEdit* startMultiplicity() const { return startMultiplicity_; }
  QLineEdit* endMultiplicity() const { return endMultiplicity_; }
  QComboBox* startCardinality() const { return startCardinality_; }
  QComboBox* endCardinality() const { return endCardinality_; }
  QLineEdit* relationshipName() const { return relationshipName_; }
  QLineEdit* chenStart() const { return chenStart_; }
  QLineEdit* chenEnd() const { return chenEnd_; }
  QSlider* opacity() const { return opacity_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Row {
    QWidget* box;
    QLabel* caption;
  };

  SceneStore& store_;
  Subscription subscription_;
  bool dark_ = false;
  QVBoxLayout* rows_ = nullptr;
  std::vector<Row> allRows_;

  Row stroke_{}, background_{}, fillRow_{}, widthRow_{}, styleRow_{}, roughRow_{}, fontRow_{};
  Row startHeadRow_{}, endHeadRow_{}, labelRow_{};
  Row relationRow_{}, startMultRow_{}, endMultRow_{};
  Row startCardRow_{}, endCardRow_{}, nameRow_{}, chenStartRow_{}, chenEndRow_{};
  Row opacityRow_{};

  std::vector<StyleSwatch*> strokeSwatches_;
  StyleSwatch* strokePicker_ = nullptr;
  std::vector<StyleSwatch*> backgroundSwatches_;
  SegmentedControl* fill_ = nullptr;
  SegmentedControl* strokeWidth_ = nullptr;
  SegmentedControl* strokeStyle_ = nullptr;
  SegmentedControl* roughness_ = nullptr;
  SegmentedControl* font_ = nullptr;
  SegmentedControl* startHead_ = nullptr;
  SegmentedControl* endHead_ = nullptr;
  SegmentedControl* labelPosition_ = nullptr;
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
  SegmentedControl* addSegments(Row& row, const QString& caption, std::vector<SegmentOption> options,
                                const char* field);
  QLineEdit* addTextRow(Row& row, const QString& caption, const QString& placeholder, const char* field);
  QComboBox* addDropDownRow(Row& row, const QString& caption, const std::vector<std::pair<QString, QString>>& items);
  void build();
  void refresh();
  void applyTheme();
};

}  // namespace plenk
