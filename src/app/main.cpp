// Plenk, the desktop diagram editor.

#include <QApplication>

#include "assets/BundledFonts.h"
#include "editor/render/QtTextMeasurer.h"
#include "editor/shell/EditorEntry.h"
#include "editor/theme/BaseStyleSheet.h"
#include "host/AppContext.h"
#include "host/Startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const plenk::AppContext identity = plenk::makeAppContext();
  QApplication::setApplicationName(identity.productName);
  QApplication::setApplicationVersion(identity.version);
  plenk::roundPopupCorners(app);

  // Before any window exists, so the first paint already measures text in
  // the diagram fonts.
  plenk::registerBundledFonts();
  plenk::installQtTextMeasurer();

  return plenk::runHost(argc, argv, [](const plenk::PageContext& context) { return plenk::createEditorPage(context); });
}
