#pragma once
// Strict standard Base64 (the "+" and "/" alphabet): padding to a multiple of
// four characters is required, no white space, no stray bits in the last
// character. Errors describe the fault and where it is.

#include <string>
#include <string_view>

#include "platform/base/Result.h"

namespace plenk {

Result<std::string> decodeBase64(std::string_view text);

}  // namespace plenk
