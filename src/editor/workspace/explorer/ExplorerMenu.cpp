/*
 * Builds a popup menu that deletes itself. The constructor sets up a vertical layout, addEntry and
 * addDivider append widgets to both the layout and items_, and popupAt sizes, clamps and shows the
 * menu. items_ keeps entries and dividers in order, so entryTexts and trigger can read the menu
 * without holding each button. Choosing an entry closes the menu and then runs its action. Every
 * hide emits closed and schedules deletion, so a menu is shown once and not reused.
 */
#include "editor/workspace/explorer/ExplorerMenu.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace plenk {

// The Popup flag is what closes the menu on a press outside; the styled background lets the
// #explorerMenu rule paint its panel and border.
ExplorerMenu::ExplorerMenu(QWidget* owner) : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("explorerMenu");
  setAttribute(Qt::WA_StyledBackground);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(4, 4, 4, 4);
  layout_->setSpacing(0);
}

QPushButton* ExplorerMenu::addEntry(const QString& text, std::function<void()> action, bool danger) {
  auto* entry = new QPushButton(text, this);
  entry->setObjectName("explorerMenuEntry");
  // The dynamic danger property is what the [danger="true"] style rule matches to colour the
  // entry.
  entry->setProperty("danger", danger);
  entry->setFlat(true);
  entry->setCursor(Qt::PointingHandCursor);
  // close hides the menu and its hideEvent only schedules deletion with deleteLater, so the action
  // still runs while this object is alive and may itself open another menu.
  connect(entry, &QPushButton::clicked, this, [this, action = std::move(action)] {
    close();
    if (action) action();
  });
  layout_->addWidget(entry);
  items_.push_back(entry);
  return entry;
}

void ExplorerMenu::addDivider() {
  auto* divider = new QWidget(this);
  divider->setObjectName("explorerMenuDivider");
  divider->setAttribute(Qt::WA_StyledBackground);
  divider->setFixedHeight(1);
  layout_->addSpacing(4);
  layout_->addWidget(divider);
  layout_->addSpacing(4);
  items_.push_back(divider);
}

void ExplorerMenu::popupAt(QPoint globalPos) {
  adjustSize();
  QPoint place = globalPos;
  if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
    const QRect area = screen->availableGeometry();
    // Keeps the whole menu on screen: with an area from 0 to 1919 and a width of 200, x 1800
    // becomes min(1800, 1720) = 1720; the outer max keeps it from starting left of the area when
    // the menu is wider than the screen.
    place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - width())));
    place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - height())));
  }
  move(place);
  show();
  // The keys reach the menu; the arrows then walk its entries.
  setFocus(Qt::PopupFocusReason);
}

QStringList ExplorerMenu::entryTexts() const {
  QStringList texts;
  for (QWidget* item : items_) {
    if (auto* entry = qobject_cast<QPushButton*>(item)) texts << entry->text();
    else texts << "-";
  }
  return texts;
}

bool ExplorerMenu::trigger(const QString& text) {
  for (QWidget* item : items_) {
    auto* entry = qobject_cast<QPushButton*>(item);
    if (entry && entry->text() == text) {
      entry->click();
      return true;
    }
  }
  return false;
}

void ExplorerMenu::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      close();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // true walks forward for Down and false backward for Up, through the focus chain of the
      // entries.
      focusNextPrevChild(event->key() == Qt::Key_Down);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Only a focused push button is clicked; with the focus on a divider or the menu itself,
      // Enter does nothing.
      if (auto* entry = qobject_cast<QPushButton*>(focusWidget())) entry->click();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void ExplorerMenu::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  Q_EMIT closed();
  // However it closed (an entry, Escape, a press outside), this menu is done.
  deleteLater();
}

}  // namespace plenk
