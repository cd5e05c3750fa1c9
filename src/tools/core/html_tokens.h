#pragma once
// HTML text read as a stream of tags and text, forgivingly and in one pass:
// whatever the bytes are, every byte is read once and each call gives the
// next piece. Comments, declarations and processing instructions are
// skipped; the content of script, style and title elements is skipped with
// them (it is never text). Character references are decoded to UTF-8;
// an unknown one stays as it was written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvask {

struct HtmlToken {
  enum class Kind { Text, StartTag, EndTag };
  Kind kind = Kind::Text;
  std::string name;  // lower case, tags only
  std::vector<std::pair<std::string, std::string>> attributes;  // names lower case, values decoded
  bool selfClosing = false;  // "<x/>"
  std::string text;          // decoded, Text only

  // The value of the first attribute of that name; nullptr without one.
  const std::string* attribute(std::string_view attributeName) const;
};

class HtmlTokenizer {
 public:
  explicit HtmlTokenizer(std::string_view html) : html_(html) {}
  // The next piece; false at the end of the text.
  bool next(HtmlToken& token);

 private:
  enum class TagRead { Tag, Skipped, NotATag };
  TagRead tag(HtmlToken& token);
  void attributes(HtmlToken& token);
  void skipRawText(std::string_view name);

  std::string_view html_;
  std::size_t at_ = 0;
};

// Text with its character references decoded.
std::string DecodeCharacterReferences(std::string_view text);

// The code point as UTF-8; NUL, surrogate halves and values past the last
// code point as U+FFFD.
void AppendUtf8(std::string& out, std::uint32_t code);
// The code point at text[at] and its length in bytes; a byte that starts
// no valid UTF-8 sequence reads as U+FFFD of length 1.
std::pair<std::uint32_t, std::size_t> CodePointAt(std::string_view text, std::size_t at);

}  // namespace torvask
