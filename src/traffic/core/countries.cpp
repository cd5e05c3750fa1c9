/*
 * Turns lines of names and bit patterns into a sorted list of text entries, then finds the entry
 * for a hexadecimal address by binary search. Loading splits the text, builds one entry from each
 * well-formed line and skips the others. The look-up relies on the order that loading leaves: sort
 * and search both compare through CompareText, so a change to one without the other breaks the
 * search.
 */
#include "traffic/core/countries.h"

#include <algorithm>

#include "platform/regular_file.h"
#include "traffic/core/feed_parser.h"

namespace torvask {

namespace {

constexpr int kBlockBits = 16;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Case-insensitive order of two texts, as the sorted list compares them.
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes above 0x7F sort after ASCII whether or not char is signed.
    const auto ca = static_cast<unsigned char>(Upper(a[i]));
    const auto cb = static_cast<unsigned char>(Upper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// "Name=0100110010100xxx..., ..." -> "4CA000 Name"; empty for a line that
// does not have a name, "=", 16 bits of "0", "1", "x" and a ",".
std::string EntryOfLine(std::string_view line) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  const auto comma = line.find(',', eq);
  if (comma == std::string_view::npos) return {};
  const std::string_view name = Trim(line.substr(0, eq));
  const std::string_view bits = Trim(line.substr(eq + 1, comma - eq - 1));
  // The loop below reads exactly 16 characters, so fewer are refused here; characters past the
  // 16th are neither checked nor used.
  if (name.empty() || bits.size() < kBlockBits) return {};
  unsigned value = 0;
  for (int i = 0; i < kBlockBits; ++i) {
    const char c = bits[static_cast<std::size_t>(i)];
    if (c != '0' && c != '1' && c != 'x' && c != 'X') return {};
    // An "x" counts as 0, which gives the lowest address of the block: 0100110010100xxx becomes
    // 4CA0.
    value = (value << 1) | (c == '1' ? 1u : 0u);
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The last two zeros stay as they are and stand for the low 8 bits of the address.
  std::string entry(6, '0');
  for (int i = 0; i < 4; ++i) entry[static_cast<std::size_t>(3 - i)] = kHex[(value >> (4 * i)) & 0xF];
  entry += ' ';
  entry += name;
  return entry;
}

}  // namespace

void CountryTable::LoadCountries(const std::filesystem::path& file) {
  entries_.clear();
  const RegularFileRead read = ReadRegularFile(file, kMaxTextFileBytes);
  if (read) LoadCountriesFromText(read.data);
}

void CountryTable::LoadCountriesFromText(std::string_view text) {
  entries_.clear();
  std::vector<std::string_view> lines;
  SplitLines(text, lines);
  for (const auto line : lines)
    if (auto entry = EntryOfLine(line); !entry.empty()) entries_.push_back(std::move(entry));
  // The whole entry is compared, so blocks with the same start are ordered by name and the look-up
  // returns the last of them.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
}

std::string CountryTable::CountryOfAddress(std::string_view hex) const {
  if (hex == "000000") return "Unknown";
  if (hex == "FS2004") return {};
  if (entries_.empty()) return {};
  // The last block that starts at or before the address; block starts are
  // the first 6 characters of each entry, in the same order as the entries.
  const auto after = std::upper_bound(
      entries_.begin(), entries_.end(), hex, [](std::string_view h, const std::string& e) {
        return CompareText(h, std::string_view(e).substr(0, 6)) < 0;
      });
  // With starts 4CA000 and 500000, address 4CA853 stops at 500000, and one step back gives 4CA000.
  if (after == entries_.begin()) return "Unknown";
  return std::prev(after)->substr(7);
}

}  // namespace torvask
