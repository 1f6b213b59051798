#pragma once
// The mind-map panel for the one selected node. For the central idea
// ("Central idea"): size, font, text colour and background, each written at
// once without an undo step of its own. For any other node ("Branch
// colour"): the branch palette, which recolours the whole main branch as one
// undo step, and a preview of the colour's fade with depth.

#include <QWidget>
#include <vector>

#include "editor/panels/ElementPanel.h"

class QPushButton;

namespace plenk {

class FadeStrip;
class SegmentedRow;
class SwatchRow;

class MindMapPanel : public ElementPanel {
  Q_OBJECT
 public:
  MindMapPanel(SceneStore& store, const ThemeStore& theme, QWidget* parent = nullptr);

  // Exactly one element selected, a mind node, in a mind map.
  static bool shownFor(const SceneState& state);

  // True while the central idea's groups show (else the branch's).
  bool showsCentralIdea() const { return central_; }

  SegmentedRow* size() const { return size_; }
  const std::vector<QPushButton*>& fontButtons() const { return fonts_; }
  SwatchRow* textColour() const { return textColour_; }
  SwatchRow* background() const { return background_; }
  SwatchRow* branchPalette() const { return palette_; }
  FadeStrip* fades() const { return fades_; }

 protected:
  void showElement(const Element& element, bool another) override;

 private:
  void write(const char* field, Json value);
  void recolour(const QString& colour);

  bool central_ = false;
  std::vector<QWidget*> centralGroups_;
  std::vector<QWidget*> branchGroups_;
  SegmentedRow* size_ = nullptr;
  std::vector<QPushButton*> fonts_;
  SwatchRow* textColour_ = nullptr;
  SwatchRow* background_ = nullptr;
  SwatchRow* palette_ = nullptr;
  FadeStrip* fades_ = nullptr;
};

}  // namespace plenk
