#include "platform/json/JsonReader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <string>
#include <vector>

namespace plenk {

namespace {

// Builds Json values from the reader's events with an explicit stack, so deep
// input cannot exhaust the call stack.
class Builder {
 public:
  bool Null() { return put(Json()); }
  bool Bool(bool b) { return put(Json(b)); }
  bool Int(int i) { return put(Json(i)); }
  bool Uint(unsigned u) { return put(Json(u)); }
  bool Int64(int64_t i) { return put(Json(static_cast<double>(i))); }
  bool Uint64(uint64_t u) { return put(Json(static_cast<double>(u))); }
  bool Double(double d) { return put(Json(d)); }
  bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
  bool String(const char* s, rapidjson::SizeType len, bool) { return put(Json(std::string(s, len))); }
  bool StartObject() { return open(true); }
  bool Key(const char* s, rapidjson::SizeType len, bool) {
    frames_.back().key.assign(s, len);
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    return put(Json(std::move(f.members)));
  }
  bool StartArray() { return open(false); }
  bool EndArray(rapidjson::SizeType) {
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    return put(Json(std::move(f.items)));
  }

  bool tooDeep() const { return tooDeep_; }
  Json take() { return std::move(root_); }

 private:
  struct Frame {
    bool object = false;
    std::string key;
    JsonArray items;
    JsonObject members;
  };

  bool open(bool object) {
    if (static_cast<int>(frames_.size()) >= kJsonMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    frames_.emplace_back();
    frames_.back().object = object;
    return true;
  }

  bool put(Json v) {
    if (frames_.empty()) {
      root_ = std::move(v);
    } else if (Frame& f = frames_.back(); f.object) {
      f.members.push_back({std::move(f.key), std::move(v)});
      f.key.clear();
    } else {
      f.items.push_back(std::move(v));
    }
    return true;
  }

  std::vector<Frame> frames_;
  Json root_;
  bool tooDeep_ = false;
};

}  // namespace

Result<Json> parseJson(std::string_view text) {
  Builder builder;
  rapidjson::Reader reader;
  rapidjson::MemoryStream stream(text.data(), text.size());
  constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag |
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
