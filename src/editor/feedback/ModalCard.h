#pragma once
// A modal card centred over a dimmed backdrop that covers the whole window:
// the frame of the save-changes prompt, the delete confirmation and the
// settings dialog. The card follows its window's size, keeps the keyboard
// inside it while open, and a press on the backdrop emits backdropPressed.

#include <QWidget>

class QVBoxLayout;
class QLabel;
class QPushButton;
class QHBoxLayout;

namespace plenk {

class ThemeStore;

class ModalCard : public QWidget {
  Q_OBJECT
 public:
  // Lays itself over `window` (normally the top-level page widget), hidden
  // until open() is called. width is the card's width in logical pixels.
  ModalCard(QWidget* window, const ThemeStore& theme, int width);

  // The card's content area, empty at first.
  QVBoxLayout* body() const { return body_; }

  // Ready-made parts in the card's look: a title, a paragraph, a row of
  // buttons (left-aligned ones first, then a stretch, then the right ones).
  QLabel* addTitle(const QString& text);
  QLabel* addText(const QString& text);
  QHBoxLayout* addButtonRow();
  // A button for that row; kinds: plain, primary (the main answer) and
  // danger (a destructive answer).
  enum class ButtonKind { plain, primary, danger };
  QPushButton* makeButton(const QString& text, ButtonKind kind);

  void open();
  void close();
  bool isOpen() const;

 Q_SIGNALS:
  void backdropPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();

  const ThemeStore& theme_;
  QWidget* card_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  int width_ = 320;
};

}  // namespace plenk
