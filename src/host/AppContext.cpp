/*
 * Fills in the application's fixed identity and main-window settings, and can build them on a
 * separate thread with an enlarged stack, waiting for that thread and turning any exception into a
 * failed Result.
 */
#include "host/AppContext.h"

#include <QThread>
#include <exception>
#include <optional>
#include <string>

#include "PlenkVersion.h"
#include "host/WindowRegistry.h"

namespace plenk {

AppContext makeAppContext() {
  AppContext context;
  context.productName = QStringLiteral("Plenk");
  context.version = QString::fromLatin1(kPlenkVersion);
  context.description =
      QStringLiteral("Plenk \u2014 a diagram tool (Freestyle, Flow Chart, Class, ER)");
  context.mainWindow = WindowConfig{kMainWindowLabel, QStringLiteral("Plenk"), QSize(1280, 800),
                                    QSize(800, 560), /*frameless=*/true};
  return context;
}

Result<AppContext> buildAppContextOnOwnThread() {
  std::optional<AppContext> context;
  std::string failure;
  bool ran = false;
  // The lambda captures locals by reference, which holds because wait() returns only after it has
  // finished; ran stays false if the body never executed.
  QThread* thread = QThread::create([&] {
    ran = true;
    try {
      context = makeAppContext();
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown failure";
    }
  });
  thread->setStackSize(kContextThreadStackSize);
  thread->start();
  thread->wait();
  delete thread;
  // A body that never ran is reported as the thread not being created.
  if (!ran) return Result<AppContext>::fail("unable to create thread with 8MiB stack");
  // An exception leaves context empty, and failure then holds its message or the fallback text.
  if (!context) {
    return Result<AppContext>::fail("the application context panicked during creation: " + failure);
  }
  return std::move(*context);
}

}  // namespace plenk
