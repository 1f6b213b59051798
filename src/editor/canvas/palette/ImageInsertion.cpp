#include "editor/canvas/palette/ImageInsertion.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "editor/model/ElementFactory.h"
#include "platform/storage/LocalPaths.h"

namespace plenk {
namespace {

bool isImageType(const QString& mediaType) { return mediaType.startsWith(QLatin1String("image/")); }

// What the content shows itself to be, else the hint when it names a picture type.
QString pictureMediaType(const QByteArray& bytes, const QString& hint) {
  const QString sniffed = QMimeDatabase().mimeTypeForData(bytes).name();
  if (isImageType(sniffed)) return sniffed;
  return isImageType(hint) ? hint : QStringLiteral("application/octet-stream");
}

// A PNG ends with its IEND chunk; one cut short cannot be read.
bool endsLikeAPng(const QByteArray& bytes) {
  static const QByteArray kEnd("IEND\xae\x42\x60\x82", 8);
  return bytes.size() >= 12 && bytes.endsWith(kEnd);
}

// The size the painter draws the picture at. A PNG or JPEG states it in its
// header, and whether the rest is there shows at its end (a JPEG cut short
// still decodes, grey below the cut, as it does when painted): decoding a
// photograph only to learn its size would hold the window for a tenth of a
// second, and the painter decodes it on a worker anyway. Anything else, or a
// picture too large for the decoder's memory cap, is decoded as the painter
// decodes it, so that what it cannot draw is refused here.
std::optional<QSize> pictureSize(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  const QSize stated = reader.size();
  const double statedBytes = 4.0 * stated.width() * stated.height();
  const bool withinCap = statedBytes <= QImageReader::allocationLimit() * 1024.0 * 1024.0;
  const bool whole = (format == "png" && endsLikeAPng(bytes)) || format == "jpeg";
  if (whole && stated.isValid() && !stated.isEmpty() && withinCap && !reader.autoTransform()) return stated;
  const QImage image = QImage::fromData(bytes);
  if (image.isNull()) return std::nullopt;
  return image.size();
}

}  // namespace

Point viewCentre(const Camera& camera, const Viewport& viewport) {
  const double zoom = clampZoom(camera.zoom);
  return {camera.x + viewport.w / 2 / zoom, camera.y + viewport.h / 2 / zoom};
}

Rect insertedImageRect(double naturalWidth, double naturalHeight, const Camera& camera, const Viewport& viewport) {
  return insertedImageRect(naturalWidth, naturalHeight, viewCentre(camera, viewport));
}

Rect insertedImageRect(double naturalWidth, double naturalHeight, Point centre) {
  double w = naturalWidth > 0 ? naturalWidth : kLargestInsertedImage;
  double h = naturalHeight > 0 ? naturalHeight : kLargestInsertedImage;
  const double scale = std::min(1.0, kLargestInsertedImage / std::max(w, h));
  w *= scale;
  h *= scale;
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

QString imageFileFilter() {
  QStringList patterns;
  const QMimeDatabase mimes;
  for (const QByteArray& name : QImageReader::supportedMimeTypes()) {
    patterns += mimes.mimeTypeForName(QString::fromLatin1(name)).globPatterns();
  }
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    patterns += QStringLiteral("*.") + QString::fromLatin1(format).toLower();
  }
  patterns.sort();
  patterns.removeDuplicates();
  return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

bool placeImage(SceneStore& store, const QByteArray& bytes, const QString& mediaType, std::optional<Point> centre) {
  const std::optional<QSize> size = pictureSize(bytes);
  if (!size) return false;
  std::string src = "data:" + pictureMediaType(bytes, mediaType).toStdString() + ";base64,";
  src += bytes.toBase64().toStdString();
  const SceneState& s = store.state();
  const Rect at = insertedImageRect(size->width(), size->height(), centre.value_or(viewCentre(s.camera, s.viewport)));
  store.addElements({createImageElement(at.x, at.y, at.width, at.height, std::move(src))});
  store.setTool(Tool::Select);
  return true;
}

// A picture file is read in pieces of this size. The first piece alone
// decides whether the file is a picture at all, so a large file of another
// kind is never read whole; every picture format announces itself well
// within it.
constexpr std::size_t kPictureReadPiece = std::size_t{64} << 10;

std::optional<QByteArray> readPictureFile(const QString& path) {
  // Found by its bytes: a folder or file whose name is not UTF-8 arrives
  // from the dialog or a drop with replacement characters.
  const std::filesystem::path onDisk = localFilePath(path);
  // Only a plain file is read: a pipe would hold the window until something
  // writes to it, and a device might never end.
  std::error_code error;
  if (!std::filesystem::is_regular_file(onDisk, error)) return std::nullopt;
  std::ifstream file(onDisk, std::ios::binary);
  if (!file) return std::nullopt;
  QByteArray bytes;
  std::vector<char> buffer(kPictureReadPiece);
  const auto readMore = [&] {
    const bool more = static_cast<bool>(file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())));
    bytes.append(buffer.data(), static_cast<qsizetype>(file.gcount()));
    return more;
  };
  // The first piece tells whether it is a picture at all, before a large
  // file of another kind is read whole.
  bool more = readMore();
  QBuffer start(&bytes);
  start.open(QIODevice::ReadOnly);
  if (!QImageReader(&start).canRead()) return std::nullopt;
  start.close();
  while (more) more = readMore();
  if (file.bad()) return std::nullopt;
  return bytes;
}

bool placeImageFile(SceneStore& store, const QString& path, std::optional<Point> centre) {
  const std::optional<QByteArray> bytes = readPictureFile(path);
  if (!bytes) return false;
  return placeImage(store, *bytes, QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name(),
                    centre);
}

void insertImage(SceneStore& store, QWidget* parent) {
  const QPointer<QWidget> alive(parent);
  const QString path =
      QFileDialog::getOpenFileName(parent, QStringLiteral("Insert image"), QString(), imageFileFilter());
  // The dialog runs its own event loop: the editor may have closed meanwhile.
  if (path.isEmpty() || (parent && !alive)) return;
  placeImageFile(store, path);
}

}  // namespace plenk
