#pragma once
// One row per tool: what pressing on the canvas does with it, what it
// creates, what the style panel shows for it, and its palette entry where a
// diagram kind does not name it otherwise. The controller, the palettes, the
// tool keys and the style rules all read these rows; none of them decides by
// the tool's name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/model/Element.h"
#include "editor/model/ElementFactory.h"
#include "editor/model/ElementType.h"
#include "editor/model/EnumTable.h"
#include "editor/model/Tool.h"

namespace plenk {

// What an entry's icon depicts. One tool may have several roles (the flow
// chart's process is a rectangle) and Chen ER entries reuse the plain shapes.
enum class ToolIconRole {
  Select,
  Pan,
  Rectangle,
  Diamond,
  Ellipse,
  Arrow,
  Line,
  Draw,
  Text,
  Image,
  Note,
  Terminal,
  Process,
  Decision,
  InputOutput,
  Connector,
  FlowArrow,
  Class,
  Association,
  Aggregation,
  Composition,
  Inheritance,
  Implementation,
  Entity,
  ErRelationship,
  CentralIdea,
  Branch,
  CrossLink,
};

inline constexpr ToolIconRole kAllToolIconRoles[] = {
    ToolIconRole::Select,       ToolIconRole::Pan,         ToolIconRole::Rectangle,    ToolIconRole::Diamond,
    ToolIconRole::Ellipse,      ToolIconRole::Arrow,       ToolIconRole::Line,         ToolIconRole::Draw,
    ToolIconRole::Text,         ToolIconRole::Image,       ToolIconRole::Note,         ToolIconRole::Terminal,
    ToolIconRole::Process,      ToolIconRole::Decision,    ToolIconRole::InputOutput,  ToolIconRole::Connector,
    ToolIconRole::FlowArrow,    ToolIconRole::Class,       ToolIconRole::Association,  ToolIconRole::Aggregation,
    ToolIconRole::Composition,  ToolIconRole::Inheritance, ToolIconRole::Implementation, ToolIconRole::Entity,
    ToolIconRole::ErRelationship, ToolIconRole::CentralIdea, ToolIconRole::Branch,     ToolIconRole::CrossLink,
};

// What a press on the canvas does while the tool is current.
enum class ToolGesture : std::uint8_t {
  Select,       // picks, moves and resizes what is there
  Pan,          // drags the view
  DragOut,      // drags out a new element of the row's type (a click makes its click size, if any)
  Stroke,       // draws a freehand stroke
  PlaceText,    // a click places an empty text and opens its editor
  CentralIdea,  // a click places the central idea, or selects the one there is
  Branch,       // a click adds a branch to the node under it, else to the central idea
  InsertImage,  // nothing: its palette entry asks for a picture instead of becoming current
};

// What a dragged-out element gets on top of the factory's record (none: nothing).
using PrepareCreated = Element (*)(const Element&);

struct ToolRow {
  Tool tool;
  std::string_view name;  // how tests and traces call it
  ToolGesture gesture;
  ElementType creates;  // Unknown when it creates nothing
  PrepareCreated prepare;
  // With nothing selected, the style panel shows the rows that apply to
  // this type while the tool is current (Unknown: only the general rows).
  ElementType styleRowsOf;
  // The palette entry, unless a kind's palette names the tool otherwise.
  std::string_view label;
  char key;
  ToolIconRole icon;
};

namespace tools {
inline Element asAssociation(const Element& e) { return applyRelationPreset(e, "association"); }
inline Element asAggregation(const Element& e) { return applyRelationPreset(e, "aggregation"); }
inline Element asComposition(const Element& e) { return applyRelationPreset(e, "composition"); }
inline Element asInheritance(const Element& e) { return applyRelationPreset(e, "inheritance"); }
inline Element asImplementation(const Element& e) { return applyRelationPreset(e, "implementation"); }
inline Element asErRelationship(const Element& e) { return applyCrowsFootPreset(e); }
inline Element asCrossLink(const Element& e) {
  return e.with({{Field::StartArrowhead, "arrow"}, {Field::EndArrowhead, "arrow"}, {Field::StrokeStyle, "dashed"}});
}

using T = ElementType;
using G = ToolGesture;
using I = ToolIconRole;

inline constexpr std::array<ToolRow, kToolCount> kRows = enumTable<kToolCount>({
    // tool                 name              gesture         creates         prepare                   style rows of      label              key  icon
    {Tool::Select,         "select",         G::Select,      T::Unknown,     nullptr,                  T::Unknown,        "Select",          'V', I::Select},
    {Tool::Hand,           "hand",           G::Pan,         T::Unknown,     nullptr,                  T::Unknown,        "Pan",             'H', I::Pan},
    {Tool::Rectangle,      "rectangle",      G::DragOut,     T::Rectangle,   nullptr,                  T::Rectangle,      "Rectangle",       'R', I::Rectangle},
    {Tool::Ellipse,        "ellipse",        G::DragOut,     T::Ellipse,     nullptr,                  T::Ellipse,        "Ellipse",         'O', I::Ellipse},
    {Tool::Diamond,        "diamond",        G::DragOut,     T::Diamond,     nullptr,                  T::Diamond,        "Diamond",         'D', I::Diamond},
    {Tool::Stadium,        "stadium",        G::DragOut,     T::Stadium,     nullptr,                  T::Stadium,        "Terminal (Start/End)", 'R', I::Terminal},
    {Tool::Parallelogram,  "parallelogram",  G::DragOut,     T::Parallelogram, nullptr,                T::Parallelogram,  "Input / Output",  'I', I::InputOutput},
    {Tool::Connector,      "connector",      G::DragOut,     T::Connector,   nullptr,                  T::Connector,      "Connector",       'C', I::Connector},
    {Tool::Arrow,          "arrow",          G::DragOut,     T::Arrow,       nullptr,                  T::Arrow,          "Arrow",           'A', I::Arrow},
    {Tool::Line,           "line",           G::DragOut,     T::Line,        nullptr,                  T::Line,           "Line",            'L', I::Line},
    {Tool::Draw,           "draw",           G::Stroke,      T::Draw,        nullptr,                  T::Draw,           "Draw",            'P', I::Draw},
    {Tool::Text,           "text",           G::PlaceText,   T::Text,        nullptr,                  T::Text,           "Text",            'T', I::Text},
    {Tool::Image,          "image",          G::InsertImage, T::Unknown,     nullptr,                  T::Image,          "Insert image",    '9', I::Image},
    {Tool::Note,           "note",           G::DragOut,     T::Note,        nullptr,                  T::Note,           "Note",            'N', I::Note},
    {Tool::Object,         "object",         G::DragOut,     T::Object,      nullptr,                  T::Object,         "Class",           'O', I::Class},
    {Tool::Entity,         "entity",         G::DragOut,     T::Entity,      nullptr,                  T::Entity,         "Entity",          'E', I::Entity},
    // The relationship tools draw lines; the style panel shows only the general rows for them.
    {Tool::Association,    "association",    G::DragOut,     T::Line,        tools::asAssociation,     T::Unknown,        "Association",     'A', I::Association},
    {Tool::Aggregation,    "aggregation",    G::DragOut,     T::Line,        tools::asAggregation,     T::Unknown,        "Aggregation",     'G', I::Aggregation},
    {Tool::Composition,    "composition",    G::DragOut,     T::Line,        tools::asComposition,     T::Unknown,        "Composition",     'C', I::Composition},
    {Tool::Inheritance,    "inheritance",    G::DragOut,     T::Line,        tools::asInheritance,     T::Unknown,        "Inheritance",     'I', I::Inheritance},
    {Tool::Implementation, "implementation", G::DragOut,     T::Line,        tools::asImplementation,  T::Unknown,        "Implementation",  'M', I::Implementation},
    {Tool::ErConnect,      "erConnect",      G::DragOut,     T::Line,        tools::asErRelationship,  T::Unknown,        "Relationship",    'A', I::ErRelationship},
    {Tool::MindCentral,    "mindCentral",    G::CentralIdea, T::MindNode,    nullptr,                  T::Unknown,        "Central idea",    'C', I::CentralIdea},
    {Tool::MindBranch,     "mindBranch",     G::Branch,      T::MindNode,    nullptr,                  T::Unknown,        "Branch (Tab)",    'B', I::Branch},
    {Tool::MindCross,      "mindCross",      G::DragOut,     T::Line,        tools::asCrossLink,       T::Unknown,        "Cross-link",      'X', I::CrossLink},
}, &ToolRow::tool);
}  // namespace tools

inline constexpr const std::array<ToolRow, kToolCount>& kTools = tools::kRows;

// A tool that makes an element on the canvas names the type it makes.
constexpr bool makersNameTheirType() noexcept {
  for (const ToolRow& row : kTools) {
    const bool makes = row.gesture == ToolGesture::DragOut || row.gesture == ToolGesture::Stroke ||
                       row.gesture == ToolGesture::PlaceText;
    if (makes && row.creates == ElementType::Unknown) return false;
  }
  return true;
}
static_assert(makersNameTheirType(), "a tool that drags out, strokes or places text needs the type it creates");

constexpr const ToolRow& toolRow(Tool tool) noexcept {
  const auto i = static_cast<std::size_t>(tool);
  return kTools[i < kToolCount ? i : 0];
}

// Navigation tools move around the scene; every other tool makes something.
constexpr bool isNavigation(Tool tool) noexcept {
  const ToolGesture g = toolRow(tool).gesture;
  return g == ToolGesture::Select || g == ToolGesture::Pan;
}

}  // namespace plenk
