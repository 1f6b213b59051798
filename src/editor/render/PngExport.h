#pragma once
// Elements as PNG pictures, off screen through the scene painter.
// No editing aid ever appears in a picture: no selection, error frames,
// override markers, preview or edited element.
//
// A picture still decoding is never written as its
// grey placeholder: every render first finishes decoding the pictures it
// draws. Only a picture that cannot be decoded stays a placeholder.

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/ElementList.h"
#include "editor/model/Geometry.h"
#include "editor/render/PaintRequest.h"
#include "platform/base/Result.h"

namespace plenk {

inline constexpr double kExportMargin = 16;
inline constexpr int kThumbnailWidth = 140;
inline constexpr int kThumbnailHeight = 100;
// Thumbnails draw text whose em box is smaller than this many device pixels
// as bars (see GreekedText).
inline constexpr double kThumbnailGreekBelow = 6;
// Largest picture we try to allocate: a side Qt's raster painter handles, and
// at most 2^28 pixels (1 GiB of colour).
inline constexpr long long kMaxPictureSide = 32767;
inline constexpr long long kMaxPicturePixels = 1LL << 28;

// The paint every export makes of the elements whose sceneBounds are
// `bounds`: the camera on the bounds' corner less the margin, `scale` device
// pixels per unit, no editing aid. A `background` that is no painted colour
// reads as transparent.
PaintRequest exportPaintRequest(const ElementList& elements, const Rect& bounds, double scale,
                                std::string_view background);

// The image renderPng encodes: sceneBounds of the elements grown by the margin,
// `scale` device pixels per world unit, filled with `background` unless it is
// `transparent` (or empty). Fails with a message when there is nothing to draw
// or the picture would be too large to allocate.
Result<QImage> renderPngImage(const ElementList& elements, double scale = 2,
                              std::string_view background = "transparent");
// The PNG data URL of that picture; nothing when there are no elements or it
// cannot be made.
std::optional<std::string> renderPng(const ElementList& elements, double scale = 2,
                                     std::string_view background = "transparent");

// A library thumbnail: the elements fitted into width x height logical pixels
// (margin 0.2) at 2 device pixels per logical pixel, transparent around them.
// Painted into `*reuse` when given and of the right size (a worker making
// many keeps one picture rather than have the system map a new one each
// time); the result then shares its pixels.
QImage renderThumbnailImage(const ElementList& elements, int width = kThumbnailWidth,
                            int height = kThumbnailHeight, QImage* reuse = nullptr);
// Its PNG data URL, or the empty text when there are no elements.
std::string renderThumbnail(const ElementList& elements, int width = kThumbnailWidth,
                            int height = kThumbnailHeight);

// The PNG file bytes of an image, and the same as a data URL.
QByteArray encodePng(const QImage& image);
std::string pngDataUrl(const QImage& image);

// The `src` of every picture among the elements, once each.
std::vector<std::string> pictureSources(const ElementList& elements);

}  // namespace plenk
