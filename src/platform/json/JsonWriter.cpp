/*
 * Turns a Json value into JSON text, either compact or indented. writeJson starts the recursive
 * write at depth zero. write switches on the value's kind: numbers go to appendJsonNumber, strings
 * and object keys go to appendJsonString, and arrays and objects are walked in their stored order.
 * Everything is appended to the caller's string, which is never cleared first.
 */
#include "platform/json/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace plenk {

void appendJsonNumber(double value, std::string& out) {
  // Infinities and NaN have no JSON form, so they are written as null.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (value == 0) {  // also -0
    out += '0';
    return;
  }
  // Integers that fit exactly are the common case (coordinates, sizes, seeds).
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char buf[24];
    // Below 1e15 the value is exact, so the cast to long long cannot overflow; 42.0 is written as
    // 42.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
    out.append(buf, res.ptr);
    return;
  }
  // Shortest round-trip digits and the decimal exponent, then laid out the
  // way the document format writes numbers.
  char buf[40];
  // Gives the shortest digits that read back to the same double, such as 1.2345e+02 for 123.45.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const char* p = buf;
  const char* end = res.ptr;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  char digits[20];
  int k = 0;
  while (p < end && *p != 'e') {
    if (*p != '.') digits[k++] = *p;
    ++p;
  }
  int exp10 = 0;
  // from_chars accepts a leading minus but not a plus, hence the skip. For 1.2345e+02, exp10 is 2
  // and n is 3.
  if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exp10);
  const int n = exp10 + 1;  // position of the decimal point relative to the digits
  if (negative) out += '-';
  // Whole numbers up to 21 integer digits are padded with zeros, so 1e20 becomes 1 followed by
  // twenty zeros.
  if (k <= n && n <= 21) {
    out.append(digits, k);
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, n);
    out += '.';
    out.append(digits + n, k - n);
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out.append(digits, k);
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits + 1, k - 1);
    }
    out += 'e';
    out += (n - 1) < 0 ? '-' : '+';
    char eb[8];
    int e = n - 1 < 0 ? 1 - n : n - 1;
    auto r = std::to_chars(eb, eb + sizeof eb, e);
    out.append(eb, r.ptr);
  }
}

void appendJsonString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;  // start of the pending run of plain bytes
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes from 0x20 up, other than a quote or backslash, are copied in whole runs. This includes
    // every UTF-8 byte above 0x7f.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

namespace {

void newline(std::string& out, int depth) {
  out += '\n';
  // Two spaces per nesting level.
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void write(const Json& v, bool pretty, int depth, std::string& out) {
  switch (v.kind()) {
    case Json::Kind::Null: out += "null"; return;
    case Json::Kind::Bool: out += v.asBool() ? "true" : "false"; return;
    case Json::Kind::Number: appendJsonNumber(v.asNumber(), out); return;
    case Json::Kind::String: appendJsonString(v.asString(), out); return;
    case Json::Kind::Array: {
      const JsonArray& items = v.asArray();
      // Empty containers stay on one line even in pretty style.
      if (items.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const Json& item : items) {
        if (!first) out += ',';
        first = false;
        // Each item starts on its own line one level deeper, and the closing bracket returns to
        // this depth.
        if (pretty) newline(out, depth + 1);
        write(item, pretty, depth + 1, out);
      }
      if (pretty) newline(out, depth);
      out += ']';
      return;
    }
    case Json::Kind::Object: {
      const JsonObject& members = v.asObject();
      if (members.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (const JsonMember& m : members) {
        if (!first) out += ',';
        first = false;
        if (pretty) newline(out, depth + 1);
        appendJsonString(m.key, out);
        out += pretty ? ": " : ":";
        write(m.value, pretty, depth + 1, out);
      }
      if (pretty) newline(out, depth);
      out += '}';
      return;
    }
  }
}

}  // namespace

void writeJson(const Json& value, JsonStyle style, std::string& out) {
  write(value, style == JsonStyle::Pretty, 0, out);
}

std::string writeJson(const Json& value, JsonStyle style) {
  std::string out;
  writeJson(value, style, out);
  return out;
}

}  // namespace plenk
