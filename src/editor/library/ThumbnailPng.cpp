#include "editor/library/ThumbnailPng.h"

#include <QtEndian>
#include <array>
#include <cstdint>

namespace plenk {

namespace {

constexpr int kQuickDeflate = 1;

const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

std::uint32_t crc32(const char* data, qsizetype size, std::uint32_t crc = 0xffffffffu) {
  const auto& table = crcTable();
  for (qsizetype i = 0; i < size; ++i) crc = table[(crc ^ static_cast<std::uint8_t>(data[i])) & 0xff] ^ (crc >> 8);
  return crc;
}

void appendBigEndian(QByteArray& out, std::uint32_t value) {
  char bytes[4];
  qToBigEndian(value, bytes);
  out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char type[4], const QByteArray& data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const qsizetype start = out.size();
  out.append(type, 4);
  out.append(data);
  appendBigEndian(out, crc32(out.constData() + start, out.size() - start) ^ 0xffffffffu);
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
  // Alpha no longer premultiplied, undone as every other reader of the
  // picture undoes it.
  const QImage straight = opaque ? argb : argb.convertToFormat(QImage::Format_ARGB32);

  // Byte-ordered rows as PNG lays them out, each starting with its filter,
  // "sub": every byte less the one a pixel to its left, which turns flat and
  // gently shaded rows into runs of zeros. Written into a buffer each worker
  // keeps from one thumbnail to the next.
  thread_local QByteArray filtered;
  filtered.resize(argb.height() * (rowBytes + 1));
  char* out = filtered.data();
  for (int y = 0; y < argb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
    *out++ = 1;
    std::uint8_t left[4] = {0, 0, 0, 0};
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb pixel = row[x];
      const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
                                     static_cast<std::uint8_t>(qBlue(pixel)), static_cast<std::uint8_t>(qAlpha(pixel))};
      for (int c = 0; c < channels; ++c) {
        *out++ = static_cast<char>(static_cast<std::uint8_t>(bytes[c] - left[c]));
        left[c] = bytes[c];
      }
    }
  }
  // qCompress gives a zlib stream behind four bytes of length: the stream is
  // what the picture's data chunk holds.
  const QByteArray deflated = qCompress(filtered, kQuickDeflate).mid(4);

  QByteArray header;
  appendBigEndian(header, static_cast<std::uint32_t>(argb.width()));
  appendBigEndian(header, static_cast<std::uint32_t>(argb.height()));
  header.append(char(8));                       // bits per channel
  header.append(char(opaque ? 2 : 6));          // RGB or RGBA
  header.append(char(0)).append(char(0)).append(char(0));  // deflate, adaptive filters, no interlace

  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  png.reserve(8 + 25 + deflated.size() + 12 + 12);
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", deflated);
  appendChunk(png, "IEND", QByteArray());
  return png;
}

std::string thumbnailPngDataUrl(const QImage& image) {
  const QByteArray png = encodeThumbnailPng(image);
  if (png.isEmpty()) return {};
  return "data:image/png;base64," + png.toBase64().toStdString();
}

}  // namespace plenk
