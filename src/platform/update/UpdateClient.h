#pragma once
// Talks to the update service: asks whether a newer release exists, and
// downloads a release's package into a temporary file beside where it is to
// go, checking its signature before it is put in place. Everything runs on
// the calling thread's event loop; nothing blocks it.
//
// Refused, each with a clear text and nothing left behind: an address that
// is neither HTTPS nor plain HTTP on this machine, a redirect to such an
// address or from HTTPS to plain HTTP, a service silent past the check
// timeout or a download stalled past the stall timeout, a package larger
// than the limit or than announced, and any signature that does not hold.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/base/Result.h"
#include "platform/update/ReleaseDescription.h"
#include "platform/update/UpdateSettings.h"

class QNetworkAccessManager;

namespace plenk {

// What a download reports while it runs, in this order: started once (with
// the announced size, when there is one), progress for every piece
// received, finished once everything has arrived (before the check).
struct DownloadEvents {
  std::function<void(std::optional<std::int64_t> contentLength)> started;
  std::function<void(std::int64_t chunkLength)> progress;
  std::function<void()> finished;
};

class UpdateClient : public QObject {
  Q_OBJECT
 public:
  explicit UpdateClient(UpdateSettings settings, QObject* parent = nullptr);
  ~UpdateClient() override;

  const UpdateSettings& settings() const { return settings_; }

  // The newer release the service offers, or nothing when it has none.
  using CheckDone = std::function<void(const Result<std::optional<Release>>& found)>;
  void check(CheckDone done);

  // Puts the verified package at destination, replacing what was there in
  // one step (a replaced file keeps its permissions), and answers its path.
  using DownloadDone = std::function<void(const Result<QString>& path)>;
  void download(const Release& release, const QString& destination, DownloadEvents events, DownloadDone done);

  // Ends whatever is running; its callback is not called. A new check or
  // download ends the one of its own kind that is running.
  void cancel();

 private:
  void cancelCheck();
  void cancelDownload();

  struct Check;
  struct Download;

  UpdateSettings settings_;
  QNetworkAccessManager* network_ = nullptr;
  std::shared_ptr<Check> check_;
  std::shared_ptr<Download> download_;
};

// "30 seconds", "1 second", "250 milliseconds": a timeout for a message.
std::string durationText(std::chrono::milliseconds duration);

}  // namespace plenk
