#pragma once
// A row of buttons, one per value, the one matching the shown value marked
// active. A click always reports its value, also on the active button.

#include <QWidget>
#include <functional>
#include <vector>

#include "platform/json/Json.h"

class QPushButton;

namespace plenk {

struct SegmentOption {
  QString label;
  Json value;
};

class SegmentedControl : public QWidget {
  Q_OBJECT
 public:
  SegmentedControl(std::vector<SegmentOption> options, QWidget* parent = nullptr);

  std::function<void(const Json& value)> onPick;

  void setShownValue(const Json& value);
  const std::vector<QPushButton*>& buttons() const { return buttons_; }
  // The label of the active button, or an empty text when none matches.
  QString activeLabel() const;

 private:
  std::vector<SegmentOption> options_;
  std::vector<QPushButton*> buttons_;
};

}  // namespace plenk
