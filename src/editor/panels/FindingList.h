#pragma once
// The list of the validation panel: one entry per finding, a dot in the
// severity's colour and the message wrapped to the panel's width. Entries
// naming an element say "Select node" and report a click; the others do
// nothing. Only the entries in view are painted, so thousands cost little.

#include <QWidget>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/kinds/ValidationIssue.h"

namespace plenk {

class ThemeStore;

class FindingList : public QWidget {
  Q_OBJECT
 public:
  explicit FindingList(const ThemeStore& theme, QWidget* parent = nullptr);

  void setFindings(std::vector<ValidationIssue> findings);
  const std::vector<ValidationIssue>& findings() const { return findings_; }

  // The entry under a point of the widget, or -1.
  int entryAt(const QPoint& point) const;
  QRect entryRect(int entry) const;
  // "Select node" for entries naming an element, else empty.
  QString toolTipAt(const QPoint& point) const;

  QSize sizeHint() const override;

 Q_SIGNALS:
  // An entry naming an element was clicked.
  void picked(const std::string& elementId);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // Lays the entries out for a width: the top of each entry, and the total
  // height after the last.
  std::vector<int> layoutFor(int width) const;
  int entryHeight(const std::string& message, int width) const;
  void relayout();
  void setHovered(int entry);

  std::vector<ValidationIssue> findings_;
  std::vector<int> tops_;  // one more than the entries: the end of the last
  int laidOutWidth_ = -1;
  // Heights of messages at heightsWidth_: an edit changes few findings, so
  // the list laid out again mostly measures nothing.
  mutable std::unordered_map<std::string, int> heights_;
  mutable int heightsWidth_ = -1;
  int hovered_ = -1;
  int pressed_ = -1;
  const ThemeStore& theme_;
};

}  // namespace plenk
