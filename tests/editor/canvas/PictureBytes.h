#pragma once
// A picture of one colour encoded in a format, for tests that insert pictures.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace plenk::testing {

inline QByteArray pictureBytes(int w, int h, const char* format = "PNG", QColor colour = Qt::red) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

}  // namespace plenk::testing
