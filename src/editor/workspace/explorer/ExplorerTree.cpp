/*
 * Paints the workspace tree as fixed-height rows in a scroll area and turns presses into open,
 * move, expand and menu requests. setTree, the expand calls and the calls that open or close an
 * input all end in rebuild, which recomputes rows_ with explorerRows; layoutContent then sets the
 * scroll range and placeInputs lays the name inputs over their rows. Hit tests and painting share
 * rowBox, so a row's place on screen follows from kTopPadding, its index and the scroll value. A
 * left press on a file records press_, moving past kDragThreshold turns it into a drag with a
 * floating label, and the release emits either openRequested or moveRequested.
 */
#include "editor/workspace/explorer/ExplorerTree.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <cmath>

#include "editor/theme/ThemeStore.h"
#include "editor/workspace/explorer/ExplorerDragLabel.h"
#include "editor/workspace/explorer/ExplorerNameInput.h"
#include "host/PathText.h"

namespace plenk {
namespace {

constexpr int kTopPadding = 4;
constexpr int kBottomPadding = 8;
constexpr int kIconSize = 16;
constexpr int kIconGap = 6;
constexpr int kChevronWidth = 14;
constexpr int kPlusSize = 20;
constexpr int kRightMargin = 6;
constexpr int kDotDiameter = 7;
constexpr int kHintMargin = 12;

const char* const kEmptyHint = "No items yet. Right-click to create a diagram or folder.";

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// Walks the new tree once: which collapsed folders still exist, and whether
// the inputs' places are still there.
struct TreeCheck {
  const std::unordered_set<std::string>& collapsed;
  const std::optional<std::string>& newItemDir;
  const std::optional<std::string>& renamePath;
  std::unordered_set<std::string> stillCollapsed;
  bool newItemDirFound = false;
  bool renamePathFound = false;

  void visit(const WorkspaceNode& node) {
    // A rename target may be a file or a folder, so it is checked before the early return for
    // files.
    if (renamePath && node.path == *renamePath) renamePathFound = true;
    if (!node.isDir) return;
    if (newItemDir && node.path == *newItemDir) newItemDirFound = true;
    // Only closed folders that still exist are kept, so a deleted folder's path does not stay
    // closed for a later folder of the same name.
    if (!collapsed.empty() && collapsed.count(node.path)) stillCollapsed.insert(node.path);
    for (const WorkspaceNode& child : node.children) visit(child);
  }
};

}  // namespace

ExplorerTree::ExplorerTree(const ThemeStore& theme, QWidget* parent) : QAbstractScrollArea(parent), theme_(theme) {
  setObjectName("explorerTree");
  setFrameShape(QFrame::NoFrame);
  // Focus moves here only where a press would take it from a text field; a
  // press on a file keeps it where it is.
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The scroll bar offers no menu of its own.
  verticalScrollBar()->setContextMenuPolicy(Qt::PreventContextMenu);
  // Tracking delivers moves with no button held, which the hover highlight and the plus button
  // need.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  viewport()->setContextMenuPolicy(Qt::DefaultContextMenu);
}

ExplorerTree::~ExplorerTree() {
  if (dragLabel_) delete dragLabel_;
}

void ExplorerTree::setTree(std::shared_ptr<const WorkspaceNode> tree) {
  tree_ = std::move(tree);
  std::optional<std::string> newItemDir;
  if (newItem_) newItemDir = newItem_->dir;
  // check reads collapsed_ by reference while the walk builds the new set, so collapsed_ is
  // replaced only after the walk.
  TreeCheck check{collapsed_, newItemDir, renamePath_, {}, false, false};
  if (tree_) check.visit(*tree_);
  collapsed_ = std::move(check.stillCollapsed);
  // An input whose folder or entry went away with the refresh has nothing
  // left to name.
  if (newItem_ && !check.newItemDirFound) {
    newItem_.reset();
    dismissInput(newItemInput_);
  }
  if (renamePath_ && !check.renamePathFound) {
    renamePath_.reset();
    dismissInput(renameInput_);
  }
  rebuild();
}

void ExplorerTree::setCurrentFile(const std::optional<std::string>& path, bool dirty) {
  // Nothing to repaint when neither the path nor the dirty state changed.
  if (path == currentFile_ && dirty == dirty_) return;
  currentFile_ = path;
  dirty_ = dirty;
  viewport()->update();
}

ExplorerNameInput* ExplorerTree::newItemInput() const { return newItemInput_; }

ExplorerNameInput* ExplorerTree::renameInput() const { return renameInput_; }

ExplorerDragLabel* ExplorerTree::dragLabel() const { return dragLabel_; }

// The set holds only closed folders, so any folder not in it, including one never seen, counts as
// expanded.
bool ExplorerTree::isFolderExpanded(std::string_view path) const { return !collapsed_.count(std::string(path)); }

void ExplorerTree::setFolderExpanded(const std::string& path, bool expanded) {
  if (expanded == isFolderExpanded(path)) return;
  if (expanded) collapsed_.erase(path);
  else collapsed_.insert(path);
  rebuild();
}

ExplorerNameInput* ExplorerTree::makeInput(ExplorerIcon icon, const QString& placeholder) {
  auto* input = new ExplorerNameInput(icon, placeholder, theme_, viewport());
  // The field has its text menu; the rest of the row has none.
  input->setContextMenuPolicy(Qt::PreventContextMenu);
  // Shown, and given the focus, once its row is laid out.
  input->hideQuietly();
  return input;
}

void ExplorerTree::dismissInput(QPointer<ExplorerNameInput>& input) {
  if (!input) return;
  // A hidden field would hand its focus on to the next control in the
  // window, which then shows a keyboard focus ring nobody asked for.
  if (input->hasFocus()) input->clearFocus();
  input->hideQuietly();
  // Its own signal may be what closes it: let that finish first.
  input->deleteLater();
  // Clearing the pointer at once keeps later calls from touching an input already queued for
  // deletion.
  input = nullptr;
}

ExplorerNameInput* ExplorerTree::openNewItem(NewItem item) {
  // An earlier new-item input is dropped first, so only the newest one is kept.
  newItem_.reset();
  dismissInput(newItemInput_);
  // With no type given the input shows the Freestyle icon; otherwise the icon of the named kind.
  const DiagramKind kind = item.diagramType.empty() ? DiagramKind::Freestyle : diagramKindOf(item.diagramType);
  newItemInput_ = makeInput(item.folder ? ExplorerIcon::folder : kindIcon(kind),
                            item.folder ? "folder-name" : "diagram-name");
  // newItem_ is set before rebuild, so the row builder places the input row in the target folder.
  newItem_ = std::move(item);
  rebuild();
  return newItemInput_;
}

void ExplorerTree::closeNewItem() {
  newItem_.reset();
  dismissInput(newItemInput_);
  rebuild();
}

ExplorerNameInput* ExplorerTree::openRename(const WorkspaceNode& node) {
  renamePath_.reset();
  dismissInput(renameInput_);
  renameInput_ = makeInput(nodeIcon(node), QString());
  // The field starts with the current display name fully selected, so typing replaces it.
  renameInput_->field()->setText(qtext(nodeDisplayName(node)));
  renameInput_->field()->selectAll();
  renamePath_ = node.path;
  rebuild();
  return renameInput_;
}

void ExplorerTree::closeRename() {
  renamePath_.reset();
  dismissInput(renameInput_);
  rebuild();
}

void ExplorerTree::rebuild() {
  rows_.clear();
  if (tree_) {
    ExplorerRowsInput input;
    if (newItem_) input.newItemDir = newItem_->dir;
    input.renamePath = renamePath_;
    rows_ = explorerRows(
        *tree_, [this](std::string_view path) { return !collapsed_.empty() && collapsed_.count(std::string(path)); },
        input);
  }
  // Row indices can shift in a rebuild, so the hovered row and a half-done folder press are
  // dropped, while a running drag picks its target again at its last position.
  hoverRow_ = -1;
  folderPress_.reset();
  if (isDragging()) {
    dropRow_ = targetAt(lastDragPos_);
  }
  layoutContent();
}

void ExplorerTree::layoutContent() {
  QScrollBar* bar = verticalScrollBar();
  const int viewHeight = viewport()->height();
  bar->setPageStep(viewHeight);
  bar->setSingleStep(kExplorerRowHeight);
  // Ten rows give 4 + 260 + 8 = 272 pixels of content; in a view 200 pixels high the bar ranges
  // from 0 to 72.
  bar->setRange(0, std::max(0, contentHeight() - viewHeight));
  placeInputs();
  viewport()->update();
}

int ExplorerTree::contentHeight() const {
  int height = kTopPadding + static_cast<int>(rows_.size()) * kExplorerRowHeight + kBottomPadding;
  // The hint adds room for three rows below whatever rows there are.
  if (showsEmptyHint()) height += 3 * kExplorerRowHeight;
  return height;
}

// Only a loaded root with no children gets the hint; with no tree at all nothing is listed.
bool ExplorerTree::showsEmptyHint() const { return tree_ && tree_->children.empty(); }

void ExplorerTree::placeInputs() {
  placeInput(newItemInput_, newItemRow());
  int renameRow = -1;
  if (renamePath_) renameRow = rowOf(*renamePath_);
  placeInput(renameInput_, renameRow);
}

void ExplorerTree::placeInput(ExplorerNameInput* input, int row) {
  if (!input) return;
  // -1 means the input's row is not listed, for instance under a closed folder; the quiet hide
  // keeps that from counting as a submit.
  if (row < 0) {
    if (!input->isHidden()) input->hideQuietly();
    return;
  }
  const QRect box = rowBox(row);
  const int left = explorerRowIndent(rows_[static_cast<std::size_t>(row)]);
  // The input is at least 40 pixels wide even in a narrow view, and is inset one pixel at the top
  // and bottom of the row.
  input->setGeometry(left, box.top() + 1, std::max(40, box.width() - left - 2), box.height() - 2);
  if (input->isHidden()) {
    // The input comes into sight (opened now, or its folder was opened):
    // it takes the focus at once.
    input->show();
    input->field()->setFocus(Qt::OtherFocusReason);
    QScrollBar* bar = verticalScrollBar();
    // Scrolls only as far as needed: a box top at -10 moves the bar up by 10; a bottom at 215 in a
    // view 200 pixels high moves it down by 16.
    if (box.top() < 0) bar->setValue(bar->value() + box.top());
    else if (box.bottom() >= viewport()->height()) bar->setValue(bar->value() + box.bottom() + 1 - viewport()->height());
  }
}

int ExplorerTree::rowOf(std::string_view path) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].node && rows_[i].node->path == path) return static_cast<int>(i);
  }
  return -1;
}

int ExplorerTree::newItemRow() const {
  if (!newItem_) return -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].kind == ExplorerRow::Kind::newItem) return static_cast<int>(i);
  }
  return -1;
}

QRect ExplorerTree::rowBox(int row) const {
  // Row 3 at scroll 30 has its top at 4 + 78 - 30 = 52 in the viewport.
  const int top = kTopPadding + row * kExplorerRowHeight - verticalScrollBar()->value();
  return QRect(0, top, viewport()->width(), kExplorerRowHeight);
}

QRect ExplorerTree::plusBox(int row) const {
  const QRect box = rowBox(row);
  return QRect(box.right() + 1 - kRightMargin - kPlusSize, box.top() + (box.height() - kPlusSize) / 2, kPlusSize,
               kPlusSize);
}

QRect ExplorerTree::dotBox(int row) const {
  const QRect box = rowBox(row);
  // A little larger than the dot, so its tooltip is easy to reach.
  const int side = kDotDiameter + 6;
  // The 13-pixel box ends 4 pixels further in than the plus box would and is centred on the row's
  // height.
  return QRect(box.right() + 1 - kRightMargin - 4 - side, box.top() + (box.height() - side) / 2, side, side);
}

int ExplorerTree::rowAt(QPoint pos) const {
  const int y = pos.y() + verticalScrollBar()->value() - kTopPadding;
  // Points above the first row or outside the viewport hit no row; below that, integer division
  // maps each 26-pixel band to one row.
  if (y < 0 || !viewport()->rect().contains(pos)) return -1;
  const int row = y / kExplorerRowHeight;
  // Past the last row is -1 as well, which targetAt turns into the root.
  return row < static_cast<int>(rows_.size()) ? row : -1;
}

QRect ExplorerTree::rowRect(std::string_view path) const {
  const int row = rowOf(path);
  return row < 0 ? QRect() : rowBox(row);
}

QRect ExplorerTree::newItemRect() const {
  const int row = newItemRow();
  return row < 0 ? QRect() : rowBox(row);
}

QRect ExplorerTree::plusButtonRect(std::string_view folderPath) const {
  const int row = rowOf(folderPath);
  if (row < 0 || rows_[static_cast<std::size_t>(row)].kind != ExplorerRow::Kind::folder) return QRect();
  return plusBox(row);
}

QRect ExplorerTree::dirtyDotRect() const {
  if (!currentFile_ || !dirty_) return QRect();
  const int row = rowOf(*currentFile_);
  if (row < 0 || rows_[static_cast<std::size_t>(row)].kind != ExplorerRow::Kind::file) return QRect();
  return dotBox(row);
}

QString ExplorerTree::toolTipAt(QPoint pos) const {
  const int row = rowAt(pos);
  if (row < 0) return QString();
  const ExplorerRow& r = rows_[static_cast<std::size_t>(row)];
  if (!r.node || r.renaming) return QString();
  // Folder rows show a tooltip only over the plus button.
  if (r.kind == ExplorerRow::Kind::folder) return plusBox(row).contains(pos) ? QString("New diagram") : QString();
  if (dirtyDotRect().contains(pos)) return "Unsaved";
  // Other file rows show their path as readablePathText writes it.
  return qtext(readablePathText(r.node->path));
}

std::optional<std::string> ExplorerTree::dropTarget() const {
  if (!isDragging() || dropRow_ == kNoTarget || !tree_) return std::nullopt;
  // The root target stands for the tree's own path rather than for a row.
  if (dropRow_ == kRootTarget) return tree_->path;
  return rows_[static_cast<std::size_t>(dropRow_)].node->path;
}

int ExplorerTree::targetAt(QPoint pos) const {
  if (!tree_ || !viewport()->rect().contains(pos)) return kNoTarget;
  const int row = rowAt(pos);
  // Inside the viewport but on no row, a drop goes to the root; on a row, it goes to the folder
  // that dropFolderRow picks.
  return row < 0 ? kRootTarget : dropFolderRow(rows_, row);
}

bool ExplorerTree::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: {
      auto* help = static_cast<QHelpEvent*>(event);
      const QString text = toolTipAt(help->pos());
      if (text.isEmpty()) QToolTip::hideText();
      else QToolTip::showText(help->globalPos(), text, viewport());
      // The event counts as handled either way, and an empty text hides any tooltip left from
      // before.
      return true;
    }
    case QEvent::Leave:
      if (hoverRow_ != -1) {
        hoverRow_ = -1;
        viewport()->update();
      }
      break;
    default:
      break;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void ExplorerTree::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  layoutContent();
}

// Rows are painted from the scroll value and never shifted as pixels, so a scroll only moves the
// inputs and repaints.
void ExplorerTree::scrollContentsBy(int, int) {
  placeInputs();
  viewport()->update();
}

void ExplorerTree::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int row = rowAt(pos);
  const ExplorerRow* r = row >= 0 ? &rows_[static_cast<std::size_t>(row)] : nullptr;
  // A left press on a file row that is not being renamed is the only press that may open the file
  // or start a drag.
  const bool filePress = event->button() == Qt::LeftButton && r && r->kind == ExplorerRow::Kind::file && !r->renaming;
  if (!filePress) {
    // As anywhere outside a text field, the press ends the editing of one.
    setFocus(Qt::MouseFocusReason);
  }
  if (event->button() != Qt::LeftButton || !r || r->renaming) return;
  if (filePress) {
    // The file's folder is the root when its row has no parent; it is kept so that a drop back
    // into the same folder is ignored.
    press_ = Press{r->node->path, r->parent < 0 ? tree_->path : rows_[static_cast<std::size_t>(r->parent)].node->path,
                   qtext(nodeDisplayName(*r->node)), nodeIcon(*r->node), pos};
    return;
  }
  // Folders act on release; the press only records whether it began on the plus button.
  if (r->kind == ExplorerRow::Kind::folder) folderPress_ = FolderPress{r->node->path, plusBox(row).contains(pos)};
}

void ExplorerTree::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (press_) {
    updateDrag(pos);
    return;
  }
  // Hover follows only moves with no button held.
  if (event->buttons() != Qt::NoButton) return;
  const int row = rowAt(pos);
  // Also repaint when the pointer crosses the edge of the plus box within the same row, since its
  // background depends on hoverPos_.
  const bool plusChanged = row >= 0 && plusBox(row).contains(pos) != plusBox(row).contains(hoverPos_);
  hoverPos_ = pos;
  if (row != hoverRow_ || plusChanged) {
    hoverRow_ = row;
    viewport()->update();
  }
}

void ExplorerTree::updateDrag(QPoint pos) {
  if (!press_->active) {
    const QPoint moved = pos - press_->at;
    // Within the threshold distance the press can still be a click; once past it the drag starts
    // and the label is made.
    if (std::hypot(moved.x(), moved.y()) <= kDragThreshold) return;
    press_->active = true;
    dragLabel_ = new ExplorerDragLabel(window(), press_->icon, press_->name, theme_);
  }
  lastDragPos_ = pos;
  // The label is placed in window coordinates, since it belongs to the window rather than to the
  // viewport.
  dragLabel_->follow(viewport()->mapTo(window(), pos));
  const int target = targetAt(pos);
  if (target != dropRow_) {
    dropRow_ = target;
    viewport()->update();
  }
}

void ExplorerTree::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  if (press_) {
    // A copy is taken because endDrag resets press_ before the signals go out.
    const Press press = *press_;
    // The release position is applied first, so the target matches where the button was let go.
    if (press.active) updateDrag(pos);
    const std::optional<std::string> target = dropTarget();
    endDrag();
    if (!press.active) {
      Q_EMIT openRequested(press.path);
    } else if (target && *target != press.folder) {
      // Dropped where it already lies, the file stays without asking the disk.
      Q_EMIT moveRequested(press.path, *target);
    }
    return;
  }
  if (!folderPress_) return;
  const FolderPress press = *folderPress_;
  folderPress_.reset();
  const int row = rowAt(pos);
  // The release must land on the same folder's row as the press, otherwise nothing happens.
  if (row < 0 || rowOf(press.path) != row) return;
  if (press.plus && plusBox(row).contains(pos)) {
    // The kind menu is anchored 5 pixels below the bottom-left of the plus box, in global
    // coordinates.
    const QPoint below = viewport()->mapToGlobal(plusBox(row).bottomLeft() + QPoint(0, 1 + 4));
    // The folder opens before the menu, so the row of the new item it leads to can be listed
    // inside it.
    setFolderExpanded(press.path, true);
    Q_EMIT kindMenuRequested(press.path, below);
    return;
  }
  setFolderExpanded(press.path, !isFolderExpanded(press.path));
}

void ExplorerTree::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click on a file would open it once more.
  const int row = rowAt(event->position().toPoint());
  if (row >= 0 && rows_[static_cast<std::size_t>(row)].kind == ExplorerRow::Kind::file) return;
  // Other rows handle the second press like a first one, so each release of a double click on a
  // folder toggles it.
  mousePressEvent(event);
}

void ExplorerTree::endDrag() {
  press_.reset();
  dropRow_ = kNoTarget;
  if (dragLabel_) {
    dragLabel_->hide();
    dragLabel_->deleteLater();
    dragLabel_ = nullptr;
  }
  viewport()->update();
}

void ExplorerTree::hideEvent(QHideEvent* event) {
  QAbstractScrollArea::hideEvent(event);
  // Hiding in the middle of a drag ends it, so no label is left behind waiting for a release.
  if (press_) endDrag();
}

void ExplorerTree::contextMenuEvent(QContextMenuEvent* event) {
  if (!tree_) return;
  const int row = rowAt(event->pos());
  const ExplorerRow* r = row >= 0 ? &rows_[static_cast<std::size_t>(row)] : nullptr;
  // Input rows have the field's own text menu, and nothing around it.
  if (r && (!r->node || r->renaming)) return;
  // A press on no row sends a null node, standing for the root.
  Q_EMIT contextMenuRequested(event->globalPos(), r ? r->node : nullptr);
}

void ExplorerTree::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(font());
  // The drop highlight is painted first, so the rows draw over it.
  if (isDragging() && dropRow_ != kNoTarget) paintDropTarget(painter);
  const int scroll = verticalScrollBar()->value();
  const QRect area = event->rect();
  // With scroll 0 and an update area from y 30 to 80, rows 1 to 2 are repainted: (30 - 4) / 26 = 1
  // and (80 - 4) / 26 = 2.
  const int first = std::max(0, (area.top() + scroll - kTopPadding) / kExplorerRowHeight);
  const int last =
      std::min(static_cast<int>(rows_.size()) - 1, (area.bottom() + scroll - kTopPadding) / kExplorerRowHeight);
  for (int i = first; i <= last; ++i) paintRow(painter, i, rowBox(i));
  if (showsEmptyHint()) paintEmptyHint(painter);
}

void ExplorerTree::paintDropTarget(QPainter& painter) {
  const Palette& palette = theme_.palette();
  QRectF box;
  if (dropRow_ == kRootTarget) {
    box = QRectF(viewport()->rect()).adjusted(2, 2, -2, -2);
  } else {
    const ExplorerRow& row = rows_[static_cast<std::size_t>(dropRow_)];
    const QRect top = rowBox(dropRow_);
    // The highlight spans the folder's row and every row it lists, up to end: end 7 on row 3
    // covers four rows.
    box = QRectF(2, top.top(), top.width() - 4, (row.end - dropRow_) * kExplorerRowHeight);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette.panel2);
  painter.drawRoundedRect(box, 6, 6);
  painter.setPen(QPen(palette.accentStrong, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
}

void ExplorerTree::paintRow(QPainter& painter, int index, const QRect& box) {
  const ExplorerRow& row = rows_[static_cast<std::size_t>(index)];
  if (!row.node || row.renaming) return;  // the input covers it
  const Palette& palette = theme_.palette();
  const bool folder = row.kind == ExplorerRow::Kind::folder;
  // Only file rows can be current; a folder never takes the current highlight.
  const bool current = !folder && currentFile_ && row.node->path == *currentFile_;
  // Hover is not shown while dragging, so only the drop target stands out.
  const bool hovered = index == hoverRow_ && !isDragging();
  const QRectF back = QRectF(box).adjusted(4, 1, -4, -1);
  QColor ink = palette.text;
  QColor iconInk = palette.muted;
  if (current) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.accentSoft);
    painter.drawRoundedRect(back, 5, 5);
    ink = palette.accentSoftInk;
    iconInk = palette.accentSoftInk;
  } else if (hovered) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.panel2);
    painter.drawRoundedRect(back, 5, 5);
  }

  int x = explorerRowIndent(row);
  const double middle = box.top() + box.height() / 2.0;
  if (folder) {
    paintExplorerIcon(painter, row.expanded ? ExplorerIcon::chevronDown : ExplorerIcon::chevronRight,
                      QRectF(x, middle - 6, 12, 12), palette.muted);
    x += kChevronWidth;
  }
  paintExplorerIcon(painter, nodeIcon(*row.node), QRectF(x, middle - kIconSize / 2.0, kIconSize, kIconSize), iconInk);
  x += kIconSize + kIconGap;

  // right is the text's right limit, pulled in by the plus button and the dot when they are shown.
  int right = box.right() + 1 - kRightMargin - 4;
  if (folder && hovered) {
    const QRect plus = plusBox(index);
    if (plus.contains(hoverPos_)) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(palette.border);
      painter.drawRoundedRect(QRectF(plus), 5, 5);
    }
    paintExplorerIcon(painter, ExplorerIcon::plus, QRectF(plus).adjusted(3, 3, -3, -3), palette.text);
    right = plus.left() - 4;
  }
  if (current && dirty_) {
    const QRect dot = dotBox(index);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.warn);
    // The half-pixel shift puts the centre in the middle of the box's central pixel.
    painter.drawEllipse(QPointF(dot.center()) + QPointF(0.5, 0.5), kDotDiameter / 2.0, kDotDiameter / 2.0);
    right = dot.left() - 2;
  }
  const QRect textBox(x, box.top(), std::max(0, right - x), box.height());
  painter.setPen(ink);
  // Long names are cut with an ellipsis to fit the text box.
  painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                   painter.fontMetrics().elidedText(qtext(nodeDisplayName(*row.node)), Qt::ElideRight,
                                                    textBox.width()));
}

void ExplorerTree::paintEmptyHint(QPainter& painter) {
  // The hint starts just below the last row and moves with the scroll.
  const int top = kTopPadding + static_cast<int>(rows_.size()) * kExplorerRowHeight - verticalScrollBar()->value();
  const QRect box(kHintMargin, top + 6, viewport()->width() - 2 * kHintMargin, 3 * kExplorerRowHeight);
  painter.setPen(theme_.palette().muted);
  painter.drawText(box, Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, kEmptyHint);
}

}  // namespace plenk
