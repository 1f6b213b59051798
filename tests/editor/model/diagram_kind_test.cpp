/*
 * Checks the round trip between diagram kinds and their texts, how ER notation names are read,
 * that each kind offered for a new document is distinct and carries into its default document, and
 * that an unrecognised kind text is written back unchanged.
 */
#include <gtest/gtest.h>

#include <set>

#include "editor/model/DiagramKind.h"
#include "editor/model/Document.h"

namespace plenk {
namespace {

TEST(DiagramKind, EveryTextMapsBackToItsKindAndOddTextsToOther) {
  // Stops one short of kDiagramKindCount, so the last kind is not round-tripped; Other, whose text
  // is empty, could not map back.
  for (std::size_t i = 0; i + 1 < kDiagramKindCount; ++i) {
    const auto kind = static_cast<DiagramKind>(i);
    EXPECT_EQ(diagramKindOf(diagramKindText(kind)), kind) << diagramKindText(kind);
  }
  EXPECT_EQ(diagramKindText(DiagramKind::Other), "");
  // Matching is exact: a capital letter, a trailing space or the word other itself all read as
  // Other.
  for (std::string_view odd : {"", "Flowchart", "mind map", "er ", "timeline", "other"}) {
    EXPECT_EQ(diagramKindOf(odd), DiagramKind::Other) << odd;
  }
}

TEST(DiagramKind, ANotationNobodyKnowsDrawsAsCrowsFootButNamesNeither) {
  EXPECT_EQ(erNotationOf("chen"), ErNotation::Chen);
  for (std::string_view odd : {"crowsfoot", "Chen", "", "bachman"}) EXPECT_EQ(erNotationOf(odd), ErNotation::CrowsFoot);
  // namesNotation is stricter than erNotationOf: bachman reads as CrowsFoot yet names neither
  // notation.
  EXPECT_TRUE(namesNotation("crowsfoot", ErNotation::CrowsFoot));
  EXPECT_FALSE(namesNotation("bachman", ErNotation::CrowsFoot));
  EXPECT_FALSE(namesNotation("bachman", ErNotation::Chen));
}

// Each kind offered for a new document has its own text and menu label, and
// the document made for it names it.
TEST(DiagramKind, NewDocumentKindsAreDistinctAndNameThemselves) {
  std::set<std::string_view> texts, labels;
  for (const DiagramKind kind : kNewDocumentKinds) {
    // insert returns false in second on a duplicate, so two kinds sharing a text or a label fail
    // here.
    EXPECT_TRUE(texts.insert(diagramKindText(kind)).second);
    EXPECT_TRUE(labels.insert(kindRow(kind).menuLabel).second);
    EXPECT_EQ(defaultDocument(diagramKindText(kind)).diagramKind(), kind);
  }
}

TEST(DiagramKind, AKindNobodyKnowsKeepsItsText) {
  const auto doc = parseDocument(R"({"type":"plenk","diagramType":"timeline"})");
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(doc->diagramKind(), DiagramKind::Other);
  EXPECT_NE(serializeDocument(*doc).find("\"diagramType\": \"timeline\""), std::string::npos);
}

}  // namespace
}  // namespace plenk
