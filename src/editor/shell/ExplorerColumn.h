#pragma once
// The left column of the main view. Expanded it is 260 pixels wide with a
// header (title and collapse button) above the Explorer's body; collapsed it
// is a 44-pixel strip holding the one button that opens it again.

#include <QWidget>

class QLabel;
class QToolButton;

namespace plenk {

class ExplorerColumn : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kExpandedWidth = 260;
  static constexpr int kCollapsedWidth = 44;

  explicit ExplorerColumn(QWidget* parent = nullptr);

  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);

  // The area under the header where the workspace tree lives.
  QWidget* body() const { return body_; }
  QLabel* title() const { return title_; }

 Q_SIGNALS:
  void expandedChanged(bool expanded);

 private:
  bool expanded_ = true;
  QWidget* panel_ = nullptr;
  QWidget* strip_ = nullptr;
  QWidget* body_ = nullptr;
  QLabel* title_ = nullptr;
};

}  // namespace plenk
