/*
 * Tests EventBus. emitEvent only queues an event, and the application thread's event loop later
 * calls every listener of that name in the order they listened, whichever thread emitted. A
 * Subscription from listen stops delivery when reset or destroyed, even part way through one
 * emission, and may still be reset after its bus is gone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "host/EventBus.h"

namespace plenk {
namespace {

void waitUntil(const bool& done) {
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST(EventBus, DeliversLaterToEveryListenerOfTheName) {
  EventBus bus;
  std::vector<std::string> seen;
  bool done = false;
  const Subscription first = bus.listen("plenk://open-file", [&](const Json& payload) {
    seen.push_back("first " + std::string(payload.isNull() ? "null" : "value"));
  });
  const Subscription other = bus.listen("plenk://other", [&](const Json&) { seen.push_back("other"); });
  const Subscription second = bus.listen("plenk://open-file", [&](const Json&) {
    seen.push_back("second");
    done = true;
  });
  bus.emitEvent(kEventOpenFile);
  EXPECT_TRUE(seen.empty()) << "delivered inside emitEvent";
  waitUntil(done);
  EXPECT_EQ(seen, (std::vector<std::string>{"first null", "second"}));
}

TEST(EventBus, EventsFromAWorkerArriveOnTheUiThread) {
  EventBus bus;
  bool done = false;
  QThread* deliveredOn = nullptr;
  Json received;
  const Subscription listening = bus.listen("plenk://presentation-scene", [&](const Json& payload) {
    deliveredOn = QThread::currentThread();
    received = payload;
    done = true;
  });
  QThread* worker = QThread::create([&] { bus.emitEvent("plenk://presentation-scene", Json(7)); });
  worker->start();
  waitUntil(done);
  // The worker is joined only after delivery, so the event was emitted from a live worker thread.
  worker->wait();
  delete worker;
  EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
  EXPECT_EQ(received, Json(7));
}

TEST(EventBus, EndingASubscriptionStopsDeliveryEvenDuringOne) {
  EventBus bus;
  int removedCalls = 0;
  int keptCalls = 0;
  bool done = false;
  Subscription removed;
  // This listener listened before removed, so it is called first in the same delivery and ends
  // removed before its turn; removedCalls stays 0.
  const Subscription remover = bus.listen("e", [&](const Json&) { removed.reset(); });
  removed = bus.listen("e", [&](const Json&) { ++removedCalls; });
  const Subscription kept = bus.listen("e", [&](const Json&) {
    ++keptCalls;
    done = true;
  });
  {
    // Dropped at once: never called.
    const Subscription dropped = bus.listen("e", [&](const Json&) { ++removedCalls; });
  }
  bus.emitEvent("e");
  waitUntil(done);
  EXPECT_EQ(removedCalls, 0);
  EXPECT_EQ(keptCalls, 1);
  EXPECT_FALSE(removed.active());
}

TEST(EventBus, ASubscriptionMayOutliveItsBus) {
  Subscription listening;
  {
    EventBus bus;
    listening = bus.listen("e", [](const Json&) {});
  }
  listening.reset();  // the bus is gone: nothing to end, nothing touched
  EXPECT_FALSE(listening.active());
}

}  // namespace
}  // namespace plenk
