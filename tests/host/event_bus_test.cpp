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
  bus.listen("plenk://open-file", [&](const Json& payload) {
    seen.push_back("first " + std::string(payload.isNull() ? "null" : "value"));
  });
  bus.listen("plenk://other", [&](const Json&) { seen.push_back("other"); });
  bus.listen("plenk://open-file", [&](const Json&) {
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
  bus.listen("plenk://presentation-scene", [&](const Json& payload) {
    deliveredOn = QThread::currentThread();
    received = payload;
    done = true;
  });
  QThread* worker = QThread::create([&] { bus.emitEvent("plenk://presentation-scene", Json(7)); });
  worker->start();
  waitUntil(done);
  worker->wait();
  delete worker;
  EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
  EXPECT_EQ(received, Json(7));
}

TEST(EventBus, UnlistenStopsDeliveryEvenDuringOne) {
  EventBus bus;
  int removedCalls = 0;
  bool done = false;
  int removed = 0;
  bus.listen("e", [&](const Json&) { bus.unlisten(removed); });
  removed = bus.listen("e", [&](const Json&) { ++removedCalls; });
  bus.listen("e", [&](const Json&) { done = true; });
  bus.emitEvent("e");
  waitUntil(done);
  EXPECT_EQ(removedCalls, 0);
}

}  // namespace
}  // namespace plenk
