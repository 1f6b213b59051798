/*
 * Makes new element records and copies of existing ones with fresh identities. newId and newSeed
 * both draw on a per-thread random device, newSeed through a 64-bit Mersenne Twister seeded once
 * per thread. createElement appends the common fields in a fixed order through NewFields, then
 * runs the type's hook from kFactory, which may append type fields or overwrite common defaults.
 * cloneElements picks every new id before copying anything, so bindings among the copied elements
 * are remapped whichever comes first in the list.
 */
#include "editor/model/ElementFactory.h"

#include <optional>
#include <random>
#include <unordered_map>

#include "editor/model/TypeTable.h"

namespace plenk {

namespace {

// Exactly 64 characters, so any six-bit value indexes one and the terminating null is never
// reached.
constexpr char kIdAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

std::random_device& strongSource() {
  // One device per thread, so threads never share its state.
  thread_local std::random_device device;
  return device;
}

}  // namespace

std::string newId() {
  std::string id(12, ' ');
  std::random_device& source = strongSource();
  // Three 32-bit draws of four characters each fill the 12 places.
  for (int i = 0; i < 12; i += 4) {
    const unsigned bits = source();  // four random bytes, one per character
    // Each character takes the low six bits of one byte and drops its top two, e.g. a byte of 65
    // gives index 1.
    for (int j = 0; j < 4; ++j) id[i + j] = kIdAlphabet[(bits >> (8 * j)) & 63];
  }
  return id;
}

std::int64_t newSeed() {
  // Seeded on first use in each thread from two device draws, the first in the high 32 bits.
  thread_local std::mt19937_64 engine{(static_cast<std::uint64_t>(strongSource()()) << 32) ^ strongSource()()};
  // Shifting off 33 of the 64 bits leaves 31, hence the range [0, 2^31) and a non-negative result.
  return static_cast<std::int64_t>(engine() >> 33);
}

namespace {

// Building a new element's fields in file order: the common ones, then what
// its type adds.
class NewFields {
 public:
  // The 17 common fields plus at most 6 a type adds (line, arrow) make 23, so appending never
  // reallocates.
  NewFields() { f_.reserve(24); }
  void add(std::string_view key, Json value) { f_.push_back({std::string(key), std::move(value)}); }
  void add(Field key, Json value) { add(fieldName(key), std::move(value)); }
  // Replaces a common field's default.
  void set(Field key, Json value) {
    // Only rewrites a field already appended; a key not yet present adds nothing, so hooks call
    // this after the common fields.
    for (JsonMember& m : f_) {
      if (m.key == fieldName(key)) m.value = std::move(value);
    }
  }
  // Leaves the builder without its fields, so it is taken once, at the end.
  JsonObject take() { return std::move(f_); }

 private:
  JsonObject f_;
};

using AddTypeFields = void (*)(NewFields&, const Style&);

// Two points, both (0, 0), and no bindings; a line gets no arrowheads whatever the style says, an
// arrow takes the style's.
void addConnectorFields(NewFields& f, const Style& style, bool arrow) {
  f.add(Field::Points, Json::array({Json::array({0, 0}), Json::array({0, 0})}));
  f.add(Field::StartBinding, nullptr);
  f.add(Field::EndBinding, nullptr);
  f.add(Field::LabelPosition, style.labelPosition);
  f.add(Field::StartArrowhead, arrow ? Json(style.startArrowhead) : Json("none"));
  f.add(Field::EndArrowhead, arrow ? Json(style.endArrowhead) : Json("none"));
}

void addLineFields(NewFields& f, const Style& style) { addConnectorFields(f, style, false); }
void addArrowFields(NewFields& f, const Style& style) { addConnectorFields(f, style, true); }

// A freehand stroke starts with one point and one pressure.
void addDrawFields(NewFields& f, const Style&) {
  f.add(Field::Points, Json::array({Json::array({0, 0})}));
  f.add(Field::Pressures, Json::array({0.5}));
}

void addTextFields(NewFields& f, const Style&) { f.add(Field::Text, ""); }

// Overrides the background and fill that came from the style.
void whiteSolidBox(NewFields& f) {
  f.set(Field::BackgroundColor, "#ffffff");
  f.set(Field::FillStyle, "solid");
}

void addObjectFields(NewFields& f, const Style&) {
  f.add(Field::ObjectName, "ClassName");
  f.add(Field::Attributes, JsonArray{});
  f.add(Field::Methods, JsonArray{});
  f.add(Field::ClassKind, "class");
  whiteSolidBox(f);
}

void addEntityFields(NewFields& f, const Style&) {
  f.add(Field::ObjectName, "Entity");
  f.add(Field::Attributes, Json::array({"PK id"}));
  whiteSolidBox(f);
}

// Beside the white box's solid fill, a note gets its own background and a roughness of 0 whatever
// the style.
void addNoteFields(NewFields& f, const Style&) {
  f.add(Field::Text, "");
  f.set(Field::BackgroundColor, "#fff9c4");
  f.set(Field::FillStyle, "solid");
  f.set(Field::Roughness, 0);
}

struct FactoryRow {
  ElementType type;
  AddTypeFields addFields;  // null: the common fields are all
};

// One row per type; types with no hook, Unknown among them, end with the common fields alone.
constexpr TypeTable<FactoryRow> kFactory = typeTable<FactoryRow>({
    {ElementType::Rectangle, nullptr},
    {ElementType::Ellipse, nullptr},
    {ElementType::Diamond, nullptr},
    {ElementType::Stadium, nullptr},
    {ElementType::Parallelogram, nullptr},
    {ElementType::Connector, nullptr},
    {ElementType::Text, addTextFields},
    {ElementType::Image, nullptr},
    {ElementType::Note, addNoteFields},
    {ElementType::Line, addLineFields},
    {ElementType::Arrow, addArrowFields},
    {ElementType::Draw, addDrawFields},
    {ElementType::Object, addObjectFields},
    {ElementType::Entity, addEntityFields},
    {ElementType::MindNode, nullptr},
    {ElementType::Path, nullptr},
    {ElementType::Unknown, nullptr},
});

}  // namespace

// The kind only picks the hook; the record stores `type` as given, so an unknown name keeps its
// text.
Element createElement(std::string_view type, double x, double y, const Style& style) {
  const ElementType kind = elementTypeFromName(type);
  NewFields f;
  f.add(Field::Id, newId());
  f.add(Field::Type, type);
  f.add(Field::X, x);
  f.add(Field::Y, y);
  f.add(Field::Width, 0);
  f.add(Field::Height, 0);
  f.add(Field::Angle, 0);
  f.add(Field::StrokeColor, style.strokeColor);
  f.add(Field::BackgroundColor, style.backgroundColor);
  f.add(Field::FillStyle, style.fillStyle);
  f.add(Field::StrokeWidth, style.strokeWidth);
  f.add(Field::StrokeStyle, style.strokeStyle);
  f.add(Field::Roughness, style.roughness);
  f.add(Field::Opacity, style.opacity);
  // Seeds are below 2^31, so the double holds them exactly.
  f.add(Field::Seed, static_cast<double>(newSeed()));
  f.add(Field::FontSize, style.fontSize);
  f.add(Field::FontFamily, style.fontFamily);
  // The hook runs last so `set` finds the common fields and added fields follow them.
  if (const AddTypeFields addFields = rowFor(kFactory, kind).addFields) addFields(f, style);
  return Element(Json(f.take()));
}

// Takes nothing from a style: fixed stroke, fill, opacity and seed, and no font fields.
Element createImageElement(double x, double y, double width, double height, std::string src) {
  return Element(Json::object({{"id", newId()},
                               {"type", "image"},
                               {"x", x},
                               {"y", y},
                               {"width", width},
                               {"height", height},
                               {"angle", 0},
                               {"strokeColor", "#000000"},
                               {"backgroundColor", "transparent"},
                               {"fillStyle", "none"},
                               {"strokeWidth", 0},
                               {"strokeStyle", "solid"},
                               {"roughness", 0},
                               {"opacity", 100},
                               {"seed", 1},
                               {"src", std::move(src)}}));
}

// The first preset whose relationType matches is applied.
Element applyRelationPreset(const Element& element, std::string_view relationType) {
  for (const RelationPreset& p : kRelationPresets) {
    if (p.relationType == relationType) {
      return element.with({{Field::RelationType, p.relationType},
                           {Field::StartArrowhead, p.startArrowhead},
                           {Field::EndArrowhead, p.endArrowhead},
                           {Field::StrokeStyle, p.strokeStyle}});
    }
  }
  // An unknown relation type leaves the element unchanged, without writing `relationType`.
  return element;
}

// Only the arrowheads change; stroke style and relation type stay.
Element applyCrowsFootPreset(const Element& element) {
  return element.with({{Field::StartArrowhead, kCrowsFootStart}, {Field::EndArrowhead, kCrowsFootEnd}});
}

namespace {

// A deep copy of a list (points, pressures, subpaths): values are immutable,
// so a fresh outer list is all that ever differs.
Json copyList(const Json& v) { return v.isArray() ? Json(JsonArray(v.asArray())) : v; }

}  // namespace

std::vector<Element> cloneElements(const std::vector<Element>& elements, double dx, double dy) {
  std::unordered_map<std::string, std::string> newIds;
  // Elements that repeat an id map to the last id drawn for it, so their copies share one id.
  for (const Element& e : elements) newIds[std::string(e.id())] = newId();
  std::unordered_map<std::string, std::string> newGroups;

  // A binding that is not an object, has no string `elementId`, or names an element outside the
  // copied set is kept, so a copy stays bound to an element that was not copied.
  auto remapBinding = [&](const Json& b) -> Json {
    if (!b.isObject()) return b;
    const Json* target = b.find("elementId");
    if (!target || !target->isString()) return b;
    auto it = newIds.find(target->asString());
    return it == newIds.end() ? b : b.with("elementId", it->second);
  };

  std::vector<Element> out;
  out.reserve(elements.size());
  for (const Element& e : elements) {
    // Elements that are not records go out as they are, keeping their ids.
    if (!e.isRecord()) {
      out.push_back(e);
      continue;
    }
    // A copy of the members in file order; keys that are not known fields are kept unchanged.
    JsonObject f = e.json().asObject();
    for (JsonMember& m : f) {
      const std::optional<Field> field = fieldFromName(m.key);
      if (!field) continue;
      switch (*field) {
        case Field::Id:
          // Read from the map, not drawn anew, so bindings from other copies name this same id.
          m.value = newIds[std::string(e.id())];
          break;
        case Field::Seed:
          m.value = static_cast<double>(newSeed());
          break;
        case Field::X:
          m.value = m.value.asNumber(0) + dx;
          break;
        case Field::Y:
          m.value = m.value.asNumber(0) + dy;
          break;
        case Field::Points:
        case Field::Subpaths:
        case Field::Pressures:
          m.value = copyList(m.value);
          break;
        case Field::StartBinding:
        case Field::EndBinding:
          m.value = remapBinding(m.value);
          break;
        case Field::GroupId:
          if (m.value.isString()) {
            // The first sight of a group id draws its replacement, so copies stay grouped
            // together: two elements in one group and one in another yield two new group ids.
            auto [it, fresh] = newGroups.try_emplace(m.value.asString());
            if (fresh) it->second = newId();
            m.value = it->second;
          }
          break;
        default:
          break;
      }
    }
    // The output keeps input order, and with it z-order.
    out.emplace_back(Json(std::move(f)));
  }
  return out;
}

}  // namespace plenk
