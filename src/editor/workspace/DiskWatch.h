#pragma once
// Notices when another program changes the open document's file: every few
// seconds (and whenever asked, as when the window comes back to the front)
// it looks at the file. A changed file is reloaded when the document has no
// unsaved changes, with a notice; otherwise a notice says so once, and the
// next save asks before replacing it.

#include <QObject>
#include <QTimer>
#include <optional>

#include "editor/workspace/DiskStamp.h"
#include "editor/workspace/DocumentServices.h"

namespace plenk {

inline constexpr int kDiskWatchIntervalMs = 2000;

class DiskWatch : public QObject {
  Q_OBJECT
 public:
  using Services = DocumentServices;
  explicit DiskWatch(Services services, QObject* parent = nullptr);
  // Looks at the file once, now.
  void check();
  // A look is under way.
  bool busy() const { return looking_; }

 private:
  void compare(const std::string& path, const DiskStamp& stamp, const FileStat& now);
  void changed(const std::string& path, const FileStat& now, const std::string& text);

  Services s_;
  QTimer timer_;
  bool looking_ = false;
  // The version of the file the user has been told about.
  std::optional<FileStat> told_;
};

}  // namespace plenk
