#pragma once
// Elements as vector pictures, SVG or PDF: the same paint the PNG export
// makes, drawn by the same scene painter onto Qt's SVG generator or PDF
// writer instead of a raster image. Text is written as the outlines of its
// glyphs (SVG) or with its fonts embedded (PDF), so a machine without our
// fonts shows it as we do; pictures inside the scene are embedded.
//
// The picture covers what renderPngImage covers: sceneBounds of the elements
// grown by kExportMargin, `scale` pixels per world unit (PDF: pixels of
// 1/96 inch), filled with `background` unless it is `transparent`.

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

#include "editor/model/ElementList.h"
#include "platform/base/Result.h"

namespace plenk {

enum class PictureFormat { png, svg, pdf };

// "png", "svg" or "pdf" (any letter case) as a format; nothing otherwise.
std::optional<PictureFormat> pictureFormatNamed(std::string_view name);
// The format a file name's extension names; nothing for any other.
std::optional<PictureFormat> pictureFormatOfPath(std::string_view path);
std::string_view pictureExtension(PictureFormat format);
std::string_view pictureMediaType(PictureFormat format);

Result<QByteArray> renderSvg(const ElementList& elements, double scale = 2,
                             std::string_view background = "transparent");
Result<QByteArray> renderPdf(const ElementList& elements, double scale = 2,
                             std::string_view background = "transparent");

// The file bytes of the picture in any of the three formats.
Result<QByteArray> renderPicture(PictureFormat format, const ElementList& elements, double scale = 2,
                                 std::string_view background = "transparent");

}  // namespace plenk
