/*
 * Tests the layout logic under the explorer without widgets, except for icon drawing. explorerRows
 * flattens a workspace tree into rows, given a collapse predicate and an input naming a folder
 * that gets a new item or a path being renamed. dropFolderRow then picks, from those rows, the
 * folder a drop lands in. Trees are built by hand with the file and folder helpers, and facts
 * reduces each row to the compared fields so expectations read as small tables. Icon choice and
 * drawing, menu labels and import notices are checked alongside.
 */
#include <gtest/gtest.h>

#include <QPixmap>
#include <set>

#include "../../shell/WidgetsApp.h"

#include "editor/workspace/explorer/Explorer.h"
#include "editor/workspace/explorer/ExplorerIcons.h"
#include "editor/workspace/explorer/ExplorerRows.h"
#include "editor/workspace/explorer/NewDiagramKinds.h"

namespace plenk {
namespace {

// Builds a file node whose name is the last path component; the diagram type is left empty unless
// given.
WorkspaceNode file(std::string path, std::optional<std::string> type = std::nullopt) {
  WorkspaceNode node;
  node.name = lastPathComponent(path);
  node.path = std::move(path);
  node.diagramType = std::move(type);
  return node;
}

WorkspaceNode folder(std::string path, std::vector<WorkspaceNode> children) {
  WorkspaceNode node;
  node.name = lastPathComponent(path);
  node.path = std::move(path);
  node.isDir = true;
  node.children = std::move(children);
  return node;
}

// /w: a/ (b/ (deep.plenk), mid.plenk), top.plenk
WorkspaceNode sampleTree() {
  return folder("/w", {folder("/w/a", {folder("/w/a/b", {file("/w/a/b/deep.plenk")}), file("/w/a/mid.plenk")}),
                       file("/w/top.plenk")});
}

// The fields compared per row. parent is the row index of the enclosing folder, or -1 in the root.
// end is the index of the first row after the folder's listed content, so a folder with nothing
// listed has end equal to its own index plus one.
struct RowFacts {
  std::string what;  // path, or "+" for the new item
  int depth;
  int indent;
  int parent;
  int end;  // folders only
  friend bool operator==(const RowFacts&, const RowFacts&) = default;
};

// The new item has no node, so it appears as "+"; end is zeroed for non-folders so only folders'
// ends are compared.
std::vector<RowFacts> facts(const std::vector<ExplorerRow>& rows) {
  std::vector<RowFacts> out;
  for (const ExplorerRow& row : rows) {
    const bool folderRow = row.kind == ExplorerRow::Kind::folder;
    out.push_back({row.node ? row.node->path : "+", row.depth, explorerRowIndent(row), row.parent,
                   folderRow ? row.end : 0});
  }
  return out;
}

// Lets gtest print a mismatched row compactly instead of as raw bytes.
void PrintTo(const RowFacts& f, std::ostream* os) {
  *os << "{" << f.what << " d" << f.depth << " x" << f.indent << " p" << f.parent << " e" << f.end << "}";
}

TEST(ExplorerRows, ListsExpandedContentWithIndentsAndInputs) {
  const WorkspaceNode tree = sampleTree();
  struct Case {
    const char* name;
    std::set<std::string> collapsed;
    ExplorerRowsInput input;
    std::vector<RowFacts> rows;
  };
  // Indents step 14 per depth, with files and the new item 4 further in than folders: a folder at
  // depth 0 sits at 4, at depth 1 at 18; a file at depth 0 sits at 8, at depth 1 at 22 (8 + 14),
  // at depth 2 at 36 (8 + 28). A new item placed ahead of rows shifts their indices, so every
  // later parent and end moves by one, as in the root case where a's end goes from 4 to 5.
  const std::vector<Case> cases = {
      {"all expanded",
       {},
       {},
       {{"/w/a", 0, 4, -1, 4},
        {"/w/a/b", 1, 18, 0, 3},
        {"/w/a/b/deep.plenk", 2, 36, 1, 0},
        {"/w/a/mid.plenk", 1, 22, 0, 0},
        {"/w/top.plenk", 0, 8, -1, 0}}},
      {"inner folder collapsed",
       {"/w/a/b"},
       {},
       {{"/w/a", 0, 4, -1, 3}, {"/w/a/b", 1, 18, 0, 2}, {"/w/a/mid.plenk", 1, 22, 0, 0}, {"/w/top.plenk", 0, 8, -1, 0}}},
      {"new item in the root comes first",
       {},
       {std::string("/w"), std::nullopt},
       {{"+", 0, 8, -1, 0},
        {"/w/a", 0, 4, -1, 5},
        {"/w/a/b", 1, 18, 1, 4},
        {"/w/a/b/deep.plenk", 2, 36, 2, 0},
        {"/w/a/mid.plenk", 1, 22, 1, 0},
        {"/w/top.plenk", 0, 8, -1, 0}}},
      {"new item heads its folder's content",
       {},
       {std::string("/w/a/b"), std::nullopt},
       {{"/w/a", 0, 4, -1, 5},
        {"/w/a/b", 1, 18, 0, 4},
        {"+", 2, 36, 1, 0},
        {"/w/a/b/deep.plenk", 2, 36, 1, 0},
        {"/w/a/mid.plenk", 1, 22, 0, 0},
        {"/w/top.plenk", 0, 8, -1, 0}}},
      {"new item in a collapsed folder waits unseen",
       {"/w/a"},
       {std::string("/w/a/b"), std::nullopt},
       {{"/w/a", 0, 4, -1, 1}, {"/w/top.plenk", 0, 8, -1, 0}}},
  };
  for (const Case& c : cases) {
    const auto rows =
        explorerRows(tree, [&](std::string_view path) { return c.collapsed.count(std::string(path)) > 0; }, c.input);
    EXPECT_EQ(facts(rows), c.rows) << c.name;
  }
}

TEST(ExplorerRows, RenamedRowKeepsItsPlaceAndContent) {
  const WorkspaceNode tree = sampleTree();
  // The second input field names the row being renamed, here the folder a.
  const auto rows = explorerRows(tree, [](std::string_view) { return false; }, {std::nullopt, std::string("/w/a")});
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[0].renaming);
  // The renamed folder keeps its end of 4, so its content stays listed under the input.
  EXPECT_EQ(rows[0].end, 4);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(rows[i].renaming);
}

TEST(ExplorerRows, DropsGoToTheInnermostExpandedFolder) {
  const WorkspaceNode tree = sampleTree();
  const auto expanded = explorerRows(tree, [](std::string_view) { return false; }, {});
  // a, b, deep, mid, top
  EXPECT_EQ(dropFolderRow(expanded, 0), 0);   // an expanded folder's own row
  // deep.plenk at row 2 gives row 1, its folder b.
  EXPECT_EQ(dropFolderRow(expanded, 2), 1);   // a file counts as its folder
  // mid.plenk at row 3 gives row 0, its folder a.
  EXPECT_EQ(dropFolderRow(expanded, 3), 0);
  EXPECT_EQ(dropFolderRow(expanded, 4), -1);  // a file of the root
  const auto collapsed = explorerRows(tree, [](std::string_view path) { return path == "/w/a/b"; }, {});
  // a, b (collapsed), mid, top: a closed folder's row is content of the folder around it
  EXPECT_EQ(dropFolderRow(collapsed, 1), 0);
}

TEST(ExplorerIcons, EachNodeGetsTheIconOfItsKind) {
  // The kind comes from the diagram type for documents. An unknown type such as "sequence", or
  // none, falls back to the plain document icon. The extension test ignores letter case, since
  // ".PlenkLib" is a library.
  const std::vector<std::pair<WorkspaceNode, ExplorerIcon>> cases = {
      {folder("/w/a", {}), ExplorerIcon::folder},
      {file("/w/x.plenk", "freestyle"), ExplorerIcon::freestyle},
      {file("/w/x.plenk", "flowchart"), ExplorerIcon::flowchart},
      {file("/w/x.plenk", "object"), ExplorerIcon::object},
      {file("/w/x.plenk", "er"), ExplorerIcon::er},
      {file("/w/x.plenk", "mindmap"), ExplorerIcon::mindmap},
      {file("/w/x.plenk", "sequence"), ExplorerIcon::document},
      {file("/w/x.plenk"), ExplorerIcon::document},
      {file("/w/x.PlenkLib"), ExplorerIcon::library},
      // A library is a library whatever kind the host read from it.
      {file("/w/x.plenklib", "flowchart"), ExplorerIcon::library},
  };
  for (const auto& [node, icon] : cases) EXPECT_EQ(nodeIcon(node), icon) << node.path;
}

TEST(ExplorerIcons, KindIconsAreDistinctAndDrawn) {
  testing::widgetsApp();
  const ExplorerIcon icons[] = {ExplorerIcon::freestyle, ExplorerIcon::flowchart, ExplorerIcon::object,
                                ExplorerIcon::er,        ExplorerIcon::mindmap,   ExplorerIcon::library,
                                ExplorerIcon::folder,    ExplorerIcon::document,  ExplorerIcon::chevronDown,
                                ExplorerIcon::chevronRight, ExplorerIcon::plus};
  std::set<QByteArray> seen;
  for (const ExplorerIcon icon : icons) {
    // Each icon is drawn at three ratios; 16 by 16 at 1.25 must be exactly 20 by 20 pixels.
    for (const qreal ratio : {1.0, 1.25, 2.0}) {
      // Asked for at an odd ratio, the icon is drawn at exactly that many pixels.
      const QPixmap pixmap = explorerIcon(icon, Qt::black).pixmap(QSize(16, 16), ratio);
      EXPECT_EQ(pixmap.size(), QSize(16, 16) * ratio) << static_cast<int>(icon);
      EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
      if (ratio != 2.0) continue;
      const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
      // Only the 2.0 drawings are kept, as raw ARGB bytes in a set.
      seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
  }
  // A set as large as the icon list means no two icons drew the same pixels.
  EXPECT_EQ(seen.size(), std::size(icons));
}

TEST(ExplorerTexts, MenuLabelsAndImportNotices) {
  std::vector<std::string> labels;
  for (const NewDiagramKind& kind : kNewDiagramKinds) labels.push_back(newKindEntryLabel(kind));
  EXPECT_EQ(labels, (std::vector<std::string>{"New freestyle", "New flow chart", "New class diagram",
                                              "New er diagram", "New mind map"}));
  // Zero has its own wording; one and twelve check the singular and plural of "asset".
  EXPECT_EQ(libraryImportNotice(0), "No new assets - everything in that library is already here.");
  EXPECT_EQ(libraryImportNotice(1), "Imported 1 asset into the library.");
  EXPECT_EQ(libraryImportNotice(12), "Imported 12 assets into the library.");
}

}  // namespace
}  // namespace plenk
