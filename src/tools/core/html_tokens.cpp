/*
 * Splits HTML into text, start tags and end tags with a single cursor, at_, that moves forward
 * only. next() tries tag() at each '<'; tag() reads the name, lets attributes() run past the
 * closing '>' and, for elements whose content is not markup, lets skipRawText() run past their end
 * tag. What turns out to be no tag falls back to next() as text. Text and attribute values pass
 * through the reference decoder, which writes its characters with AppendUtf8. The tokenizer holds
 * only a view of the HTML, so the caller's buffer must outlive it.
 */
#include "tools/core/html_tokens.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace torvask {

namespace {

// A tag keeps its first attributes only: a tag of a million of them costs
// no more than one of this many.
constexpr std::size_t kMaxAttributes = 32;

// These tests compare with ASCII ranges alone, so the bytes of a multi-byte UTF-8 sequence are no
// space, letter or digit, even where char is signed.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == ':' || c == '-' || c == '_' || c == '.'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerText(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  return lower;
}

// Only the text is lowered, so the prefix must be lower case already.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k)
    if (Lower(text[k]) != prefix[k]) return false;
  return true;
}

// The names of the characters 160 to 255, in order.
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

struct NamedCharacter {
  std::string_view name;
  std::uint32_t code;
};
constexpr std::array<NamedCharacter, 15> kOtherNames = {{{"amp", '&'},
                                                         {"lt", '<'},
                                                         {"gt", '>'},
                                                         {"quot", '"'},
                                                         {"apos", '\''},
                                                         {"euro", 0x20AC},
                                                         {"ndash", 0x2013},
                                                         {"mdash", 0x2014},
                                                         {"lsquo", 0x2018},
                                                         {"rsquo", 0x2019},
                                                         {"ldquo", 0x201C},
                                                         {"rdquo", 0x201D},
                                                         {"bull", 0x2022},
                                                         {"hellip", 0x2026},
                                                         {"trade", 0x2122}}};

// 0 for a name that is not known.
std::uint32_t CodeOfName(std::string_view name) {
  // The position in the table is the code: "copy" is at index 9, giving 169. The comparison minds
  // case, as "Agrave" and "agrave" are different characters.
  for (std::size_t k = 0; k < kLatin1Names.size(); ++k)
    if (kLatin1Names[k] == name) return static_cast<std::uint32_t>(160 + k);
  for (const NamedCharacter& named : kOtherNames)
    if (named.name == name) return named.code;
  return 0;
}

// The reference that starts at text[at] ('&'): its character appended and
// the length read, or 0 when it is no reference.
std::size_t DecodeReference(std::string_view text, std::size_t at, std::string& out) {
  std::size_t k = at + 1;
  if (k < text.size() && text[k] == '#') {
    ++k;
    const bool hex = k < text.size() && (text[k] == 'x' || text[k] == 'X');
    if (hex) ++k;
    const std::size_t digitsAt = k;
    std::uint32_t code = 0;
    for (; k < text.size(); ++k) {
      const char c = Lower(text[k]);
      int digit = -1;
      if (IsDigit(c)) digit = c - '0';
      else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (digit < 0) break;
      // The cap is applied after each digit, so a long run of digits cannot overflow 32 bits. Once
      // past the last code point the value stays at 0x110000, which AppendUtf8 writes as U+FFFD.
      code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit), 0x110000);
    }
    // "&#" or "&#x" without digits is no reference. Nothing has been appended yet, which a return
    // of 0 requires, since the caller then copies the '&' itself.
    if (k == digitsAt) return 0;
    // The semicolon is optional after a number: "&#65;" reads 5 bytes, "&#65" reads 4, and both
    // give 'A'.
    if (k < text.size() && text[k] == ';') ++k;
    AppendUtf8(out, code);
    return k - at;
  }
  while (k < text.size() && k - at <= 8 && (IsLetter(text[k]) || IsDigit(text[k]))) ++k;
  // A name does need its semicolon. The scan above stops after 8 characters, longer than the names
  // in both tables, so a stray '&' before a long word costs little.
  if (k >= text.size() || text[k] != ';') return 0;
  const std::uint32_t code = CodeOfName(text.substr(at + 1, k - at - 1));
  if (code == 0) return 0;
  AppendUtf8(out, code);
  return k + 1 - at;
}

}  // namespace

void AppendUtf8(std::string& out, std::uint32_t code) {
  // No NUL, no surrogate halves, nothing past the last code point.
  if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // For example 0xE9 becomes 0xC3 0xA9: the top bits go into the lead byte, the low six into the
    // continuation byte.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// `at` must be inside the text, as the lead byte is read unchecked. A bad sequence gives length 1,
// so a caller stepping by the length moves on and tries again at the next byte.
std::pair<std::uint32_t, std::size_t> CodePointAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  // Lead bytes 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong
  // forms; all of them get length 0.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return {0xFFFD, 1};
  // The mask keeps the lead byte's payload bits. For E2 82 AC it is 0x0F, leaving 2; the two
  // following bytes make that 0x82 and then 0x20AC.
  std::uint32_t code = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return {0xFFFD, 1};
    code = (code << 6) | (byte(at + k) & 0x3Fu);
  }
  // A code below the least value for its length is an overlong form, such as E0 80 80, and is
  // refused.
  const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0xFFFD, 1};
  return {code, length};
}

std::string DecodeCharacterReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size();) {
    // Decoded output is not scanned again, so "&amp;lt;" becomes "&lt;" and not '<'. When nothing
    // was read only the '&' is copied, and the rest of an unknown reference follows as plain
    // characters.
    const std::size_t read = text[k] == '&' ? DecodeReference(text, k, out) : 0;
    if (read == 0) out += text[k++];
    k += read;
  }
  return out;
}

// Keys are compared exactly and stored in lower case, so pass a lower-case name. The pointer leads
// into this token and does not survive the next call of next() with it.
const std::string* HtmlToken::attribute(std::string_view attributeName) const {
  for (const auto& [key, value] : attributes)
    if (key == attributeName) return &value;
  return nullptr;
}

bool HtmlTokenizer::next(HtmlToken& token) {
  while (at_ < html_.size()) {
    token = HtmlToken{};
    if (html_[at_] == '<') {
      // A skipped piece has moved at_, so the loop starts over behind it; NotATag leaves at_ on
      // the '<', which then becomes text.
      const TagRead read = tag(token);
      if (read == TagRead::Tag) return true;
      if (read == TagRead::Skipped) continue;
    }
    // Text up to the next '<' that may start a tag; a '<' that starts none
    // is text too.
    std::size_t end = html_.find('<', at_ + 1);
    // The search began one byte on, so each text token takes at least one byte. One run of text
    // can come in several tokens: "a < b" gives "a " and then "< b".
    if (end == std::string_view::npos) end = html_.size();
    token.kind = HtmlToken::Kind::Text;
    token.text = DecodeCharacterReferences(html_.substr(at_, end - at_));
    at_ = end;
    return true;
  }
  return false;
}

// Reads the tag at '<' into the token. A comment, declaration or
// processing instruction is passed over.
HtmlTokenizer::TagRead HtmlTokenizer::tag(HtmlToken& token) {
  const std::string_view rest = html_.substr(at_);
  // Without the end marker the rest of the text is skipped.
  const auto skipTo = [&](std::size_t from, std::string_view end) {
    const std::size_t found = html_.find(end, from);
    at_ = found == std::string_view::npos ? html_.size() : found + end.size();
    return TagRead::Skipped;
  };
  if (rest.substr(0, 4) == "<!--") return skipTo(at_ + 4, "-->");
  const bool end = rest.size() > 1 && rest[1] == '/';
  const std::size_t nameAt = end ? 2 : 1;
  // "</" not followed by a letter is skipped up to '>' like a declaration, while "<5" is left to
  // be text.
  if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?' || (end && !(rest.size() > 2 && IsLetter(rest[2])))))
    return skipTo(at_, ">");
  if (rest.size() <= nameAt || !IsLetter(rest[nameAt])) return TagRead::NotATag;
  std::size_t k = nameAt;
  while (k < rest.size() && IsNameChar(rest[k])) ++k;
  token.kind = end ? HtmlToken::Kind::EndTag : HtmlToken::Kind::StartTag;
  token.name = LowerText(rest.substr(nameAt, k - nameAt));
  at_ += k;
  attributes(token);
  // An end tag's attributes are read only to find its '>' outside quotes, then dropped.
  if (end) {
    token.attributes.clear();
    token.selfClosing = false;
  } else if ((token.name == "script" || token.name == "style" || token.name == "title") && !token.selfClosing) {
    // The end tag is swallowed with the content, so the caller sees a start tag without a matching
    // end tag.
    skipRawText(token.name);
  }
  return TagRead::Tag;
}

// The attributes up to and past the tag's '>' (outside quotes).
void HtmlTokenizer::attributes(HtmlToken& token) {
  const std::size_t size = html_.size();
  while (at_ < size) {
    while (at_ < size && IsSpace(html_[at_])) ++at_;
    if (at_ >= size) break;
    const char c = html_[at_];
    if (c == '>') {
      ++at_;
      return;
    }
    if (c == '/') {
      ++at_;
      // Only a '/' directly before '>' closes the element; elsewhere it just separates attributes.
      if (at_ < size && html_[at_] == '>') token.selfClosing = true;
      continue;
    }
    const std::size_t nameAt = at_;
    while (at_ < size && !IsSpace(html_[at_]) && html_[at_] != '=' && html_[at_] != '>' && html_[at_] != '/') ++at_;
    // Without this step the loop would stand still on a '='. That character becomes the
    // attribute's name.
    if (at_ == nameAt) ++at_;  // a lone '=' or the like
    std::string name = LowerText(html_.substr(nameAt, at_ - nameAt));
    while (at_ < size && IsSpace(html_[at_])) ++at_;
    std::string value;
    if (at_ < size && html_[at_] == '=') {
      ++at_;
      while (at_ < size && IsSpace(html_[at_])) ++at_;
      std::size_t valueAt = at_, valueEnd = at_;
      if (at_ < size && (html_[at_] == '"' || html_[at_] == '\'')) {
        valueAt = at_ + 1;
        // An unclosed quote runs to the end of the text: find gives npos, which min turns into the
        // size.
        valueEnd = std::min(html_.find(html_[at_], valueAt), size);
        at_ = std::min(valueEnd + 1, size);
      } else {
        while (at_ < size && !IsSpace(html_[at_]) && html_[at_] != '>') ++at_;
        // An unquoted value may hold '/', so "<a href=/x/>" has the value "/x/" and is not
        // self-closing.
        valueEnd = at_;
      }
      value = DecodeCharacterReferences(html_.substr(valueAt, valueEnd - valueAt));
    }
    // Attributes past the limit are still read, so that the tag's end is found, but not stored.
    if (token.attributes.size() < kMaxAttributes) token.attributes.emplace_back(std::move(name), std::move(value));
  }
}

// Passes over the content of an element that holds no markup, up to and
// past its end tag.
void HtmlTokenizer::skipRawText(std::string_view name) {
  for (std::size_t k = html_.find("</", at_); k != std::string_view::npos; k = html_.find("</", k + 2)) {
    const std::string_view candidate = html_.substr(k + 2);
    // The name must end here: "</scripts>" does not close a script, "</SCRIPT >" does.
    if (StartsWithNoCase(candidate, name) &&
        (candidate.size() == name.size() || !IsNameChar(candidate[name.size()]))) {
      const std::size_t gt = html_.find('>', k);
      at_ = gt == std::string_view::npos ? html_.size() : gt + 1;
      return;
    }
  }
  at_ = html_.size();
}

}  // namespace torvask
