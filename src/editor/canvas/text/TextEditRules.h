#pragma once
// What typing text in place means for each kind of element: which field the
// typed text goes to, where and how the editing field sits over the element,
// and how the typed text is written back. The field itself is InPlaceTextField;
// everything here is plain data and store actions, so it is tested without
// widgets.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "editor/model/Camera.h"
#include "editor/model/Element.h"

namespace plenk {

class SceneStore;

enum class TextEditKind {
  FreeText,       // a `text` element's `text`
  Note,           // a `note`'s `text`
  CentralIdea,    // the text of a mind map's central idea
  BranchKeyword,  // the keyword of any other mind node, 20 characters at most
  Label,          // the `label` of a shape, line or arrow
};

// A branch keyword keeps at most this many characters (UTF-16 units, as typed).
inline constexpr int kKeywordLimit = 20;

// Whether elements of the type have text typed on the canvas (a mind node's
// kind of edit also depends on its level).
bool takesTextEdit(ElementType type) noexcept;

// The number of UTF-16 units of `text` a keyword keeps: at most the limit,
// one less when the limit would split a surrogate pair.
qsizetype keywordLength(const QString& text);

// The kind of edit the element takes; none for elements whose text is not
// typed on the canvas (class and entity boxes, strokes, pictures, paths).
std::optional<TextEditKind> textEditKindOf(const Element& element);

// How the field looks and where it sits, in viewport pixels.
struct TextEditLook {
  TextEditKind kind = TextEditKind::Label;
  // Left: the anchor is the top-left corner of the first line's em box.
  // Centred: the anchor is the middle of the text block, which is centred on it.
  bool centred = false;
  double anchorX = 0;
  double anchorY = 0;
  // The field's width; 0 for the field's natural width (free text).
  double width = 0;
  bool wraps = false;  // notes wrap at the width, inside words when needed
  double fontPx = 20;  // the font size on screen: the element's size times the zoom
  std::string fontFamily;
  bool bold = false;
  std::string colour;  // the text colour as stored (`strokeColor` or the branch's shade)
  std::string placeholder;
  int limit = 0;  // the most characters kept; 0 for no limit
};

TextEditLook textEditLook(const Element& element, TextEditKind kind, const Camera& camera);

// The text the field starts with: the label or the text, empty when missing.
std::string initialEditText(const Element& element, TextEditKind kind);

// The typed text without its trailing white space (spaces, tabs, line
// breaks); leading white space stays.
std::string trimmedEditText(std::string_view typed);

// Writes the typed text to the element as a commit does, and leaves the
// editor open: the scene then always holds what is on screen, so a save or
// a paint of the minimap never misses typed text. An emptied free text stays
// until the commit. Does nothing when the id names no element.
void writeBackTextEdit(SceneStore& store, std::string_view id, TextEditKind kind, std::string_view typed);

// Writes the typed text back for good and closes the editor: an emptied free
// text is removed, a note grows to fit its text (never shrinks), a free text
// is measured again.
void commitTextEdit(SceneStore& store, std::string_view id, TextEditKind kind, std::string_view typed);

}  // namespace plenk
