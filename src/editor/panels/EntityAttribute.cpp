/*
 * Cycles an entity attribute's key marker and joins the marker and text back into one attribute
 * string.
 */
#include "editor/panels/EntityAttribute.h"

#include "editor/model/TextMetrics.h"

namespace plenk {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// The order is none, PK, FK, then none again; any other key also gives none.
std::string_view nextAttributeKey(std::string_view key) noexcept {
  if (key.empty()) return "PK";
  if (key == "PK") return "FK";
  return "";
}

std::string composeAttribute(std::string_view key, std::string_view text) {
  if (key.empty()) return std::string(text);
  std::string joined(key);
  joined += ' ';
  joined += text;
  // Trimming drops the space left when the text is empty: "PK" with "" gives "PK".
  return std::string(trimmed(joined));
}

std::string toggledAttributeKey(std::string_view attribute) {
  const AttributeKey split = splitAttributeKey(attribute);
  return composeAttribute(nextAttributeKey(split.key), split.text);
}

}  // namespace plenk
