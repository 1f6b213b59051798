#include "editor/model/ElementFactory.h"

#include <random>
#include <unordered_map>

namespace plenk {

namespace {

constexpr char kIdAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

std::random_device& strongSource() {
  thread_local std::random_device device;
  return device;
}

}  // namespace

std::string newId() {
  std::string id(12, ' ');
  std::random_device& source = strongSource();
  for (int i = 0; i < 12; i += 4) {
    const unsigned bits = source();  // four random bytes, one per character
    for (int j = 0; j < 4; ++j) id[i + j] = kIdAlphabet[(bits >> (8 * j)) & 63];
  }
  return id;
}

std::int64_t newSeed() {
  thread_local std::mt19937_64 engine{(static_cast<std::uint64_t>(strongSource()()) << 32) ^ strongSource()()};
  return static_cast<std::int64_t>(engine() >> 33);
}

Element createElement(std::string_view type, double x, double y, const Style& style) {
  JsonObject f;
  f.reserve(24);
  auto add = [&f](const char* key, Json value) { f.push_back({key, std::move(value)}); };
  add("id", newId());
  add("type", type);
  add("x", x);
  add("y", y);
  add("width", 0);
  add("height", 0);
  add("angle", 0);
  add("strokeColor", style.strokeColor);
  add("backgroundColor", style.backgroundColor);
  add("fillStyle", style.fillStyle);
  add("strokeWidth", style.strokeWidth);
  add("strokeStyle", style.strokeStyle);
  add("roughness", style.roughness);
  add("opacity", style.opacity);
  add("seed", static_cast<double>(newSeed()));
  add("fontSize", style.fontSize);
  add("fontFamily", style.fontFamily);
  auto set = [&f](std::string_view key, Json value) {
    for (JsonMember& m : f) {
      if (m.key == key) m.value = std::move(value);
    }
  };
  if (type == "line" || type == "arrow") {
    add("points", Json::array({Json::array({0, 0}), Json::array({0, 0})}));
    add("startBinding", nullptr);
    add("endBinding", nullptr);
    add("labelPosition", style.labelPosition);
    const bool arrow = type == "arrow";
    add("startArrowhead", arrow ? Json(style.startArrowhead) : Json("none"));
    add("endArrowhead", arrow ? Json(style.endArrowhead) : Json("none"));
  } else if (type == "draw") {
    add("points", Json::array({Json::array({0, 0})}));
    add("pressures", Json::array({0.5}));
  } else if (type == "text") {
    add("text", "");
  } else if (type == "object") {
    add("objectName", "ClassName");
    add("attributes", JsonArray{});
    add("methods", JsonArray{});
    add("classKind", "class");
    set("backgroundColor", "#ffffff");
    set("fillStyle", "solid");
  } else if (type == "entity") {
    add("objectName", "Entity");
    add("attributes", Json::array({"PK id"}));
    set("backgroundColor", "#ffffff");
    set("fillStyle", "solid");
  } else if (type == "note") {
    add("text", "");
    set("backgroundColor", "#fff9c4");
    set("fillStyle", "solid");
    set("roughness", 0);
  }
  return Element(Json(std::move(f)));
}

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

Element applyRelationPreset(const Element& element, std::string_view relationType) {
  for (const RelationPreset& p : kRelationPresets) {
    if (p.relationType == relationType) {
      return element.with({{Field::RelationType, p.relationType},
                           {Field::StartArrowhead, p.startArrowhead},
                           {Field::EndArrowhead, p.endArrowhead},
                           {Field::StrokeStyle, p.strokeStyle}});
    }
  }
  return element;
}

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
  for (const Element& e : elements) newIds[std::string(e.id())] = newId();
  std::unordered_map<std::string, std::string> newGroups;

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
    if (!e.isRecord()) {
      out.push_back(e);
      continue;
    }
    JsonObject f = e.json().asObject();
    for (JsonMember& m : f) {
      const std::string& k = m.key;
      if (k == "id") {
        m.value = newIds[std::string(e.id())];
      } else if (k == "seed") {
        m.value = static_cast<double>(newSeed());
      } else if (k == "x") {
        m.value = m.value.asNumber(0) + dx;
      } else if (k == "y") {
        m.value = m.value.asNumber(0) + dy;
      } else if (k == "points" || k == "subpaths" || k == "pressures") {
        m.value = copyList(m.value);
      } else if (k == "startBinding" || k == "endBinding") {
        m.value = remapBinding(m.value);
      } else if (k == "groupId" && m.value.isString()) {
        auto [it, fresh] = newGroups.try_emplace(m.value.asString());
        if (fresh) it->second = newId();
        m.value = it->second;
      }
    }
    out.emplace_back(Json(std::move(f)));
  }
  return out;
}

}  // namespace plenk
