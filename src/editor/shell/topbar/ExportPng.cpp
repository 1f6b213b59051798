#include "editor/shell/topbar/ExportPng.h"

#include "editor/render/PngExport.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/WorkspaceHost.h"

namespace plenk {

void exportPng(const ElementList& elements, int scale, const std::string& background, WorkspaceHost& host,
               NativeDialogs& dialogs, std::function<void()> done) {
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
                     host.writePng(*path, dataUrl, [finish](const Result<Nothing>&) { finish(); });
                   });
}

}  // namespace plenk
