#pragma once
// Inserting a picture from a file: the user picks one, it is embedded in the
// document as a data URL and placed in the middle of the view, no larger than
// kLargestInsertedImage on its longer side. A file that cannot be read or
// decoded adds nothing and says nothing.

#include <QByteArray>
#include <QString>
#include <optional>

#include "editor/model/Geometry.h"
#include "editor/model/SceneStore.h"

class QWidget;

namespace plenk {

// Scene units on the longer side beyond which an inserted picture is shrunk;
// also the size taken for a picture that reports no natural size.
inline constexpr double kLargestInsertedImage = 420;

// Where a picture of the given natural size lands: scaled down (never up) to
// fit kLargestInsertedImage, centred on the scene point at the middle of the
// viewport. A side of 0 (or less) reads as kLargestInsertedImage.
Rect insertedImageRect(double naturalWidth, double naturalHeight, const Camera& camera, const Viewport& viewport);
// The same centred on a scene point instead (a drop, the context menu's paste).
Rect insertedImageRect(double naturalWidth, double naturalHeight, Point centre);
// The scene point at the middle of the viewport.
Point viewCentre(const Camera& camera, const Viewport& viewport);

// "Images (*.bmp *.gif ...)": every picture type this build can decode.
QString imageFileFilter();

// Embeds the bytes with their media type, places the picture as the only
// selected element (one undo step) and returns to the select tool. Bytes
// that do not decode to a picture change nothing; returns whether it placed.
// The recorded media type is the one the content shows, else mediaType.
// Centred on `centre` when given, else in the middle of the view.
bool placeImage(SceneStore& store, const QByteArray& bytes, const QString& mediaType,
                std::optional<Point> centre = std::nullopt);
// The same for a local file, its name's type the fallback.
bool placeImageFile(SceneStore& store, const QString& path, std::optional<Point> centre = std::nullopt);
// The whole content of a picture file: nothing when the path is no plain
// file, cannot be read, or does not start as a picture this build decodes.
// Paths whose names are not UTF-8 are found by their bytes (localFilePath).
std::optional<QByteArray> readPictureFile(const QString& path);

// Asks for one picture file and places it. Cancelling, or a parent that goes
// away while the dialog is open, places nothing.
void insertImage(SceneStore& store, QWidget* parent);

}  // namespace plenk
