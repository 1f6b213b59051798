#pragma once
// What the update tests share: one application for the event loop, waiting
// for an answer that arrives through it, and settings aimed at a local
// service with a test key.

#include <QCoreApplication>
#include <functional>
#include <optional>

#include "LocalUpdateService.h"
#include "SigningKey.h"
#include "platform/update/UpdateSettings.h"
#include "platform/update/WaitForAnswer.h"

namespace plenk::testing {

inline void ensureCoreApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "plenk_update_test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QCoreApplication(argc, argv);
  (void)app;
}

// A first member of a fixture, so that the application exists before the
// service's sockets are made.
struct CoreAppFirst {
  CoreAppFirst() { ensureCoreApp(); }
};

// Version 1.0.0 on linux/x86_64, asking the local service, trusting key.
inline UpdateSettings localSettings(const LocalUpdateService& service, const SigningKey& key) {
  UpdateSettings settings = builtInUpdateSettings();
  settings.endpoint = service.address("/update/{{target}}/{{arch}}/{{current_version}}").toStdString();
  settings.publicKey = key.publicKeySetting();
  settings.currentVersion = "1.0.0";
  settings.target = "linux";
  settings.arch = "x86_64";
  return settings;
}

inline const QString kCheckPath = QStringLiteral("/update/linux/x86_64/1.0.0");

}  // namespace plenk::testing
