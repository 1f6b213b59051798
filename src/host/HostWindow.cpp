#include "host/HostWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace plenk {

HostWindow::HostWindow(const WindowConfig& config, QWidget* page) : label_(config.label) {
  setWindowFlag(Qt::Window);
  if (config.frameless) setWindowFlag(Qt::FramelessWindowHint);
  setWindowTitle(config.title);
  setObjectName(config.label);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(page);
  setMinimumSize(config.minimumInnerSize);
  resize(config.innerSize);
}

void HostWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted()) emit closed();
}

void bringToFront(QWidget& window) {
  if (window.isMinimized()) window.showNormal();
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace plenk
