#pragma once
// A row of choices, the current one marked. Pressing a segment only reports
// it (`picked`, also on the current one); the owner marks the current choice
// with setCurrent or setShownValue, so the row always shows what the store
// holds. It follows every change of the theme.

#include <QString>
#include <QWidget>
#include <vector>

#include "platform/json/Json.h"

class QAbstractButton;

namespace plenk {

class ThemeStore;

struct SegmentOption {
  QString label;
  Json value;
};

class SegmentedRow : public QWidget {
  Q_OBJECT
 public:
  enum class Look {
    // Small buttons side by side, each in its own rounded frame, sharing the
    // row's width by the length of their labels: the style and side panels.
    separate,
    // Buttons joined in one rounded frame: the top bar's ER notation switch
    // and the export resolution. Their owner makes the buttons.
    joined,
    // Square labelled buttons touching each other, each in its own frame and
    // reachable with Tab: the appearance switch of the settings.
    attached,
  };
  static constexpr int kJoinedHeight = 30;

  SegmentedRow(const ThemeStore& theme, Look look, QWidget* parent = nullptr);
  // A separate row with one labelled segment per option.
  SegmentedRow(const ThemeStore& theme, std::vector<SegmentOption> options, QWidget* parent = nullptr);

  // Adds a labelled button of the separate or attached look standing for `value`.
  QAbstractButton* addSegment(const QString& label, Json value = {});
  // Adds a button the owner made; the row takes it over.
  QAbstractButton* addSegment(QAbstractButton* button, Json value = {});

  // Marks the segment at index (none when out of range).
  void setCurrent(int index);
  // Marks the segments whose value equals `value`.
  void setShownValue(const Json& value);

  const std::vector<QAbstractButton*>& segments() const { return segments_; }
  const Json& value(int index) const;
  // The label of the marked segment, or an empty text when none is.
  QString activeLabel() const;

 Q_SIGNALS:
  void picked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyTheme();

  const ThemeStore& theme_;
  Look look_;
  std::vector<QAbstractButton*> segments_;
  std::vector<Json> values_;
};

}  // namespace plenk
