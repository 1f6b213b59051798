#pragma once
// PNG files for library thumbnails, made in numbers on worker threads: one
// quick deflate pass and the plain "sub" row filter. They come out a little
// larger than the general encoder's and several times faster; any PNG reader
// reads them.

#include <QByteArray>
#include <QImage>
#include <string>

namespace plenk {

// The PNG bytes of the image (RGB when every pixel is opaque, else RGBA);
// empty for a null image.
QByteArray encodeThumbnailPng(const QImage& image);
// The same as a data URL; empty for a null image.
std::string thumbnailPngDataUrl(const QImage& image);

}  // namespace plenk
