#pragma once
// Writes Json values as text in exactly the form documents use: keys in their
// order, shortest round-trip numbers, only the necessary escapes.

#include <string>

#include "platform/json/Json.h"

namespace plenk {

enum class JsonStyle {
  Compact,  // no white space at all
  Pretty,   // 2-space indentation, every item and key on a line of its own
};

std::string writeJson(const Json& value, JsonStyle style = JsonStyle::Pretty);
void writeJson(const Json& value, JsonStyle style, std::string& out);

// Appends a number the way the document format writes it: the shortest text
// that reads back to the same double, integers without a fraction, plain
// notation from 1e-6 up to 1e21 and exponent notation beyond, -0 as 0, and
// null for a value that is not finite.
void appendJsonNumber(double value, std::string& out);
// Appends a quoted, escaped string.
void appendJsonString(std::string_view text, std::string& out);

}  // namespace plenk
