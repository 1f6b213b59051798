#pragma once
// The close button of the frameless main window: as high as the top bar,
// 46 pixels wide, flush with the right edge, red under the pointer.

#include <QAbstractButton>

namespace plenk {

class WindowCloseButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit WindowCloseButton(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hovered_ = false;
};

}  // namespace plenk
