/*
 * Lowers the calling thread's scheduling priority in one of two degrees, with separate code for
 * Windows and Linux; on other platforms both functions do nothing. The results of the system calls
 * are ignored, so a refused change leaves the thread as it was.
 */
#include "editor/canvas/BackgroundPriority.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace plenk {

void lowerCurrentThreadPriority() {
#if defined(_WIN32)
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#elif defined(__linux__)
  // Linux keeps a nice level per thread: the id of the thread, not the process.
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  (void)setpriority(PRIO_PROCESS, thread, 10);
#endif
}

void idleCurrentThreadPriority() {
#if defined(_WIN32)
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
#elif defined(__linux__)
  sched_param param{};
  param.sched_priority = 0;
  // SCHED_IDLE takes priority 0. If the policy cannot be set, the thread gets the weakest nice
  // level, 19, instead.
  if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) != 0) {
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    (void)setpriority(PRIO_PROCESS, thread, 19);
  }
#endif
}

}  // namespace plenk
