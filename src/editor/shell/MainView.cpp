#include "editor/shell/MainView.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "editor/canvas/CanvasArea.h"
#include "editor/model/Document.h"
#include "host/CommandBridge.h"
#include "host/EventBus.h"
#include "editor/model/SceneStore.h"
#include "editor/shell/ExplorerColumn.h"
#include "editor/shell/WindowCloseButton.h"
#include "editor/shell/WindowDragArea.h"

// The style sheet is compiled into this static library; the call keeps the
// linker from dropping it.
static void initShellResources() { Q_INIT_RESOURCE(shell); }

namespace plenk {

namespace {

QString shellStyleSheet() {
  initShellResources();
  QFile file(":/shell/shell.qss");
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

MainView::MainView(const PageContext& context, QWidget* parent)
    : QWidget(parent), context_(context), scene_(std::make_unique<SceneStore>()) {
  setObjectName("mainView");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(shellStyleSheet());

  topBar_ = new WindowDragArea(this);
  topBar_->setObjectName("topBar");
  topBar_->setFixedHeight(kTopBarHeight);
  auto* topLayout = new QHBoxLayout(topBar_);
  topLayout->setContentsMargins(16, 0, 0, 0);
  topLayout->setSpacing(0);
  auto* productName = new QLabel(QStringLiteral("Plenk"), topBar_);
  productName->setObjectName("productName");
  topLayout->addWidget(productName);
  topLayout->addStretch(1);
  auto* close = new WindowCloseButton(topBar_);
  close->setObjectName("windowCloseButton");
  topLayout->addWidget(close);
  connect(close, &WindowCloseButton::clicked, this, [this] { window()->close(); });

  explorer_ = new ExplorerColumn(this);

  editingArea_ = new CanvasArea(*scene_, this);
  editingArea_->setObjectName("editingArea");
  editingArea_->setAttribute(Qt::WA_StyledBackground);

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
  // Files handed over now or later (a second start of the program).
  if (context_.events) {
    openFileEvents_ = context_.events->listen(kEventOpenFile, [this](const Json&) { openHandedOverDiagram(); });
  }
  openHandedOverDiagram();
}

void MainView::openHandedOverDiagram() {
  // Until the workspace opens documents, a diagram named on the command line
  // is shown at once; anything unreadable leaves the empty scene.
  CommandBridge* bridge = context_.bridge;
  if (!bridge) return;
  QPointer<MainView> self(this);
  bridge->invoke("take_pending_files", Json::object({}), [self, bridge](const Result<Json>& files) {
    if (!self || !files) return;
    for (const Json& path : files->asArray()) {
      const std::string_view text = path.stringOr("");
      if (text.size() < 6 || text.substr(text.size() - 6) != ".plenk") continue;
      bridge->invoke("read_diagram_file", Json::object({{"path", Json(std::string(text))}}),
                     [self](const Result<Json>& content) {
                       if (!self || !content) return;
                       const auto document = parseDocument(content->stringOr(""));
                       if (document) self->scene_->loadDocument(*document);
                     });
      return;
    }
  });
}

MainView::~MainView() {
  // The canvas and its panels watch the scene: they go first.
  delete editingArea_;
}

}  // namespace plenk
