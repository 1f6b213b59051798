/*
 * Handles drag and drop onto the canvas through an event filter. Drags are accepted when accepts
 * finds local files or picture data, and a drop goes to drop(), which turns the widget position
 * into a scene point. Dropped files are split into Plenk documents, handed to openFiles_ together
 * at the end, and pictures, each checked by pictureRefusal and placed in a row. Anything else is
 * read as paste content and placed by the SystemClipboard.
 */
#include "editor/canvas/clipboard/FileDrop.h"

#include <QBuffer>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QWidget>
#include <optional>

#include "editor/model/Camera.h"
#include "editor/canvas/clipboard/PasteContent.h"
#include "editor/canvas/clipboard/SystemClipboard.h"
#include "editor/canvas/palette/ImageInsertion.h"
#include "editor/model/SceneStore.h"
#include "platform/storage/LocalPaths.h"

namespace plenk {
namespace {

// Pictures dropped together are set side by side, this far apart.
constexpr double kDroppedPictureGap = 16;

// Judged by the extension alone, ignoring case, so "Map.PLENK" counts; the contents are not read.
bool isPlenkFile(const QString& path) {
  const QString lower = path.toLower();
  return lower.endsWith(QLatin1String(".plenk")) || lower.endsWith(QLatin1String(".plenklib"));
}

}  // namespace

FileDrop::FileDrop(QWidget* canvas, SceneStore& store, SystemClipboard& clipboard, OpenFiles openFiles)
    : QObject(canvas), canvas_(canvas), store_(store), clipboard_(clipboard),
      openFiles_(std::move(openFiles)) {
  canvas->setAcceptDrops(true);
  canvas->installEventFilter(this);
}

bool FileDrop::accepts(const QMimeData& mime) {
  // A cheap check on what the drag carries, without reading picture bytes; drop() may still end up
  // taking nothing.
  return !localFilesOf(mime).isEmpty() || mime.hasImage() || mime.hasFormat(QStringLiteral("image/png")) ||
         mime.hasFormat(QStringLiteral("image/jpeg"));
}

bool FileDrop::drop(const QMimeData& mime, double x, double y) {
  const Point at = screenToScene(store_.state().camera, x, y);
  const QStringList files = localFilesOf(mime);
  if (files.isEmpty()) {
    const PasteContent content = readPasteContent(mime);
    // Dropped text is left to whatever else takes it.
    if (content.kind == PasteContent::Kind::text) return false;
    return clipboard_.place(content, at);
  }
  std::vector<std::string> documents;
  double nextX = at.x;
  bool any = false;
  SceneStore& store = store_;
  for (const QString& path : files) {
    if (isPlenkFile(path)) {
      // By its bytes: a name that is not UTF-8 arrives with replacement characters.
      documents.push_back(localPathBytes(path));
      continue;
    }
    const std::optional<QByteArray> read = readPictureFile(path);
    // A file readPictureFile gives nothing for is skipped without a message.
    if (!read) continue;
    const QByteArray& bytes = *read;
    if (std::string why = pictureRefusal(bytes); !why.empty()) {
      PasteContent refused;
      refused.kind = PasteContent::Kind::refused;
      refused.text = std::move(why);
      // A refused picture still counts as handled: the user sees the refusal message instead of an
      // insertion.
      clipboard_.place(refused, at);
      any = true;
      continue;
    }
    // The first picture is centred on the drop point, the next to its right.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize natural = QImageReader(&buffer).size();
    // Only the box's width is used here, for spacing; the origin passed in does not matter.
    const Rect box = insertedImageRect(natural.width(), natural.height(), Point{0, 0});
    // Example: a drop at x 100 with a first box 300 wide centres it on 100 and sets nextX to 100 +
    // 150 + 16 = 266; a second box 200 wide is then centred on 366, its left edge at 266.
    const double centreX = any ? nextX + box.width / 2 : at.x;
    // The media type comes from the file name's extension, not from the bytes.
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    if (placeImage(store, bytes, type, Point{centreX, at.y})) {
      nextX = centreX + box.width / 2 + kDroppedPictureGap;
      any = true;
    }
  }
  // Documents are opened in one call after every picture is placed; without an openFiles_ callback
  // they are ignored.
  if (!documents.empty() && openFiles_) {
    openFiles_(std::move(documents));
    any = true;
  }
  return any;
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
  if (watched != canvas_) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      if (drag->mimeData() && accepts(*drag->mimeData())) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        // Returning true consumes the event, so the canvas does not also handle it.
        return true;
      }
      return false;
    }
    case QEvent::Drop: {
      auto* dropped = static_cast<QDropEvent*>(event);
      if (!dropped->mimeData()) return false;
      const QPointF p = dropped->position();
      if (drop(*dropped->mimeData(), p.x(), p.y())) {
        dropped->setDropAction(Qt::CopyAction);
        dropped->accept();
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace plenk
