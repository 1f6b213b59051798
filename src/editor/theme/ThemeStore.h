#pragma once
// The appearance the user chose (light, dark or following the system) and
// the one shown. The choice is kept in local storage under "plenk.theme".

#include <QObject>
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

// The running system's setting, read from the platform.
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
  void resolve();

  LocalStorage& storage_;
  SystemScheme& system_;
  ThemePref pref_ = ThemePref::system;
  ThemeName resolved_ = ThemeName::light;
};

// Applies the resolved theme to a top-level window: its palette-driven
// native controls and, where the system draws parts of the window, their
// colour. Failures are ignored.
void applyThemeToWindow(QWidget& window, ThemeName theme);

}  // namespace plenk
