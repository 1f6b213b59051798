/*
 * Connects the editor's own clipboard in the SceneStore with the system clipboard. A subscription
 * publishes each changed copy as a CopiedMimeData whose forms are made on a worker. Paste normally
 * reads the system clipboard through readPasteContent and place. While the clipboard still holds
 * this object's last published copy, the store pastes its own list instead.
 */
#include "editor/canvas/clipboard/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "editor/canvas/clipboard/ClipboardPayload.h"
#include "editor/canvas/clipboard/PasteContent.h"
#include "editor/canvas/palette/ImageInsertion.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/SceneStore.h"
#include "editor/model/TextMetrics.h"
#include "editor/render/TextDrawing.h"

namespace plenk {
namespace {

QClipboard* systemClipboard() {
  // Null when the application has no GUI, since QGuiApplication::clipboard needs one; callers then
  // do nothing or fall back to the store.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// Line breaks as the editor keeps them.
std::string normalisedText(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      // A CR LF pair and a lone CR each become one LF: "a\r\nb\rc" becomes "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

void placeText(SceneStore& store, std::string text, Point centre) {
  const SceneState& s = store.state();
  Element element = createElement("text", centre.x, centre.y, s.style);
  text = normalisedText(std::move(text));
  const double fontSize = element.number(Field::FontSize, kTextDefaultFontSize);
  const TextSize size = measureText(text, fontSize, fontFamilyOf(element));
  // Centres the measured box on the point: at (100, 50), an 80 × 20 text gets x 60 and y 40.
  element = element.with({{Field::X, centre.x - size.width / 2},
                          {Field::Y, centre.y - size.height / 2},
                          {Field::Width, size.width},
                          {Field::Height, size.height},
                          {Field::Text, Json(std::move(text))}});
  store.addElements({element});
  store.setTool(Tool::Select);
}

}  // namespace

SystemClipboard::SystemClipboard(SceneStore& store, std::function<void(std::string)> notify, QObject* parent)
    : QObject(parent), store_(store), notify_(std::move(notify)) {
  subscription_ = store_.subscribe([this](const SceneState& before, const SceneState& after) {
    // Only a change in the copied list publishes; other scene changes do not.
    if (!before.clipboard.sameAs(after.clipboard)) publish(after.clipboard);
  });
}

SystemClipboard::~SystemClipboard() = default;

void SystemClipboard::publish(const ElementList& copied) {
  // An empty copy leaves whatever other programs put there.
  if (copied.empty()) return;
  QClipboard* clipboard = systemClipboard();
  if (!clipboard) return;
  // The default Wanted offers the elements, the PNG and the SVG.
  auto* mime = new CopiedMimeData(ClipboardForms::start(copied, {}));
  // Remembered so ownsElementCopy can tell whether the clipboard still holds this copy.
  published_ = mime;
  clipboard->setMimeData(mime);
}

bool SystemClipboard::ownsElementCopy() const {
  const QClipboard* clipboard = systemClipboard();
  // Compared by object: once another program or copyPicture replaces the data, this is false.
  return published_ && clipboard && clipboard->mimeData() == published_.data();
}

void SystemClipboard::copyPicture(PictureFormat format, const ElementList& elements) {
  QClipboard* clipboard = systemClipboard();
  if (elements.empty() || !clipboard) return;
  // A picture copy offers no elements and is not remembered as published, so a later paste reads
  // it back from the clipboard.
  ClipboardForms::Wanted wanted{false, format == PictureFormat::png, format == PictureFormat::svg};
  clipboard->setMimeData(new CopiedMimeData(ClipboardForms::start(elements, wanted)));
}

bool SystemClipboard::place(const PasteContent& content, std::optional<Point> at) {
  const SceneState& s = store_.state();
  const Point centre = at.value_or(viewCentre(s.camera, s.viewport));
  switch (content.kind) {
    case PasteContent::Kind::elements:
      // Elements take the optional point as given rather than the view centre, leaving their
      // placement to the store.
      store_.pasteElements(content.elements, at);
      return true;
    case PasteContent::Kind::picture:
      return placeImage(store_, content.bytes, content.mediaType, centre);
    case PasteContent::Kind::text:
      placeText(store_, content.text, centre);
      return true;
    case PasteContent::Kind::refused:
      if (notify_) notify_(content.text);
      // A refusal counts as handled, so the caller does not fall back to the store's own
      // clipboard.
      return true;
    case PasteContent::Kind::nothing:
      break;
  }
  return false;
}

void SystemClipboard::paste(std::optional<Point> at) {
  const QClipboard* clipboard = systemClipboard();
  const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
  // With no system data, or with this object's copy still on it, the store's list is pasted
  // directly, skipping the round trip through JSON.
  if (!mime || ownsElementCopy()) return store_.paste(at);
  // When the clipboard offers nothing usable, or a picture is not placed, the store's copy is
  // pasted instead.
  if (!place(readPasteContent(*mime), at)) store_.paste(at);
}

bool SystemClipboard::offersPaste() const {
  if (!store_.state().clipboard.empty()) return true;
  const QClipboard* clipboard = systemClipboard();
  const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
  if (!mime) return false;
  // Cheap: only what is there, not its content.
  return mime->hasFormat(QLatin1String(kPlenkElementsMime)) || mime->hasImage() || mime->hasUrls() ||
         mime->hasText() || mime->hasFormat(QLatin1String(kPngMime)) ||
         mime->formats().filter(QStringLiteral("image/")).size() > 0;
}

}  // namespace plenk
