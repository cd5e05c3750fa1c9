#pragma once
// Passwords kept in settings files are scrambled, not encrypted: every byte
// XOR one fixed byte, then Base64 (standard alphabet, "=" padding, no line
// breaks, since an INI value would turn them into blanks anyway). This only
// keeps a password from being read at a glance.
#include <string>
#include <string_view>

namespace torvask {

std::string ScramblePassword(std::string_view text);
// Skips every character outside the Base64 alphabet (line breaks, blanks,
// padding), so a value whose line breaks became blanks still decodes; bits
// left over at the end are dropped. Never fails.
std::string UnscramblePassword(std::string_view text);

}  // namespace torvask
