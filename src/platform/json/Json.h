#pragma once
// An immutable JSON value. Objects keep their keys in insertion order, which is
// the order a document's fields are written back in. Copies share their
// contents, so a value is cheap to pass around and to keep in undo history.
//
// Every accessor is total: asking a value for the wrong type yields the
// caller's default (or an empty string, array or object), never an exception.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plenk {

class Json;
using JsonArray = std::vector<Json>;
struct JsonMember;
using JsonObject = std::vector<JsonMember>;

class Json {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

  Json() noexcept = default;
  Json(std::nullptr_t) noexcept {}
  Json(bool b) noexcept : kind_(Kind::Bool), num_(b ? 1.0 : 0.0) {}
  Json(double n) noexcept : kind_(Kind::Number), num_(n) {}
  Json(int n) noexcept : kind_(Kind::Number), num_(n) {}
  Json(long n) noexcept : kind_(Kind::Number), num_(static_cast<double>(n)) {}
  Json(long long n) noexcept : kind_(Kind::Number), num_(static_cast<double>(n)) {}
  Json(unsigned n) noexcept : kind_(Kind::Number), num_(n) {}
  Json(std::string s);
  Json(std::string_view s) : Json(std::string(s)) {}
  Json(const char* s) : Json(std::string(s)) {}
  Json(JsonArray items);
  Json(JsonObject members);

  // Json::array({1, 2}) and Json::object({{"a", 1}}) read better than the
  // constructors where a brace list would be ambiguous.
  static Json array(std::initializer_list<Json> items);
  static Json object(std::initializer_list<std::pair<std::string_view, Json>> members);

  Kind kind() const noexcept { return kind_; }
  bool isNull() const noexcept { return kind_ == Kind::Null; }
  bool isBool() const noexcept { return kind_ == Kind::Bool; }
  bool isNumber() const noexcept { return kind_ == Kind::Number; }
  bool isString() const noexcept { return kind_ == Kind::String; }
  bool isArray() const noexcept { return kind_ == Kind::Array; }
  bool isObject() const noexcept { return kind_ == Kind::Object; }

  bool asBool(bool def = false) const noexcept { return isBool() ? num_ != 0.0 : def; }
  // A number read from text may be infinite (text beyond the range of a
  // double, such as 1e400) but is never NaN; it is returned as it is.
  double asNumber(double def = 0.0) const noexcept { return isNumber() ? num_ : def; }
  // The string, or an empty one for any other kind.
  const std::string& asString() const noexcept;
  std::string_view stringOr(std::string_view def) const noexcept;
  // The items of an array, or an empty list for any other kind.
  const JsonArray& asArray() const noexcept;
  // The members of an object in order, or an empty list for any other kind.
  const JsonObject& asObject() const noexcept;

  // Number of items (array) or members (object); 0 otherwise.
  std::size_t size() const noexcept;
  // Array item, or null when out of range or not an array.
  const Json& operator[](std::size_t index) const noexcept;
  const Json& operator[](int index) const noexcept {
    return index < 0 ? null() : (*this)[static_cast<std::size_t>(index)];
  }
  // Object member, or null when absent or not an object. Use find() to tell
  // an absent key from a null value.
  const Json& operator[](std::string_view key) const noexcept;
  const Json& operator[](const char* key) const noexcept { return (*this)[std::string_view(key)]; }
  const Json* find(std::string_view key) const noexcept;
  bool contains(std::string_view key) const noexcept { return find(key) != nullptr; }

  // A copy of this object with key set: replaced where it stands, or appended.
  // On a value that is not an object, the result is an object with that key.
  Json with(std::string_view key, Json value) const;
  // A copy of this object without key (unchanged when absent).
  Json without(std::string_view key) const;

  // True when both share the same contents (a cheap identity test).
  bool sameAs(const Json& other) const noexcept;

  static const Json& null() noexcept;

  friend bool operator==(const Json& a, const Json& b) noexcept;
  friend bool operator!=(const Json& a, const Json& b) noexcept { return !(a == b); }

 private:
  Kind kind_ = Kind::Null;
  double num_ = 0.0;
  // A std::string, JsonArray or JsonObject, depending on kind_.
  std::shared_ptr<const void> ptr_;
};

struct JsonMember {
  std::string key;
  Json value;
};

}  // namespace plenk
