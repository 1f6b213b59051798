#pragma once
// Host replies and dialogs answer later, possibly after the object that
// asked has gone. A callback wrapped by guarded() runs only while its owner's
// alive flag is set; orIgnore() turns a missing callback into one that does
// nothing, so commands can always answer.

#include <memory>
#include <utility>

#include "editor/workspace/WorkspaceHost.h"

namespace plenk {

template <typename F>
auto guarded(const std::shared_ptr<bool>& alive, F f) {
  return [alive = std::weak_ptr<bool>(alive), f = std::move(f)](auto&&... args) mutable {
    if (const auto owner = alive.lock(); owner && *owner) f(std::forward<decltype(args)>(args)...);
  };
}

template <typename T>
Done<T> orIgnore(Done<T> done) {
  if (done) return done;
  return [](const Result<T>&) {};
}

}  // namespace plenk
