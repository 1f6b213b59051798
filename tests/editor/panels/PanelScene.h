#pragma once
// What the panel tests share: one application, a store with a scene of a
// kind, keystrokes typed one by one, and lookups of the scene's records.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "support/ElementBuilders.h"
#include "../shell/WidgetsApp.h"
#include "../theme/TestTheme.h"
#include "editor/model/SceneStore.h"

namespace plenk::testing {

// Keystrokes as the user types them, one event per character.
inline void typeInto(QWidget* field, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &press);
  }
}

class PanelScene {
 public:
  void scene(std::string_view kind, std::vector<Element> elements, std::vector<std::string> selected = {},
             std::string_view notation = "crowsfoot") {
    Document document;
    document.diagramType = Json(std::string(kind));
    document.erNotation = Json(std::string(notation));
    document.elements = ElementList(std::move(elements));
    store.loadDocument(document);
    store.select(std::move(selected));
  }
  const Element& find(std::string_view id) const {
    const Element* e = store.state().elements.find(id);
    static const Element none;
    return e ? *e : none;
  }

  QApplication& app = widgetsApp();  // before any widget
  SceneStore store;
  TestTheme theme;
  QWidget area;  // never shown, so no panel opens a window of its own
};

}  // namespace plenk::testing
