// The draft file: what is written reads back whole, and anything else
// (damaged, cut short, somebody else's) is refused with a reason, never
// taken for a document.

#include <gtest/gtest.h>

#include "editor/workspace/drafts/DraftFile.h"

namespace plenk {
namespace {

const std::string kDocument = "{\n  \"type\": \"plenk\",\n  \"elements\": []\n}\n";

// Two drafts cover both shapes of the header. The first has a path full of awkward bytes (UTF-8,
// quotes, a newline) and a full disk stamp. The second has no path and no stamp, as for an
// untitled document, so the optional fields must read back empty rather than filled with defaults.
TEST(DraftFile, WhatIsWrittenReadsBackWhole) {
  const Draft drafts[] = {
      {std::string("/home/ann/plans/caf\xC3\xA9 \"1\"\n.plenk"), DiskStamp{1234, 1797381258248, 0xfedcba9876543210ULL},
       1797381260000, kDocument},
      {std::nullopt, std::nullopt, 1, kDocument},
  };
  for (const Draft& draft : drafts) {
    // Each draft goes through encodeDraft and straight back through decodeDraft, and every field
    // is compared. Escaping the path or losing the document's spacing would show up here.
    const std::string bytes = encodeDraft(draft);
    const Result<Draft> back = decodeDraft(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->path, draft.path);
    EXPECT_EQ(back->base, draft.base);
    EXPECT_EQ(back->writtenAt, draft.writtenAt);
    EXPECT_EQ(back->document, draft.document);
  }
}

TEST(DraftFile, AnythingElseIsRefusedWithAReason) {
  // One valid encoding, used only to cut real truncations out of it.
  const std::string good = encodeDraft(Draft{std::string("/a.plenk"), DiskStamp{1, 2, 3}, 4, kDocument});
  // The first line including its newline: a well-formed header with nothing after it, which must
  // fail as a missing document rather than as a damaged header.
  const std::string header = good.substr(0, good.find('\n') + 1);
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  // Each case pairs input bytes with the exact refusal text; the first column only labels the case
  // in the trace. The last stamp case shows the file's details go together: a hash and a time
  // given without a size are refused as damaged details, not read as a partial stamp.
  const Case cases[] = {
      {"empty", "", "not a Plenk draft: no header"},
      {"a document, not a draft", kDocument, "not a Plenk draft: the header is damaged"},
      {"cut short in the header", good.substr(0, 20), "not a Plenk draft: no header"},
      {"cut short after the header", header, "not a Plenk draft: the document is missing"},
      {"binary", std::string("\0\1\2\n\3", 5), "not a Plenk draft: the header is damaged"},
      {"another format", "{\"plenkDraft\":2,\"path\":null,\"writtenAt\":1}\n{}", "not a Plenk draft: unknown format"},
      {"no marker", "{\"path\":null,\"writtenAt\":1}\n{}", "not a Plenk draft: unknown format"},
      {"a path that is a number", "{\"plenkDraft\":1,\"path\":7,\"writtenAt\":1}\n{}",
       "not a Plenk draft: the path is damaged"},
      {"no time", "{\"plenkDraft\":1,\"path\":null}\n{}", "not a Plenk draft: the time is damaged"},
      {"a fractional time", "{\"plenkDraft\":1,\"path\":null,\"writtenAt\":1.5}\n{}",
       "not a Plenk draft: the time is damaged"},
      {"a hash that is not hex",
       "{\"plenkDraft\":1,\"path\":null,\"fileSize\":1,\"fileModified\":2,\"fileHash\":\"xyz\",\"writtenAt\":1}\n{}",
       "not a Plenk draft: the file's details are damaged"},
      {"a hash without a size",
       "{\"plenkDraft\":1,\"path\":null,\"fileModified\":2,\"fileHash\":\"0000000000000003\",\"writtenAt\":1}\n{}",
       "not a Plenk draft: the file's details are damaged"},
      {"a header that is an array", "[1]\n{}", "not a Plenk draft: the header is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result<Draft> draft = decodeDraft(c.bytes);
    ASSERT_FALSE(draft.ok());
    EXPECT_EQ(draft.error(), c.error);
  }
}

TEST(DraftFile, EachDocumentHasItsOwnFileName) {
  const std::string a = draftFileName(std::string("/work/a.plenk"));
  // The name depends only on the path: the same path gives the same name, and a change of one
  // letter or of letter case gives another.
  EXPECT_EQ(a, draftFileName(std::string("/work/a.plenk")));
  EXPECT_NE(a, draftFileName(std::string("/work/b.plenk")));
  EXPECT_NE(a, draftFileName(std::string("/Work/a.plenk")));
  EXPECT_NE(a, draftFileName(std::nullopt));
  // Every untitled document shares this one fixed name.
  EXPECT_EQ(draftFileName(std::nullopt), "untitled.plenkdraft");
  // Safe as a file name on every system, whatever the path holds.
  for (const std::string& name : {a, draftFileName(std::string("C:\\x\\..\\y:z?.plenk"))}) {
    // The allowed set is the hex digits plus the letters of the ".plenkdraft" suffix. Separators,
    // colons, dots-dots and question marks from the path must not reach the name.
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef.plenkdraft"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace plenk
