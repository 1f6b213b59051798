#pragma once
// The plain facts about each element type that the editor decides by: one
// row per type, read wherever a rule asks "what kind of thing is this".
// Behaviour (bounds, hit test, paint, outline) stays in its own per-type
// tables; this one holds only the yes/no and which-one answers.

#include "editor/model/ElementType.h"
#include "editor/model/TypeTable.h"

namespace plenk {

// Where the text typed on the canvas goes for a type.
enum class TextSlot : std::uint8_t {
  None,       // no text is typed on the canvas (class and entity boxes, strokes, pictures, paths)
  Label,      // the `label` of a shape, line or arrow
  FreeText,   // a `text` element's `text`, which sizes the element
  NoteText,   // a note's `text`, wrapped inside it
  MindText,   // a mind node's `text` (central idea or branch keyword by level)
};

// The size an element gets when its tool is clicked instead of dragged.
enum class ClickSize : std::uint8_t {
  None,       // a click makes nothing and the tool stays
  ClassBox,   // the size its name and members need (class box)
  EntityBox,  // the size its name and attributes need (entity box)
  Note,       // the fixed size of a new note
};

struct ElementTraits {
  ElementType type;
  // Joins two points and may bind its ends (line, arrow). The flow chart's
  // `connector` circle is a shape, not one of these.
  bool connector;
  TextSlot textSlot;
  // The style panel's font row applies to it.
  bool takesFont;
  ClickSize clickSize;
  // Placed relative to a parent element and moved with it (mind nodes);
  // its parent link is part of what indexes of the scene keep.
  bool followsParent;
};

inline constexpr TypeTable<ElementTraits> kElementTraits = typeTable<ElementTraits>({
    // type                     connector text slot            font   click size            follows parent
    {ElementType::Rectangle,     false, TextSlot::Label,    true,  ClickSize::None,      false},
    {ElementType::Ellipse,       false, TextSlot::Label,    true,  ClickSize::None,      false},
    {ElementType::Diamond,       false, TextSlot::Label,    true,  ClickSize::None,      false},
    {ElementType::Stadium,       false, TextSlot::Label,    true,  ClickSize::None,      false},
    {ElementType::Parallelogram, false, TextSlot::Label,    true,  ClickSize::None,      false},
    {ElementType::Connector,     false, TextSlot::Label,    true,  ClickSize::None,      false},
    {ElementType::Text,          false, TextSlot::FreeText, true,  ClickSize::None,      false},
    {ElementType::Image,         false, TextSlot::None,     false, ClickSize::None,      false},
    {ElementType::Note,          false, TextSlot::NoteText, false, ClickSize::Note,      false},
    {ElementType::Line,          true,  TextSlot::Label,    false, ClickSize::None,      false},
    {ElementType::Arrow,         true,  TextSlot::Label,    false, ClickSize::None,      false},
    {ElementType::Draw,          false, TextSlot::None,     false, ClickSize::None,      false},
    {ElementType::Object,        false, TextSlot::None,     true,  ClickSize::ClassBox,  false},
    {ElementType::Entity,        false, TextSlot::None,     true,  ClickSize::EntityBox, false},
    {ElementType::MindNode,      false, TextSlot::MindText, false, ClickSize::None,      true},
    {ElementType::Path,          false, TextSlot::None,     false, ClickSize::None,      false},
    {ElementType::Unknown,       false, TextSlot::None,     false, ClickSize::None,      false},
});

constexpr const ElementTraits& traitsOf(ElementType type) noexcept { return rowFor(kElementTraits, type); }

// Whether the type joins two points (a line or an arrow).
constexpr bool isConnector(ElementType type) noexcept { return traitsOf(type).connector; }

}  // namespace plenk
