/*
 * Maps the stored preference text to a ThemePref and resolves it to a shown ThemeName, asking
 * SystemScheme only for system. setPref and followSystem refresh the cached pref_ and resolved_
 * and emit changed only on a difference.
 */
#include "editor/theme/ThemeStore.h"

#include <string>

#include "platform/storage/LocalStorage.h"

namespace plenk {

std::string_view themePrefText(ThemePref pref) {
  switch (pref) {
    case ThemePref::light:
      return "light";
    case ThemePref::dark:
      return "dark";
    case ThemePref::system:
      break;
  }
  return "system";
}

// Matching is exact, so empty, unknown or differently cased text such as "Dark" reads as system,
// the same as a missing key.
ThemePref themePrefFromText(std::string_view text) {
  if (text == "light") return ThemePref::light;
  if (text == "dark") return ThemePref::dark;
  return ThemePref::system;
}

std::string_view themeNameText(ThemeName name) { return name == ThemeName::dark ? "dark" : "light"; }

ThemeStore::ThemeStore(LocalStorage& storage, SystemScheme& system, QObject* parent)
    : QObject(parent), storage_(storage), system_(system) {
  if (std::optional<std::string> stored = storage_.getItem(kThemeStorageKey)) pref_ = themePrefFromText(*stored);
  resolved_ = resolvedFor(pref_);
}

ThemeName ThemeStore::resolvedFor(ThemePref pref) const {
  switch (pref) {
    case ThemePref::light:
      return ThemeName::light;
    case ThemePref::dark:
      return ThemeName::dark;
    case ThemePref::system:
      break;
  }
  return system_.prefersDark() ? ThemeName::dark : ThemeName::light;
}

void ThemeStore::setPref(ThemePref pref) {
  // The choice still applies for this run when it cannot be kept.
  (void)storage_.setItem(kThemeStorageKey, std::string(themePrefText(pref)));
  const ThemeName resolved = resolvedFor(pref);
  // Choosing the current preference again still writes storage but emits nothing; a different
  // preference emits even when it resolves to the same theme.
  if (pref == pref_ && resolved == resolved_) return;
  pref_ = pref;
  resolved_ = resolved;
  Q_EMIT changed();
}

Subscription ThemeStore::watchSystem() {
  const QMetaObject::Connection connection =
      connect(&system_, &SystemScheme::changed, this, &ThemeStore::followSystem);
  // Ending the subscription disconnects only this connection, after which system changes no longer
  // reach followSystem.
  return Subscription([connection] { QObject::disconnect(connection); });
}

void ThemeStore::followSystem() {
  if (pref_ != ThemePref::system) return;
  const ThemeName resolved = resolvedFor(pref_);
  if (resolved == resolved_) return;
  resolved_ = resolved;
  Q_EMIT changed();
}

}  // namespace plenk
