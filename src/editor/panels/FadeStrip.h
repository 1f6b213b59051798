#pragma once
// A strip of equal cells previewing how a branch colour fades with depth.

#include <QColor>
#include <QWidget>
#include <vector>

namespace plenk {

class ThemeStore;

class FadeStrip : public QWidget {
  Q_OBJECT
 public:
  explicit FadeStrip(const ThemeStore& theme, QWidget* parent = nullptr);

  void setColours(std::vector<QColor> colours);
  const std::vector<QColor>& colours() const { return colours_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QColor> colours_;
  const ThemeStore& theme_;
};

}  // namespace plenk
