// Plenk, the desktop diagram editor.

#include <QApplication>

#include "assets/BundledFonts.h"
#include "editor/shell/EditorEntry.h"
#include "host/Startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Plenk"));
  QApplication::setApplicationVersion(QStringLiteral("1.0.1"));

  // Before any window exists, so the first paint already measures text in
  // the diagram fonts.
  plenk::registerBundledFonts();

  return plenk::runHost(argc, argv, [](const plenk::PageContext& context) { return plenk::createEditorPage(context); });
}
