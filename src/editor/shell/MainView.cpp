#include "editor/shell/MainView.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/canvas/CanvasArea.h"
#include "editor/canvas/CanvasWidget.h"
#include "editor/canvas/clipboard/FileDrop.h"
#include "editor/canvas/clipboard/SystemClipboard.h"
#include "editor/canvas/keys/WindowKeyHandler.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/feedback/PromptCard.h"
#include "editor/feedback/PromptStore.h"
#include "editor/feedback/Toast.h"
#include "editor/library/LibraryCommands.h"
#include "editor/library/LibraryGhostView.h"
#include "editor/library/LibraryPanel.h"
#include "editor/library/LibraryStore.h"
#include "editor/canvas/CanvasWidget.h"
#include "editor/library/LibraryThumbnails.h"
#include "editor/model/SceneStore.h"
#include "editor/settings/PlatformUpdater.h"
#include "editor/settings/SettingsDialog.h"
#include "editor/settings/UpdateStore.h"
#include "editor/presentation/PresentationLink.h"
#include "editor/presentation/PresentationStore.h"
#include "editor/shell/EditingOverlay.h"
#include "editor/shell/topbar/ExportPng.h"
#include "editor/shell/topbar/TopBar.h"
#include "editor/theme/BaseStyleSheet.h"
#include "editor/theme/ThemeStore.h"
#include "editor/workspace/DiskWatch.h"
#include "editor/workspace/DocumentCommands.h"
#include "editor/workspace/FileHandOver.h"
#include "editor/workspace/NativeDialogs.h"
#include "editor/workspace/WorkspaceHost.h"
#include "editor/workspace/WorkspaceStore.h"
#include "editor/workspace/drafts/DraftKeeper.h"
#include "editor/workspace/explorer/Explorer.h"
#include "platform/storage/LocalStorage.h"
#include "platform/update/UpdateSettings.h"

// The style sheet is compiled into this static library; the call keeps the
// linker from dropping it.
static void initShellResources() { Q_INIT_RESOURCE(shell); }

namespace plenk {

namespace {

QString shellStyleSheetTemplate() {
  initShellResources();
  QFile file(":/shell/shell.qss");
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

MainView::MainView(const PageContext& context, QWidget* parent, MainViewServices services)
    : QWidget(parent), context_(context) {
  setObjectName("mainView");
  setAttribute(Qt::WA_StyledBackground);

  storage_ = services.storage ? services.storage : &FileStorage::forThisUser();
  SystemScheme* scheme = services.systemScheme;
  if (!scheme) {
    ownScheme_ = makePlatformSystemScheme();
    scheme = ownScheme_.get();
  }
  dialogs_ = services.dialogs;
  if (!dialogs_) {
    ownDialogs_ = std::make_unique<QtNativeDialogs>(this);
    dialogs_ = ownDialogs_.get();
  }
  // The stored theme is resolved before anything is drawn.
  theme_ = std::make_unique<ThemeStore>(*storage_, *scheme);
  // Its style sheets are in place before the first widget is made, so that
  // every widget takes its look once, as it is made, instead of being
  // polished again when the theme is applied below.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    applyThemeToApplication(*app, theme_->resolved());
  }
  setStyleSheet(themedStyleSheet(shellStyleSheetTemplate(), theme_->palette()));
  notices_ = std::make_unique<NoticeStore>();
  prompts_ = std::make_unique<PromptStore>();
  scene_ = std::make_unique<SceneStore>();
  host_ = std::make_unique<WorkspaceHost>(context_.bridge);
  workspace_ = std::make_unique<WorkspaceStore>(*host_, *dialogs_, *scene_);
  documents_ = std::make_unique<DocumentCommands>(*scene_, *workspace_, *host_, *prompts_, *dialogs_);

  Updater* updater = services.updater;
  if (!updater) {
    ownUpdater_ = PlatformUpdater::forThisProgram();
    updater = ownUpdater_.get();
  }
  // A restart into the new version goes only once unsaved work is saved or
  // given up; a failed save says why and keeps the program running.
  updates_ = std::make_unique<UpdateStore>(*updater, [this](std::function<void(bool)> mayGo) {
    documents_->confirmDiscard([this, mayGo](const Result<bool>& agreed) {
      if (!agreed) dialogs_->message(agreed.error());
      mayGo(agreed && *agreed);
    });
  });

  presentation_ = std::make_unique<PresentationStore>(context_.bridge, *notices_);
  topBar_ = new TopBar(TopBarContext{*scene_, *workspace_, *documents_, *host_, *dialogs_, *theme_, *presentation_,
                                     updates_.get(), [this] { settings_->open(); }},
                       this);
  explorer_ = new Explorer(*workspace_, *documents_, *scene_, *notices_, *dialogs_, *theme_, this);

  editingArea_ = new CanvasArea(*scene_, *theme_, this);
  editingArea_->setObjectName("editingArea");
  editingArea_->setAttribute(Qt::WA_StyledBackground);
  overlay_ = new EditingOverlay(editingArea_, *scene_, *workspace_, *theme_);
  // The canvas menu's "Export to PNG": the selection at scale 2, transparent.
  editingArea_->setExportSelection([this](const ElementList& elements) {
    exportPng(elements, 2, "transparent", *host_, *dialogs_);
  });

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(explorer_);
  body->addWidget(editingArea_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(topBar_);
  layout->addLayout(body, 1);

  // Above everything else in the window.
  toast_ = new Toast(this, *notices_, *theme_);
  promptCard_ = new PromptCard(this, *prompts_, *theme_);
  settings_ = new SettingsDialog(this, *theme_, *updates_, QString::fromUtf8(programVersion().data(),
                                                                             qsizetype(programVersion().size())));

  // The asset library, once the toast can show what loading it has to say;
  // library files opened from the Explorer or handed over merge into it.
  libraryThumbnails_ = std::make_unique<LibraryThumbnails>(qApp ? qApp->devicePixelRatio() : 1.0);
  library_ = std::make_unique<LibraryStore>(*storage_, *notices_, paintedThumbnails());
  // Neither painting a new asset's thumbnail nor writing out a large library
  // holds the window.
  library_->paintThumbnailsWith([thumbnails = libraryThumbnails_.get()](ElementList elements, auto done) {
    thumbnails->paintThumbnail(std::move(elements), std::move(done));
  });
  library_->storeInBackground();
  libraryCommands_ = std::make_unique<LibraryCommands>(*library_, *workspace_, *host_, *dialogs_);
  documents_->setLibraryImporter(libraryCommands_->importer());
  // Files handed over now or later: the queue is taken once now, so that
  // the document given at start is read and parsed while the rest of the
  // window is built, and drained again on every announcement.
  handOver_ = std::make_unique<FileHandOver>(context_.events, *host_, *documents_, *notices_);
  overlay_->enableLibrary([this](QWidget* area) {
    return new LibraryPanel(LibraryPanelServices{*library_, *libraryCommands_, *scene_, *notices_, *libraryThumbnails_,
                                                 [this](const Asset& asset, QPoint at) { dropAsset(asset, at); }},
                            *theme_, area);
  });
  // Above everything, the toast included, while an asset is dragged.
  libraryGhost_ = new LibraryGhostView(*library_, *libraryThumbnails_, *theme_, this);

  connect(theme_.get(), &ThemeStore::changed, this, &MainView::applyTheme);
  applyTheme();
  systemWatch_ = theme_->watchSystem();

  // Unsaved work is kept as a draft while the document is dirty, and a
  // document's draft is offered when it is opened; the untitled one at start.
  drafts_ = std::make_unique<DraftKeeper>(
      DraftKeeper::Services{*scene_, *workspace_, *host_, *documents_, *prompts_, *notices_},
      services.draftFolder ? DraftFolder(*services.draftFolder) : DraftFolder::forThisUser());
  documents_->setOpenedListener([this](const std::string& path) { drafts_->offer(path); });
  QTimer::singleShot(0, drafts_.get(), [this] { drafts_->offer(std::nullopt); });
  // Another program's changes to the open file: looked for every few
  // seconds, and at once when the user comes back to the window.
  diskWatch_ = std::make_unique<DiskWatch>(
      DiskWatch::Services{*scene_, *workspace_, *host_, *documents_, *prompts_, *notices_});
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) diskWatch_->check();
  });


  // Copies reach other programs; pastes and drops bring theirs in.
  clipboard_ = std::make_unique<SystemClipboard>(*scene_, [this](std::string text) { notices_->notify(std::move(text)); });
  editingArea_->setSystemClipboard(clipboard_.get());
  new FileDrop(editingArea_->canvas(), *scene_, *clipboard_,
               [this](std::vector<std::string> paths) { handOver_->openPaths(paths); });

  // The presenter's side of the presentation: every frame of the canvas
  // goes to an open presentation view.
  presentationLink_ =
      std::make_unique<PresentationLink>(context_.events, *presentation_, *scene_, *workspace_, *theme_);
  connect(editingArea_->canvas(), &CanvasWidget::scenePainted, presentationLink_.get(),
          [this](const PaintRequest& painted) { presentationLink_->broadcastScene(painted); });
}

MainView::~MainView() {
  // The views watch the stores: they go first, then the commands and the
  // stores in the reverse of their making.
  presentationLink_.reset();
  delete keys_;
  editingArea_->setSystemClipboard(nullptr);
  delete settings_;
  delete promptCard_;
  delete toast_;
  delete libraryGhost_;
  delete overlay_;
  delete editingArea_;
  delete explorer_;
  delete topBar_;
  handOver_.reset();
  clipboard_.reset();
  documents_->setLibraryImporter({});
  libraryCommands_.reset();
  library_.reset();
  libraryThumbnails_.reset();
  diskWatch_.reset();
  updates_.reset();
  ownUpdater_.reset();
  documents_->setOpenedListener({});
  drafts_.reset();
  documents_.reset();
  workspace_.reset();
}

void MainView::applyTheme() {
  const Palette& palette = theme_->palette();
  // The application carries the palette and the base look, so that popups,
  // dialogs and message boxes follow the theme too; the page adds its own.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    applyThemeToApplication(*app, theme_->resolved());
  }
  // Setting an equal sheet would polish every widget again.
  if (const QString sheet = themedStyleSheet(shellStyleSheetTemplate(), palette); styleSheet() != sheet) {
    setStyleSheet(sheet);
  }
  applyThemeToWindow(*window(), theme_->resolved());
}

void MainView::dropAsset(const Asset& asset, QPoint windowPos) {
  CanvasWidget* canvas = editingArea_->canvas();
  QWidget* top = window();
  // Whatever lies over the canvas there (a panel, the palette, the minimap)
  // takes the drop away from it, as does the rest of the window.
  QWidget* under = top->childAt(windowPos);
  if (under != canvas && !canvas->isAncestorOf(under)) return;
  const QPoint at = canvas->mapFrom(top, windowPos);
  canvas->controller().dropAsset(asset.elements.items(), asset.width, asset.height, at.x(), at.y());
}

void MainView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shortcuts work wherever the focus is in the window.
  if (!keys_) {
    keys_ = WindowKeyHandler::install(window(), CommandHooks{*scene_, [this] {
                                        documents_->saveDocument([](const Result<bool>& saved) {
                                          // A keyboard save tells the user nothing of a failure.
                                          if (!saved) qWarning("Saving failed: %s", saved.error().c_str());
                                        });
                                      },
                                      clipboard_.get()});
  }
  applyThemeToWindow(*window(), theme_->resolved());
  // Once per run, once the first frame is on the screen: whether a newer
  // version exists. A failure here shows nothing.
  if (!checkedForUpdates_) {
    checkedForUpdates_ = true;
    connect(
        editingArea_->canvas(), &CanvasWidget::framePainted, updates_.get(),
        [this] {
          QTimer::singleShot(0, updates_.get(), [this] { updates_->check(true); });
        },
        Qt::SingleShotConnection);
  }
  presentationLink_->trackPointer(window(), editingArea_->canvas());
}

void MainView::keepUnsavedWork() { drafts_->keepNow(); }

bool MainView::mayClose(std::function<void()> closeNow) {
  if (!scene_->state().dirty) return true;
  documents_->confirmDiscard([this, closeNow](const Result<bool>& agreed) {
    if (!agreed) {
      // Saving from the question failed: the window stays, and says why.
      dialogs_->message(agreed.error());
      return;
    }
    if (*agreed) closeNow();
  });
  return false;
}

}  // namespace plenk
