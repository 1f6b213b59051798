#pragma once
// What the services around the open document work with: its scene, the
// workspace it belongs to, the host's file commands, the document commands,
// and the question card and notices through which they speak to the user.

namespace plenk {

class DocumentCommands;
class NoticeStore;
class PromptStore;
class SceneStore;
class WorkspaceHost;
class WorkspaceStore;

struct DocumentServices {
  SceneStore& scene;
  WorkspaceStore& workspace;
  WorkspaceHost& host;
  DocumentCommands& documents;
  PromptStore& prompts;
  NoticeStore& notices;
};

}  // namespace plenk
