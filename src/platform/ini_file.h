#pragma once
// INI files with the rules of Windows private-profile files: section and key
// names match case-insensitively, the first of duplicate sections or keys
// wins, values are trimmed, unknown lines and comments are kept in place.
// Writes replace a value where it stands or append the key at the end of its
// section; a new section goes to the end of the file. Files are single-byte
// text (Windows-1252); no conversion is made.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
 public:
  IniFile() = default;
  // Loads the file when it exists; a missing file gives an empty one that
  // save() will create.
  explicit IniFile(std::filesystem::path path);

  static IniFile FromText(std::string_view text);

  // Reads the file again; false (and an empty file) when it cannot be read.
  bool load(const std::filesystem::path& path);
  // Writes a temporary file beside the target and renames it over the
  // target, so a failed save never destroys the old file. False on failure.
  bool save() const;
  bool saveAs(const std::filesystem::path& path) const;
  const std::filesystem::path& path() const { return path_; }
  std::string text() const;  // the whole file as it would be saved ("\r\n" line ends)

  bool hasSection(std::string_view section) const;
  bool hasKey(std::string_view section, std::string_view key) const;
  std::vector<std::string> sections() const;                      // first spelling of each
  std::vector<std::string> keys(std::string_view section) const;  // in file order
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  // Typed reads: a missing key or a value of the wrong kind gives the default.
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view def = {}) const;
  // Decimal, optional sign and blanks, or "$" + hexadecimal digits.
  int readInteger(std::string_view section, std::string_view key, int def) const;
  // An integer: 0 is false, any other value true.
  bool readBool(std::string_view section, std::string_view key, bool def) const;
  // A real written with the given decimal separator.
  double readFloat(std::string_view section, std::string_view key, double def,
                   char decimalSeparator = '.') const;

  void writeString(std::string_view section, std::string_view key, std::string_view value);
  void writeInteger(std::string_view section, std::string_view key, int value);
  void writeBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
  void writeFloat(std::string_view section, std::string_view key, double value,
                  char decimalSeparator = '.');

  void deleteKey(std::string_view section, std::string_view key);
  void eraseSection(std::string_view section);

 private:
  std::filesystem::path path_;
  std::vector<std::string> lines_;
};
