#pragma once
// A row of joined choices in one frame, the current one highlighted: the ER
// notation switch and the export resolution. The owner marks the current
// choice with setCurrent; pressing a segment only reports it.

#include <QWidget>
#include <functional>
#include <vector>

namespace plenk {

class BarButton;
class ThemeStore;

class SegmentedRow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 30;

  explicit SegmentedRow(const ThemeStore& theme, QWidget* parent = nullptr);

  // Adds a segment; `pressed` runs when the user presses it.
  BarButton* addSegment(const QString& text, const QString& toolTip, std::function<void()> pressed);
  // Highlights the segment at index (none when out of range).
  void setCurrent(int index);
  const std::vector<BarButton*>& segments() const { return segments_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ThemeStore& theme_;
  std::vector<BarButton*> segments_;
};

}  // namespace plenk
