#pragma once
// A small file-backed stand-in for keys of the Windows registry. A store is
// one root (such as HKEY_LOCAL_MACHINE) kept in a folder; a key path such as
// "\Software\Quarvex\Skarnel\TavrixEdition" names a chain of sub-folders and
// its values live in a file "<last component>.key" beside them. Key and value
// names match without regard to ASCII case, as in the registry.
//
// Every read and write goes to the file at once (nothing is cached), so two
// objects for the same key always agree. Writes replace the file atomically
// (temporary file + rename). A key that cannot be created or written is
// reported by a false / empty result and nothing else: callers skip the step.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RegistryKey;

class RegistryStore {
 public:
  explicit RegistryStore(std::filesystem::path rootFolder);

  // The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config.
  static std::filesystem::path UserConfigFolder();
  // The store standing in for HKEY_LOCAL_MACHINE, in the user's
  // configuration folder.
  static RegistryStore LocalMachine();

  const std::filesystem::path& rootFolder() const { return root_; }

  // The value file of a key; empty when the path names no key (only
  // separators). "\" and "/" both separate components; each component is
  // encoded into a safe file name, so no key reaches outside the root.
  std::filesystem::path keyFile(std::string_view keyPath) const;

  bool keyExists(std::string_view keyPath) const;
  // Opens a key; with canCreate a missing key (and its parents) is created.
  // Empty when the key is missing (and not to be created) or cannot be made.
  std::optional<RegistryKey> openKey(std::string_view keyPath, bool canCreate) const;

 private:
  std::filesystem::path root_;
};

// One open key. A value is a text (REG_SZ) or a 32-bit integer (REG_DWORD);
// Booleans are integers, 0 false and anything else true.
class RegistryKey {
 public:
  const std::filesystem::path& file() const { return file_; }

  bool hasValue(std::string_view name) const;
  std::vector<std::string> valueNames() const;  // in file order

  // Empty when the value is missing or of the other kind.
  std::optional<std::string> readString(std::string_view name) const;
  std::optional<std::int32_t> readInteger(std::string_view name) const;
  std::optional<bool> readBool(std::string_view name) const;

  // False when the key's file cannot be written; the old file is then kept.
  bool writeString(std::string_view name, std::string_view value);
  bool writeInteger(std::string_view name, std::int32_t value);
  bool writeBool(std::string_view name, bool value);
  bool deleteValue(std::string_view name);

 private:
  friend class RegistryStore;
  explicit RegistryKey(std::filesystem::path file) : file_(std::move(file)) {}

  struct Value {
    std::string name;
    bool isText = true;
    std::string text;
    std::int32_t number = 0;
  };
  std::vector<Value> load() const;
  bool save(const std::vector<Value>& values) const;
  bool put(Value value);
  static const Value* find(const std::vector<Value>& values, std::string_view name);

  std::filesystem::path file_;
};
