// The system's setting as this platform reports it: on desktops whose Qt
// palette stays light, GTK's settings file tells dark from light, and a
// change is picked up when the platform announces a theme change.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "../shell/WidgetsApp.h"
#include "editor/theme/BaseStyleSheet.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {
namespace {

#ifndef _WIN32

// Checks the system scheme that makePlatformSystemScheme builds on non-Windows platforms, reading
// a GTK settings.ini that each test writes into a temporary XDG_CONFIG_HOME. The fixture points
// XDG_CONFIG_HOME at its folder before each test and restores it afterwards, so a scheme reads
// only the file the test just wrote. One test maps settings texts to dark or light. Another checks
// that several theme-change events lead to one new reading and one changed signal. The last checks
// that the program's own dark palette is not mistaken for a dark system.
class GtkSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes sure a QApplication exists before any scheme is built or any event is sent.
    testing::widgetsApp();
    // The old value is kept so TearDown can put it back, and the override must be in place before
    // any scheme looks for its settings.
    previous_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    // The gtk-3.0 subfolder must exist, or writeSettings cannot create settings.ini inside it.
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("gtk-3.0"))));
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", previous_); }

  void writeSettings(const QByteArray& text) {
    QFile file(dir_.filePath(QStringLiteral("gtk-3.0/settings.ini")));
    // Truncate lets each case replace the whole previous text, so a shorter text leaves no tail of
    // the last one behind.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }

  QTemporaryDir dir_;
  QByteArray previous_;
};

TEST_F(GtkSettingsTest, DarkWhenGtkPrefersDark) {
  struct Case {
    const char* settings;
    bool dark;
  };
  // The prefer-dark key as 1 or true, or the Adwaita-dark theme name, counts as dark, while an
  // explicit 0, an empty file or unparsable bytes count as light.
  const Case cases[] = {
      {"[Settings]\ngtk-application-prefer-dark-theme=1\n", true},
      {"[Settings]\ngtk-application-prefer-dark-theme=true\n", true},
      {"[Settings]\ngtk-theme-name=Adwaita-dark\n", true},
      {"[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=0\n", false},
      {"", false},
      {"\x01\xff garbage [", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    writeSettings(c.settings);
    // A fresh scheme for each case, so the answer comes from the file just written and not from an
    // earlier reading.
    EXPECT_EQ(makePlatformSystemScheme()->prefersDark(), c.dark);
  }
}

TEST_F(GtkSettingsTest, AThemeChangeIsReadOnceAndAnnounced) {
  writeSettings("[Settings]\ngtk-theme-name=Adwaita\n");
  const std::unique_ptr<SystemScheme> scheme = makePlatformSystemScheme();
  ASSERT_FALSE(scheme->prefersDark());
  // The spy is attached after the first reading, so it counts only changes made from here on.
  QSignalSpy changed(scheme.get(), &SystemScheme::changed);

  writeSettings("[Settings]\ngtk-theme-name=Adwaita-dark\n");
  // The platform tells every window; the setting is read once for all of them.
  for (int i = 0; i < 3; ++i) {
    QEvent event(QEvent::ThemeChange);
    QCoreApplication::sendEvent(qApp, &event);
  }
  // Processing events lets any deferred reading run; the three events sent above must still
  // produce only one changed signal.
  QCoreApplication::processEvents();
  EXPECT_TRUE(scheme->prefersDark());
  EXPECT_EQ(changed.count(), 1);

  // An announcement that changes nothing says nothing.
  QEvent again(QEvent::ApplicationPaletteChange);
  // The setting on disk has not changed since the last reading, so this palette event must not add
  // a second signal.
  QCoreApplication::sendEvent(qApp, &again);
  QCoreApplication::processEvents();
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(GtkSettingsTest, OurOwnPaletteIsNotTakenForTheSystems) {
  writeSettings("[Settings]\ngtk-theme-name=Adwaita\n");
  QApplication& app = testing::widgetsApp();
  const std::unique_ptr<SystemScheme> scheme = makePlatformSystemScheme();
  ASSERT_FALSE(scheme->prefersDark());
  // This changes the application's own palette to dark, while GTK's file still says light.
  applyThemeToApplication(app, ThemeName::dark);
  QEvent event(QEvent::ApplicationPaletteChange);
  QCoreApplication::sendEvent(qApp, &event);
  QCoreApplication::processEvents();
  EXPECT_FALSE(scheme->prefersDark());
  // A scheme built after the dark palette is applied still reports light, so construction does not
  // take its answer from the palette either.
  EXPECT_FALSE(makePlatformSystemScheme()->prefersDark());
  // Resetting the stylesheet and palette gives later tests on the shared application the default
  // look again.
  app.setStyleSheet(QString());
  app.setPalette(QPalette());
}

#endif

}  // namespace
}  // namespace plenk
