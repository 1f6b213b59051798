#pragma once
// What the presentation view shows over the diagram: the presenter's
// pointer as a yellow arrow, the title pill at the top and the full-screen
// button at the bottom right.

#include <QPushButton>
#include <QVariantAnimation>
#include <QWidget>

namespace plenk {

// The presenter's pointer: 28 x 28 pixels, its tip 3 pixels in from the
// top-left corner. Clicks go through it.
class PresenterArrow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSize = 28;
  static constexpr int kTipOffset = 3;

  explicit PresenterArrow(QWidget* parent);
  // Puts the arrow's tip on `tip` (parent coordinates).
  void placeTip(QPointF tip);
  QPointF tip() const { return tip_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointF tip_;
};

// The pill centred at the top: a pulsing red dot, the title and the kind's
// badge (once there is one).
class TitlePill : public QWidget {
  Q_OBJECT
 public:
  explicit TitlePill(QWidget* parent);

  void setContent(const QString& title, const QString& kind);
  void setDark(bool dark);
  // Its width follows the title, which is cut short beyond maxTitleWidth.
  void setMaxTitleWidth(int width);
  const QString& title() const { return title_; }
  const QString& kind() const { return kind_; }
  QString shownTitle() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  QString kind_;
  bool dark_ = false;
  int maxTitleWidth_ = 600;
  double dotOpacity_ = 1;
  QVariantAnimation pulse_;
};

// "Full screen" / "Exit full screen" at the bottom right.
class FullScreenButton : public QPushButton {
  Q_OBJECT
 public:
  explicit FullScreenButton(QWidget* parent);
  void showFullScreenState(bool fullScreen);
  void setDark(bool dark);
};

}  // namespace plenk
