#include "host/EventBus.h"

#include <QMetaObject>
#include <QPointer>
#include <vector>

namespace plenk {

EventBus::EventBus(QObject* parent) : QObject(parent) {}

Subscription EventBus::listen(const std::string& name, Listener listener) {
  return listenAttached(name, [listener = std::move(listener)](const Json& payload, const std::any&) {
    listener(payload);
  });
}

Subscription EventBus::listenAttached(const std::string& name, AttachedListener listener) {
  const int id = nextId_++;
  listeners_.emplace(id, Entry{name, std::move(listener)});
  // A subscription may outlive its bus: ending it then does nothing.
  return Subscription([bus = QPointer<EventBus>(this), id] {
    if (bus) bus->unlisten(id);
  });
}

void EventBus::unlisten(int id) { listeners_.erase(id); }

void EventBus::emitEvent(const std::string& name, Json payload) { emitEvent(name, std::move(payload), {}); }

void EventBus::emitEvent(const std::string& name, Json payload, std::any attachment,
                         std::function<void()> delivered) {
  // Queued even on the UI thread, so a listener never runs inside its
  // emitter; the listeners are looked up on delivery.
  QMetaObject::invokeMethod(
      this,
      [this, name, payload = std::move(payload), attachment = std::move(attachment),
       delivered = std::move(delivered)] {
        deliver(name, payload, attachment);
        if (delivered) delivered();
      },
      Qt::QueuedConnection);
}

void EventBus::deliver(const std::string& name, const Json& payload, const std::any& attachment) {
  std::vector<int> ids;
  for (const auto& [id, entry] : listeners_) {
    if (entry.name == name) ids.push_back(id);
  }
  for (const int id : ids) {
    // A listener may remove another one (or itself) while we deliver.
    const auto it = listeners_.find(id);
    if (it == listeners_.end()) continue;
    const AttachedListener listener = it->second.listener;
    listener(payload, attachment);
  }
}

}  // namespace plenk
