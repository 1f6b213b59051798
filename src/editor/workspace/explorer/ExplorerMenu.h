#pragma once
// The Explorer's own small menus (the kind menu and the context menus): a
// popup of flat entries and dividers in the theme's colours, where an entry
// can be shown as dangerous. A press outside closes it, as does choosing an
// entry (the menu closes before the entry's action runs) or Escape.

#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace plenk {

class ExplorerMenu : public QWidget {
  Q_OBJECT
 public:
  // Deletes itself once hidden.
  explicit ExplorerMenu(QWidget* owner);

  QPushButton* addEntry(const QString& text, std::function<void()> action, bool danger = false);
  void addDivider();
  // Shows the menu with its top-left corner at globalPos, moved inside the screen.
  void popupAt(QPoint globalPos);

  // The entries' texts, dividers as "-".
  QStringList entryTexts() const;
  // Chooses the entry with this text, as a click would; false when there is none.
  bool trigger(const QString& text);

 Q_SIGNALS:
  void closed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QVBoxLayout* layout_ = nullptr;
  std::vector<QWidget*> items_;
};

}  // namespace plenk
