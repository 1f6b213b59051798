/*
 * Chooses which view a window shows and builds it. The presentation view gets its own ThemeStore
 * from the user's stored settings and follows it as it changes. Every other window gets a
 * MainView, with the startup probe installed when it is requested.
 */
#include "editor/shell/EditorEntry.h"

#include <QWidget>

#include "editor/presentation/PresentationView.h"
#include "editor/shell/MainView.h"
#include "editor/theme/ThemeStore.h"
#include "platform/storage/LocalStorage.h"
#include "editor/shell/StartupProbe.h"

namespace plenk {

EditorView chooseEditorView(const QString& windowLabel, const QStringList& arguments) {
  // Either the window label or the command-line argument is enough to pick the presentation view.
  if (windowLabel == QLatin1String("presentation") || arguments.contains(QLatin1String("--view=presentation")))
    return EditorView::presentation;
  return EditorView::main;
}

QWidget* createEditorPage(const PageContext& context) {
  if (chooseEditorView(context.windowLabel, context.arguments) == EditorView::presentation) {
    auto* view = new PresentationView(context.events, ThemeName::light);
    // The user's own theme, followed until the presenter's scenes bring theirs.
    SystemScheme* scheme = makePlatformSystemScheme(view).release();
    // Parented to the view, so the store is deleted with it.
    auto* theme = new ThemeStore(FileStorage::forThisUser(), *scheme, view);
    view->setOwnTheme(theme->resolved());
    QObject::connect(theme, &ThemeStore::changed, view, [view, theme] { view->setOwnTheme(theme->resolved()); });
    // Kept on the heap and deleted when the view is destroyed, so the system scheme is watched
    // exactly as long as the view lives.
    auto* following = new Subscription(theme->watchSystem());
    QObject::connect(view, &QObject::destroyed, [following] { delete following; });
    return view;
  }
  auto* view = new MainView(context);
  if (startupProbeRequested()) installStartupProbe(*view);
  return view;
}

}  // namespace plenk
