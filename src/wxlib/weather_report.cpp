/*
 * Turns a station text and a report kind into one HTTP request and hands the start of the body
 * back as a length-prefixed string. GetReport drives the rest: it copies the station, has
 * ServerAuthority choose and check the host, then calls FetchReport, which builds the URL through
 * ReportRequest and ReportPath. Nothing is kept between calls, and a failure at any step comes out
 * as length 0.
 */
#include "wxlib/weather_report.h"

#include <cstdlib>
#include <cstring>

#ifndef METAR_DEFAULT_SERVER
#define METAR_DEFAULT_SERVER "tgftp.nws.noaa.gov"
#endif

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

bool IsHostChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsIpv6Char(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

// The five-digit cap comes before the arithmetic, so value stays at or below 99999 and cannot
// overflow. Leading zeros pass: "00080" counts as 80, while "0" and "65536" are refused.
bool ValidPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  long value = 0;
  for (unsigned char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

bool ValidAuthority(std::string_view text) {
  std::string_view host = text, port;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    // The opening bracket is at index 0, so a closing one at index 1 means empty brackets.
    if (close == std::string_view::npos || close < 2) return false;
    for (unsigned char c : text.substr(1, close - 1))
      if (!IsIpv6Char(c)) return false;
    const auto rest = text.substr(close + 1);
    // For "[::1]:8080" the rest is ":8080"; for "[::1]x" it is "x" and the text is refused.
    if (rest.empty()) return true;
    return rest.front() == ':' && ValidPort(rest.substr(1));
  }
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (!ValidPort(port)) return false;
  }
  if (host.empty()) return false;
  for (unsigned char c : host)
    if (!IsHostChar(c)) return false;
  return true;
}

const char* PathPrefix(WeatherReport kind) {
  switch (kind) {
    case WeatherReport::Metar: return "/pub/data/observations/metar/stations/";
    case WeatherReport::ShortTaf: return "/pub/data/forecasts/shorttaf/stations/";
    case WeatherReport::Taf: return "/pub/data/forecasts/taf/stations/";
  }
  return "/";
}

}  // namespace

std::string UpperStation(std::string_view station) {
  std::string upper(station);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string EncodeStation(std::string_view station) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(station.size() * 3);
  // The byte must be unsigned: as a negative char, c >> 4 would index before kHex. A space (0x20)
  // becomes "%20".
  for (unsigned char c : station) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
    }
  }
  return out;
}

std::string ReportPath(WeatherReport kind, std::string_view station) {
  return PathPrefix(kind) + EncodeStation(UpperStation(station)) + ".TXT";
}

std::optional<std::string> ServerAuthority(const char* configured) {
  // The null test has to come first, because ValidAuthority takes a string_view and building one
  // from null is undefined.
  if (configured == nullptr || *configured == '\0') return std::string(METAR_DEFAULT_SERVER);
  if (!ValidAuthority(configured)) return std::nullopt;
  return std::string(configured);
}

HttpRequest ReportRequest(WeatherReport kind, std::string_view station, std::string_view authority) {
  HttpRequest request;
  request.url = "http://" + std::string(authority) + ReportPath(kind, station);
  request.connectTimeoutMs = kReportConnectTimeoutMs;
  request.readTimeoutMs = kReportReadTimeoutMs;
  request.maxBodyBytes = kReportMaxBodyBytes;
  request.followRedirects = false;
  return request;
}

std::string FetchReport(HttpClient& client, WeatherReport kind, std::string_view station,
                        std::string_view authority) {
  const HttpResponse response = client.get(ReportRequest(kind, station, authority));
  if (!response.ok()) return {};
  // This cut is what lets GetReport store the length in one byte and stay inside 256 bytes (1 +
  // 255).
  return response.body.substr(0, kMaxReportLength);
}

void GetReport(WeatherReport kind, unsigned char* result, const unsigned char* station) noexcept {
  if (result == nullptr) return;
  try {
    // The station is copied before the result is touched: a caller may pass
    // one buffer for both.
    std::string text;
    // The unsigned length byte gives 0 to 255 characters, and zero bytes among them are kept.
    if (station != nullptr) text.assign(reinterpret_cast<const char*>(station + 1), station[0]);
    result[0] = 0;
    if (station == nullptr) return;
    const auto authority = ServerAuthority(std::getenv("METAR_SERVER"));
    if (!authority) return;
    CurlHttpClient client;
    const std::string report = FetchReport(client, kind, text, *authority);
    std::memcpy(result + 1, report.data(), report.size());
    result[0] = static_cast<unsigned char>(report.size());
  } catch (...) {
    // Still needed after the clearing above, since the station copy can throw before that line
    // runs.
    result[0] = 0;
  }
}
