/*
 * Renders elements either to a PNG data URL or to SVG/PDF bytes wrapped in a base64 data URL. It
 * then asks NativeDialogs for a save path and has the host write the data URL there. A render
 * failure, a cancelled dialog and a finished write each end in the shared finish, which runs the
 * optional done callback; the write's result is ignored.
 */
#include "editor/shell/topbar/ExportPng.h"

#include <cctype>

#include "editor/render/PngExport.h"
#include "editor/render/VectorExport.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/WorkspaceHost.h"

namespace plenk {

void exportPng(const ElementList& elements, int scale, const std::string& background, WorkspaceHost& host,
               NativeDialogs& dialogs, std::function<void()> done) {
  // Wrapping done lets every exit call it without its own null check; finish is copied into each
  // nested callback.
  const auto finish = [done = std::move(done)] {
    if (done) done();
  };
  std::optional<std::string> dataUrl = renderPng(elements, scale, background);
  if (!dataUrl) {
    finish();
    return;
  }
  dialogs.saveFile(kExportFileName, {FileFilter{"PNG", {"png"}}},
                   [&host, dataUrl = std::move(*dataUrl), finish](const std::optional<std::string>& path) {
                     if (!path) {
                       finish();
                       return;
                     }
                     // host is captured by reference, so it must outlive the dialog and the write.
                     // The write's Result is dropped whether it succeeded or not.
                     host.writePng(*path, dataUrl, [finish](const Result<Nothing>&) { finish(); });
                   });
}

void exportVector(PictureFormat format, const ElementList& elements, int scale, const std::string& background,
                  WorkspaceHost& host, NativeDialogs& dialogs, std::function<void()> done) {
  const auto finish = [done = std::move(done)] {
    if (done) done();
  };
  Result<QByteArray> picture = renderPicture(format, elements, scale, background);
  // An empty render counts as a failure too, so no empty file is offered for saving.
  if (!picture || picture->isEmpty()) {
    finish();
    return;
  }
  const std::string extension(pictureExtension(format));
  // The bytes travel as a base64 data URL that carries the format's media type.
  std::string dataUrl = "data:" + std::string(pictureMediaType(format)) + ";base64," + picture->toBase64().toStdString();
  std::string filterName = extension;
  // Upper-cases the extension for the filter name; for example, "svg" gives "SVG". The unsigned
  // char cast keeps toupper defined for any byte.
  for (char& c : filterName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  dialogs.saveFile("plenk-export." + extension, {FileFilter{filterName, {extension}}},
                   [&host, dataUrl = std::move(dataUrl), finish](const std::optional<std::string>& path) {
                     if (!path) {
                       finish();
                       return;
                     }
                     host.writePng(*path, dataUrl, [finish](const Result<Nothing>&) { finish(); });
                   });
}

}  // namespace plenk
