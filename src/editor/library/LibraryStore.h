#pragma once
// The asset library of this installation: the list of assets, kept in local
// storage under "plenk.library.v1" and rewritten after every change, and the
// picture that follows the pointer while an asset is dragged. Each action
// computes the new state, replaces it in one step and then signals changed().
//
// A stored list that cannot be read in full is never lost: its text is kept
// aside (LocalStorage::keepAside) before anything replaces it, and the user is
// told once where it went.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/library/Asset.h"
#include "editor/model/Element.h"

namespace plenk {

class LocalStorage;
class NoticeStore;

inline constexpr const char* kLibraryStorageKey = "plenk.library.v1";

// The dragged asset's picture at the pointer, in window pixels.
struct LibraryGhost {
  std::string thumbnail;
  double x = 0;
  double y = 0;
  friend bool operator==(const LibraryGhost&, const LibraryGhost&) = default;
};

struct LibraryState {
  AssetList assets = makeAssetList({});
  std::optional<LibraryGhost> ghost;
};

// Thumbnails painted off screen, as the program shows them.
ThumbnailMaker paintedThumbnails();

// Paints a thumbnail somewhere else and answers later, on the UI thread.
using ThumbnailPainter = std::function<void(ElementList elements, std::function<void(std::string)> done)>;

class LibraryStore : public QObject {
  Q_OBJECT
 public:
  // Reads the stored list. `thumbnails` pictures new assets; `now` names the
  // kept-aside copy of a damaged list (the local date and time by default).
  LibraryStore(LocalStorage& storage, NoticeStore& notices, ThumbnailMaker thumbnails,
               std::function<std::string()> now = {}, QObject* parent = nullptr);
  ~LibraryStore() override;

  const LibraryState& state() const { return state_; }
  const std::vector<Asset>& assets() const { return *state_.assets; }
  // What pictures new assets, for those read from a file too.
  const ThumbnailMaker& thumbnails() const { return thumbnails_; }

  // From now on a new asset is stored at once without its thumbnail, which
  // `painter` makes (off the UI thread) and which joins it when it arrives.
  void paintThumbnailsWith(ThumbnailPainter painter) { painter_ = std::move(painter); }
  // From now on the stored list is written as text made on a worker thread,
  // the newest list only; the store's end writes what is still waiting.
  void storeInBackground() { background_ = true; }
  // Writes a list still waiting for its text, now.
  void flush();

  // Makes an asset of the elements and stores the list; nothing happens when
  // there are none.
  void addAsset(const std::string& name, const std::string& category, const std::vector<Element>& elements);
  void removeAsset(const std::string& id);
  // Appends the assets whose (category, name) is new and answers how many;
  // with none new, neither the library nor its storage changes.
  // Given an rvalue, the assets are moved in rather than copied.
  int importAssets(std::vector<Asset> assets);
  void setGhost(std::optional<LibraryGhost> ghost);

 Q_SIGNALS:
  void changed();

 private:
  void replace(LibraryState next);
  // Replaces the library, then stores it; a failed write keeps the change in
  // memory only.
  void replaceAssets(std::vector<Asset> assets);
  bool store(const AssetList& assets);
  void setThumbnail(const std::string& id, std::string thumbnail);
  // Keeps the stored text that could not be read aside and tells the user
  // where; false when it could not be kept.
  bool keepUnreadText();

  LocalStorage& storage_;
  NoticeStore& notices_;
  ThumbnailMaker thumbnails_;
  std::function<std::string()> now_;
  LibraryState state_;
  // The stored text that could not be read in full, until it is kept aside.
  std::optional<std::string> unreadText_;
  ThumbnailPainter painter_;
  bool background_ = false;
  // The list whose text is being made on a worker, and its turn: only the
  // newest turn is written.
  AssetList waiting_;
  std::uint64_t writeTurn_ = 0;
  // Answers from workers are dropped once the store is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plenk
