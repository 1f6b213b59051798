#pragma once
// Files and pictures dropped on the canvas. Picture files (and pictures
// dragged from another program) are inserted centred where they were
// dropped, several side by side; Plenk documents and libraries go to
// `openFiles`, which opens a document the way the Explorer does (asking
// about unsaved changes first) and imports a library.

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

class QDropEvent;
class QMimeData;
class QWidget;

namespace plenk {

class SceneStore;
class SystemClipboard;

class FileDrop : public QObject {
  Q_OBJECT
 public:
  using OpenFiles = std::function<void(std::vector<std::string> paths)>;

  // Watches `canvas` for drops; lives as long as the canvas at most.
  FileDrop(QWidget* canvas, SceneStore& store, SystemClipboard& clipboard, OpenFiles openFiles);

  // Handles a drop of `mime` at the canvas position (x, y); false when it
  // held nothing we take.
  bool drop(const QMimeData& mime, double x, double y);
  // Whether a drag carries anything a drop would take.
  static bool accepts(const QMimeData& mime);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> canvas_;
  SceneStore& store_;
  SystemClipboard& clipboard_;
  OpenFiles openFiles_;
};

}  // namespace plenk
