#include "editor/library/LibraryStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>
#include <QThreadPool>
#include <algorithm>
#include <iterator>

#include "editor/feedback/NoticeStore.h"
#include "editor/library/LibraryFormat.h"
#include "editor/library/ThumbnailPng.h"
#include "editor/render/PngExport.h"
#include "platform/storage/LocalStorage.h"

namespace plenk {

namespace {

std::string localDateAndTime() {
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")).toStdString();
}

}  // namespace

ThumbnailMaker paintedThumbnails() {
  return [](const ElementList& elements) { return thumbnailPngDataUrl(renderThumbnailImage(elements)); };
}

LibraryStore::LibraryStore(LocalStorage& storage, NoticeStore& notices, ThumbnailMaker thumbnails,
                           std::function<std::string()> now, QObject* parent)
    : QObject(parent),
      storage_(storage),
      notices_(notices),
      thumbnails_(std::move(thumbnails)),
      now_(now ? std::move(now) : localDateAndTime) {
  const std::optional<std::string> text = storage_.getItem(kLibraryStorageKey);
  if (!text) return;
  StoredLibrary stored = readStoredAssets(*text);
  state_.assets = makeAssetList(std::move(stored.assets));
  if (stored.complete) return;
  // Kept at once, and the readable part stored in its place, so the user
  // hears of it at the start of this run and never again. When the copy
  // cannot be made, the text stays stored until a change needs the place.
  unreadText_ = *text;
  if (keepUnreadText()) storage_.setItem(kLibraryStorageKey, serializeStoredAssets(assets()));
}

LibraryStore::~LibraryStore() {
  *alive_ = false;
  flush();
}

void LibraryStore::addAsset(const std::string& name, const std::string& category,
                            const std::vector<Element>& elements) {
  std::optional<Asset> asset = makeAsset(name, category, elements, painter_ ? ThumbnailMaker() : thumbnails_);
  if (!asset) return;
  const std::string id = asset->id;
  const ElementList copies = asset->elements;
  std::vector<Asset> next = assets();
  next.push_back(std::move(*asset));
  replaceAssets(std::move(next));
  if (painter_) {
    painter_(copies, [this, id, alive = std::weak_ptr<bool>(alive_)](std::string thumbnail) {
      if (alive.lock()) setThumbnail(id, std::move(thumbnail));
    });
  }
}

void LibraryStore::setThumbnail(const std::string& id, std::string thumbnail) {
  auto it = std::find_if(assets().begin(), assets().end(), [&](const Asset& asset) { return asset.id == id; });
  // Deleted meanwhile, or nothing to show for it.
  if (it == assets().end() || thumbnail.empty() || !it->thumbnail.empty()) return;
  std::vector<Asset> next = assets();
  next[static_cast<std::size_t>(it - assets().begin())].thumbnail = std::move(thumbnail);
  replaceAssets(std::move(next));
}

void LibraryStore::removeAsset(const std::string& id) {
  std::vector<Asset> next;
  next.reserve(assets().size());
  std::copy_if(assets().begin(), assets().end(), std::back_inserter(next),
               [&](const Asset& asset) { return asset.id != id; });
  // Storing an unchanged list would only risk a write.
  if (next.size() == assets().size()) return;
  replaceAssets(std::move(next));
}

int LibraryStore::importAssets(std::vector<Asset> incoming) {
  std::vector<Asset> taken = newAssets(assets(), std::move(incoming));
  if (taken.empty()) return 0;
  std::vector<Asset> next;
  next.reserve(assets().size() + taken.size());
  next.insert(next.end(), assets().begin(), assets().end());
  next.insert(next.end(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
  const int added = static_cast<int>(taken.size());
  replaceAssets(std::move(next));
  return added;
}

void LibraryStore::setGhost(std::optional<LibraryGhost> ghost) {
  if (ghost == state_.ghost) return;
  LibraryState next = state_;
  next.ghost = std::move(ghost);
  replace(std::move(next));
}

void LibraryStore::replace(LibraryState next) {
  state_ = std::move(next);
  Q_EMIT changed();
}

void LibraryStore::replaceAssets(std::vector<Asset> assets) {
  LibraryState next = state_;
  next.assets = makeAssetList(std::move(assets));
  // Stored (or on its way) before anyone hears of it, so a listener never
  // sees a library the next start would not.
  store(next.assets);
  replace(std::move(next));
}

bool LibraryStore::keepUnreadText() {
  if (!unreadText_) return true;
  const std::optional<std::string> kept = storage_.keepAside(kLibraryStorageKey, *unreadText_, now_());
  if (!kept) return false;
  unreadText_.reset();
  notices_.notify("The saved library could not be read in full. Its text was kept in " + *kept + ".");
  return true;
}

bool LibraryStore::store(const AssetList& assets) {
  // Not kept: the stored text stays as it is, and the next change tries again.
  if (!keepUnreadText()) return false;
  if (!background_) return storage_.setItem(kLibraryStorageKey, serializeStoredAssets(*assets));
  // The list is immutable and shared, so a worker may write it out while the
  // library goes on changing; a later change makes this text stale.
  waiting_ = assets;
  const std::uint64_t turn = ++writeTurn_;
  QThreadPool::globalInstance()->start([this, assets, turn, alive = std::weak_ptr<bool>(alive_)] {
    std::string text = serializeStoredAssets(*assets);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, turn, alive, text = std::move(text)] {
          if (!alive.lock() || turn != writeTurn_) return;
          waiting_.reset();
          storage_.setItem(kLibraryStorageKey, text);
        },
        Qt::QueuedConnection);
  });
  return true;
}

void LibraryStore::flush() {
  if (!waiting_) return;
  const AssetList assets = std::move(waiting_);
  waiting_.reset();
  ++writeTurn_;
  storage_.setItem(kLibraryStorageKey, serializeStoredAssets(*assets));
}

}  // namespace plenk
