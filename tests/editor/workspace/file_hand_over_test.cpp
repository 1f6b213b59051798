// Files handed over by the system are opened one after another, in order,
// with a notice for everything that is not simply a document now open.

#include <gtest/gtest.h>

#include "WorkspaceFixture.h"
#include "editor/workspace/FileHandOver.h"
#include "host/EventBus.h"

namespace plenk::test {
namespace {

// Each test gets a fresh fixture with its own temporary folder, pending queue, documents and
// notice store, and this bus is the one every hand-over here listens to.
class FileHandOverTest : public ::testing::Test, public WorkspaceFixture {
 protected:
  EventBus events;
  // Every notice text, in the order it appeared; an empty list means nothing beyond plain document
  // openings happened.
  std::vector<std::string> shown;

  FileHandOverTest() {
    // Fires on each change of the notice store, but only records when a message is actually set,
    // so clearing a notice adds nothing.
    QObject::connect(&notices, &NoticeStore::changed, [this] {
      if (notices.message()) shown.push_back(*notices.message());
    });
  }
  // Turns folder-relative names into full paths and appends them to the pending queue as one
  // batch, the way the system hands files over.
  void queue(const std::vector<std::string>& relatives) {
    std::vector<std::string> paths;
    for (const auto& r : relatives) paths.push_back(folder.text(r));
    pending.append(paths);
  }
  // Hand-over work is asynchronous, so this pumps the event loop, waiting at most 50 ms per round,
  // until the hand-over reports it is no longer busy.
  void runUntilIdle(FileHandOver& handOver) {
    settle();
    while (handOver.busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    // Settling again lets the last opening's follow-up events land before the test inspects the
    // document and notices.
    settle();
  }
};

// With nothing queued, constructing the hand-over must neither open a file nor raise a notice.
TEST_F(FileHandOverTest, AnEmptyQueueOpensNothing) {
  FileHandOver handOver(&events, host, documents, notices);
  runUntilIdle(handOver);
  EXPECT_FALSE(currentFile());
  EXPECT_TRUE(shown.empty());
}

TEST_F(FileHandOverTest, WhatStartUpQueuedIsTakenAsTheHandOverIsMade) {
  folder.write("one.plenk", documentText("er"));
  queue({"one.plenk"});
  FileHandOver handOver(&events, host, documents, notices);
  // Taken before the event loop ever ran, and already being opened.
  EXPECT_TRUE(pending.takeAll().empty());
  // Busy right after construction shows the first opening started from inside the constructor.
  EXPECT_TRUE(handOver.busy());
  runUntilIdle(handOver);
  EXPECT_EQ(currentFile(), folder.text("one.plenk"));
  EXPECT_EQ(scene.state().diagramType.stringOr(""), "er");
}

// The two files are opened in queue order, so the second replaces the first: the current file and
// diagram type come from two.plenk.
TEST_F(FileHandOverTest, DocumentsOpenInOrderAndTheLastOneStays) {
  folder.write("one.plenk", documentText("flowchart"));
  folder.write("two.plenk", documentText("er"));
  queue({"one.plenk", "two.plenk"});
  FileHandOver handOver(&events, host, documents, notices);
  runUntilIdle(handOver);
  EXPECT_EQ(currentFile(), folder.text("two.plenk"));
  EXPECT_EQ(scene.state().diagramType.stringOr(""), "er");
  EXPECT_TRUE(shown.empty());
}

// The importer reports 3, 1 and 0 new assets for the three libraries; gone.plenk is never written
// and broken.plenk is not JSON, so six entries give five notices, doc.plenk being the only silent
// one.
TEST_F(FileHandOverTest, LibrariesAndFailuresAreToldAsNotices) {
  folder.write("doc.plenk", documentText("flowchart"));
  folder.write("shapes.plenklib", "{}");
  folder.write("known.plenklib", "{}");
  folder.write("one.plenklib", "{}");
  folder.write("broken.plenk", "not json");
  documents.setLibraryImporter([](const std::string& path, Done<int> done) {
    done(path.ends_with("shapes.plenklib") ? 3 : path.ends_with("one.plenklib") ? 1 : 0);
  });
  queue({"doc.plenk", "shapes.plenklib", "known.plenklib", "one.plenklib", "gone.plenk", "broken.plenk"});
  FileHandOver handOver(&events, host, documents, notices);
  runUntilIdle(handOver);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0], "Imported 3 assets from shapes.plenklib.");
  EXPECT_EQ(shown[1], "known.plenklib has no new assets.");
  EXPECT_EQ(shown[2], "Imported 1 asset from one.plenklib.");
  EXPECT_EQ(shown[3].rfind("Could not open gone.plenk: Failed to read ", 0), 0u) << shown[3];
  EXPECT_EQ(shown[4].rfind("Could not open broken.plenk: ", 0), 0u) << shown[4];
  EXPECT_EQ(currentFile(), folder.text("doc.plenk"));  // the document stays open
}

TEST_F(FileHandOverTest, TheEventDrainsTheQueueAgainAndCancelledOpeningsStaySilent) {
  folder.write("a.plenk", documentText("flowchart"));
  folder.write("b.plenk", documentText("mindmap"));
  FileHandOver handOver(&events, host, documents, notices);
  runUntilIdle(handOver);

  queue({"a.plenk"});
  events.emitEvent(kEventOpenFile);
  runUntilIdle(handOver);
  EXPECT_EQ(currentFile(), folder.text("a.plenk"));

  // Making a.plenk dirty means opening b.plenk must ask first; the prepared answer cancels.
  edit();
  promptAnswers = {PromptAnswer::cancel};
  queue({"b.plenk"});
  events.emitEvent(kEventOpenFile);
  runUntilIdle(handOver);
  // Exactly one prompt was shown, and it named the dirty document a.
  EXPECT_EQ(promptNames, std::vector<std::string>{"a"});
  EXPECT_EQ(currentFile(), folder.text("a.plenk"));
  // A cancelled opening leaves a.plenk current and raises no notice.
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace plenk::test
