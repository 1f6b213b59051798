// The library store: every change reaches storage and the next run, an
// import that adds nothing writes nothing, a failed write keeps the change in
// memory, and a stored list that could not be read is kept aside before
// anything replaces it, with one notice saying where. Written in the
// background, the newest list wins and the store's end writes what waits.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>

#include "../workspace/WorkspaceFixture.h"
#include "LibraryRecords.h"
#include "editor/feedback/NoticeStore.h"
#include "editor/library/LibraryFormat.h"
#include "editor/library/LibraryStore.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {
namespace {

using test::assetNamed;
using test::fakeThumbnail;
using test::rectangleAt;

// Memory storage that counts writes, and can refuse to keep copies while
// writing everything else.
class CountingStorage : public MemoryStorage {
 public:
  int writes = 0;
  bool refuseCopies = false;
  bool setItem(const std::string& key, const std::string& value) override {
    ++writes;
    return MemoryStorage::setItem(key, value);
  }
  std::optional<std::string> keepAside(const std::string& key, const std::string& text,
                                       const std::string& stamp) override {
    if (refuseCopies) return std::nullopt;
    return MemoryStorage::keepAside(key, text, stamp);
  }
};

class LibraryStoreTest : public ::testing::Test, private test::WithApplication {
 protected:
  LibraryStoreTest() {
    QObject::connect(&notices, &NoticeStore::changed, &notices, [this] {
      if (notices.message()) shown.push_back(*notices.message());
    });
  }
  std::unique_ptr<LibraryStore> makeStore() {
    return std::make_unique<LibraryStore>(storage, notices, fakeThumbnail, [] { return std::string("2024-05-01-101500"); });
  }
  std::optional<std::string> stored() const { return storage.getItem(kLibraryStorageKey); }

  CountingStorage storage;
  NoticeStore notices;
  std::vector<std::string> shown;
};

TEST_F(LibraryStoreTest, ChangesAreStoredAndReadByTheNextRun) {
  auto store = makeStore();
  EXPECT_TRUE(store->assets().empty());
  int changes = 0;
  QObject::connect(store.get(), &LibraryStore::changed, [&] { ++changes; });

  store->addAsset(" Box ", "Shapes", {rectangleAt("a", 300, 200)});
  store->addAsset("Nothing", "Shapes", {});
  store->addAsset("", "", {rectangleAt("b", 0, 0)});
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(store->assets().size(), 2u);
  EXPECT_EQ(store->assets()[0].name, "Box");
  EXPECT_EQ(store->assets()[1].category, "General");
  EXPECT_EQ(stored(), serializeStoredAssets(store->assets()));

  store->removeAsset(store->assets()[0].id);
  store->removeAsset("no such id");
  EXPECT_EQ(changes, 3);
  const auto next = makeStore();
  ASSERT_EQ(next->assets().size(), 1u);
  EXPECT_EQ(next->assets()[0].id, store->assets()[0].id);
  EXPECT_EQ(next->assets()[0].name, "Object");
  EXPECT_TRUE(shown.empty());
}

TEST_F(LibraryStoreTest, AnImportThatAddsNothingLeavesLibraryAndStorageAlone) {
  auto store = makeStore();
  const std::vector<Asset> file = {assetNamed("General", "Box"), assetNamed("General", "Box", "again"),
                                   assetNamed("Shapes", "Pill")};
  EXPECT_EQ(store->importAssets(file), 2);
  EXPECT_EQ(storage.writes, 1);
  const AssetList before = store->state().assets;
  int changes = 0;
  QObject::connect(store.get(), &LibraryStore::changed, [&] { ++changes; });
  EXPECT_EQ(store->importAssets(file), 0);
  EXPECT_EQ(storage.writes, 1);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(store->state().assets, before);
}

TEST_F(LibraryStoreTest, AFailedWriteKeepsTheChangeInMemoryOnly) {
  auto store = makeStore();
  store->addAsset("Kept", "", {rectangleAt("a", 0, 0)});
  const auto before = stored();
  storage.failWrites(true);
  store->addAsset("Lost at the next start", "", {rectangleAt("b", 0, 0)});
  EXPECT_EQ(store->assets().size(), 2u);
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(makeStore()->assets().size(), 1u);
}

TEST_F(LibraryStoreTest, ADamagedStoredListIsKeptAsideOnceBeforeItIsReplaced) {
  const std::string readable = serializeStoredAssets({assetNamed("General", "Box")});
  struct Case {
    std::string text;
    std::size_t readAssets;
  };
  const Case cases[] = {
      {"[{\"id\":\"x\",\"name\":\"Bo", 0},
      {"{\"assets\": []}", 0},
      {readable.substr(0, readable.size() - 1) + ", 7]", 1},
  };
  const std::string asideKey = std::string(kLibraryStorageKey) + ".damaged-2024-05-01-101500";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    storage.removeItem(asideKey);
    storage.setItem(kLibraryStorageKey, c.text);
    shown.clear();

    auto store = makeStore();
    EXPECT_EQ(store->assets().size(), c.readAssets);
    EXPECT_EQ(storage.getItem(asideKey), c.text);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "The saved library could not be read in full. Its text was kept in " + asideKey + ".");
    EXPECT_EQ(stored(), serializeStoredAssets(store->assets())) << "what could be read takes its place";

    store->addAsset("More", "", {rectangleAt("a", 0, 0)});
    EXPECT_EQ(makeStore()->assets().size(), c.readAssets + 1);
    EXPECT_EQ(shown.size(), 1u) << "said once";
  }
}

TEST_F(LibraryStoreTest, WhenTheCopyCannotBeMadeNothingReplacesTheStoredText) {
  storage.setItem(kLibraryStorageKey, "not json");
  storage.failWrites(true);
  auto store = makeStore();
  EXPECT_TRUE(shown.empty());
  storage.failWrites(false);
  // A write that would succeed now, were it not for the copy: blocked until
  // the copy is made, which here is the same write.
  store->addAsset("First", "", {rectangleAt("a", 0, 0)});
  EXPECT_EQ(storage.getItem(std::string(kLibraryStorageKey) + ".damaged-2024-05-01-101500"), "not json");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(makeStore()->assets().size(), 1u);

  // And with the copy impossible, the stored text survives every change,
  // though the store itself could be written.
  storage.setItem(kLibraryStorageKey, "still not json");
  storage.refuseCopies = true;
  auto blocked = makeStore();
  blocked->addAsset("Second", "", {rectangleAt("b", 0, 0)});
  blocked->removeAsset(blocked->assets()[0].id);
  EXPECT_EQ(stored(), "still not json");
  EXPECT_TRUE(blocked->assets().empty());
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(LibraryStoreTest, TheGhostFollowsThePointerAndTellsOnlyOfChanges) {
  auto store = makeStore();
  int changes = 0;
  QObject::connect(store.get(), &LibraryStore::changed, [&] { ++changes; });
  store->setGhost(LibraryGhost{"data:image/png;base64,AAAA", 10, 20});
  store->setGhost(LibraryGhost{"data:image/png;base64,AAAA", 10, 20});
  store->setGhost(LibraryGhost{"data:image/png;base64,AAAA", 11, 20});
  store->setGhost(std::nullopt);
  EXPECT_EQ(changes, 3);
  EXPECT_FALSE(store->state().ghost);
  EXPECT_EQ(storage.writes, 0);
}

TEST_F(LibraryStoreTest, WrittenInTheBackgroundTheNewestListIsStoredAndNothingIsLostAtTheEnd) {
  auto store = makeStore();
  store->storeInBackground();
  store->addAsset("One", "", {rectangleAt("a", 0, 0)});
  store->addAsset("Two", "", {rectangleAt("b", 0, 0)});
  EXPECT_EQ(storage.writes, 0) << "nothing written on this thread";
  while (storage.writes == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  // Give the older turn's answer every chance to arrive too: it is dropped.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(storage.writes, 1);
  EXPECT_EQ(stored(), serializeStoredAssets(store->assets()));

  // A change the workers have not written yet is written by the store's end.
  store->addAsset("Three", "", {rectangleAt("c", 0, 0)});
  store.reset();
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(makeStore()->assets().size(), 3u);
}

TEST_F(LibraryStoreTest, APaintedThumbnailJoinsItsAssetUnlessTheAssetIsGone) {
  auto store = makeStore();
  std::vector<std::function<void(std::string)>> painting;
  store->paintThumbnailsWith([&](ElementList, std::function<void(std::string)> done) { painting.push_back(done); });
  store->addAsset("Kept", "", {rectangleAt("a", 0, 0)});
  store->addAsset("Deleted", "", {rectangleAt("b", 0, 0)});
  ASSERT_EQ(painting.size(), 2u);
  EXPECT_TRUE(store->assets()[0].thumbnail.empty());
  store->removeAsset(store->assets()[1].id);

  painting[0]("data:image/png;base64,AAAA");
  painting[1]("data:image/png;base64,BBBB");
  ASSERT_EQ(store->assets().size(), 1u);
  EXPECT_EQ(store->assets()[0].thumbnail, "data:image/png;base64,AAAA");
  EXPECT_EQ(makeStore()->assets()[0].thumbnail, "data:image/png;base64,AAAA");

  // An answer after the store's end changes nothing.
  store->addAsset("Late", "", {rectangleAt("c", 0, 0)});
  store.reset();
  painting[2]("data:image/png;base64,CCCC");
  EXPECT_TRUE(makeStore()->assets()[1].thumbnail.empty());
}

}  // namespace
}  // namespace plenk
