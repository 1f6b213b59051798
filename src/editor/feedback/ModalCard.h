#pragma once
// A modal card centred over a dimmed backdrop that covers the whole window:
// the frame of the save-changes prompt, the delete confirmation and the
// settings dialog. The card follows its window's size, keeps the keyboard
// inside it while open, and a press on the backdrop emits backdropPressed.

#include <QPointer>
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
  // until open() is called. width is the card's width in logical pixels; the
  // card keeps 16 pixels from the window's sides and 40 from its top and
  // bottom, whatever it is given.
  ModalCard(QWidget* window, const ThemeStore& theme, int width);

  // The card's content area, empty at first.
  QVBoxLayout* body() const { return body_; }
  // The card itself, inside the backdrop.
  QWidget* card() const { return card_; }
  // A fixed card height (the settings dialog); 0, the default, fits the
  // card to its content.
  void setCardHeight(int height);

  // Ready-made parts in the card's look: a title, a paragraph, a row of
  // buttons (left-aligned ones first, then a stretch, then the right ones).
  QLabel* addTitle(const QString& text);
  QLabel* addText(const QString& text);
  QHBoxLayout* addButtonRow();
  // A button for that row; kinds: plain, primary (the main answer) and
  // danger (a destructive answer). The kind is the button's "kind" property,
  // which the base style sheet colours.
  enum class ButtonKind { plain, primary, danger };
  QPushButton* makeButton(const QString& text, ButtonKind kind);

  // Shows the card above its siblings and moves the keyboard focus to its
  // first control; close() hides it and gives the focus back to where it was.
  void open();
  void close();
  bool isOpen() const;

 Q_SIGNALS:
  void backdropPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* addLabel(const QString& objectName, const QString& text);
  void place();
  void restyle();
  bool holdsKeyboard(QObject* target, QEvent* event);
  bool contains(const QWidget* widget) const;
  QList<QWidget*> focusChain() const;
  void focusFirst();
  void moveFocus(bool forward);

  const ThemeStore& theme_;
  QWidget* window_ = nullptr;
  QWidget* card_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  int width_ = 320;
  int height_ = 0;
  QPointer<QWidget> focusBefore_;
  QMetaObject::Connection focusGuard_;
};

}  // namespace plenk
