#pragma once
// The Explorer's name field: the new-item input and the rename input. An
// icon, a text field and, after a failed submit, a red "!" whose tooltip is
// the failure. Enter or leaving the field submits, Escape cancels; what a
// submit does is the owner's business.

#include <QWidget>

#include "editor/workspace/explorer/ExplorerIcons.h"

class QLabel;
class QLineEdit;

namespace plenk {

class ThemeStore;

class ExplorerNameInput : public QWidget {
  Q_OBJECT
 public:
  ExplorerNameInput(ExplorerIcon icon, const QString& placeholder, const ThemeStore& theme, QWidget* parent);

  QLineEdit* field() const { return field_; }
  // The red "!", hidden until a submit failed.
  QLabel* failureMark() const { return failureMark_; }
  QString failure() const;

  void showFailure(const QString& text);
  // While a submit is on its way, further submits are ignored.
  void setBusy(bool busy) { busy_ = busy; }
  bool isBusy() const { return busy_; }
  // Hides the input when its row goes out of sight (a folder above it was
  // closed): losing the focus that way is not a submit.
  void hideQuietly();

 Q_SIGNALS:
  // The text as typed; the owner trims it.
  void submitted(const QString& text);
  void cancelled();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void submit();

  const ThemeStore& theme_;
  ExplorerIcon icon_;
  QLineEdit* field_ = nullptr;
  QLabel* failureMark_ = nullptr;
  bool busy_ = false;
  bool quiet_ = false;
};

}  // namespace plenk
