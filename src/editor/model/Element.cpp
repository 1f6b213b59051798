/*
 * Backs Element with a shared, immutable Record: the JSON value, an index from known field to
 * member position, the resolved type and a points list parsed on first use. Every with, merged and
 * without builds a new JSON value and a new Record and never alters an existing one. The old type
 * is carried over unless the change touches `type` or the old value is not an object, in which
 * case the new record resolves its type from its own text.
 */
#include "editor/model/Element.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace plenk {

struct Element::Record {
  Json json;
  // Position of each known field among the members, or -1.
  std::array<std::int32_t, kFieldCount> slot;

  ElementType kind = ElementType::Unknown;

  // `points`, read on first use.
  mutable std::once_flag pointsRead;
  mutable std::vector<Point> points;

  explicit Record(Json value) : json(std::move(value)) {
    // index must run before typeText, which reads the Type slot.
    index();
    kind = elementTypeFromName(typeText());
  }
  // Skips resolving the type name; used when a patch left `type` untouched.
  Record(Json value, ElementType known) : json(std::move(value)), kind(known) { index(); }

 private:
  void index() noexcept {
    slot.fill(-1);
    const JsonObject& members = json.asObject();
    for (std::size_t i = 0; i < members.size(); ++i) {
      // Members whose keys are not known fields are ignored; members id, x, id give Id slot 0 and
      // X slot 1.
      if (auto f = fieldFromName(members[i].key)) {
        auto& s = slot[static_cast<std::size_t>(*f)];
        if (s < 0) s = static_cast<std::int32_t>(i);
      }
    }
  }
  std::string_view typeText() const noexcept {
    const std::int32_t s = slot[static_cast<std::size_t>(Field::Type)];
    return s < 0 ? std::string_view{} : json.asObject()[static_cast<std::size_t>(s)].value.stringOr({});
  }
};

Element::Element() : rec_(std::make_shared<const Record>(Json(JsonObject{}))) {}

Element::Element(Json record) : rec_(std::make_shared<const Record>(std::move(record))) {}

Element::Element(Json record, ElementType kind) : rec_(std::make_shared<const Record>(std::move(record), kind)) {}

ElementType Element::elementType() const noexcept { return rec_->kind; }

const Json& Element::json() const noexcept { return rec_->json; }
bool Element::isRecord() const noexcept { return rec_->json.isObject(); }

bool Element::has(Field field) const noexcept { return rec_->slot[static_cast<std::size_t>(field)] >= 0; }

const Json& Element::get(Field field) const noexcept {
  const std::int32_t s = rec_->slot[static_cast<std::size_t>(field)];
  // One array lookup through the index, with no key search.
  return s < 0 ? Json::null() : rec_->json.asObject()[static_cast<std::size_t>(s)].value;
}

const Json& Element::get(std::string_view name) const noexcept {
  // Known names go through the index, so a duplicated key reads its first member; others fall back
  // to the object's own lookup.
  if (auto f = fieldFromName(name)) return get(*f);
  return rec_->json[name];
}

double Element::number(Field field, double def) const noexcept { return get(field).asNumber(def); }

std::string_view Element::string(Field field, std::string_view def) const noexcept {
  return get(field).stringOr(def);
}

bool Element::boolean(Field field, bool def) const noexcept { return get(field).asBool(def); }

namespace {

std::vector<Point> toPoints(const Json& list) {
  std::vector<Point> out;
  const JsonArray& items = list.asArray();
  out.reserve(items.size());
  // Missing or non-numeric coordinates read as 0: [[1], [2, "a"]] gives (1, 0) and (2, 0).
  for (const Json& p : items) out.push_back({p[0].asNumber(0), p[1].asNumber(0)});
  return out;
}

}  // namespace

// A copy of the cached list.
std::vector<Point> Element::points() const { return pointList(); }

const std::vector<Point>& Element::pointList() const {
  // The first caller parses; the returned reference stays valid while any Element sharing this
  // record lives.
  std::call_once(rec_->pointsRead, [this] { rec_->points = toPoints(get(Field::Points)); });
  return rec_->points;
}

std::vector<std::vector<Point>> Element::subpaths() const {
  std::vector<std::vector<Point>> out;
  // Unlike points, subpaths and pressures are parsed again on each call.
  for (const Json& ring : get(Field::Subpaths).asArray()) out.push_back(toPoints(ring));
  return out;
}

std::vector<double> Element::pressures() const {
  std::vector<double> out;
  for (const Json& p : get(Field::Pressures).asArray()) out.push_back(p.asNumber(0.5));
  return out;
}

Element Element::with(Field field, Json value) const { return with(fieldName(field), std::move(value)); }

Element Element::with(std::string_view name, Json value) const {
  // Setting `type`, or patching a value that is not an object, re-resolves the type from the new
  // record.
  if (name == fieldName(Field::Type) || !isRecord()) return Element(rec_->json.with(name, std::move(value)));
  return Element(rec_->json.with(name, std::move(value)), rec_->kind);
}

Element Element::with(Patch patch) const {
  JsonObject members = rec_->json.asObject();
  bool retyped = !isRecord();
  for (const auto& [field, value] : patch) {
    retyped = retyped || field == Field::Type;
    const std::string_view name = fieldName(field);
    bool replaced = false;
    // Replaces the first member with the key, matching the slot index, and appends missing fields
    // in patch order.
    for (JsonMember& m : members) {
      if (m.key == name) {
        m.value = value;
        replaced = true;
        break;
      }
    }
    if (!replaced) members.push_back({std::string(name), value});
  }
  if (retyped) return Element(Json(std::move(members)));
  return Element(Json(std::move(members)), rec_->kind);
}

// Like with(Patch), but for any keys, unknown ones included; setting `type` re-resolves the type.
Element Element::merged(const Json& patch) const {
  JsonObject members = rec_->json.asObject();
  bool retyped = !isRecord();
  for (const JsonMember& p : patch.asObject()) {
    retyped = retyped || p.key == fieldName(Field::Type);
    bool replaced = false;
    for (JsonMember& m : members) {
      if (m.key == p.key) {
        m.value = p.value;
        replaced = true;
        break;
      }
    }
    if (!replaced) members.push_back(p);
  }
  if (retyped) return Element(Json(std::move(members)));
  return Element(Json(std::move(members)), rec_->kind);
}

Element Element::without(Field field) const {
  if (field == Field::Type || !isRecord()) return Element(rec_->json.without(fieldName(field)));
  return Element(rec_->json.without(fieldName(field)), rec_->kind);
}

bool operator==(const Element& a, const Element& b) noexcept {
  // Shared records compare equal at once; otherwise the JSON values are compared in full, so
  // separately built equal records are equal though sameAs is false.
  return a.rec_ == b.rec_ || a.rec_->json == b.rec_->json;
}

// Writes the [[x, y], ...] form that toPoints reads.
Json pointsToJson(const std::vector<Point>& points) {
  JsonArray out;
  out.reserve(points.size());
  for (const Point& p : points) out.push_back(Json(JsonArray{Json(p.x), Json(p.y)}));
  return Json(std::move(out));
}

}  // namespace plenk
