/*
 * Turns table entries, templates and list lines into the texts the details window needs. Each
 * function works on its arguments alone and keeps no state. The address builders send outside
 * values through PercentEncoded, which converts Windows-1252 to UTF-8 first, so that such a value
 * cannot add a separator of its own to the address.
 */
#include "tools/core/details_texts.h"

#include "platform/cp1252.h"
#include "platform/text_helpers.h"

namespace torvask {

namespace {

// The degree sign as its single Windows-1252 byte.
constexpr char kDegreeSign = '\xB0';

// Drops control characters as well as blanks. The unsigned cast matters: where char is signed,
// bytes from 0x80 up would be negative and be trimmed too.
std::string Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string WithoutHash(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '#') out += c;
  return out;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

DetailsHeader HeaderOf(const Tflight& f, bool withoutHash) {
  DetailsHeader h;
  h.lbcs = withoutHash ? WithoutHash(f.label) : f.label;
  h.lblat = f.lattext;
  h.lblong = f.lontext;
  h.lbalt = f.altlabel;
  // Trimmed before the test, so a rate of blanks alone leaves the field empty instead of showing
  // "00"; a rate of "12" shows "1200".
  const std::string vrate = Trim(f.vrate);
  if (!vrate.empty()) h.lbvr = vrate + "00";
  if (!f.gspeed.empty()) h.lbgs = f.gspeed + ".0 kts";
  if (!f.track.empty()) h.lbtt = f.track + ".0" + kDegreeSign;
  h.lbsquawk = f.squawk;
  // Deleted is not decided here; this function gives only Okay or Inactive.
  h.status = f.active == 1 ? DetailsStatus::Okay : DetailsStatus::Inactive;
  return h;
}

const char* StatusText(DetailsStatus status) {
  switch (status) {
    case DetailsStatus::Okay: return "OKAY";
    case DetailsStatus::Deleted: return "Deleted";
    case DetailsStatus::Inactive: break;
  }
  return "Inactive";
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string PercentEncoded(std::string_view cp1252) { return PercentEncode(Cp1252ToUtf8(cp1252)); }

// Walks the template once, with k at the next unread character. "%3+photo" gives the encoded
// column 3, a "+", then "photo"; "%3+" gives the column alone.
std::string ImageSearchQuery(std::string_view templateText, const TSQLAircraft& row) {
  std::string query;
  std::size_t k = 0;
  while (k < templateText.size()) {
    const char c = templateText[k];
    if (c == '+') {
      query += '+';
      ++k;
    } else if (c != '%') {
      // Encoding one byte at a time is correct because each Windows-1252 character is a single
      // byte.
      query += PercentEncoded(templateText.substr(k, 1));
      ++k;
    } else {
      const std::size_t plus = templateText.find('+', k + 1);
      const std::size_t end = plus == std::string_view::npos ? templateText.size() : plus;
      query += PercentEncoded(row.column(StrToIntOr1(templateText.substr(k + 1, end - k - 1))));
      if (plus != std::string_view::npos && plus + 1 < templateText.size()) query += '+';
      // Continues behind the "+" that ended the number, since the line above has already written
      // it where it is wanted.
      k = plus == std::string_view::npos ? end : plus + 1;
    }
  }
  return query;
}

std::string ImageSearchUrl(std::string_view base, std::string_view encodedQuery) {
  return std::string(base) + "/images?q=" + std::string(encodedQuery);
}

// The ends are encoded separately and joined by a literal "-": "EGLL" and "KJFK" give
// "PATH=EGLL-KJFK".
std::string GreatCircleUrl(std::string_view base, std::string_view origin,
                           std::string_view destination) {
  return std::string(base) + "/cgi-bin/gc?PATH=" + PercentEncoded(origin) + "-" +
         PercentEncoded(destination);
}

std::string FlightTrackingUrl(std::string_view base, std::string_view flight) {
  return std::string(base) + "/live/flight/" + PercentEncoded(flight);
}

std::optional<int> ConsoleLineIndex(std::string_view line) {
  const std::string text = Trim(SafeCopy(line, 22, 4));
  // A blank field is turned away before the number is parsed, so it cannot be taken for an index.
  if (text.empty()) return std::nullopt;
  const int index = StrToIntOr1(text);
  if (index < 0 || index >= kMaxFlights) return std::nullopt;
  return index;
}

// Hex digits alone leave no room for a "/" or a "." in the name.
std::optional<std::string> UserDataXmlName(std::string_view hex) {
  if (hex.size() != 6) return std::nullopt;
  for (char c : hex)
    if (!IsHexDigit(c)) return std::nullopt;
  return std::string(hex) + ".xml";
}

}  // namespace torvask
