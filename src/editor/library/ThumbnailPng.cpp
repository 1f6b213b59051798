#include "editor/library/ThumbnailPng.h"

#include <zlib.h>

#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <vector>

#include "editor/library/RunDeflate.h"

namespace plenk {

namespace {

void appendBigEndian(QByteArray& out, std::uint32_t value) {
  char bytes[4];
  qToBigEndian(value, bytes);
  out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char type[4], QByteArrayView data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const qsizetype start = out.size();
  out.append(type, 4);
  out.append(data);
  const auto* typed = reinterpret_cast<const Bytef*>(out.constData() + start);
  appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(out.size() - start))));
}

// One opaque row's pixels as PNG orders their bytes: red, green, blue.
void packRgb(const QRgb* row, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const QRgb pixel = row[x];
    out[0] = static_cast<std::uint8_t>(qRed(pixel));
    out[1] = static_cast<std::uint8_t>(qGreen(pixel));
    out[2] = static_cast<std::uint8_t>(qBlue(pixel));
    out += 3;
  }
}

bool everyPixelOpaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(row[x]) != 255) return false;
    }
  }
  return true;
}

}  // namespace

QByteArray encodeThumbnailPng(const QImage& source) {
  if (source.isNull()) return {};
  const QImage argb = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const bool opaque = everyPixelOpaque(argb);
  const int channels = opaque ? 3 : 4;
  const qsizetype rowBytes = static_cast<qsizetype>(argb.width()) * channels;
  // Translucent pixels with alpha no longer premultiplied, in PNG's byte
  // order, undone as every other reader of the picture undoes it: by Qt's
  // conversion, in place in a copy each worker keeps, as a new picture per
  // thumbnail would be mapped and unmapped.
  thread_local QImage straight;
  if (!opaque) {
    if (straight.size() != argb.size()) {
      straight = QImage(argb.size(), QImage::Format_ARGB32_Premultiplied);
    } else {
      straight.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const auto lineBytes = static_cast<std::size_t>(argb.width()) * 4;
    for (int y = 0; y < argb.height(); ++y) std::memcpy(straight.scanLine(y), argb.constScanLine(y), lineBytes);
    straight.convertTo(QImage::Format_RGBA8888);
  }

  // Rows as PNG lays them out, each starting with its filter, "sub": every
  // byte less the one a pixel to its left, which turns flat and gently
  // shaded rows into runs of zeros. Written into buffers each worker keeps
  // from one thumbnail to the next.
  thread_local std::vector<std::uint8_t> filtered;
  thread_local std::vector<std::uint8_t> packed;
  filtered.resize(static_cast<std::size_t>(argb.height() * (rowBytes + 1)));
  const auto pixelBytes = static_cast<std::size_t>(channels);
  const auto n = static_cast<std::size_t>(rowBytes);
  std::uint8_t* out = filtered.data();
  for (int y = 0; y < argb.height(); ++y) {
    const std::uint8_t* raw = nullptr;
    if (opaque) {
      packed.resize(n);
      packRgb(reinterpret_cast<const QRgb*>(argb.constScanLine(y)), argb.width(), packed.data());
      raw = packed.data();
    } else {
      raw = straight.constScanLine(y);
    }
    *out++ = 1;
    for (std::size_t i = 0; i < pixelBytes && i < n; ++i) out[i] = raw[i];
    for (std::size_t i = pixelBytes; i < n; ++i) out[i] = static_cast<std::uint8_t>(raw[i] - raw[i - pixelBytes]);
    out += n;
  }
  thread_local std::vector<std::uint8_t> deflated;
  deflateRuns(filtered, deflated);
  const QByteArrayView data(reinterpret_cast<const char*>(deflated.data()), static_cast<qsizetype>(deflated.size()));

  QByteArray header;
  appendBigEndian(header, static_cast<std::uint32_t>(argb.width()));
  appendBigEndian(header, static_cast<std::uint32_t>(argb.height()));
  header.append(char(8));                       // bits per channel
  header.append(char(opaque ? 2 : 6));          // RGB or RGBA
  header.append(char(0)).append(char(0)).append(char(0));  // deflate, adaptive filters, no interlace

  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  png.reserve(8 + 25 + data.size() + 12 + 12);
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", data);
  appendChunk(png, "IEND", QByteArrayView());
  return png;
}

std::string thumbnailPngDataUrl(const QImage& image) {
  const QByteArray png = encodeThumbnailPng(image);
  if (png.isEmpty()) return {};
  return "data:image/png;base64," + png.toBase64().toStdString();
}

}  // namespace plenk
