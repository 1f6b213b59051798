// The theme choice: what a stored text starts as, that a choice is kept, and
// that the system's setting is followed only while the choice is "system".

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "FakeSystemScheme.h"
#include "editor/theme/ThemeStore.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

using testing::FakeSystemScheme;

// Checks ThemeStore against a MemoryStorage and a FakeSystemScheme. It covers how the text stored
// under kThemeStorageKey becomes a ThemePref, how setPref stores and applies a choice, and when
// the system's dark or light setting decides the resolved ThemeName. The storage can be made to
// fail its reads or writes, and the fake system can be switched, so each path is driven directly.
// Following the system needs both the system pref and a live Subscription from watchSystem.
TEST(ThemeStore, StartsFromTheStoredChoice) {
  struct Case {
    std::optional<std::string> stored;
    bool unreadable;
    ThemePref pref;
  };
  // Only the exact lowercase words are taken as they are. Other capitalisation, a leading space, a
  // trailing newline, empty, unknown or missing text, and a failed read all start from system.
  const Case cases[] = {
      {"light", false, ThemePref::light},  {"dark", false, ThemePref::dark},
      {"system", false, ThemePref::system}, {"Dark", false, ThemePref::system},
      {"LIGHT", false, ThemePref::system},  {" dark", false, ThemePref::system},
      {"dark\n", false, ThemePref::system}, {"", false, ThemePref::system},
      {"blue", false, ThemePref::system},   {std::nullopt, false, ThemePref::system},
      {"light", true, ThemePref::system},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(missing)") + (c.unreadable ? " unreadable" : ""));
    MemoryStorage storage;
    if (c.stored) storage.setItem(kThemeStorageKey, *c.stored);
    storage.failReads(c.unreadable);
    // A dark system tells "system" apart from "light".
    FakeSystemScheme system(true);
    ThemeStore theme(storage, system);
    EXPECT_EQ(theme.pref(), c.pref);
    // Under the dark fake system, system resolves to dark. For example, a stored "blue" gives pref
    // system and resolves to dark, and only "light" resolves to light.
    const ThemeName expected = c.pref == ThemePref::light ? ThemeName::light : ThemeName::dark;
    EXPECT_EQ(theme.resolved(), expected);
  }
}

TEST(ThemeStore, SetPrefKeepsTheChoiceAndAppliesIt) {
  MemoryStorage storage;
  FakeSystemScheme system(false);
  ThemeStore theme(storage, system);
  QSignalSpy changed(&theme, &ThemeStore::changed);

  theme.setPref(ThemePref::dark);
  // The choice is stored as its lowercase word, and each setPref that changes the choice sends one
  // changed signal.
  EXPECT_EQ(storage.getItem(kThemeStorageKey), "dark");
  EXPECT_EQ(theme.resolved(), ThemeName::dark);
  EXPECT_EQ(changed.count(), 1);

  theme.setPref(ThemePref::system);
  EXPECT_EQ(storage.getItem(kThemeStorageKey), "system");
  // The fake system was built light, so the system choice resolves to light here.
  EXPECT_EQ(theme.resolved(), ThemeName::light);
  EXPECT_EQ(changed.count(), 2);

  // A choice that cannot be kept still applies now.
  storage.failWrites(true);
  theme.setPref(ThemePref::dark);
  EXPECT_EQ(theme.pref(), ThemePref::dark);
  EXPECT_EQ(theme.resolved(), ThemeName::dark);
  // The failed write leaves "system" in storage, so a new store built on the same storage starts
  // from system rather than dark.
  EXPECT_EQ(storage.getItem(kThemeStorageKey), "system");
  EXPECT_EQ(ThemeStore(storage, system).pref(), ThemePref::system);
}

TEST(ThemeStore, FollowsTheSystemOnlyUnderSystemAndOnlyWhileWatching) {
  MemoryStorage storage;
  storage.setItem(kThemeStorageKey, "dark");
  FakeSystemScheme system(true);
  ThemeStore theme(storage, system);
  QSignalSpy changed(&theme, &ThemeStore::changed);
  // The store follows the system only while this subscription is alive; resetting it below stops
  // the following.
  Subscription watch = theme.watchSystem();

  system.switchTo(false);
  // A system switch is ignored while the choice is dark, and no signal is sent for it.
  EXPECT_EQ(theme.resolved(), ThemeName::dark) << "a chosen dark stays dark";
  EXPECT_EQ(changed.count(), 0);

  theme.setPref(ThemePref::system);
  EXPECT_EQ(theme.resolved(), ThemeName::light);
  system.switchTo(true);
  EXPECT_EQ(theme.resolved(), ThemeName::dark);
  // Two signals so far: one from setPref and one from the system turning dark under the system
  // choice.
  EXPECT_EQ(changed.count(), 2);

  watch.reset();
  system.switchTo(false);
  // After the reset the switch to light changes nothing: the theme resolves to dark and the count
  // stays at two.
  EXPECT_EQ(theme.resolved(), ThemeName::dark);
  EXPECT_EQ(changed.count(), 2);
}

}  // namespace
}  // namespace plenk
