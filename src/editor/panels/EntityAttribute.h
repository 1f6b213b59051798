#pragma once
// Entity attributes as the entity panel edits them: a key marker (PK, FK or
// none) and a text, composed back into the one stored attribute text.

#include <string>
#include <string_view>

namespace plenk {

// The key after `key` in the cycle none -> PK -> FK -> none.
std::string_view nextAttributeKey(std::string_view key) noexcept;

// With a key: the key, a space and the text, trimmed at both ends (a key
// with an empty text is the key alone). Without a key: the text unchanged.
std::string composeAttribute(std::string_view key, std::string_view text);

// The attribute with its key moved one step along the cycle, its text kept.
std::string toggledAttributeKey(std::string_view attribute);

}  // namespace plenk
