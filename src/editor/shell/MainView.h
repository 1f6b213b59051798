#pragma once
// The editing window's page: a 48-pixel top bar across the window, the
// Explorer on the left below it and the editing area taking the rest, with
// the notice toast and the save-changes card above everything. The view
// owns the window's stores and services for as long as it lives and asks
// about unsaved changes before its window closes.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "host/Page.h"
#include "platform/base/Subscription.h"

namespace plenk {

struct Asset;
class CanvasArea;
class DiskWatch;
class DocumentCommands;
class DraftKeeper;
class EditingOverlay;
class Explorer;
class FileHandOver;
class LibraryCommands;
class LibraryGhostView;
class LibraryStore;
class LibraryThumbnails;
class LocalStorage;
class NativeDialogs;
class NoticeStore;
class PresentationLink;
class PresentationStore;
class PromptCard;
class PromptStore;
class SceneStore;
class SystemClipboard;
class SystemScheme;
class ThemeStore;
class Toast;
class TopBar;
class Updater;
class UpdateStore;
class SettingsDialog;
class WindowKeyHandler;
class WorkspaceHost;
class WorkspaceStore;

// What a test may put in place of the platform's own services.
struct MainViewServices {
  LocalStorage* storage = nullptr;     // the user's local storage when null
  NativeDialogs* dialogs = nullptr;    // the platform's dialogs when null
  SystemScheme* systemScheme = nullptr;  // the platform's light/dark setting when null
  std::optional<std::string> draftFolder;  // the user's data folder when not given
  Updater* updater = nullptr;  // our updater for this program when null
};

class MainView : public QWidget, public CloseGuard {
  Q_OBJECT
 public:
  static constexpr int kTopBarHeight = 48;

  explicit MainView(const PageContext& context, QWidget* parent = nullptr, MainViewServices services = {});
  ~MainView() override;

  TopBar* topBar() const { return topBar_; }
  Explorer* explorer() const { return explorer_; }
  // The drawing surface with its palette and minimap.
  CanvasArea* editingArea() const { return editingArea_; }
  EditingOverlay* overlay() const { return overlay_; }
  SceneStore& scene() const { return *scene_; }
  WorkspaceStore& workspace() const { return *workspace_; }
  DocumentCommands& documents() const { return *documents_; }
  NoticeStore& notices() const { return *notices_; }
  PromptStore& prompts() const { return *prompts_; }
  ThemeStore& theme() const { return *theme_; }
  FileHandOver& handOver() const { return *handOver_; }
  DraftKeeper& drafts() const { return *drafts_; }
  LibraryStore& library() const { return *library_; }
  LibraryCommands& libraryCommands() const { return *libraryCommands_; }
  LibraryThumbnails& libraryThumbnails() const { return *libraryThumbnails_; }
  LibraryGhostView* libraryGhost() const { return libraryGhost_; }
  DiskWatch& diskWatch() const { return *diskWatch_; }
  UpdateStore& updates() const { return *updates_; }
  SettingsDialog* settingsDialog() const { return settings_; }
  PresentationStore& presentation() const { return *presentation_; }
  PresentationLink& presentationLink() const { return *presentationLink_; }
  SystemClipboard& systemClipboard() const { return *clipboard_; }
  const PageContext& context() const { return context_; }

  bool mayClose(std::function<void()> closeNow) override;
  void keepUnsavedWork() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void applyTheme();
  // Places a library asset dragged to a window position, when the canvas
  // itself lies under it.
  void dropAsset(const Asset& asset, QPoint windowPos);

  PageContext context_;
  // Services first: every view below refers to them.
  std::unique_ptr<SystemScheme> ownScheme_;
  std::unique_ptr<NativeDialogs> ownDialogs_;
  LocalStorage* storage_ = nullptr;
  NativeDialogs* dialogs_ = nullptr;
  std::unique_ptr<ThemeStore> theme_;
  std::unique_ptr<NoticeStore> notices_;
  std::unique_ptr<PromptStore> prompts_;
  std::unique_ptr<SceneStore> scene_;
  std::unique_ptr<WorkspaceHost> host_;
  std::unique_ptr<WorkspaceStore> workspace_;
  std::unique_ptr<DocumentCommands> documents_;
  std::unique_ptr<FileHandOver> handOver_;
  std::unique_ptr<DraftKeeper> drafts_;
  std::unique_ptr<LibraryThumbnails> libraryThumbnails_;
  std::unique_ptr<LibraryStore> library_;
  std::unique_ptr<LibraryCommands> libraryCommands_;
  std::unique_ptr<DiskWatch> diskWatch_;
  std::unique_ptr<Updater> ownUpdater_;
  std::unique_ptr<UpdateStore> updates_;
  bool checkedForUpdates_ = false;
  std::unique_ptr<PresentationStore> presentation_;
  std::unique_ptr<PresentationLink> presentationLink_;
  std::unique_ptr<SystemClipboard> clipboard_;
  Subscription systemWatch_;

  TopBar* topBar_ = nullptr;
  Explorer* explorer_ = nullptr;
  CanvasArea* editingArea_ = nullptr;
  EditingOverlay* overlay_ = nullptr;
  Toast* toast_ = nullptr;
  LibraryGhostView* libraryGhost_ = nullptr;
  // Installed on the window once the view is shown in it; the window owns it.
  QPointer<WindowKeyHandler> keys_;
  PromptCard* promptCard_ = nullptr;
  SettingsDialog* settings_ = nullptr;
};

}  // namespace plenk
