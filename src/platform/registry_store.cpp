/*
 * Maps registry key paths to files and edits the values in them. RegistryStore splits and
 * lower-cases a path, finds its ".key" file and hands out a RegistryKey that holds just that
 * file's path. A read there loads and parses the whole file; a write loads it, changes the list in
 * memory and saves all of it again. Quote and Unquote must stay inverses, since save writes with
 * one what load reads with the other.
 */
#include "platform/registry_store.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/program_folder.h"
#include "platform/regular_file.h"

namespace fs = std::filesystem;

namespace {

// Empty components vanish, so "\Software\\Quarvex/" gives "software" and "quarvex", and a path of
// separators alone gives an empty list. Lower-casing here is what lets key names match in any case
// on a case-sensitive file system.
std::vector<std::string> SplitKeyPath(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += AsciiToLower(c);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// Values are written one a line: "name"="text" or "name"=dword:0000002a.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out + '"';
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the
// closing quote. Empty when the text is not closed.
std::optional<std::string> Unquote(std::string_view line, std::size_t& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::string out;
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    // A backslash takes the next character with it, so an escaped quote does not end the text.
    // After it "n" and "r" become line breaks; any other character stands for itself.
    if (c == '\\' && pos + 1 < line.size()) {
      c = line[++pos];
      if (c == 'n') c = '\n';
      else if (c == 'r') c = '\r';
    }
    out += c;
  }
  return std::nullopt;
}

}  // namespace

RegistryStore::RegistryStore(fs::path rootFolder) : root_(std::move(rootFolder)) {}

fs::path RegistryStore::UserConfigFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config";
  return fs::path(".config");
}

RegistryStore RegistryStore::LocalMachine() {
  return RegistryStore(UserConfigFolder() / "skarnel-registry" / "HKEY_LOCAL_MACHINE");
}

fs::path RegistryStore::keyFile(std::string_view keyPath) const {
  const std::vector<std::string> parts = SplitKeyPath(keyPath);
  if (parts.empty()) return {};
  fs::path file = root_;
  // Every component but the last is a folder: "\Software\Quarvex\Skarnel" gives
  // software/quarvex/skarnel.key under the root.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) file /= SafeFileName(parts[i]);
  return file / (SafeFileName(parts.back()) + ".key");
}

bool RegistryStore::keyExists(std::string_view keyPath) const {
  const fs::path file = keyFile(keyPath);
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec);
}

std::optional<RegistryKey> RegistryStore::openKey(std::string_view keyPath, bool canCreate) const {
  const fs::path file = keyFile(keyPath);
  if (file.empty()) return std::nullopt;
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) return RegistryKey(file);
  if (!canCreate) return std::nullopt;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return std::nullopt;
  RegistryKey key(file);
  // Saving an empty list creates the file, and the file is what keyExists and later openKey calls
  // look for.
  if (!key.save({})) return std::nullopt;
  return key;
}

std::vector<RegistryKey::Value> RegistryKey::load() const {
  std::vector<Value> values;
  for (const std::string& line : ReadRegularFileLines(file_, kMaxTextFileBytes)) {
    std::size_t pos = 0;
    std::optional<std::string> name = Unquote(line, pos);
    if (!name || pos >= line.size() || line[pos] != '=') continue;
    ++pos;
    Value value;
    value.name = std::move(*name);
    const std::string_view rest = std::string_view(line).substr(pos);
    if (rest.starts_with("dword:")) {
      std::uint32_t bits = 0;
      const auto digits = rest.substr(6);
      // The digits must be hexadecimal to the end and fit in 32 bits, else the line is skipped.
      // "0000002a" gives 42, and "ffffffff" gives -1 after the cast.
      const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
      if (err != std::errc() || end != digits.data() + digits.size()) continue;
      value.isText = false;
      value.number = static_cast<std::int32_t>(bits);
    } else {
      std::optional<std::string> text = Unquote(line, pos);
      if (!text) continue;
      value.text = std::move(*text);
    }
    // Of values whose names differ only in case the first wins, so the list never holds two
    // matching names and put can stop at its first match.
    if (!find(values, value.name)) values.push_back(std::move(value));
  }
  return values;
}

bool RegistryKey::save(const std::vector<Value>& values) const {
  std::string text;
  for (const Value& v : values) {
    text += Quote(v.name) + '=';
    if (v.isText) {
      text += Quote(v.text);
    } else {
      char hex[9];
      const auto bits = static_cast<std::uint32_t>(v.number);
      // The highest four bits come first: 42 gives "0000002a", with "2" from shift 4 and "a" from
      // shift 0; -1 gives "ffffffff".
      for (int i = 0; i < 8; ++i) hex[i] = "0123456789abcdef"[(bits >> (28 - 4 * i)) & 15];
      hex[8] = '\0';
      text += "dword:";
      text += hex;
    }
    text += '\n';
  }
  return WriteFileAtomically(file_, text);
}

// The pointer leads into the caller's list and is good only while that list lives unchanged; it is
// null when no name matches.
const RegistryKey::Value* RegistryKey::find(const std::vector<Value>& values, std::string_view name) {
  for (const Value& v : values)
    if (AsciiEqualsNoCase(v.name, name)) return &v;
  return nullptr;
}

// A matching value is replaced where it stands, so the file order stays, and it may change between
// text and integer; a new name goes to the end.
bool RegistryKey::put(Value value) {
  std::vector<Value> values = load();
  bool replaced = false;
  for (Value& v : values) {
    if (AsciiEqualsNoCase(v.name, value.name)) {
      value.name = v.name;  // an existing value keeps its spelling
      v = std::move(value);
      replaced = true;
      break;
    }
  }
  if (!replaced) values.push_back(std::move(value));
  return save(values);
}

// The temporary list lives until the comparison is done, which is enough for a null test. Methods
// that look at the value itself keep the list in a variable.
bool RegistryKey::hasValue(std::string_view name) const { return find(load(), name) != nullptr; }

std::vector<std::string> RegistryKey::valueNames() const {
  std::vector<std::string> names;
  for (const Value& v : load()) names.push_back(v.name);
  return names;
}

std::optional<std::string> RegistryKey::readString(std::string_view name) const {
  const std::vector<Value> values = load();
  const Value* v = find(values, name);
  if (!v || !v->isText) return std::nullopt;
  return v->text;
}

std::optional<std::int32_t> RegistryKey::readInteger(std::string_view name) const {
  const std::vector<Value> values = load();
  const Value* v = find(values, name);
  if (!v || v->isText) return std::nullopt;
  return v->number;
}

std::optional<bool> RegistryKey::readBool(std::string_view name) const {
  const std::optional<std::int32_t> number = readInteger(name);
  if (!number) return std::nullopt;
  return *number != 0;
}

bool RegistryKey::writeString(std::string_view name, std::string_view value) {
  return put(Value{std::string(name), true, std::string(value), 0});
}

bool RegistryKey::writeInteger(std::string_view name, std::int32_t value) {
  return put(Value{std::string(name), false, {}, value});
}

bool RegistryKey::writeBool(std::string_view name, bool value) { return writeInteger(name, value ? 1 : 0); }

// The file is written again even when no name matched, so the result tells whether the save
// worked, not whether the value existed.
bool RegistryKey::deleteValue(std::string_view name) {
  std::vector<Value> values = load();
  std::erase_if(values, [&](const Value& v) { return AsciiEqualsNoCase(v.name, name); });
  return save(values);
}
