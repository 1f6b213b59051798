// The system's light or dark setting as the platform tells it. Qt 6.4 has no
// colour-scheme query of its own, so each platform is asked where it keeps
// the setting.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

constexpr int kDarkLightness = 128;

// The application's palette is the platform's until the theme is applied to
// the application; from then on it is our own, and the last verdict from the
// platform's palette stands.
bool platformPaletteLooksDark() {
  static bool lastVerdict = false;
  if (!qGuiApp || QCoreApplication::testAttribute(Qt::AA_SetPalette)) return lastVerdict;
  lastVerdict = QGuiApplication::palette().color(QPalette::Window).lightness() < kDarkLightness;
  return lastVerdict;
}

#ifdef Q_OS_WIN

bool systemPrefersDark() {
  const QSettings personalize(
      QStringLiteral(R"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize)"),
      QSettings::NativeFormat);
  const QVariant appsUseLight = personalize.value(QStringLiteral("AppsUseLightTheme"));
  // Windows before the dark app mode has no such value.
  if (!appsUseLight.isValid()) return platformPaletteLooksDark();
  return appsUseLight.toInt() == 0;
}

#else

// Desktops without a Qt platform theme leave Qt's palette light whatever the
// user chose; GTK's own settings file says what they chose.
bool gtkPrefersDark() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (folder.isEmpty()) return false;
  QSettings gtk(folder + QStringLiteral("/gtk-3.0/settings.ini"), QSettings::IniFormat);
  gtk.beginGroup(QStringLiteral("Settings"));
  const QString preferDark = gtk.value(QStringLiteral("gtk-application-prefer-dark-theme")).toString().trimmed();
  if (preferDark == QLatin1String("1") || preferDark.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
    return true;
  }
  const QString themeName = gtk.value(QStringLiteral("gtk-theme-name")).toString().trimmed();
  return themeName.endsWith(QLatin1String("-dark"), Qt::CaseInsensitive) ||
         themeName.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive);
}

bool systemPrefersDark() { return platformPaletteLooksDark() || gtkPrefersDark(); }

#endif

class PlatformSystemScheme : public SystemScheme {
 public:
  explicit PlatformSystemScheme(QObject* parent) : SystemScheme(parent), dark_(systemPrefersDark()) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  }

  bool prefersDark() const override { return dark_; }
  bool canWatch() const override { return QCoreApplication::instance() != nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ThemeChange:
      case QEvent::ApplicationPaletteChange:
      case QEvent::ApplicationStateChange:
        scheduleReread();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // One change reaches every window and widget; the setting is read once
  // after all of them have been told.
  void scheduleReread() {
    if (rereadPending_) return;
    rereadPending_ = true;
    QTimer::singleShot(0, this, [this] {
      rereadPending_ = false;
      const bool dark = systemPrefersDark();
      if (dark == dark_) return;
      dark_ = dark;
      Q_EMIT changed();
    });
  }

  bool dark_ = false;
  bool rereadPending_ = false;
};

}  // namespace

std::unique_ptr<SystemScheme> makePlatformSystemScheme(QObject* parent) {
  return std::make_unique<PlatformSystemScheme>(parent);
}

}  // namespace plenk
