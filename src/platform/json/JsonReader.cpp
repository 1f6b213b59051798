#include "platform/json/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/OnCores.h"
#include "platform/base/Utf8Encode.h"

namespace plenk {

namespace {

// A recursive-descent reader that builds Json values directly. Values wait on
// one flat stack until their container closes, so every container is
// allocated once at its final size. Nesting is limited, so recursion stays
// shallow whatever the input.
class Reader {
 public:
  // Reads text from offset start on; offsets in messages count from the text's beginning.
  Reader(std::string_view text, std::size_t start)
      : p_(text.data() + start), begin_(text.data()), end_(text.data() + text.size()) {
    values_.reserve(256);
    keys_.reserve(64);
  }

  Result<Json> parse() {
    skipSpace();
    if (p_ == end_) return fail("The document is empty.");
    if (!value(0)) return failure();
    skipSpace();
    if (p_ != end_) return fail("The document root must not be followed by other values.");
    return std::move(values_.back());
  }

 private:
  // Short texts repeat a lot in documents (colours, style words, fonts):
  // equal ones share one string. Those that repeat show up early; the many
  // that never repeat (ids) would only grow the table past the processor's
  // caches and make every look-up slower, so it stops growing at a size
  // that holds every style word of a large document.
  static constexpr std::size_t kInternLimit = 48;
  static constexpr std::size_t kInternedMax = 4096;
  // Arrays of at least this many bytes are read in parts side by side
  // (inParts): below it, reading takes a few milliseconds at most.
  static constexpr std::size_t kPartsFromBytes = std::size_t{1} << 20;
  // A text is looked over for parts this many times at most: each look
  // passes over the array once more, and nested large arrays would
  // otherwise be passed over once per level.
  static constexpr int kMostPartTries = 4;

  bool value(int depth) {
    if (p_ == end_) return error("Invalid value.");
    switch (*p_) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"': return string(false);
      case 't': return literal("true", Json(true));
      case 'f': return literal("false", Json(false));
      case 'n': return literal("null", Json());
      default: return number();
    }
  }

  bool literal(std::string_view word, Json v) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) {
      return error("Invalid value.");
    }
    p_ += word.size();
    values_.push_back(std::move(v));
    return true;
  }

  bool number() {
    const char* start = p_;
    if (p_ < end_ && *p_ == '-') ++p_;
    if (p_ == end_ || !isDigit(*p_)) return error("Invalid value.", start);
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < end_ && isDigit(*p_)) ++p_;
    }
    bool integral = true;
    if (p_ < end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || !isDigit(*p_)) return error("Missing fraction part in number.");
      while (p_ < end_ && isDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !isDigit(*p_)) return error("Missing exponent in number.");
      while (p_ < end_ && isDigit(*p_)) ++p_;
    }
    const std::size_t len = static_cast<std::size_t>(p_ - start);
    // Small integers, the common case, need no general conversion.
    if (integral && len <= 16) {
      long long v = 0;
      std::from_chars(start, p_, v);
      values_.emplace_back(static_cast<double>(v));
      return true;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(start, p_, v);
    if (ec == std::errc::result_out_of_range) {
      // Beyond the range of a double: infinite when too large (other writers
      // produce such numbers; ours writes null), zero when too small.
      v = 0;
      if (leadingExponent(start, p_) > 0) {
        v = *start == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
      }
    } else if (ec != std::errc() || end != p_) {
      return error("Invalid value.", start);
    }
    values_.emplace_back(v);
    return true;
  }

  // The power of ten of the first significant digit of a well-formed number
  // text, as far as it matters: enough to tell numbers too large for a double
  // from numbers too small for one. Zero when every digit is zero.
  static long long leadingExponent(const char* q, const char* end) {
    if (*q == '-') ++q;
    long long integerDigits = 0;
    long long firstSignificant = 0;  // position after the point, 1 = first integer digit
    bool found = false;
    long long position = 0;
    for (; q < end && isDigit(*q); ++q) {
      ++integerDigits;
      ++position;
      if (!found && *q != '0') {
        found = true;
        firstSignificant = position;
      }
    }
    if (q < end && *q == '.') {
      for (++q; q < end && isDigit(*q); ++q) {
        ++position;
        if (!found && *q != '0') {
          found = true;
          firstSignificant = position;
        }
      }
    }
    if (!found) return 0;
    long long exponent = 0;
    bool negative = false;
    if (q < end && (*q == 'e' || *q == 'E')) {
      ++q;
      if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
      constexpr long long kLimit = 1'000'000'000'000LL;  // far beyond any double
      for (; q < end && isDigit(*q); ++q) {
        if (exponent < kLimit) exponent = exponent * 10 + (*q - '0');
      }
      if (negative) exponent = -exponent;
    }
    return integerDigits - firstSignificant + exponent;
  }

  // Reads a string at p_ (on its opening quote) onto the value stack, or into
  // key_ when it is an object key.
  bool string(bool isKey) {
    ++p_;
    const char* start = p_;
    // The plain part: most strings have no escapes at all. Long ones (such
    // as pictures in data URLs) are passed over eight bytes at a time.
    while (p_ < end_) {
      if (end_ - p_ >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p_, 8);
        if (!mayEndPlainText(word)) {
          p_ += 8;
          continue;
        }
      }
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"' || c == '\\' || c < 0x20) break;
      ++p_;
    }
    if (p_ == end_) return error("Missing a closing quotation mark in string.", start - 1);
    if (*p_ == '"') {
      const std::string_view text(start, static_cast<std::size_t>(p_ - start));
      ++p_;
      if (isKey) {
        keys_.emplace_back(text);
      } else {
        pushString(text);
      }
      return true;
    }
    buffer_.assign(start, p_);
    while (p_ < end_) {
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        if (isKey) {
          keys_.emplace_back(buffer_);
        } else {
          pushString(buffer_);
        }
        return true;
      }
      if (c < 0x20) return error("Invalid encoding in string.");
      if (c != '\\') {
        buffer_ += static_cast<char>(c);
        ++p_;
        continue;
      }
      if (++p_ == end_) break;
      switch (*p_) {
        case '"': buffer_ += '"'; break;
        case '\\': buffer_ += '\\'; break;
        case '/': buffer_ += '/'; break;
        case 'b': buffer_ += '\b'; break;
        case 'f': buffer_ += '\f'; break;
        case 'n': buffer_ += '\n'; break;
        case 'r': buffer_ += '\r'; break;
        case 't': buffer_ += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!hex4(p_ + 1, code)) return error("Incorrect hex digit after \\u escape in string.");
          p_ += 4;
          // A high surrogate followed by a low one is one code point. A lone
          // surrogate, which other writers leave in text cut apart, reads as
          // U+FFFD; an escape after a lone high one is read on its own.
          if (code >= 0xd800 && code <= 0xdbff) {
            unsigned low = 0;
            if (end_ - p_ >= 7 && p_[1] == '\\' && p_[2] == 'u' && hex4(p_ + 3, low) && low >= 0xdc00 &&
                low <= 0xdfff) {
              p_ += 6;
              code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
            }
          }
          appendUtf8(buffer_, static_cast<char32_t>(code));  // a surrogate left alone becomes U+FFFD
          break;
        }
        default:
          return error("Invalid escape character in string.");
      }
      ++p_;
    }
    return error("Missing a closing quotation mark in string.", start - 1);
  }

  // Whether any of eight bytes is a quote, a backslash or a control
  // character: a byte is zero after the xor with its pattern, or below 0x20.
  static bool mayEndPlainText(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t quote = word ^ (kOnes * '"');
    const std::uint64_t backslash = word ^ (kOnes * '\\');
    const std::uint64_t hasQuote = (quote - kOnes) & ~quote;
    const std::uint64_t hasBackslash = (backslash - kOnes) & ~backslash;
    const std::uint64_t hasControl = (word - kOnes * 0x20) & ~word;
    return ((hasQuote | hasBackslash | hasControl) & kHigh) != 0;
  }

  void pushString(std::string_view text) {
    const bool shared = text.size() <= kInternLimit;
    if (shared) {
      if (const auto it = interned_.find(text); it != interned_.end()) {
        values_.push_back(it->second);
        return;
      }
    }
    Json value{std::string(text)};
    if (shared && interned_.size() < kInternedMax) interned_.emplace(value.asString(), value);
    values_.push_back(std::move(value));
  }

  bool array(int depth) {
    if (depth > kJsonMaxDepth) return tooDeep();
    ++p_;
    const std::size_t first = values_.size();
    skipSpace();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      values_.emplace_back(JsonArray{});
      return true;
    }
    if (inParts(depth, first)) return closeArray(first);
    for (;;) {
      skipSpace();
      if (!value(depth)) return false;
      skipSpace();
      if (p_ == end_) return error("Missing a comma or ']' after an array element.");
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ == ']') {
        ++p_;
        break;
      }
      return error("Missing a comma or ']' after an array element.");
    }
    return closeArray(first);
  }

  bool object(int depth) {
    if (depth > kJsonMaxDepth) return tooDeep();
    ++p_;
    const std::size_t first = values_.size();
    const std::size_t firstKey = keys_.size();
    skipSpace();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      values_.emplace_back(JsonObject{});
      return true;
    }
    for (;;) {
      skipSpace();
      if (p_ == end_ || *p_ != '"') return error("Missing a name for object member.");
      if (!string(true)) return false;
      skipSpace();
      if (p_ == end_ || *p_ != ':') return error("Missing a colon after a name of object member.");
      ++p_;
      skipSpace();
      if (!value(depth)) return false;
      skipSpace();
      if (p_ == end_) return error("Missing a comma or '}' after an object member.");
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ == '}') {
        ++p_;
        break;
      }
      return error("Missing a comma or '}' after an object member.");
    }
    const std::size_t count = values_.size() - first;
    JsonObject members;
    members.reserve(count);
    // A repeated key keeps its first place and takes the later value. A small
    // filter of (length, first letter) spares the search for most keys.
    std::uint64_t seen = 0;
    std::unordered_map<std::string_view, std::size_t> index;
    const bool indexed = count > 32;
    for (std::size_t i = 0; i < count; ++i) {
      std::string& key = keys_[firstKey + i];
      const std::uint64_t bit = std::uint64_t{1} << ((key.size() * 7 + (key.empty() ? 0 : key[0])) & 63);
      JsonMember* earlier = nullptr;
      if (indexed) {
        if (auto it = index.find(key); it != index.end()) earlier = &members[it->second];
      } else if (seen & bit) {
        for (JsonMember& m : members) {
          if (m.key == key) earlier = &m;
        }
      }
      seen |= bit;
      if (earlier) {
        earlier->value = std::move(values_[first + i]);
      } else {
        members.push_back({std::move(key), std::move(values_[first + i])});
        if (indexed) index.emplace(members.back().key, members.size() - 1);
      }
    }
    values_.resize(first);
    keys_.resize(firstKey);
    values_.emplace_back(std::move(members));
    return true;
  }

  // Where an array's items split for reading side by side: the commas
  // between its items nearest to even cuts, and its closing bracket.
  struct Cuts {
    std::vector<const char*> commas;
    const char* close = nullptr;
  };

  // Looks over the array whose items start at p_ for its end and the commas
  // between its items, tracking only strings and nesting; the reading proper
  // checks everything else. Nothing when it does not close.
  std::optional<Cuts> cutArray(std::size_t parts) const {
    std::vector<const char*> commas;
    int level = 0;
    for (const char* q = p_; q < end_; ++q) {
      const char c = *q;
      if (c == '"') {
        for (++q; q < end_ && *q != '"'; ++q) {
          if (*q == '\\' && ++q == end_) return std::nullopt;
        }
        if (q == end_) return std::nullopt;
      } else if (c == '[' || c == '{') {
        ++level;
      } else if (c == ']' || c == '}') {
        if (level == 0) {
          if (c != ']') return std::nullopt;
          Cuts cuts;
          cuts.close = q;
          const auto length = static_cast<std::size_t>(q - p_);
          for (std::size_t k = 1; k < parts && !commas.empty(); ++k) {
            const char* const even = p_ + length * k / parts;
            const auto at = std::lower_bound(commas.begin(), commas.end(), even);
            if (at != commas.end() && (cuts.commas.empty() || *at > cuts.commas.back())) cuts.commas.push_back(*at);
          }
          return cuts;
        }
        --level;
      } else if (c == ',' && level == 0) {
        commas.push_back(q);
      }
    }
    return std::nullopt;
  }

  // Reads comma-separated items from p_ up to `stop`, which follows the last.
  bool items(int depth, const char* stop) {
    for (;;) {
      skipSpace();
      if (!value(depth)) return false;
      skipSpace();
      if (p_ == stop) return true;
      if (p_ > stop || *p_ != ',') return error("Missing a comma or ']' after an array element.");
      ++p_;
    }
  }

  // A large array is read in parts, one per core, each by a reader of its
  // own. Only well-formed text gains from it: when any part fails, the array
  // is read again from its start on this thread alone, so that the message
  // and its offset are those of a plain reading.
  bool inParts(int depth, std::size_t first) {
    if (static_cast<std::size_t>(end_ - p_) < kPartsFromBytes || partTries_ >= kMostPartTries) return false;
    ++partTries_;
    // Parts of at least half the smallest array read in parts.
    const std::size_t cores = partsFor(static_cast<std::size_t>(end_ - p_), kPartsFromBytes / 2);
    if (cores < 2) return false;
    const std::optional<Cuts> cuts = cutArray(cores);
    if (!cuts || cuts->commas.empty() || static_cast<std::size_t>(cuts->close - p_) < kPartsFromBytes) return false;
    // Part 0 is read here; part p by others[p - 1], from the comma before it.
    const std::size_t parts = cuts->commas.size() + 1;
    const std::string_view text(begin_, static_cast<std::size_t>(end_ - begin_));
    std::vector<std::optional<Reader>> others(parts - 1);
    for (std::size_t k = 0; k + 1 < parts; ++k) {
      others[k].emplace(text, static_cast<std::size_t>(cuts->commas[k] + 1 - begin_)).partTries_ = kMostPartTries;
    }
    const char* const start = p_;
    const std::size_t firstKey = keys_.size();
    std::vector<char> read(parts, 0);
    onCores(parts, [&](std::size_t p) {
      const char* const stop = p + 1 < parts ? cuts->commas[p] : cuts->close;
      read[p] = p == 0 ? items(depth, stop) : others[p - 1]->items(depth, stop);
    });
    if (std::find(read.begin(), read.end(), 0) != read.end()) {
      p_ = start;
      values_.resize(first);
      keys_.resize(firstKey);
      return false;
    }
    for (std::optional<Reader>& other : others) {
      values_.insert(values_.end(), std::make_move_iterator(other->values_.begin()),
                     std::make_move_iterator(other->values_.end()));
    }
    p_ = cuts->close + 1;
    return true;
  }

  // Makes the values from `first` on the stack into one array in their place.
  bool closeArray(std::size_t first) {
    JsonArray items(std::make_move_iterator(values_.begin() + static_cast<std::ptrdiff_t>(first)),
                    std::make_move_iterator(values_.end()));
    values_.resize(first);
    values_.emplace_back(std::move(items));
    return true;
  }

  void skipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  bool hex4(const char* q, unsigned& out) const {
    if (end_ - q < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = q[i];
      out <<= 4;
      if (c >= '0' && c <= '9') out |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') out |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') out |= static_cast<unsigned>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  bool tooDeep() {
    message_ = "JSON is nested too deeply (more than " + std::to_string(kJsonMaxDepth) + " levels)";
    offset_ = static_cast<std::size_t>(p_ - begin_);
    return false;
  }

  bool error(const char* message, const char* at = nullptr) {
    message_ = message;
    offset_ = static_cast<std::size_t>((at ? at : p_) - begin_);
    return false;
  }

  Result<Json> fail(const char* message) {
    error(message);
    return failure();
  }

  Result<Json> failure() const {
    return Result<Json>::fail(message_ + " (at offset " + std::to_string(offset_) + ")");
  }

  const char* p_;
  const char* begin_;
  const char* end_;
  std::vector<Json> values_;
  std::vector<std::string> keys_;
  std::string buffer_;
  std::unordered_map<std::string_view, Json> interned_;
  std::string message_;
  std::size_t offset_ = 0;
  int partTries_ = 0;
};

}  // namespace

std::size_t firstInvalidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Runs of plain ASCII, eight bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    unsigned char lo = 0x80, hi = 0xbf;  // allowed range of the second byte
    if (c >= 0xc2 && c <= 0xdf) {
      extra = 1;
    } else if (c >= 0xe0 && c <= 0xef) {
      extra = 2;
      if (c == 0xe0) lo = 0xa0;       // no overlong forms
      else if (c == 0xed) hi = 0x9f;  // no surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
      extra = 3;
      if (c == 0xf0) lo = 0x90;
      else if (c == 0xf4) hi = 0x8f;  // nothing above U+10FFFF
    } else {
      return i;
    }
    if (i + static_cast<std::size_t>(extra) >= n) return i;  // cut short at the end
    if (p[i + 1] < lo || p[i + 1] > hi) return i;
    for (int k = 2; k <= extra; ++k) {
      if ((p[i + k] & 0xc0) != 0x80) return i;
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return text.npos;
}

Result<Json> parseJson(std::string_view text) {
  // The whole text is checked once up front; the reader then trusts it.
  if (std::size_t bad = firstInvalidUtf8(text); bad != text.npos) {
    return Result<Json>::fail("Invalid encoding in string. (at offset " + std::to_string(bad) + ")");
  }
  // A byte-order mark some editors put first is not part of the value.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  return Reader(text, text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0).parse();
}

}  // namespace plenk
