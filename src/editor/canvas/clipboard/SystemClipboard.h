#pragma once
// The editor's side of the system clipboard. Every copy the scene store
// makes (Ctrl+C, Ctrl+X, the menu's "Copy") is also offered to other
// programs in three forms (see ClipboardPayload). A paste takes what the
// system clipboard holds: our own copy is pasted from the store's clipboard
// exactly as before; another window's elements, a picture or plain text
// from another program are placed where the paste asks. With nothing usable
// there, the store's clipboard is pasted as before.

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "editor/model/ElementList.h"
#include "editor/model/Point.h"
#include "editor/render/VectorExport.h"
#include "platform/base/Subscription.h"

class QMimeData;

namespace plenk {

class SceneStore;
struct PasteContent;

class SystemClipboard : public QObject {
  Q_OBJECT
 public:
  // `notify` shows a message to the user (a refused paste).
  SystemClipboard(SceneStore& store, std::function<void(std::string)> notify, QObject* parent = nullptr);
  ~SystemClipboard() override;

  // Ctrl+V (no point: pictures and text go to the middle of the view) and
  // the menu's "Paste" (at the point the menu was opened).
  void paste(std::optional<Point> at = std::nullopt);
  // Whether a paste would add anything.
  bool offersPaste() const;
  // "Copy as PNG" / "Copy as SVG": only that picture of the elements, made
  // off the UI thread; the store's clipboard is left alone.
  void copyPicture(PictureFormat format, const ElementList& elements);
  // Places what a clipboard or a drop offers; false when it held nothing to place.
  bool place(const PasteContent& content, std::optional<Point> at);

 private:
  void publish(const ElementList& copied);
  bool ownsElementCopy() const;

  SceneStore& store_;
  std::function<void(std::string)> notify_;
  Subscription subscription_;
  // The copy we put on the clipboard; gone once another copy replaces it.
  QPointer<QMimeData> published_;
};

}  // namespace plenk
