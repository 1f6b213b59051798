#include "platform/json/JsonReader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace plenk {

namespace {

// Builds Json values from the reader's events. Values wait on one flat stack
// until their container closes, so each container is allocated once at its
// final size, and deep input cannot exhaust the call stack.
class Builder {
 public:
  Builder() {
    values_.reserve(256);
    keys_.reserve(64);
  }

  bool Null() { return put(Json()); }
  bool Bool(bool b) { return put(Json(b)); }
  bool Int(int i) { return put(Json(i)); }
  bool Uint(unsigned u) { return put(Json(u)); }
  bool Int64(int64_t i) { return put(Json(static_cast<double>(i))); }
  bool Uint64(uint64_t u) { return put(Json(static_cast<double>(u))); }
  bool Double(double d) { return put(Json(d)); }
  bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
  bool String(const char* s, rapidjson::SizeType len, bool) {
    // Short texts repeat a lot in documents (colours, style words, fonts):
    // equal ones share one string.
    if (len > kInternLimit) return put(Json(std::string(s, len)));
    std::string_view text(s, len);
    auto it = interned_.find(text);
    if (it == interned_.end()) {
      Json value{std::string(text)};
      it = interned_.emplace(value.asString(), value).first;
    }
    return put(it->second);
  }
  bool StartObject() { return open(); }
  bool Key(const char* s, rapidjson::SizeType len, bool) {
    keys_.emplace_back(s, len);
    return true;
  }
  bool EndObject(rapidjson::SizeType count) {
    const std::size_t first = values_.size() - count;
    const std::size_t firstKey = keys_.size() - count;
    JsonObject members;
    members.reserve(count);
    // A repeated key keeps its first place and takes the later value.
    // Objects with many keys find repeats through an index.
    std::unordered_map<std::string_view, std::size_t> index;
    const bool indexed = count > 32;
    for (std::size_t i = 0; i < count; ++i) {
      std::string& key = keys_[firstKey + i];
      JsonMember* earlier = nullptr;
      if (indexed) {
        if (auto it = index.find(key); it != index.end()) earlier = &members[it->second];
      } else {
        for (JsonMember& m : members) {
          if (m.key == key) earlier = &m;
        }
      }
      if (earlier) {
        earlier->value = std::move(values_[first + i]);
      } else {
        members.push_back({std::move(key), std::move(values_[first + i])});
        if (indexed) index.emplace(members.back().key, members.size() - 1);
      }
    }
    values_.resize(first);
    keys_.resize(firstKey);
    --depth_;
    return put(Json(std::move(members)));
  }
  bool StartArray() { return open(); }
  bool EndArray(rapidjson::SizeType count) {
    const std::size_t first = values_.size() - count;
    JsonArray items(std::make_move_iterator(values_.begin() + static_cast<std::ptrdiff_t>(first)),
                    std::make_move_iterator(values_.end()));
    values_.resize(first);
    --depth_;
    return put(Json(std::move(items)));
  }

  bool tooDeep() const { return tooDeep_; }
  Json take() { return values_.empty() ? Json() : std::move(values_.back()); }

 private:
  bool open() {
    if (++depth_ > kJsonMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    return true;
  }

  bool put(Json v) {
    values_.push_back(std::move(v));
    return true;
  }

  static constexpr rapidjson::SizeType kInternLimit = 48;
  std::vector<Json> values_;
  std::unordered_map<std::string_view, Json> interned_;
  std::vector<std::string> keys_;
  int depth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace

Result<Json> parseJson(std::string_view text) {
  Builder builder;
  rapidjson::Reader reader;
  // Parsing in place on a private copy lets the reader hand out strings
  // without staging them in a buffer of its own.
  std::string buffer(text);
  rapidjson::InsituStringStream stream(buffer.data());
  constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag |
                              rapidjson::kParseFullPrecisionFlag |
                              rapidjson::kParseValidateEncodingFlag | rapidjson::kParseStopWhenDoneFlag;
  rapidjson::ParseResult ok = reader.Parse<kFlags>(stream, builder);
  if (builder.tooDeep()) {
    return Result<Json>::fail("JSON is nested too deeply (more than " + std::to_string(kJsonMaxDepth) +
                              " levels) at offset " + std::to_string(ok.Offset()));
  }
  if (!ok) {
    return Result<Json>::fail(std::string(rapidjson::GetParseError_En(ok.Code())) + " (at offset " +
                              std::to_string(ok.Offset()) + ")");
  }
  // Only white space may follow the value.
  for (std::size_t i = stream.Tell(); i < text.size(); ++i) {
    char c = text[i];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      return Result<Json>::fail("The document root must not be followed by other values. (at offset " +
                                std::to_string(i) + ")");
    }
  }
  return builder.take();
}

}  // namespace plenk
