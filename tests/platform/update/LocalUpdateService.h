/*
 * A fake HTTP server on a loopback port chosen by the system. Tests register an answer per path
 * with serve, point a client at address(path), and check requested() afterwards. Each socket's
 * bytes pile up in its own buffer until a blank line ends the headers. The path from the request
 * line is then looked up and its answer written, and a path with no answer gets 404 "not here".
 * Sockets are held through QPointer, so the destructor aborts only those still alive.
 */
#pragma once
// An update service on 127.0.0.1 for tests: each path answers as told
// (a status, a body with or without its length, a redirect, silence, or a
// start that stalls), and every path asked for is recorded.

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <optional>
#include <vector>

namespace plenk::testing {

struct ServedAnswer {
  int status = 200;
  QByteArray body;
  bool announceLength = true;
  QByteArray location;         // sent as Location when set (redirects)
  bool silent = false;         // never answers
  std::optional<int> stallAfter;  // sends the headers and this many bytes, then nothing more
};

class LocalUpdateService : public QObject {
 public:
  LocalUpdateService() {
    // Port 0 lets the system pick a free port, which address reads back through serverPort.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        sockets_.emplace_back(socket);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
      }
    });
  }
  ~LocalUpdateService() override {
    for (const QPointer<QTcpSocket>& socket : sockets_) {
      if (socket) socket->abort();
    }
  }

  QString address(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
  }
  void serve(const QString& path, ServedAnswer answer) { routes_[path] = std::move(answer); }
  const std::vector<QString>& requested() const { return requested_; }

 private:
  void read(QTcpSocket* socket) {
    QByteArray& pending = pending_[socket];
    pending += socket->readAll();
    const qsizetype end = pending.indexOf("\r\n\r\n");
    if (end < 0) return;
    // A request line such as "GET /p HTTP/1.1" splits on spaces, and token 1 is the path with any
    // query included. A malformed line is recorded as an empty path.
    const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
    // Bytes after the header end, such as a request body, are dropped with the buffer.
    pending.clear();
    const QString path = requestLine.size() >= 2 ? QString::fromUtf8(requestLine[1]) : QString();
    requested_.push_back(path);
    const auto route = routes_.find(path);
    const ServedAnswer answer = route != routes_.end() ? route->second : ServedAnswer{404, "not here"};
    // A silent path is recorded but gets no bytes, and its socket stays open.
    if (answer.silent) return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " " + reason(answer.status) + "\r\n";
    if (answer.announceLength) head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    if (!answer.location.isEmpty()) head += "Location: " + answer.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // A stalled answer may announce the full length but sends only the first stallAfter bytes and
    // never closes, so the client waits for the rest.
    if (answer.stallAfter) {
      socket->write(answer.body.left(*answer.stallAfter));
      return;
    }
    socket->write(answer.body);
    // disconnectFromHost closes only after pending writes are sent, so the whole body is
    // delivered.
    socket->disconnectFromHost();
  }

  static QByteArray reason(int status) {
    switch (status) {
      case 200:
        return "OK";
      case 204:
        return "No Content";
      case 302:
        return "Found";
      case 404:
        return "Not Found";
      default:
        return "Status";
    }
  }

  QTcpServer server_;
  std::map<QString, ServedAnswer> routes_;
  std::map<QTcpSocket*, QByteArray> pending_;
  std::vector<QPointer<QTcpSocket>> sockets_;
  std::vector<QString> requested_;
};

}  // namespace plenk::testing
