#include "editor/theme/BaseStyleSheet.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMenu>

#include "editor/theme/ThemeStore.h"

// The style sheet is compiled into this static library; the call keeps the
// linker from dropping it.
static void initThemeResources() { Q_INIT_RESOURCE(theme); }

namespace plenk {

namespace {

const QString& baseTemplate() {
  static const QString text = [] {
    initThemeResources();
    QFile file(QStringLiteral(":/theme/base.qss"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
  }();
  return text;
}

#ifdef Q_OS_WIN
// Marks each menu see-through before its native window is made.
class PopupCorners : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish) {
      if (auto* menu = qobject_cast<QMenu*>(watched)) menu->setAttribute(Qt::WA_TranslucentBackground);
    }
    return false;
  }
};
#endif

}  // namespace

QString baseStyleSheet(const Palette& palette) { return themedStyleSheet(baseTemplate(), palette); }

void applyThemeToApplication(QApplication& app, ThemeName theme) {
  // The palette first: setting the sheet polishes every widget again, with
  // the new palette in place.
  app.setPalette(windowPalette(theme));
  const QString sheet = baseStyleSheet(paletteFor(theme));
  if (app.styleSheet() != sheet) app.setStyleSheet(sheet);
}

void roundPopupCorners(QApplication& app) {
#ifdef Q_OS_WIN
  const QString name = QStringLiteral("plenkPopupCorners");
  if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* filter = new PopupCorners(&app);
  filter->setObjectName(name);
  app.installEventFilter(filter);
#else
  (void)app;
#endif
}

}  // namespace plenk
