/*
 * Runs at most one update check and one package download at a time over Qt's network access, each
 * without blocking the event loop. Each transfer's state lives in a shared Check or Download held
 * by check_ or download_; the signal handlers hold it weakly, except for the finished handler,
 * which holds it strongly and acts only while it is still the current one. A handler that refuses
 * something records the reason through a stop lambda and aborts the reply, and the finished
 * handler then reports that reason instead of the abort's own error. A download streams into a
 * temporary file beside its destination while feeding a signature verifier, and it renames the
 * file into place only after verification succeeds.
 */
#include "platform/update/UpdateClient.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <system_error>

namespace plenk {

namespace {

QUrl urlOf(std::string_view address) {
  return QUrl(QString::fromUtf8(address.data(), qsizetype(address.size())), QUrl::StrictMode);
}

QNetworkRequest updateRequest(const QUrl& url) {
  QNetworkRequest request(url);
  // Every redirect is judged by redirectRefusal before it is followed.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Plenk updater"));
  return request;
}

// Why a redirect from `from` to `to` must not be followed; empty when it may.
std::string redirectRefusal(const QUrl& from, const QUrl& to) {
  const bool downgrade = from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                         to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
  // The message leaves out the user info, so any credentials in the redirect target are not shown.
  if (downgrade || !isAllowedUpdateAddress(to.toString().toStdString())) {
    return "The update service redirected to an address that is not secure: " +
           to.toString(QUrl::RemoveUserInfo).toStdString();
  }
  return {};
}

// Building from UTF-16 lets file names outside ASCII reach std::filesystem without passing through
// a narrow local encoding.
std::filesystem::path filePath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

}  // namespace

std::string durationText(std::chrono::milliseconds duration) {
  const auto ms = duration.count();
  // 250 gives "250 milliseconds", 1500 gives "1500 milliseconds", and 30000 gives "30 seconds";
  // whole seconds are shown only when there is no remainder.
  if (ms % 1000 != 0) return std::to_string(ms) + (ms == 1 ? " millisecond" : " milliseconds");
  const auto s = ms / 1000;
  return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

struct UpdateClient::Check {
  QNetworkReply* reply = nullptr;
  QTimer timer;
  QByteArray body;
  // A non-empty text also serves as the flag that the transfer was stopped, and only the first
  // reason is kept.
  std::string refusal;  // set when we stopped the reply ourselves
  CheckDone done;
};

struct UpdateClient::Download {
  QNetworkReply* reply = nullptr;
  QTimer stallTimer;
  std::unique_ptr<QTemporaryFile> file;
  std::unique_ptr<MinisignVerifier> verifier;
  // The Content-Length when the server sends one; received counts the bytes actually accepted.
  std::optional<std::int64_t> announced;
  std::int64_t received = 0;
  // Set once a 200 response's headers have been seen; data arriving before that, such as a
  // redirect body, is ignored.
  bool started = false;
  std::string refusal;
  QString destination;
  DownloadEvents events;
  DownloadDone done;
};

UpdateClient::UpdateClient(UpdateSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), network_(new QNetworkAccessManager(this)) {}

// Cancelling here disconnects the handlers that capture this before the object goes away.
UpdateClient::~UpdateClient() { cancel(); }

void UpdateClient::cancel() {
  cancelCheck();
  cancelDownload();
}

// The reply goes with its state; nothing is told.
template <typename Transfer>
static void drop(std::shared_ptr<Transfer>& running, QObject* receiver) {
  // The member is cleared first so that a later check or download starts clean, and done is nulled
  // so that nothing is reported. disconnect(receiver) removes every handler connected with this
  // object as context, which also releases the strong reference held by the finished handler.
  if (auto t = std::exchange(running, nullptr)) {
    t->done = nullptr;
    if (t->reply) {
      t->reply->disconnect(receiver);
      t->reply->abort();
      t->reply->deleteLater();
    }
  }
}

void UpdateClient::cancelCheck() { drop(check_, this); }

void UpdateClient::cancelDownload() { drop(download_, this); }

void UpdateClient::check(CheckDone done) {
  using R = Result<std::optional<Release>>;
  // Every check is made before cancelCheck, so a call that fails answers at once, synchronously,
  // and leaves a running check alone.
  const std::string address = fillEndpoint(settings_);
  if (!isAllowedUpdateAddress(address)) {
    done(R::fail("The update address is not a secure (HTTPS) address: " + address));
    return;
  }
  // The key is parsed only to refuse unusable settings before any network work; the check itself
  // does not use it.
  if (const auto key = parseMinisignPublicKey(settings_.publicKey); !key) {
    done(R::fail(key.error()));
    return;
  }
  cancelCheck();
  auto c = std::make_shared<Check>();
  check_ = c;
  c->done = std::move(done);
  c->reply = network_->get(updateRequest(urlOf(address)));
  QNetworkReply* reply = c->reply;
  // Aborting makes the reply finish, and the finished handler then turns the recorded reason into
  // the failure.
  const auto stop = [reply, weak = std::weak_ptr<Check>(c)](std::string why) {
    if (auto c = weak.lock(); c && c->refusal.empty()) {
      c->refusal = std::move(why);
      reply->abort();
    }
  };

  c->timer.setSingleShot(true);
  connect(&c->timer, &QTimer::timeout, this, [this, stop] {
    stop("The update service did not answer within " + durationText(settings_.checkTimeout) + ".");
  });
  // Unlike the download's stall timer, this one is never restarted, so it limits the whole check
  // and not just the silence between pieces.
  c->timer.start(settings_.checkTimeout);

  connect(reply, &QNetworkReply::redirected, this, [reply, stop](const QUrl& to) {
    if (const std::string why = redirectRefusal(reply->url(), to); !why.empty()) {
      stop(why);
    } else {
      // Under UserVerifiedRedirectPolicy a redirect is followed only after this signal; without it
      // the reply does not go on to the new address.
      Q_EMIT reply->redirectAllowed();
    }
  });
  connect(reply, &QNetworkReply::readyRead, this, [this, reply, stop, weak = std::weak_ptr<Check>(c)] {
    auto c = weak.lock();
    if (!c) return;
    c->body += reply->readAll();
    // The size is checked after appending, so the body can exceed the limit by at most one chunk
    // before the reply is aborted.
    if (c->body.size() > settings_.maxDescriptionBytes) stop("The update service's answer is too large.");
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply, c] {
    reply->deleteLater();
    // A check that was replaced no longer owns check_, and its late finish must not clear the
    // newer one.
    if (check_ != c) return;
    check_ = nullptr;
    c->timer.stop();
    // Moving the callback out means it can run at most once, even if finished fires again.
    const CheckDone done = std::move(c->done);
    if (!done) return;
    if (!c->refusal.empty()) return done(R::fail(c->refusal));
    // An error with no HTTP status means nothing answered, for example because the connection was
    // refused; an error that does carry a status, such as 404, falls through to the status message
    // below.
    if (reply->error() != QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull()) {
      return done(R::fail("The update service could not be reached: " + reply->errorString().toStdString()));
    }
    c->body += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // 204 means the service has no release to offer: a success with nothing in it.
    if (status == 204) return done(std::optional<Release>());
    if (status != 200) return done(R::fail("The update service answered with HTTP status " + std::to_string(status) + "."));
    done(readReleaseDescription(std::string_view(c->body.constData(), std::size_t(c->body.size())),
                                settings_.currentVersion));
  });
}

void UpdateClient::download(const Release& release, const QString& destination, DownloadEvents events,
                            DownloadDone done) {
  using R = Result<QString>;
  // Only the first address is checked here; every redirect is judged later by redirectRefusal.
  if (!isAllowedUpdateAddress(release.url)) {
    done(R::fail("The update's package address is not a secure (HTTPS) address."));
    return;
  }
  const Result<MinisignPublicKey> key = parseMinisignPublicKey(settings_.publicKey);
  if (!key) {
    done(R::fail(key.error()));
    return;
  }
  auto verifier = std::make_unique<MinisignVerifier>(*key, release.signature);
  // A signature by another key fails whatever the package holds: nothing is fetched.
  if (const auto matches = verifier->checkKey(); !matches) {
    done(R::fail(matches.error()));
    return;
  }
  const QFileInfo target(destination);
  // The file sits in the destination's folder so that the final rename stays on one file system;
  // with a destination of /opt/p/plenk the name becomes something like
  // /opt/p/.plenk.download-abc123, with the X's filled in by QTemporaryFile.
  auto file = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                               QStringLiteral(".download-XXXXXX"));
  if (!file->open()) {
    done(R::fail("The update cannot be written to " + target.absolutePath().toStdString() + ": " +
                 file->errorString().toStdString()));
    return;
  }
  // The previous download is ended only after every check here has passed.
  cancelDownload();
  auto d = std::make_shared<Download>();
  download_ = d;
  d->file = std::move(file);
  d->verifier = std::move(verifier);
  d->destination = target.absoluteFilePath();
  d->events = std::move(events);
  d->done = std::move(done);
  d->reply = network_->get(updateRequest(urlOf(release.url)));
  QNetworkReply* reply = d->reply;
  const auto stop = [reply, weak = std::weak_ptr<Download>(d)](std::string why) {
    if (auto d = weak.lock(); d && d->refusal.empty()) {
      d->refusal = std::move(why);
      reply->abort();
    }
  };

  d->stallTimer.setSingleShot(true);
  connect(&d->stallTimer, &QTimer::timeout, this, [this, stop] {
    stop("The update's download received nothing for " + durationText(settings_.stallTimeout) + ".");
  });
  // The timer is restarted when the headers arrive and on every piece, so it measures silence, not
  // total time.
  d->stallTimer.start(settings_.stallTimeout);

  connect(reply, &QNetworkReply::redirected, this, [reply, stop](const QUrl& to) {
    if (const std::string why = redirectRefusal(reply->url(), to); !why.empty()) {
      stop(why);
    } else {
      Q_EMIT reply->redirectAllowed();
    }
  });
  const auto tooLarge = [this](std::int64_t bytes) {
    return "The update's package is too large (" + std::to_string(bytes) + " bytes; at most " +
           std::to_string(settings_.maxPackageBytes) + " are accepted).";
  };
  connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, stop, tooLarge, weak = std::weak_ptr<Download>(d)] {
    auto d = weak.lock();
    // metaDataChanged can fire once for each redirect hop and again later, and started makes sure
    // the final response is handled only once.
    if (!d || d->started || !d->refusal.empty()) return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A redirect's own headers are not the package's.
    if (status.isNull() || (status.toInt() >= 300 && status.toInt() < 400)) return;
    if (status.toInt() != 200) {
      stop("The update's package could not be downloaded: HTTP status " + std::to_string(status.toInt()) + ".");
      return;
    }
    d->stallTimer.start(settings_.stallTimeout);
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) {
      // An announced size over the limit is refused before any byte is written.
      d->announced = length.toLongLong();
      if (*d->announced > settings_.maxPackageBytes) {
        stop(tooLarge(*d->announced));
        return;
      }
    }
    d->started = true;
    if (d->events.started) d->events.started(d->announced);
  });
  connect(reply, &QNetworkReply::readyRead, this, [this, reply, stop, tooLarge, weak = std::weak_ptr<Download>(d)] {
    auto d = weak.lock();
    // Data is ignored before a 200 has been seen and after a refusal, so nothing is written once
    // stop has been called.
    if (!d || !d->started || !d->refusal.empty()) return;
    d->stallTimer.start(settings_.stallTimeout);
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty()) return;
    d->received += chunk.size();
    // The limits are checked before the write, so an offending chunk never reaches the file.
    if (d->received > settings_.maxPackageBytes) return stop(tooLarge(d->received));
    if (d->announced && d->received > *d->announced) {
      return stop("The update's package is larger than the service announced.");
    }
    if (d->file->write(chunk) != chunk.size()) {
      return stop("The update cannot be written: " + d->file->errorString().toStdString());
    }
    // The verifier sees exactly the bytes that were written, in the same order.
    d->verifier->add(std::string_view(chunk.constData(), std::size_t(chunk.size())));
    if (d->events.progress) d->events.progress(chunk.size());
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply, d] {
    reply->deleteLater();
    if (download_ != d) return;
    download_ = nullptr;
    d->stallTimer.stop();
    const DownloadDone done = std::move(d->done);
    if (!done) return;
    // The temporary file goes with d unless it is put in place below.
    if (!d->refusal.empty()) return done(R::fail(d->refusal));
    // Non-200 statuses were already refused in metaDataChanged, so what remains here is a network
    // failure during the transfer.
    if (reply->error() != QNetworkReply::NoError) {
      return done(R::fail("The update's package could not be downloaded: " + reply->errorString().toStdString()));
    }
    // The reply ended without any 200 response ever being seen.
    if (!d->started) return done(R::fail("The update's package could not be downloaded."));
    // An exact size is required only when one was announced; without an announcement, whatever
    // arrived is accepted.
    if (d->announced && d->received != *d->announced) {
      return done(R::fail("The update's package arrived cut short."));
    }
    // finished fires before the flush and the signature check, so it does not mean success.
    if (d->events.finished) d->events.finished();
    if (!d->file->flush()) return done(R::fail("The update cannot be written: " + d->file->errorString().toStdString()));
    Result<std::monostate> verified = std::monostate{};
    // The whole package is read back into memory, which can be as large as maxPackageBytes.
    if (d->verifier->needsWholePackage()) {
      // The legacy form signs the bytes themselves: read them back once.
      d->file->seek(0);
      const QByteArray whole = d->file->readAll();
      verified = d->verifier->finish(std::string_view(whole.constData(), std::size_t(whole.size())));
    } else {
      verified = d->verifier->finish();
    }
    if (!verified) return done(R::fail(verified.error()));

    // A replaced file keeps its permissions (the program stays runnable);
    // a new one is readable by all and writable by its owner.
    const QFileInfo old(d->destination);
    // The permissions are set while the file still has its temporary name, so they arrive with it
    // when it is renamed.
    d->file->setPermissions(old.exists() ? old.permissions()
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    d->file->close();
    std::error_code error;
    // The rename replaces the destination in one step. On failure the temporary file is still set
    // to auto-remove, so it is deleted when d is released.
    std::filesystem::rename(filePath(d->file->fileName()), filePath(d->destination), error);
    if (error) {
      return done(R::fail("The update cannot be put in place at " + d->destination.toStdString() + ": " +
                          error.message()));
    }
    // This stops QTemporaryFile from trying to remove the file under its old name when d is
    // released.
    d->file->setAutoRemove(false);
    done(d->destination);
  });
}

}  // namespace plenk
