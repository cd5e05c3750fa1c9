/*
 * Finds the folder a program works from and turns arbitrary names into file names that fit in it.
 * ProgramFolder prefers an environment variable and falls back on ExecutableFolder, which asks the
 * kernel through /proc; FolderWithSlash turns such a folder into text. SafeFileName encodes a name
 * byte by byte and, when the result grows too long, cuts it and adds a hash.
 */
#include "platform/program_folder.h"

#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return fs::current_path(ec);
  return exe.parent_path();
}

fs::path ProgramFolder(const char* overrideVariable) {
  const char* value = overrideVariable ? std::getenv(overrideVariable) : nullptr;
  if (value && *value) {
    std::error_code ec;
    fs::path folder = fs::absolute(fs::path(value), ec);
    if (ec) folder = fs::path(value);
    folder = folder.lexically_normal();
    // "a/b/" normalises to "a/b/" with an empty file name; drop it.
    if (!folder.has_filename() && folder.has_parent_path() && folder != folder.root_path())
      folder = folder.parent_path();
    return folder;
  }
  return ExecutableFolder();
}

std::string FolderWithSlash(const fs::path& folder) {
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

namespace {

bool KeptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '_' || c == '.';
}

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

constexpr char kHex[] = "0123456789ABCDEF";
constexpr std::size_t kMaxLength = 200;  // well inside the usual 255-byte limit
constexpr std::size_t kKeptPrefix = 180;

}  // namespace

std::string SafeFileName(std::string_view name) {
  if (name.empty()) return "%";  // no encoded name is a lone "%"
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // A "." is kept except at the start, so ".." becomes "%2E." and cannot mean the parent folder.
    if (KeptAsIs(c) && !(i == 0 && c == '.')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (out.size() > kMaxLength) {
    // Cut before a partial "%XX" so the shortened name stays well formed.
    std::size_t cut = kKeptPrefix;
    // A "%" at index 179 or 178 has lost digits to the cut, so the cut moves back onto it; one at
    // 177 is whole and stays.
    if (out[cut - 1] == '%') cut -= 1;
    else if (out[cut - 2] == '%') cut -= 2;
    out.resize(cut);
    const std::uint64_t hash = Fnv1a(name);
    // A "~" in a name is encoded as "%7E", so no unshortened result can equal a shortened one,
    // which has at most 180 + 1 + 16 = 197 bytes.
    out += '~';
    for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(hash >> shift) & 15];
  }
  return out;
}
