/*
 * Builds the top bar's split save control: a primary Save button and a narrow ▾ button 1 px apart,
 * plus a Popover anchored to the whole control that holds a Save As entry. Save is enabled only
 * while the scene state is dirty; a scene subscription keeps it in step. Both commands go to
 * DocumentCommands with a callback that shows a message only when the result is an error.
 */
#include "editor/shell/topbar/SaveMenu.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/model/SceneStore.h"
#include "editor/shell/topbar/BarButton.h"
#include "editor/shell/topbar/Popover.h"
#include "editor/workspace/DocumentCommands.h"
#include "editor/workspace/NativeDialogs.h"

namespace plenk {
namespace {

constexpr int kMenuGap = 4;
constexpr int kMenuInset = 4;

// Shows a failed save in the message box; a cancelled dialog says nothing.
Done<bool> reportFailure(NativeDialogs& dialogs) {
  return [&dialogs](const Result<bool>& result) {
    // Only an error Result reaches the message box; the bool inside a successful result is not
    // looked at.
    if (!result) dialogs.message(result.error());
  };
}

}  // namespace

SaveMenu::SaveMenu(SceneStore& scene, DocumentCommands& commands, NativeDialogs& dialogs, const ThemeStore& theme,
                   QWidget* parent)
    : QWidget(parent), scene_(scene), commands_(commands), dialogs_(dialogs) {
  setObjectName("saveMenu");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The hairline between the halves shows the bar's background through.
  layout->setSpacing(1);

  save_ = new BarButton(theme, BarButton::Look::primary, this);
  save_->setObjectName("saveButton");
  save_->setGlyph(TopBarIcon::disk);
  // The leading space keeps the text off the disk glyph.
  save_->setText(QStringLiteral(" ") + tr("Save"));
  save_->setAccessibleName(tr("Save"));
  save_->setJoin(BarButton::Join::right);
  layout->addWidget(save_);

  more_ = new BarButton(theme, BarButton::Look::primary, this);
  more_->setObjectName("saveMoreButton");
  more_->setText(QStringLiteral("▾"));
  more_->setToolTip(tr("More save options"));
  more_->setAccessibleName(tr("More save options"));
  more_->setJoin(BarButton::Join::left);
  // Fixed at 26 px so the arrow half stays narrow beside Save.
  more_->setFixedWidth(26);
  layout->addWidget(more_);

  // The menu hangs under the control's right end; a press anywhere on the
  // control is the control's own.
  menu_ = new Popover(theme, this, [](const QWidget& anchor) { return QPoint(anchor.width(), anchor.height() + kMenuGap); });
  menu_->setObjectName("saveOptions");
  auto* column = new QVBoxLayout(menu_);
  column->setContentsMargins(kMenuInset, kMenuInset, kMenuInset, kMenuInset);
  auto* saveAsEntry = new BarButton(theme, BarButton::Look::entry, menu_);
  saveAsEntry->setObjectName("saveAsButton");
  saveAsEntry->setText(tr("Save As…"));
  column->addWidget(saveAsEntry);
  // Keeps the one-entry menu from shrinking to the width of its entry's text.
  menu_->setMinimumWidth(140);

  connect(save_, &BarButton::clicked, this, &SaveMenu::save);
  connect(more_, &BarButton::clicked, menu_, &Popover::toggle);
  connect(saveAsEntry, &BarButton::clicked, this, &SaveMenu::saveAs);

  save_->setEnabled(scene_.state().dirty);
  // Every scene change copies after.dirty onto the Save button.
  subscription_ = scene_.subscribe([this](const SceneState&, const SceneState& after) { save_->setEnabled(after.dirty); });
}

SaveMenu::~SaveMenu() {
  // The subscription is dropped first so no callback touches save_ during destruction; menu_ is a
  // QPointer, so deleting a panel that is already gone deletes null.
  subscription_.reset();
  delete menu_;
}

// Save runs from the bar itself, so there is no menu to close.
void SaveMenu::save() { commands_.saveDocument(reportFailure(dialogs_)); }

void SaveMenu::saveAs() {
  // Save As lives inside the menu, so the menu closes before the command starts.
  menu_->close();
  commands_.saveDocumentAs(reportFailure(dialogs_));
}

}  // namespace plenk
