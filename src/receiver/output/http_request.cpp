/*
 * Parses the head of an HTTP request from a buffer that may still be growing. FindHeadEnd looks
 * for the closing empty line; once it is there, ReadRequestHead cuts off the head, hands its first
 * line to ReadRequestLine and the others to ReadHeaderLine. The parsing works on views into the
 * caller's bytes, which must stay unchanged during the call, while the method and path in the
 * result are strings of their own. A broken line ends the reading at once, whereas an oversized
 * body is only noted until the remaining lines have been checked.
 */
#include "receiver/output/http_request.h"

#include <algorithm>
#include <charconv>

namespace pellwin {

namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Used for finding the end and for parsing alike. Without it, line breaks in front of the request
// would count as the empty line that ends the head.
std::size_t SkipLeadingBreaks(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && IsLineBreak(bytes[i])) ++i;
  return i;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only, independent of the locale. The size test comes first because
// std::equal reads as many characters from b as a has.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Takes the next line (without its CRLF or LF) off the front of text.
std::string_view NextLine(std::string_view& text) {
  const std::size_t nl = text.find('\n');
  // Without a line feed nl is npos, so the rest of the text becomes the line and text ends up
  // empty.
  std::string_view line = text.substr(0, nl);
  text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A name with a blank before its colon fails here, as do bytes from 0x7F up.
bool IsTokenChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b > 0x20 && b < 0x7F && c != ':' && c != '(' && c != ')' && c != ',' && c != '"';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadRequestLine(std::string_view line, HttpRequestHead& head) {
  const std::size_t sp1 = line.find(' ');
  if (sp1 == std::string_view::npos || sp1 == 0) return false;
  const std::size_t sp2 = line.find(' ', sp1 + 1);
  // Two blanks in a row would mean an empty target. A third blank further on ends up in version,
  // which then matches neither accepted text.
  if (sp2 == std::string_view::npos || sp2 == sp1 + 1) return false;
  const std::string_view method = line.substr(0, sp1);
  const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if (!std::all_of(method.begin(), method.end(), IsTokenChar)) return false;
  if (std::any_of(target.begin(), target.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }))
    return false;
  if (version == "HTTP/1.1") {
    head.keepAlive = true;
  } else if (version == "HTTP/1.0") {
    head.keepAlive = false;
  } else {
    return false;
  }
  head.method = std::string(method);
  const std::size_t question = target.find('?');
  // Decoded only after the split, so an encoded "?" stays part of the path: "/a%3Fb?gzip=1" gives
  // the path "/a?b" and the query "gzip=1".
  head.path = PercentDecode(target.substr(0, question), false);
  if (question == std::string_view::npos) return true;
  std::string_view query = target.substr(question + 1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    if (PercentDecode(pair.substr(0, eq), true) != "gzip") continue;
    // A bare "gzip" without "=" leaves deflate off. With "gzip=0&gzip=1" the first pair decides,
    // so it is off as well.
    head.deflate = eq != std::string_view::npos && PercentDecode(pair.substr(eq + 1), true) == "1";
    break;  // the first "gzip" counts
  }
  return true;
}

// One "Name: value" line; false for a line that is none.
bool ReadHeaderLine(std::string_view line, HttpRequestHead& head, bool& lengthSeen, std::size_t maxBody,
                    bool& bodyTooLarge) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view name = line.substr(0, colon);
  if (!std::all_of(name.begin(), name.end(), IsTokenChar)) return false;  // also folded lines
  const std::string_view value = TrimBlanks(line.substr(colon + 1));
  if (SameLetters(name, "Connection")) {
    std::string_view rest = value;
    // The options are applied from left to right over the default of the HTTP version, so the last
    // known one wins: "close, keep-alive" keeps the connection open. Others are ignored.
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      const std::string_view option = TrimBlanks(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      if (SameLetters(option, "close")) head.keepAlive = false;
      if (SameLetters(option, "keep-alive")) head.keepAlive = true;
    }
  } else if (SameLetters(name, "Content-Length")) {
    std::size_t length = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    // The number has to fill the whole value. "12a" stops at the "a" and is refused, and so is a
    // sign, which from_chars does not take for an unsigned type.
    if (value.empty() || ec != std::errc{} || end != value.data() + value.size()) {
      // Not digits, or more than a size can hold.
      if (ec == std::errc::result_out_of_range) {
        bodyTooLarge = true;
        // Returns true so that the remaining lines are still checked; a malformed one among them
        // takes precedence over the size.
        return true;
      }
      return false;
    }
    // A repeated length is accepted if it is the same. Two different ones would leave open where
    // the body ends.
    if (lengthSeen && length != head.bodyLength) return false;
    lengthSeen = true;
    head.bodyLength = length;
    if (length > maxBody) bodyTooLarge = true;
  } else if (SameLetters(name, "Transfer-Encoding")) {
    return false;  // bodies come with a length or not at all
  }
  return true;
}

}  // namespace

std::size_t FindHeadEnd(std::string_view bytes, std::size_t from) {
  const std::size_t start = SkipLeadingBreaks(bytes);
  // The empty line may have begun in the bytes already searched.
  std::size_t i = std::max(start, from >= 3 ? from - 3 : 0);
  while (true) {
    i = bytes.find('\n', i);
    if (i == std::string_view::npos) return std::string_view::npos;
    std::size_t next = i + 1;
    // The CR is optional, so LF LF ends the head as well as LF CR LF.
    if (next < bytes.size() && bytes[next] == '\r') ++next;
    if (next < bytes.size() && bytes[next] == '\n') return next + 1;
    i = i + 1;
  }
}

HttpHeadReading ReadRequestHead(std::string_view bytes, std::size_t maxHead, std::size_t maxBody) {
  HttpHeadReading reading;
  const std::size_t end = FindHeadEnd(bytes);
  if (end == std::string_view::npos) {
    // Once more than maxHead bytes have come without an end, waiting for more cannot bring the
    // head back under the limit.
    reading.status = bytes.size() > maxHead ? HttpHeadStatus::HeadTooLarge : HttpHeadStatus::Incomplete;
    return reading;
  }
  if (end > maxHead) {
    reading.status = HttpHeadStatus::HeadTooLarge;
    return reading;
  }
  // Counted from the start of bytes, skipped line breaks included, so it is also the offset at
  // which a body starts.
  reading.headLength = end;
  std::string_view text = bytes.substr(0, end);
  text.remove_prefix(SkipLeadingBreaks(text));
  // Set in advance, so that the early returns below report a malformed head.
  reading.status = HttpHeadStatus::Malformed;
  if (!ReadRequestLine(NextLine(text), reading.head)) return reading;
  bool lengthSeen = false, bodyTooLarge = false;
  for (std::string_view line = NextLine(text); !line.empty(); line = NextLine(text)) {
    if (!ReadHeaderLine(line, reading.head, lengthSeen, maxBody, bodyTooLarge)) return reading;
  }
  reading.status = bodyTooLarge ? HttpHeadStatus::BodyTooLarge : HttpHeadStatus::Complete;
  return reading;
}

std::string PercentDecode(std::string_view text, bool plusIsBlank) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A "%" too close to the end to have two digits is copied as it is.
    if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      // Together with the loop's own step this passes the whole escape, and the result is not
      // decoded again: "%2541" gives "%41".
      i += 2;
    } else if (c == '+' && plusIsBlank) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace pellwin
