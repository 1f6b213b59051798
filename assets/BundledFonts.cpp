#include "BundledFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <atomic>
#include <mutex>

// The resources live in a static library: without this call the linker may
// drop them, since nothing else refers to the generated object.
static void initFontResources() { Q_INIT_RESOURCE(fonts); }

namespace plenk {

const QList<BundledFontFile>& bundledFontFiles() {
  static const QList<BundledFontFile> files = {
      {"Playpen Sans", ":/fonts/PlaypenSans-Regular.ttf", false},
      {"Playpen Sans", ":/fonts/PlaypenSans-Bold.ttf", true},
      {"Lexend", ":/fonts/Lexend-Regular.ttf", false},
      {"Lexend", ":/fonts/Lexend-Bold.ttf", true},
      {"JetBrains Mono", ":/fonts/JetBrainsMono-Regular.ttf", false},
      {"JetBrains Mono", ":/fonts/JetBrainsMono-Bold.ttf", true},
      {"Caveat", ":/fonts/Caveat-Regular.ttf", false},
      {"Caveat", ":/fonts/Caveat-Bold.ttf", true},
      {"Pacifico", ":/fonts/Pacifico-Regular.ttf", false},
      {"Bangers", ":/fonts/Bangers-Regular.ttf", false},
  };
  return files;
}

QStringList bundledFontFamilies() {
  QStringList families;
  for (const BundledFontFile& file : bundledFontFiles()) {
    const QString family = QString::fromLatin1(file.family);
    if (!families.contains(family)) families.append(family);
  }
  return families;
}

namespace {
std::atomic<std::uint64_t> registrations{0};
}  // namespace

std::uint64_t bundledFontRegistrations() { return registrations.load(); }

QStringList registerBundledFonts() {
  static std::mutex mutex;
  static bool registered = false;
  static QStringList failures;

  std::lock_guard lock(mutex);
  if (registered) return failures;
  // The font database belongs to the GUI application; without one nothing
  // can be registered yet, and a later call may still do the work.
  if (QGuiApplication::instance() == nullptr) {
    QStringList notLoaded;
    for (const BundledFontFile& file : bundledFontFiles()) notLoaded.append(QString::fromLatin1(file.resource));
    return notLoaded;
  }
  initFontResources();
  for (const BundledFontFile& file : bundledFontFiles()) {
    const QString path = QString::fromLatin1(file.resource);
    if (QFontDatabase::addApplicationFont(path) < 0) failures.append(path);
  }
  registered = true;
  registrations.fetch_add(1);
  return failures;
}

}  // namespace plenk
