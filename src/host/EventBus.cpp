#include "host/EventBus.h"

#include <QMetaObject>
#include <QPointer>
#include <vector>

namespace plenk {

EventBus::EventBus(QObject* parent) : QObject(parent) {}

Subscription EventBus::listen(const std::string& name, Listener listener) {
  const int id = nextId_++;
  listeners_.emplace(id, Entry{name, std::move(listener)});
  // A subscription may outlive its bus: ending it then does nothing.
  return Subscription([bus = QPointer<EventBus>(this), id] {
    if (bus) bus->unlisten(id);
  });
}

void EventBus::unlisten(int id) { listeners_.erase(id); }

void EventBus::emitEvent(const std::string& name, Json payload) {
  // Queued even on the UI thread, so a listener never runs inside its
  // emitter; the listeners are looked up on delivery.
  QMetaObject::invokeMethod(
      this, [this, name, payload = std::move(payload)] { deliver(name, payload); },
      Qt::QueuedConnection);
}

void EventBus::deliver(const std::string& name, const Json& payload) {
  std::vector<int> ids;
  for (const auto& [id, entry] : listeners_) {
    if (entry.name == name) ids.push_back(id);
  }
  for (const int id : ids) {
    // A listener may remove another one (or itself) while we deliver.
    const auto it = listeners_.find(id);
    if (it == listeners_.end()) continue;
    const Listener listener = it->second.listener;
    listener(payload);
  }
}

}  // namespace plenk
