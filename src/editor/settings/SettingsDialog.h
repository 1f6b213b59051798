#pragma once
// The settings dialog: a modal card with the list of sections on the left
// (one, "General") and the shown section on the right: the appearance
// switch, the application's name and version, and the update controls.
// The "✕" button, Escape and a press beside the card close it.

#include <QObject>
#include <QPointer>
#include <QString>

#include "editor/feedback/ModalCard.h"

class QLabel;
class QPushButton;
class QWidget;

namespace plenk {

class SegmentedRow;
class ThemeStore;
class UpdateStore;

inline constexpr int kSettingsCardWidth = 620;
inline constexpr int kSettingsCardHeight = 440;

class SettingsDialog : public QObject {
  Q_OBJECT
 public:
  // Lives as long as `window`. version: the program's version as shown.
  SettingsDialog(QWidget* window, ThemeStore& theme, UpdateStore& updates, QString version);
  ~SettingsDialog() override;

  // Opens on the "General" section.
  void open();
  void close();
  bool isOpen() const;
  ModalCard* card() const { return card_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showTheme();
  void showUpdates();
  void restyle();

  ThemeStore& theme_;
  UpdateStore& updates_;
  QPointer<ModalCard> card_;
  QWidget* cardFrame_ = nullptr;  // the card inside the backdrop, where Escape arrives
  QWidget* content_ = nullptr;
  SegmentedRow* appearance_ = nullptr;  // light, dark, system
  QLabel* systemHint_ = nullptr;
  QPushButton* updateButton_ = nullptr;
  QLabel* updateHint_ = nullptr;
  QLabel* updateError_ = nullptr;
};

}  // namespace plenk
