#include "editor/shell/EditorEntry.h"

#include <QWidget>

#include "editor/shell/MainView.h"
#include "editor/shell/StartupProbe.h"

namespace plenk {

EditorView chooseEditorView(const QString& windowLabel, const QStringList& arguments) {
  if (windowLabel == QLatin1String("presentation") || arguments.contains(QLatin1String("--view=presentation")))
    return EditorView::presentation;
  return EditorView::main;
}

QWidget* createEditorPage(const PageContext& context) {
  if (chooseEditorView(context.windowLabel, context.arguments) == EditorView::presentation) {
    // The presentation view is an empty surface until it learns to show the
    // presenter's scene.
    auto* view = new QWidget;
    view->setObjectName("presentationView");
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet("#presentationView { background: #ffffff; }");
    return view;
  }
  auto* view = new MainView(context);
  if (startupProbeRequested()) installStartupProbe(*view);
  return view;
}

}  // namespace plenk
