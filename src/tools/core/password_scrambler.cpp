/*
 * Turns a password into scrambled text for a settings file and back. Both directions XOR with the
 * same byte, so changing that byte makes values already stored unreadable.
 */
#include "tools/core/password_scrambler.h"

namespace torvask {

namespace {

constexpr unsigned char kScrambleByte = 0x5A;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string ScramblePassword(std::string_view text) {
  std::string out;
  out.reserve((text.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < text.size(); i += 3) {
    const std::size_t n = text.size() - i < 3 ? text.size() - i : 3;
    unsigned group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const unsigned byte = k < n ? static_cast<unsigned char>(text[i + k]) ^ kScrambleByte : 0u;
      group = group << 8 | byte;
    }
    // n input bytes give n + 1 characters and the rest is padding: a single byte gives two
    // characters and "==".
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

std::string UnscramblePassword(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const int sextet = SextetOf(c);
    if (sextet < 0) continue;
    // The mask drops bits already written out. At most 12 bits are ever pending, since count is at
    // most 6 before a sextet is added.
    bits = (bits << 6 | static_cast<unsigned>(sextet)) & 0xFFFFFF;
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>(((bits >> count) & 0xFF) ^ kScrambleByte);
    }
  }
  return out;
}

}  // namespace torvask
