#pragma once
// One entry of the workspace tree as the editor keeps it: converted once
// from the host's reply, reading nothing else from it.

#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace plenk {

struct WorkspaceNode {
  std::string name;
  std::string path;
  bool isDir = false;
  std::vector<WorkspaceNode> children;     // folders only
  std::optional<std::string> diagramType;  // documents whose kind the host read
};

// The host's tree reply (`name`, `path`, `is_dir`, `children`,
// `diagram_type`) as nodes; missing or mistyped fields read as empty.
WorkspaceNode workspaceNodeFromJson(const Json& reply);

// The last non-empty component of a path, split at "/" and "\".
std::string lastPathComponent(std::string_view path);
// A node's display name: folders their name, files their name without a
// final ".plenk" or ".plenklib" (any letter case); bytes of a name that is not
// valid text are spelled "\xE9".
std::string nodeDisplayName(const WorkspaceNode& node);
bool isLibraryFileName(std::string_view path);   // ends with ".plenklib", any case
bool isDiagramFileName(std::string_view path);   // ends with ".plenk", any case

}  // namespace plenk
