#pragma once
// Raw deflate of a page for "?gzip=1": no zlib header, no checksum; level 1,
// window bits 15, memory level 9, default strategy. A reader inflates it with
// window bits -15.
#include <optional>
#include <string>
#include <string_view>

namespace pellwin {

// No value when zlib fails.
std::optional<std::string> RawDeflate(std::string_view data);

}  // namespace pellwin
