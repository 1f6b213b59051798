#pragma once
// For callers without an event loop of their own (the command line, tests):
// starts something that answers through a callback on this thread's event
// loop, and runs the loop until it has answered (perhaps at once).

#include <QEventLoop>
#include <optional>
#include <utility>

namespace plenk {

template <typename T, typename Start>
T waitForAnswer(Start start) {
  std::optional<T> answer;
  QEventLoop loop;
  start([&](const T& value) {
    answer = value;
    loop.quit();
  });
  if (!answer) loop.exec();
  return std::move(*answer);
}

}  // namespace plenk
