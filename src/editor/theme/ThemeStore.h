#pragma once
// The appearance the user chose (light, dark or following the system) and
// the one shown. The choice is kept in local storage under "plenk.theme".

#include <QObject>
#include <QPalette>
#include <functional>
#include <memory>
#include <string_view>

#include "editor/theme/Palette.h"
#include "platform/base/Subscription.h"

namespace plenk {

class LocalStorage;

enum class ThemePref { light, dark, system };

inline constexpr const char* kThemeStorageKey = "plenk.theme";

// "light", "dark", "system"; and back, where anything else reads as system.
std::string_view themePrefText(ThemePref pref);
ThemePref themePrefFromText(std::string_view text);
std::string_view themeNameText(ThemeName name);

// The system's light or dark setting, and word when it changes.
class SystemScheme : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  virtual bool prefersDark() const = 0;
  // False when this system cannot tell us about changes.
  virtual bool canWatch() const { return true; }
 Q_SIGNALS:
  void changed();
};

// The running system's setting, read from the platform: on Windows the
// personalisation setting for apps, elsewhere the platform palette (and GTK's
// own setting). It is read again when the platform reports a theme or palette
// change, or the application becomes active.
std::unique_ptr<SystemScheme> makePlatformSystemScheme(QObject* parent = nullptr);

class ThemeStore : public QObject {
  Q_OBJECT
 public:
  // Reads the stored preference and resolves it at once.
  ThemeStore(LocalStorage& storage, SystemScheme& system, QObject* parent = nullptr);

  ThemePref pref() const { return pref_; }
  ThemeName resolved() const { return resolved_; }
  bool isDark() const { return resolved_ == ThemeName::dark; }
  const Palette& palette() const { return paletteFor(resolved_); }

  // Stores the preference (a failed write is ignored), resolves and applies it.
  void setPref(ThemePref pref);
  // Follows the system's setting while the preference is `system`, for as
  // long as the returned subscription lives.
  Subscription watchSystem();

 Q_SIGNALS:
  // pref or resolved changed; views re-read palette().
  void changed();

 private:
  ThemeName resolvedFor(ThemePref pref) const;
  void followSystem();

  LocalStorage& storage_;
  SystemScheme& system_;
  ThemePref pref_ = ThemePref::system;
  ThemeName resolved_ = ThemeName::light;
};

// The palette-driven colours of native controls in a theme.
QPalette windowPalette(ThemeName theme);

// Applies the resolved theme to the top-level window of `window`: its own
// palette and, where the system draws parts of the window (the frame on
// Windows), their colour. Failures are ignored. The widgets inside take
// their colours from the application (applyThemeToApplication).
void applyThemeToWindow(QWidget& window, ThemeName theme);

}  // namespace plenk
