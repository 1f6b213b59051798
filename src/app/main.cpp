// Plenk, the desktop diagram editor.

#include <QApplication>
#include <QIcon>
#include <iostream>
#include <string>
#include <vector>

#include "PlenkVersion.h"
#include "app/CommandLineInfo.h"
#include "app/ParentConsole.h"
#include "assets/BundledFonts.h"
#include "editor/render/QtTextMeasurer.h"
#include "editor/shell/EditorEntry.h"
#include "editor/theme/BaseStyleSheet.h"
#include "host/AppContext.h"
#include "host/Startup.h"

int main(int argc, char** argv) {
  // Help and version need no display.
  if (const auto info = plenk::requestedInfo(std::vector<std::string>(argv + 1, argv + argc))) {
    plenk::attachParentConsole();
    std::cout << *info << std::flush;
    return 0;
  }
  QApplication app(argc, argv);
  const plenk::AppContext identity = plenk::makeAppContext();
  QApplication::setApplicationName(identity.productName);
  QApplication::setApplicationVersion(identity.version);
  // Lets the desktop pair the windows with the installed entry and its icon.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(plenk::kPlenkAppId));
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/plenk/icon/%1.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);
  plenk::roundPopupCorners(app);

  // Before any window exists, so the first paint already measures text in
  // the diagram fonts.
  plenk::registerBundledFonts();
  plenk::installQtTextMeasurer();

  return plenk::runHost(argc, argv, [](const plenk::PageContext& context) { return plenk::createEditorPage(context); });
}
