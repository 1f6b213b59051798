#include "host/SessionEnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#endif

namespace plenk {

#ifndef _WIN32
namespace {

// Written by the handler, read by the event loop: the only thing a signal
// handler may safely do is a write(2).
int wakePipe[2] = {-1, -1};

const int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

void onEndingSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
}

}  // namespace
#endif

SessionEnd::SessionEnd(std::function<void()> ending, QObject* parent)
    : QObject(parent), ending_(std::move(ending)) {
#ifndef _WIN32
  if (wakePipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, wakePipe) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
  }
  if (wakePipe[0] >= 0) {
    notifier_ = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::signalled);
    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndingSignals) sigaction(signal, &action, nullptr);
  }
#endif
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
      if (ending_) ending_();
    }, Qt::DirectConnection);
  }
}

SessionEnd::~SessionEnd() {
#ifndef _WIN32
  if (notifier_) {
    for (const int signal : kEndingSignals) std::signal(signal, SIG_DFL);
  }
#endif
}

void SessionEnd::signalled() {
#ifndef _WIN32
  char byte = 0;
  [[maybe_unused]] const ssize_t got = ::read(wakePipe[0], &byte, 1);
#endif
  // A second request while the first is handled changes nothing.
  notifier_->setEnabled(false);
  if (ending_) ending_();
  // Not quit(): that first asks each window to close, and a window with
  // unsaved work would ask the user, who is leaving.
  QCoreApplication::exit(0);
}

}  // namespace plenk
