#include "editor/library/ThumbnailPng.h"

#include <zlib.h>

#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <vector>
#include <cstdlib>

namespace plenk {

namespace {

constexpr int kQuickDeflate = 1;
// zlib's largest: longer blocks, fewer of them to code, a little quicker.
constexpr int kMemoryLevel = 9;

// A deflate stream each worker keeps from one thumbnail to the next, with
// the buffer it writes into: zlib's state is a few hundred kilobytes, which
// the system would otherwise map and unmap for every picture.
class Deflater {
 public:
  Deflater() {
    // Quick level, run-length matching only: after the "sub" filter a
    // thumbnail's rows are mostly runs of zeros, which this finds several
    // times faster than a search for longer matches, for files a little larger.
    ready_ = deflateInit2(&stream_, kQuickDeflate, Z_DEFLATED, MAX_WBITS, kMemoryLevel, Z_RLE) == Z_OK;
  }
  ~Deflater() {
    if (ready_) deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // The zlib stream of `data`, or nothing when zlib fails.
  QByteArrayView deflated(const QByteArray& data) {
    if (!ready_ || deflateReset(&stream_) != Z_OK) return {};
    out_.resize(static_cast<qsizetype>(deflateBound(&stream_, static_cast<uLong>(data.size()))));
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream_.avail_in = static_cast<uInt>(data.size());
    stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
    stream_.avail_out = static_cast<uInt>(out_.size());
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return {};
    return QByteArrayView(out_.constData(), static_cast<qsizetype>(stream_.total_out));
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
  QByteArray out_;
};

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

// One row's pixels as PNG orders their bytes: red, green, blue (and alpha).
template <int Channels>
void packRow(const QRgb* row, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const QRgb pixel = row[x];
    out[0] = static_cast<std::uint8_t>(qRed(pixel));
    out[1] = static_cast<std::uint8_t>(qGreen(pixel));
    out[2] = static_cast<std::uint8_t>(qBlue(pixel));
    if constexpr (Channels == 4) out[3] = static_cast<std::uint8_t>(qAlpha(pixel));
    out += Channels;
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
  // Alpha no longer premultiplied, undone as every other reader of the
  // picture undoes it: by Qt's conversion, in place in a copy each worker
  // keeps, as a new picture per thumbnail would be mapped and unmapped.
  thread_local QImage unpremultiplied;
  if (!opaque) {
    if (unpremultiplied.size() != argb.size()) {
      unpremultiplied = QImage(argb.size(), QImage::Format_ARGB32_Premultiplied);
    } else {
      unpremultiplied.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const auto lineBytes = static_cast<std::size_t>(argb.width()) * 4;
    for (int y = 0; y < argb.height(); ++y) std::memcpy(unpremultiplied.scanLine(y), argb.constScanLine(y), lineBytes);
    unpremultiplied.convertTo(QImage::Format_ARGB32);
  }
  const QImage& straight = opaque ? argb : unpremultiplied;

  // Byte-ordered rows as PNG lays them out, each starting with its filter,
  // "sub": every byte less the one a pixel to its left, which turns flat and
  // gently shaded rows into runs of zeros. Written into buffers each worker
  // keeps from one thumbnail to the next.
  thread_local QByteArray filtered;
  thread_local std::vector<std::uint8_t> raw;
  filtered.resize(argb.height() * (rowBytes + 1));
  raw.resize(static_cast<std::size_t>(rowBytes));
  const auto pixelBytes = static_cast<std::size_t>(channels);
  auto* out = reinterpret_cast<std::uint8_t*>(filtered.data());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
    if (opaque) {
      packRow<3>(row, argb.width(), raw.data());
    } else {
      packRow<4>(row, argb.width(), raw.data());
    }
    *out++ = 1;
    const std::size_t n = raw.size();
    for (std::size_t i = 0; i < pixelBytes && i < n; ++i) out[i] = raw[i];
    for (std::size_t i = pixelBytes; i < n; ++i) out[i] = static_cast<std::uint8_t>(raw[i] - raw[i - pixelBytes]);
    out += n;
  }
  thread_local Deflater deflater;
  const QByteArrayView data = deflater.deflated(filtered);
  if (data.isEmpty()) return {};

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
