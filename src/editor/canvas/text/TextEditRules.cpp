/*
 * Turns the in-place text field's needs into element data: which kind of edit an element takes,
 * where and how the field looks on screen, and what text it starts with and writes back.
 * writeBackTextEdit runs on each change and commitTextEdit once at the end. Both trim trailing
 * whitespace and skip the store update when the patch equals what the element already holds. A
 * commit also ends the editing and deletes a free text left empty.
 */
#include "editor/canvas/text/TextEditRules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/model/ElementTraits.h"
#include "editor/model/Geometry.h"
#include "editor/model/MindMetrics.h"
#include "editor/model/SceneStore.h"
#include "editor/model/TextMetrics.h"
#include "editor/render/TextDrawing.h"

namespace plenk {

namespace {

// A note's text sits this far inside its edges.
constexpr double kNoteInset = 8;
// A screen-pixel floor applied after zoom, so far out a mind or note field stays 60 pixels wide.
constexpr double kMinWrappedWidth = 60;
// A label field is the element's width times zoom less 8, at least 40: 100 wide at zoom 0.5 gives
// 42, and at 0.4 gives 32, raised to 40.
constexpr double kMinLabelWidth = 40;
constexpr double kLabelWidthInset = 8;

// The typed text cut to what a keyword keeps.
std::string keywordOf(std::string_view text) {
  // Counts in UTF-16 units through QString, so the cut follows keywordLength's surrogate rule.
  const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const qsizetype kept = keywordLength(all);
  // Text within the limit is returned byte for byte, without a round trip through QString.
  return kept == all.size() ? std::string(text) : all.left(kept).toStdString();
}

double noteFontSize(const Element& note) { return fontSizeOf(note, kBoxDefaultFontSize); }

// The height a note needs for its text wrapped inside it, rounded up.
double noteHeightFor(const Element& note, std::string_view text) {
  const double size = noteFontSize(note);
  const std::vector<std::string> lines =
      wrapText(text, note.width() - 2 * kNoteInset, size, fontFamilyOf(note));
  // Three wrapped lines at size 20 need ceil(3 × 20 × kLineHeightFactor + 16).
  return std::ceil(static_cast<double>(lines.size()) * size * kLineHeightFactor + 2 * kNoteInset);
}

// The fields the value changes, as a commit writes them.
Json patchFor(const Element& element, TextEditKind kind, const std::string& value) {
  switch (kind) {
    case TextEditKind::CentralIdea:
      return Json::object({{"text", Json(value)}});
    case TextEditKind::BranchKeyword:
      return Json::object({{"text", Json(keywordOf(value))}});
    case TextEditKind::Label:
      return Json::object({{"label", Json(value)}});
    case TextEditKind::Note: {
      // A note only grows: deleting text never shrinks it below its current height.
      const double height = std::max(element.height(), noteHeightFor(element, value));
      return Json::object({{"text", Json(value)}, {"height", Json(height)}});
    }
    case TextEditKind::FreeText: {
      const TextSize size = measureText(value, fontSizeOf(element, kTextDefaultFontSize), fontFamilyOf(element));
      // A free text's box is resized to its measured text on every write.
      return Json::object({{"text", Json(value)}, {"width", Json(size.width)}, {"height", Json(size.height)}});
    }
  }
  // Reached only for a value outside the enum's cases.
  return Json::object({});
}

// Whether writing the patch would change nothing: typing that ends where it
// began (or a commit after every keystroke was written) leaves the scene as is.
bool changesNothing(const Element& element, const Json& patch) {
  // Each patched field is compared by equality; an empty patch counts as changing nothing.
  for (const auto& [name, value] : patch.asObject()) {
    if (!(element.get(name) == value)) return false;
  }
  return true;
}

}  // namespace

qsizetype keywordLength(const QString& text) {
  // With limit L, a text of L + 3 units keeps L, or L − 1 when unit L − 1 is a high surrogate, so
  // the pair starting there is dropped whole rather than halved.
  if (text.size() <= kKeywordLimit) return text.size();
  return text.at(kKeywordLimit - 1).isHighSurrogate() ? kKeywordLimit - 1 : kKeywordLimit;
}

bool takesTextEdit(ElementType type) noexcept { return traitsOf(type).textSlot != TextSlot::None; }

std::optional<TextEditKind> textEditKindOf(const Element& element) {
  switch (traitsOf(element.elementType()).textSlot) {
    case TextSlot::None:
      return std::nullopt;
    case TextSlot::FreeText:
      return TextEditKind::FreeText;
    case TextSlot::NoteText:
      return TextEditKind::Note;
    case TextSlot::MindText:
      // Level 0 is the central idea; any other level is a branch keyword.
      return mindLevel(element) == 0 ? TextEditKind::CentralIdea : TextEditKind::BranchKeyword;
    case TextSlot::Label:
      return TextEditKind::Label;
  }
  return std::nullopt;
}

TextEditLook textEditLook(const Element& element, TextEditKind kind, const Camera& camera) {
  // A zero, negative, NaN or infinite zoom counts as 1, so sizes stay finite and positive.
  const double zoom = std::isfinite(camera.zoom) && camera.zoom > 0 ? camera.zoom : 1;
  TextEditLook look;
  look.kind = kind;
  look.fontFamily = std::string(fontFamilyOf(element));
  look.colour = std::string(element.string(Field::StrokeColor));
  const auto centreOfBounds = [&] {
    const Bounds b = elementBounds(element);
    // Anchors the field at the bounds' centre on screen and marks it centred, so the field is laid
    // around that point.
    const Point c = sceneToScreen(camera, (b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2);
    look.centred = true;
    look.anchorX = c.x;
    look.anchorY = c.y;
    return b;
  };
  switch (kind) {
    case TextEditKind::CentralIdea:
    case TextEditKind::BranchKeyword: {
      const Bounds b = centreOfBounds();
      look.width = std::max(b.width() * zoom, kMinWrappedWidth);
      look.fontPx = mindFontSize(element) * zoom;
      // The central idea and level-1 branches edit in bold.
      look.bold = mindLevel(element) <= 1;
      if (kind == TextEditKind::CentralIdea) {
        look.placeholder = "Central idea";
      } else {
        look.placeholder = "keyword";
        // Keywords take the branch's shade instead of the stroke colour, and carry the keyword
        // limit.
        look.colour = branchShade(element);
        look.limit = kKeywordLimit;
      }
      break;
    }
    case TextEditKind::Note: {
      const Point p = sceneToScreen(camera, element.x(), element.y());
      look.anchorX = p.x + kNoteInset * zoom;
      look.anchorY = p.y + kNoteInset * zoom;
      // The inner width, less an inset on each side: a 200-wide note at zoom 1 gives 184.
      look.width = std::max((element.width() - 2 * kNoteInset) * zoom, kMinWrappedWidth);
      look.wraps = true;
      look.fontPx = noteFontSize(element) * zoom;
      look.placeholder = "Note…";
      break;
    }
    case TextEditKind::Label: {
      centreOfBounds();
      look.width = std::max(element.width() * zoom - kLabelWidthInset, kMinLabelWidth);
      look.fontPx = fontSizeOf(element, kTextDefaultFontSize) * zoom;
      look.placeholder = "Label…";
      break;
    }
    case TextEditKind::FreeText: {
      const Point p = sceneToScreen(camera, element.x(), element.y());
      look.anchorX = p.x;
      look.anchorY = p.y;
      look.fontPx = fontSizeOf(element, kTextDefaultFontSize) * zoom;
      look.placeholder = "Text…";
      break;
    }
  }
  return look;
}

std::string initialEditText(const Element& element, TextEditKind kind) {
  // Labels start from the Label field; every other kind starts from Text.
  return std::string(element.string(kind == TextEditKind::Label ? Field::Label : Field::Text));
}

std::string trimmedEditText(std::string_view typed) {
  QString text = QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size()));
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  text.truncate(end);
  return text.toStdString();
}

void writeBackTextEdit(SceneStore& store, std::string_view id, TextEditKind kind, std::string_view typed) {
  const Element* element = store.state().elements.find(id);
  // An element that has gone makes the write-back do nothing.
  if (!element) return;
  const Json patch = patchFor(*element, kind, trimmedEditText(typed));
  if (!changesNothing(*element, patch)) store.updateElement(id, patch);
}

void commitTextEdit(SceneStore& store, std::string_view id, TextEditKind kind, std::string_view typed) {
  const std::string value = trimmedEditText(typed);
  if (const Element* element = store.state().elements.find(id)) {
    // A free text that trims to nothing, such as " \n", is removed by rebuilding the list without
    // it, rather than kept with no text.
    if (kind == TextEditKind::FreeText && value.empty()) {
      std::vector<Element> kept;
      kept.reserve(store.state().elements.size());
      for (const Element& e : store.state().elements) {
        if (e.id() != id) kept.push_back(e);
      }
      store.setElements(ElementList(std::move(kept)));
    } else {
      const Json patch = patchFor(*element, kind, value);
      if (!changesNothing(*element, patch)) store.updateElement(id, patch);
    }
  }
  // Runs even when the element has gone, but only while the store still names this id, so a newer
  // editing id is left alone.
  if (store.state().editingId && *store.state().editingId == id) store.setEditingId(std::nullopt);
}

}  // namespace plenk
