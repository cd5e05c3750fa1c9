/*
 * Holds an INI file as a list of blocks, one per header plus a leading one for the lines before
 * the first header, and keeps each line and its ending as read so that unchanged text is written
 * back byte for byte. Reads go through maps from lower-cased names to the first section or key of
 * that name. Writes edit the stored lines in place and must keep the parallel vectors and both
 * maps in step. Nothing reaches the disk until save() or saveAs() joins the lines again.
 */
#include "platform/ini_file.h"

#include <utility>

#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/text_helpers.h"

namespace {

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r";
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

bool IsBlank(std::string_view line) { return Trim(line).empty(); }

// Only the leading "[" counts, so a header that lacks its "]" still starts a section.
bool IsHeader(std::string_view line) {
  const auto t = Trim(line);
  return !t.empty() && t.front() == '[';
}

// "[ name ]" -> "name"; a header without "]" runs to the end of the line.
std::string_view HeaderName(std::string_view line) {
  // Needs a line that IsHeader accepts: substr(1) throws on an empty one. "[ a ] x" gives "a".
  auto t = Trim(line).substr(1);
  const auto close = t.find(']');
  return Trim(close == std::string_view::npos ? t : t.substr(0, close));
}

// Splits "key = value" of a key line; false for comments and other lines.
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  const auto t = Trim(line);
  if (t.empty() || t.front() == ';') return false;
  // The first "=" splits the line, so "a = b = c" gives key "a" and value "b = c". Both views
  // point into the caller's line and die with it.
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  return !key.empty();
}

// A line break inside a value would be read back as a separate line, so each CR or LF becomes a
// space.
std::string OneLine(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

}  // namespace

// Block 0 has no header and stands for the text before the first section, which is why section
// loops start at 1.
IniFile::IniFile() { blocks_.emplace_back(); }

IniFile::IniFile(std::filesystem::path path) : IniFile() { load(path); }

IniFile IniFile::FromText(std::string_view text) {
  IniFile ini;
  ini.parse(text);
  return ini;
}

bool IniFile::load(const std::filesystem::path& path) {
  // The path is kept even when reading fails, so a later save() writes there; the contents are
  // then empty.
  path_ = path;
  std::string data;
  const bool ok = ReadWholeFile(path, data);
  parse(ok ? std::string_view(data) : std::string_view{});
  return ok;
}

void IniFile::parse(std::string_view text) {
  blocks_.assign(1, Block{});
  lineEnd_ = "\r\n";
  // Empty text counts as ended, so a file built from nothing ends with a line end.
  endsWithLineEnd_ = text.empty() || text.back() == '\n' || text.back() == '\r';
  bool firstEnd = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    std::size_t endLength = end == text.size() ? 0 : 1;
    // CR LF is one ending of two bytes; a lone CR or LF is an ending of one.
    if (endLength == 1 && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') endLength = 2;
    const std::string_view lineEnd = text.substr(end, endLength);
    // The first ending found becomes the one used for lines added later; CR LF holds when the text
    // has none.
    if (firstEnd && !lineEnd.empty()) {
      lineEnd_ = lineEnd;
      firstEnd = false;
    }
    pos = end + endLength;
    if (IsHeader(line)) {
      Block block;
      block.hasHeader = true;
      block.header = line;
      block.headerEnd = lineEnd;
      block.name = HeaderName(line);
      blocks_.push_back(std::move(block));
    } else {
      blocks_.back().lines.emplace_back(line);
      blocks_.back().lineEnds.emplace_back(lineEnd);
    }
  }
  for (auto& block : blocks_) indexBlock(block);
  indexSections();
}

void IniFile::indexBlock(Block& block) const {
  // lineKeys runs parallel to lines, with an empty string for a comment, blank or other line
  // without a key.
  block.lineKeys.assign(block.lines.size(), std::string{});
  block.firstKey.clear();
  // Lines before the first header stay unindexed, so no lookup finds a key there.
  if (!block.hasHeader) return;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    std::string_view key, value;
    if (!SplitKeyLine(block.lines[i], key, value)) continue;
    block.lineKeys[i] = Cp1252LowerCase(key);
    block.firstKey.emplace(block.lineKeys[i], i);  // keeps the first of duplicates
  }
}

void IniFile::indexSections() {
  firstSection_.clear();
  for (std::size_t i = 1; i < blocks_.size(); ++i) {
    // emplace does not replace an entry, so of several sections with one name the first is the one
    // read and written.
    firstSection_.emplace(Cp1252LowerCase(blocks_[i].name), i);
  }
}

// The pointer leads into blocks_ and must not be used after a section is added or erased.
const IniFile::Block* IniFile::findBlock(std::string_view section) const {
  const auto it = firstSection_.find(Cp1252LowerCase(section));
  return it == firstSection_.end() ? nullptr : &blocks_[it->second];
}

IniFile::Block* IniFile::findBlock(std::string_view section) {
  return const_cast<Block*>(std::as_const(*this).findBlock(section));
}

IniFile::Block& IniFile::blockForWrite(std::string_view section) {
  // Any write makes the file end with a line end, even if it was read without one.
  endsWithLineEnd_ = true;
  if (Block* found = findBlock(section)) return *found;
  if (blocks_.empty()) blocks_.emplace_back();  // a moved-from file
  // A blank line between the last section and the new one.
  Block& last = blocks_.back();
  const bool fileEmpty = blocks_.size() == 1 && last.lines.empty();
  const bool lastIsBlank = !last.lines.empty() ? IsBlank(last.lines.back()) : !last.hasHeader;
  if (!fileEmpty && !lastIsBlank) {
    // All three vectors grow together; an empty ending stands for lineEnd_ when the text is built.
    last.lines.emplace_back();
    last.lineEnds.emplace_back();
    last.lineKeys.emplace_back();
  }
  Block block;
  block.hasHeader = true;
  block.name = section;
  block.header = "[" + block.name + "]";
  blocks_.push_back(std::move(block));
  firstSection_.emplace(Cp1252LowerCase(section), blocks_.size() - 1);
  return blocks_.back();
}

std::string IniFile::text() const {
  std::string out;
  // A last line read without an ending still gets one from put(), and its length is remembered so
  // it can be cut off again: "[a]\nx=1" is built as "[a]\nx=1\n" and loses its last byte.
  std::size_t lastEndLength = 0;
  const auto put = [&](const std::string& line, const std::string& end) {
    const std::string& ending = end.empty() ? lineEnd_ : end;
    out.append(line).append(ending);
    lastEndLength = ending.size();
  };
  for (const auto& block : blocks_) {
    if (block.hasHeader) put(block.header, block.headerEnd);
    for (std::size_t i = 0; i < block.lines.size(); ++i) put(block.lines[i], block.lineEnds[i]);
  }
  if (!endsWithLineEnd_ && !out.empty()) out.resize(out.size() - lastEndLength);
  return out;
}

bool IniFile::save() const { return saveAs(path_); }

bool IniFile::saveAs(const std::filesystem::path& path) const {
  if (path.empty()) return false;
  return WriteFileAtomically(path, text());
}

bool IniFile::hasSection(std::string_view section) const { return findBlock(section) != nullptr; }

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
  return value(section, key).has_value();
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < blocks_.size(); ++i) {
    const auto it = firstSection_.find(Cp1252LowerCase(blocks_[i].name));
    // Lists a repeated name once, at its first place and in that spelling.
    if (it != firstSection_.end() && it->second == i) out.push_back(blocks_[i].name);
  }
  return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> out;
  const Block* block = findBlock(section);
  if (block == nullptr) return out;
  for (std::size_t i = 0; i < block->lines.size(); ++i) {
    if (block->lineKeys[i].empty()) continue;
    // at() cannot miss, since every non-empty entry of lineKeys also has an entry in firstKey.
    if (block->firstKey.at(block->lineKeys[i]) != i) continue;  // a later duplicate
    std::string_view key, value;
    SplitKeyLine(block->lines[i], key, value);
    out.emplace_back(key);
  }
  return out;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  const Block* block = findBlock(section);
  if (block == nullptr) return std::nullopt;
  const auto it = block->firstKey.find(Cp1252LowerCase(key));
  if (it == block->firstKey.end()) return std::nullopt;
  std::string_view k, v;
  SplitKeyLine(block->lines[it->second], k, v);
  return std::string(v);
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  auto v = value(section, key);
  return v ? std::move(*v) : std::string(def);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int def) const {
  auto v = value(section, key);
  if (!v) return def;
  // "0x10" is read as "$10".
  if (v->size() > 2 && (*v)[0] == '0' && ((*v)[1] == 'x' || (*v)[1] == 'X')) {
    v->replace(0, 2, "$");
  }
  return ParseInteger(*v).value_or(def);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
  // The default travels as 1 or 0, so a missing or unparsable value gives it back; otherwise any
  // number but 0 is true.
  return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double def,
                          char decimalSeparator) const {
  auto v = value(section, key);
  if (!v) return def;
  if (decimalSeparator != '.') {
    // With "," as separator "1,5" is read as 1.5, while "1.5" is refused and gives the default.
    if (v->find('.') != std::string::npos) return def;
    for (char& c : *v) {
      if (c == decimalSeparator) c = '.';
    }
  }
  return ParseRealDot(*v).value_or(def);
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  Block& block = blockForWrite(section);
  const std::string lowerKey = Cp1252LowerCase(key);
  const auto it = block.firstKey.find(lowerKey);
  if (it != block.firstKey.end()) {
    // Keep the key as the file spells it.
    std::string_view oldKey, oldValue;
    SplitKeyLine(block.lines[it->second], oldKey, oldValue);
    // Only the first of duplicate keys changes, the one reads use. Blanks around "=" go, so "a =
    // 1" becomes "a=2", and the line keeps its ending. The new text is complete before it replaces
    // the line oldKey points into.
    block.lines[it->second] = std::string(oldKey) + "=" + OneLine(value);
    return;
  }
  // After the last line that is not blank; only blank lines follow, so no
  // indexed key moves.
  std::size_t at = block.lines.size();
  while (at > 0 && IsBlank(block.lines[at - 1])) --at;
  const auto pos = static_cast<std::ptrdiff_t>(at);
  // With lines "a=1" and "" the new key goes in at 1 and the blank moves to 2, while "a" keeps
  // index 0. The three inserts must use the same position.
  block.lines.insert(block.lines.begin() + pos, std::string(key) + "=" + OneLine(value));
  block.lineEnds.insert(block.lineEnds.begin() + pos, std::string());
  block.lineKeys.insert(block.lineKeys.begin() + pos, lowerKey);
  block.firstKey.emplace(lowerKey, at);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
  writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
  writeString(section, key, value ? "1" : "0");
}

void IniFile::writeFloat(std::string_view section, std::string_view key, double value,
                         char decimalSeparator) {
  std::string text = FloatToStrDot(value);
  for (char& c : text) {
    // The reverse of the swap in readFloat, so the value reads back with the same separator.
    if (c == '.') c = decimalSeparator;
  }
  writeString(section, key, text);
}

void IniFile::deleteKey(std::string_view section, std::string_view key) {
  Block* block = findBlock(section);
  if (block == nullptr) return;
  const std::string lowerKey = Cp1252LowerCase(key);
  if (block->firstKey.find(lowerKey) == block->firstKey.end()) return;
  std::vector<std::string> kept, keptEnds;
  kept.reserve(block->lines.size());
  keptEnds.reserve(block->lines.size());
  for (std::size_t i = 0; i < block->lines.size(); ++i) {
    // Drops every duplicate too; otherwise a later one would become the value that is read.
    if (block->lineKeys[i] == lowerKey) continue;
    kept.push_back(std::move(block->lines[i]));
    keptEnds.push_back(std::move(block->lineEnds[i]));
  }
  block->lines = std::move(kept);
  block->lineEnds = std::move(keptEnds);
  // Lines after the removed ones have moved up, so the stored indexes are built anew.
  indexBlock(*block);
  endsWithLineEnd_ = true;
}

void IniFile::eraseSection(std::string_view section) {
  if (findBlock(section) == nullptr) return;
  const std::string lowerName = Cp1252LowerCase(section);
  std::vector<Block> kept;
  kept.reserve(blocks_.size());
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    // Removes all sections of that name, so a repeated one cannot take its place. Block 0 is kept
    // by index because its empty name would match an empty section name.
    if (i == 0 || Cp1252LowerCase(blocks_[i].name) != lowerName) kept.push_back(std::move(blocks_[i]));
  }
  blocks_ = std::move(kept);
  // Later blocks have shifted, so the old section indexes no longer fit.
  indexSections();
  endsWithLineEnd_ = true;
}
