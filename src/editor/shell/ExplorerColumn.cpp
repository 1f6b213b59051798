/*
 * Builds the explorer sidebar with two alternate faces. One is the full panel: a 40 px header with
 * the title and a collapse button, above a body that fills the rest. The other is a narrow strip
 * holding only an open button. setExpanded shows one face, hides the other, fixes the column's
 * width to match and emits expandedChanged. The constructor starts with the panel shown and the
 * strip hidden.
 */
#include "editor/shell/ExplorerColumn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/shell/ShellIcons.h"

namespace plenk {

namespace {

constexpr int kHeaderHeight = 40;
// A fixed grey used for both icon buttons.
const QColor kIconColor("#52525b");

// Builds a 30 px square auto-raised button with an 18 px icon, using the tooltip as its accessible
// name as well.
QToolButton* iconButton(QWidget* parent, const char* objectName, const QString& tooltip, SidebarIconAction action) {
  auto* button = new QToolButton(parent);
  button->setObjectName(objectName);
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setIcon(sidebarIcon(action, kIconColor));
  button->setIconSize(QSize(18, 18));
  button->setFixedSize(30, 30);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

ExplorerColumn::ExplorerColumn(QWidget* parent) : QWidget(parent) {
  setObjectName("explorer");
  // Without this attribute a plain QWidget would not paint a background set in a style sheet.
  setAttribute(Qt::WA_StyledBackground);

  panel_ = new QWidget(this);
  panel_->setObjectName("explorerPanel");
  auto* panelLayout = new QVBoxLayout(panel_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);

  auto* header = new QWidget(panel_);
  header->setObjectName("explorerHeader");
  header->setAttribute(Qt::WA_StyledBackground);
  header->setFixedHeight(kHeaderHeight);
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(14, 0, 6, 0);
  headerLayout->setSpacing(2);
  title_ = new QLabel(tr("Explorer"), header);
  title_->setObjectName("explorerTitle");
  // The stretch factor lets the title take the free width and pushes the collapse button to the
  // right edge.
  headerLayout->addWidget(title_, 1);
  QToolButton* collapse = iconButton(header, "explorerCollapseButton", tr("Collapse Explorer"),
                                     SidebarIconAction::collapse);
  headerLayout->addWidget(collapse);
  panelLayout->addWidget(header);

  body_ = new QWidget(panel_);
  body_->setObjectName("explorerBody");
  // The body takes all the height left below the fixed header.
  panelLayout->addWidget(body_, 1);

  strip_ = new QWidget(this);
  strip_->setObjectName("explorerStrip");
  auto* stripLayout = new QVBoxLayout(strip_);
  stripLayout->setContentsMargins(7, 5, 7, 0);
  QToolButton* open = iconButton(strip_, "explorerOpenButton", tr("Open Explorer"), SidebarIconAction::expand);
  stripLayout->addWidget(open, 0, Qt::AlignHCenter);
  // The stretch holds the open button at the top of the strip.
  stripLayout->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel_);
  layout->addWidget(strip_);

  connect(collapse, &QToolButton::clicked, this, [this] { setExpanded(false); });
  connect(open, &QToolButton::clicked, this, [this] { setExpanded(true); });

  strip_->hide();
  setFixedWidth(kExpandedWidth);
}

void ExplorerColumn::setExpanded(bool expanded) {
  // Repeating the current state returns early, so expandedChanged fires only on a real change.
  if (expanded == expanded_) return;
  expanded_ = expanded;
  panel_->setVisible(expanded);
  strip_->setVisible(!expanded);
  setFixedWidth(expanded ? kExpandedWidth : kCollapsedWidth);
  Q_EMIT expandedChanged(expanded);
}

}  // namespace plenk
