#pragma once
// In-process event bus between the host and the editor pages of every window.
// emitEvent() may be called from any thread; listeners always run later,
// queued on the thread the bus lives on (the UI thread), never inside
// emitEvent(). listen() and the Subscriptions it returns belong to the UI thread.

#include <QObject>
#include <any>
#include <functional>
#include <map>
#include <string>

#include "platform/base/Subscription.h"
#include "platform/json/Json.h"

namespace plenk {

class EventBus : public QObject {
  Q_OBJECT
 public:
  using Listener = std::function<void(const Json& payload)>;
  // Windows of one process may hand each other a value besides the JSON
  // payload (an immutable element list, say) instead of spelling it out.
  using AttachedListener = std::function<void(const Json& payload, const std::any& attachment)>;

  explicit EventBus(QObject* parent = nullptr);

  // Listening starts at once and lasts as long as the returned Subscription
  // (or the bus, whichever ends first). A listener ended during a delivery is
  // not called after that.
  Subscription listen(const std::string& name, Listener listener);
  Subscription listenAttached(const std::string& name, AttachedListener listener);
  // Delivers payload to every listener of name, queued on the UI thread.
  void emitEvent(const std::string& name, Json payload = {});
  // The same with an attachment; `delivered` runs on the UI thread once every
  // listener has been called (also when there was none).
  void emitEvent(const std::string& name, Json payload, std::any attachment,
                 std::function<void()> delivered = {});

 private:
  void deliver(const std::string& name, const Json& payload, const std::any& attachment);
  void unlisten(int id);

  struct Entry {
    std::string name;
    AttachedListener listener;
  };
  std::map<int, Entry> listeners_;
  int nextId_ = 1;
};

// Event names.
inline constexpr const char* kEventOpenFile = "plenk://open-file";
inline constexpr const char* kEventPresentationClosed = "plenk://presentation-closed";

}  // namespace plenk
