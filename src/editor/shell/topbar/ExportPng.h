#pragma once
// Saving elements as a PNG file the user chooses: the picture is rendered at
// once, then the save dialog asks where, then the host writes the file. A
// cancelled dialog, a failed dialog and a failed write all end quietly.

#include <functional>
#include <string>

#include "editor/model/ElementList.h"
#include "editor/render/VectorExport.h"

namespace plenk {

class NativeDialogs;
class WorkspaceHost;

inline constexpr const char* kExportFileName = "plenk-export.png";

// `background` is a colour or "transparent". done (optional) runs once the
// export has ended, written or not. host and dialogs must outlive the export.
void exportPng(const ElementList& elements, int scale, const std::string& background, WorkspaceHost& host,
               NativeDialogs& dialogs, std::function<void()> done = {});

}  // namespace plenk

namespace plenk {

// The same for an SVG or PDF picture ("plenk-export.svg", "plenk-export.pdf"):
// rendered at once, then saved where the user chooses. The host's picture
// writer stores the bytes of any data URL it is given.
void exportVector(PictureFormat format, const ElementList& elements, int scale, const std::string& background,
                  WorkspaceHost& host, NativeDialogs& dialogs, std::function<void()> done = {});

}  // namespace plenk
