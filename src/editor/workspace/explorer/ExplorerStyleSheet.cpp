/*
 * Supplies the Explorer's Qt style sheet as one template whose colours are brace-wrapped names
 * such as {border} and {panel2}, and hands it with the palette to themedStyleSheet. The selectors
 * match the object names that the tree, the name input and the menu give their widgets, so
 * renaming an object name means changing its rule here too.
 */
#include "editor/workspace/explorer/ExplorerStyleSheet.h"

#include "editor/theme/Palette.h"

namespace plenk {
namespace {

// Menu entries share one background for hover and focus, so walking them with the arrow keys looks
// like pointing at them. Setting add-line and sub-line to zero height removes the scroll bar's
// arrow buttons. The error banner uses the panel colour as text on the danger colour. The name
// field's selection colours match the current-file highlight the tree paints with accentSoft and
// accentSoftInk.
constexpr char16_t kTemplate[] = uR"(
#explorer {
  background: {background};
  border-right: 1px solid {border};
}
#explorerHeader {
  border-bottom: 1px solid {border};
}
#explorerTitle {
  color: {text};
  font-weight: 600;
  font-size: 13px;
}
#explorer QToolButton {
  border: none;
  border-radius: 6px;
  background: transparent;
}
#explorer QToolButton:hover {
  background: {panel2};
}
#explorer QToolButton:pressed {
  background: {border};
}
#explorerNoFolderText {
  color: {muted};
  font-size: 13px;
}
#explorerOpenFolderButton, #explorerChangeFolderButton {
  color: {text};
  background: {panel};
  border: 1px solid {border};
  border-radius: 6px;
  padding: 5px 12px;
  font-size: 13px;
}
#explorerOpenFolderButton:hover, #explorerChangeFolderButton:hover {
  background: {panel2};
}
#explorerOpenFolderButton:focus, #explorerChangeFolderButton:focus {
  border-color: {ring};
}
#explorerFoot {
  border-top: 1px solid {border};
}
#explorerError {
  color: {panel};
  background: {danger};
  padding: 6px 10px;
  font-size: 12px;
}
#explorerTree {
  background: transparent;
  border: none;
  font-size: 13px;
}
#explorerTree QScrollBar:vertical {
  background: transparent;
  width: 8px;
  margin: 0;
}
#explorerTree QScrollBar::handle:vertical {
  background: {border};
  border-radius: 4px;
  min-height: 24px;
}
#explorerTree QScrollBar::add-line:vertical, #explorerTree QScrollBar::sub-line:vertical {
  height: 0;
}
#explorerTree QScrollBar::add-page:vertical, #explorerTree QScrollBar::sub-page:vertical {
  background: transparent;
}
#explorerNameField {
  color: {text};
  background: {panel};
  border: 1px solid {accentStrong};
  border-radius: 4px;
  padding: 1px 4px;
  font-size: 13px;
  selection-background-color: {accentSoft};
  selection-color: {accentSoftInk};
}
#explorerInputError {
  color: {danger};
  font-weight: 700;
  font-size: 14px;
}
#explorerMenu {
  background: {panel};
  border: 1px solid {border};
}
#explorerMenuEntry {
  color: {text};
  background: transparent;
  border: none;
  border-radius: 5px;
  padding: 5px 14px 5px 10px;
  text-align: left;
  font-size: 13px;
}
#explorerMenuEntry:hover, #explorerMenuEntry:focus {
  background: {panel2};
}
#explorerMenuEntry[danger="true"] {
  color: {danger};
}
#explorerMenuDivider {
  background: {border};
}
)";

}  // namespace

// The template is passed as a view, not copied into a QString first.
QString explorerStyleSheet(const Palette& palette) { return themedStyleSheet(QStringView(kTemplate), palette); }

}  // namespace plenk
