#pragma once
// INI files with the rules of Windows private-profile files: section and key
// names match case-insensitively, the first of duplicate sections or keys
// wins, values are trimmed, unknown lines and comments are kept byte for
// byte. Writes replace a value where it stands or append the key at the end
// of its section (before the section's trailing blank lines); a new section
// goes to the end of the file. Files are single-byte text (Windows-1252); no
// conversion is made. As with the system's profile files, CRLF, LF and a CR
// alone each end a line, in any mix. A save gives every line the ending it
// was read with; new lines take the ending of the file's first line (CRLF
// for a new file).
//
// Look-ups go through per-section key indexes, so loading, reading and
// writing every key of a large file costs time in proportion to its size.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IniFile {
 public:
  IniFile();
  // Loads the file when it exists; a missing file gives an empty one that
  // save() will create.
  explicit IniFile(std::filesystem::path path);

  static IniFile FromText(std::string_view text);

  // Reads the file again; false (and an empty file) when it cannot be read.
  // The path is kept either way, so save() writes there.
  bool load(const std::filesystem::path& path);
  // Writes a temporary file beside the target, flushes it to disk and renames
  // it over the target, so a failed save never destroys the old file. False
  // on failure (also when no path is set).
  bool save() const;
  bool saveAs(const std::filesystem::path& path) const;
  const std::filesystem::path& path() const { return path_; }
  std::string text() const;  // the whole file as it would be saved

  bool hasSection(std::string_view section) const;
  bool hasKey(std::string_view section, std::string_view key) const;
  std::vector<std::string> sections() const;                      // first spelling of each
  std::vector<std::string> keys(std::string_view section) const;  // in file order
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  // Typed reads: a missing key or a value of the wrong kind gives the default.
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view def = {}) const;
  // Decimal, optional sign and blanks, or "$" (or "0x") + hexadecimal digits.
  int readInteger(std::string_view section, std::string_view key, int def) const;
  // An integer: 0 is false, any other value true.
  bool readBool(std::string_view section, std::string_view key, bool def) const;
  // A real written with the given decimal separator.
  double readFloat(std::string_view section, std::string_view key, double def,
                   char decimalSeparator = '.') const;

  // Line breaks in a value would split it into further lines; they are
  // written as blanks.
  void writeString(std::string_view section, std::string_view key, std::string_view value);
  void writeInteger(std::string_view section, std::string_view key, int value);
  void writeBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
  void writeFloat(std::string_view section, std::string_view key, double value,
                  char decimalSeparator = '.');

  // Removes the key (every copy of it in the section, so no duplicate shows
  // through afterwards).
  void deleteKey(std::string_view section, std::string_view key);
  // Removes the section with its keys and comments (every copy of it).
  void eraseSection(std::string_view section);

 private:
  // One section: its header line and the lines up to the next header. The
  // block before the first header has no header and holds no keys.
  struct Block {
    bool hasHeader = false;
    std::string header;  // the header line as it stands in the file
    std::string headerEnd;
    std::string name;    // the section name, trimmed
    std::vector<std::string> lines;
    std::vector<std::string> lineEnds;  // as read; empty for a new line (lineEnd_)
    std::vector<std::string> lineKeys;  // lower-case key of each line; empty for other lines
    std::unordered_map<std::string, std::size_t> firstKey;  // lower-case key -> line
  };

  void parse(std::string_view text);
  void indexBlock(Block& block) const;
  void indexSections();
  Block* findBlock(std::string_view section);
  const Block* findBlock(std::string_view section) const;
  Block& blockForWrite(std::string_view section);

  std::filesystem::path path_;
  std::vector<Block> blocks_;  // blocks_[0] is the part before the first header
  std::unordered_map<std::string, std::size_t> firstSection_;  // lower-case name -> block
  std::string lineEnd_ = "\r\n";
  bool endsWithLineEnd_ = true;
};
