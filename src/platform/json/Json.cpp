/*
 * Implements an immutable JSON value: strings, arrays and objects sit behind a shared pointer to
 * const data, so copies share storage, while bools and numbers use num_. Accessors never fail: a
 * value of the wrong kind yields a shared empty string, array or object, and a missing index or
 * key yields the shared null. Objects are member vectors searched in order, and with and without
 * build new objects instead of changing one. sameAs compares storage identity cheaply; operator==
 * compares content.
 */
#include "platform/json/Json.h"

namespace plenk {

namespace {
// These fallbacks live for the whole program, so the references the accessors return from them
// never dangle.
const std::string kEmptyString;
const JsonArray kEmptyArray;
const JsonObject kEmptyObject;
const Json kNull;
}  // namespace

Json::Json(std::string s) : kind_(Kind::String), ptr_(std::make_shared<const std::string>(std::move(s))) {}
Json::Json(JsonArray items) : kind_(Kind::Array), ptr_(std::make_shared<const JsonArray>(std::move(items))) {}
Json::Json(JsonObject members)
    : kind_(Kind::Object), ptr_(std::make_shared<const JsonObject>(std::move(members))) {}

Json Json::array(std::initializer_list<Json> items) { return Json(JsonArray(items)); }

Json Json::object(std::initializer_list<std::pair<std::string_view, Json>> members) {
  JsonObject out;
  out.reserve(members.size());
  // Keys keep the given order and duplicates are not merged; find then sees only the first of
  // them.
  for (const auto& [key, value] : members) out.push_back({std::string(key), value});
  return Json(std::move(out));
}

const std::string& Json::asString() const noexcept {
  return isString() ? *static_cast<const std::string*>(ptr_.get()) : kEmptyString;
}

std::string_view Json::stringOr(std::string_view def) const noexcept {
  return isString() ? std::string_view(*static_cast<const std::string*>(ptr_.get())) : def;
}

const JsonArray& Json::asArray() const noexcept {
  return isArray() ? *static_cast<const JsonArray*>(ptr_.get()) : kEmptyArray;
}

const JsonObject& Json::asObject() const noexcept {
  return isObject() ? *static_cast<const JsonObject*>(ptr_.get()) : kEmptyObject;
}

std::size_t Json::size() const noexcept {
  if (isArray()) return asArray().size();
  if (isObject()) return asObject().size();
  return 0;
}

const Json& Json::operator[](std::size_t index) const noexcept {
  const JsonArray& items = asArray();
  return index < items.size() ? items[index] : kNull;
}

// Linear scan where the first match wins; a non-object searches the empty fallback and so gives
// null.
const Json* Json::find(std::string_view key) const noexcept {
  for (const JsonMember& m : asObject()) {
    if (m.key == key) return &m.value;
  }
  return nullptr;
}

const Json& Json::operator[](std::string_view key) const noexcept {
  const Json* v = find(key);
  return v ? *v : kNull;
}

Json Json::with(std::string_view key, Json value) const {
  // Copies the members so the original stays unchanged; e.g. {a:1}.with("b",2) gives {a:1,b:2},
  // with("a",3) gives {a:3} in a's place, and a non-object gives a one-member object.
  JsonObject members = asObject();
  for (JsonMember& m : members) {
    if (m.key == key) {
      m.value = std::move(value);
      return Json(std::move(members));
    }
  }
  members.push_back({std::string(key), std::move(value)});
  return Json(std::move(members));
}

Json Json::without(std::string_view key) const {
  // An absent key hands back this same storage, so sameAs stays true; otherwise every member with
  // the key is dropped.
  if (!contains(key)) return *this;
  JsonObject members;
  members.reserve(size());
  for (const JsonMember& m : asObject()) {
    if (m.key != key) members.push_back(m);
  }
  return Json(std::move(members));
}

bool Json::sameAs(const Json& other) const noexcept {
  if (kind_ != other.kind_) return false;
  // Once either side holds storage, only identity counts: equal strings stored apart are not the
  // same.
  if (ptr_ || other.ptr_) return ptr_ == other.ptr_;
  return num_ == other.num_;
}

const Json& Json::null() noexcept { return kNull; }

bool operator==(const Json& a, const Json& b) noexcept {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Json::Kind::Null:
      return true;
    case Json::Kind::Bool:
    case Json::Kind::Number:
      // Plain double comparison, so a NaN number never equals itself.
      return a.num_ == b.num_;
    case Json::Kind::String:
      return a.ptr_ == b.ptr_ || a.asString() == b.asString();
    case Json::Kind::Array: {
      if (a.ptr_ == b.ptr_) return true;
      const JsonArray& x = a.asArray();
      const JsonArray& y = b.asArray();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!(x[i] == y[i])) return false;
      }
      return true;
    }
    case Json::Kind::Object: {
      if (a.ptr_ == b.ptr_) return true;
      const JsonObject& x = a.asObject();
      const JsonObject& y = b.asObject();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        // Member order counts here, so {a,b} and {b,a} are unequal.
        if (x[i].key != y[i].key || !(x[i].value == y[i].value)) return false;
      }
      return true;
    }
  }
  return false;
}

}  // namespace plenk
