/*
 * Reads what a clipboard or drop offers into one PasteContent and returns the first source that
 * yields something: Plenk elements, encoded pictures in kPictureTypes order, a decoded image,
 * picture files named by URLs, and finally text. Every picture passes through pictureRefusal,
 * which compares its pixel count and encoded size with the decoder's allocation limit; an
 * oversized picture becomes a refused result carrying a message. localFilesOf is shared with
 * FileDrop to list dropped or copied files.
 */
#include "editor/canvas/clipboard/PasteContent.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>
#include <array>

#include "editor/canvas/clipboard/ClipboardPayload.h"
#include "editor/model/Document.h"
#include "editor/render/PngExport.h"

namespace plenk {
namespace {

// Encoded pictures taken as they are, in this order of preference.
constexpr std::array<const char*, 5> kPictureTypes = {"image/png", "image/jpeg", "image/gif", "image/webp",
                                                      "image/bmp"};
// GNOME's file managers put copied files here ("copy" or "cut", then URLs).
constexpr const char* kGnomeCopiedFiles = "x-special/gnome-copied-files";

PasteContent refused(std::string message) {
  PasteContent c;
  c.kind = PasteContent::Kind::refused;
  c.text = std::move(message);
  return c;
}

// Every picture route ends here, so each accepted picture has passed the size check.
PasteContent picture(QByteArray bytes, QString mediaType) {
  if (std::string why = pictureRefusal(bytes); !why.empty()) return refused(std::move(why));
  PasteContent c;
  c.kind = PasteContent::Kind::picture;
  c.bytes = std::move(bytes);
  c.mediaType = std::move(mediaType);
  return c;
}

// Bytes of decoded pixels the picture decoder is allowed to allocate.
qint64 decodeCapBytes() {
  const int megabytes = QImageReader::allocationLimit();
  // QImageReader's limit is in megabytes, and zero or less means no limit, given here as -1; for
  // example, 256 becomes 256 << 20 = 268435456 bytes.
  return megabytes <= 0 ? -1 : qint64(megabytes) << 20;
}

bool isPictureFile(const QString& path) {
  QImageReader reader(path);
  // isFile rules out directories and paths that do not exist.
  return QFileInfo(path).isFile() && reader.canRead();
}

}  // namespace

std::string pictureRefusal(const QByteArray& bytes) {
  const qint64 cap = decodeCapBytes();
  if (cap < 0) return {};
  // QBuffer needs a non-const array, so it reads a local copy.
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  // Four bytes per decoded pixel: with a 268435456-byte cap, 10000 × 8000 pixels need 320000000
  // bytes and are refused, while 8000 × 8000 need 256000000 and pass.
  const bool tooMany = size.isValid() && qint64(size.width()) * size.height() * 4 > cap;
  // The encoded size is also held to the cap, which still catches a picture whose size the reader
  // cannot tell.
  if (!tooMany && bytes.size() <= cap) return {};
  const std::string shown = size.isValid() ? " (" + std::to_string(size.width()) + " × " +
                                                 std::to_string(size.height()) + " pixels)"
                                           : "";
  return "The picture is too large to paste" + shown + "; at most " + std::to_string(cap >> 20) +
         " MB of pixels fit";
}

QStringList localFilesOf(const QMimeData& mime) {
  QList<QUrl> urls = mime.urls();
  if (urls.isEmpty() && mime.hasFormat(QLatin1String(kGnomeCopiedFiles))) {
    const QList<QByteArray> lines = mime.data(QLatin1String(kGnomeCopiedFiles)).split('\n');
    // The first line holds the copy or cut word, so reading starts at the second.
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      if (!line.isEmpty()) urls.push_back(QUrl::fromEncoded(line));
    }
  }
  QStringList files;
  for (const QUrl& url : urls) {
    // URLs that are not local files are dropped.
    if (url.isLocalFile()) files.push_back(url.toLocalFile());
  }
  return files;
}

PasteContent readPasteContent(const QMimeData& mime) {
  if (mime.hasFormat(QLatin1String(kPlenkElementsMime))) {
    const QByteArray json = mime.data(QLatin1String(kPlenkElementsMime));
    Result<Document> document = parseDocument(std::string_view(json.constData(), std::size_t(json.size())));
    // Anything else another program put there is still worth a try.
    if (document && !document->elements.empty()) {
      PasteContent c;
      c.kind = PasteContent::Kind::elements;
      c.elements = document->elements;
      return c;
    }
  }
  for (const char* type : kPictureTypes) {
    if (!mime.hasFormat(QLatin1String(type))) continue;
    QByteArray bytes = mime.data(QLatin1String(type));
    // A listed type with no data is passed over for the next one.
    if (!bytes.isEmpty()) return picture(std::move(bytes), QString::fromLatin1(type));
  }
  if (mime.hasImage()) {
    const QImage image = qvariant_cast<QImage>(mime.imageData());
    if (!image.isNull()) return picture(encodePng(image), QStringLiteral("image/png"));
  }
  for (const QString& path : localFilesOf(mime)) {
    if (!isPictureFile(path)) continue;
    const qint64 cap = decodeCapBytes();
    // The file's size is checked before reading, so an oversized file is never loaded whole.
    if (cap >= 0 && QFileInfo(path).size() > cap) {
      return refused("The picture is too large to paste; at most " + std::to_string(cap >> 20) + " MB fit");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) continue;
    // Only the first readable picture file is taken, and its type comes from its extension.
    return picture(std::move(bytes), QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name());
  }
  if (mime.hasText()) {
    QString text = mime.text();
    // A line copied in a terminal brings its line break along.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    const QByteArray utf8 = text.toUtf8();
    // The limit applies to UTF-8 bytes after the trailing line breaks are removed.
    if (utf8.size() > kLargestPastedText) return refused("The text is too large to paste (more than 1 MB)");
    // Text that is only whitespace gives nothing.
    if (!text.trimmed().isEmpty()) {
      PasteContent c;
      c.kind = PasteContent::Kind::text;
      c.text = utf8.toStdString();
      return c;
    }
  }
  return {};
}

}  // namespace plenk
