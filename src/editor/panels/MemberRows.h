#pragma once
// The rows of a list of members (attributes, methods): each a text field,
// optionally a key button before it and a toggle after it, and a remove
// button. Rows are kept once made and only hidden when the list shrinks, so
// a row's own button may shrink the list while its click is handled.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace plenk {

struct MemberRowLook {
  QString placeholder;
  bool keyButton = false;  // a button before the field
  QString keyTooltip;
  QString toggleLabel;  // a toggle after the field when not empty
  QString toggleTooltip;
};

struct MemberRow {
  QWidget* box = nullptr;
  QPushButton* key = nullptr;
  QLineEdit* field = nullptr;
  QPushButton* toggle = nullptr;
  QToolButton* remove = nullptr;
};

class MemberRows : public QWidget {
  Q_OBJECT
 public:
  explicit MemberRows(MemberRowLook look, QWidget* parent = nullptr);

  std::function<void(int row, const QString& text)> onEdit;
  std::function<void(int row)> onKey;
  std::function<void(int row)> onToggle;
  std::function<void(int row)> onRemove;
  // The row's field lost the focus or took Return.
  std::function<void(int row)> onFinish;

  // Shows exactly `count` rows.
  void setCount(int count);
  int count() const { return count_; }
  const MemberRow& row(int i) const { return rows_[static_cast<std::size_t>(i)]; }

  // Puts `text` into the row's field unless it already shows it.
  void showText(int i, const QString& text);

 private:
  MemberRow makeRow(int i);

  MemberRowLook look_;
  QVBoxLayout* column_ = nullptr;
  std::vector<MemberRow> rows_;
  int count_ = 0;
};

}  // namespace plenk
