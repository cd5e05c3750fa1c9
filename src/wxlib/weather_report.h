#pragma once
// Fetching one weather report file of one station from the weather-report
// file server. Plain C++; the C exports of libmetar.so call GetReport.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http_client.h"

enum class WeatherReport { Metar, ShortTaf, Taf };

inline constexpr std::size_t kMaxReportLength = 255;

// Limits of one request: the caller usually waits on its GUI thread, and a
// report file is well under a kilobyte.
inline constexpr int kReportConnectTimeoutMs = 5000;
inline constexpr int kReportReadTimeoutMs = 5000;
inline constexpr std::size_t kReportMaxBodyBytes = 64 * 1024;

// Letters a-z become A-Z; nothing else changes.
std::string UpperStation(std::string_view station);

// The station as one path segment: every byte other than A-Z a-z 0-9 - . _ ~
// becomes %XX, so no station text can add a path level or a header line.
std::string EncodeStation(std::string_view station);

// Path of the report file of a station, e.g.
// "/pub/data/observations/metar/stations/EDDH.TXT" for "eddh".
std::string ReportPath(WeatherReport kind, std::string_view station);

// The server as host[:port]: the configured text (METAR_SERVER) when it is
// set and not empty, else the built-in default. Nothing when the configured
// text is not a plain host name, IPv4 or bracketed IPv6 address with an
// optional port 1..65535.
std::optional<std::string> ServerAuthority(const char* configured);

// The request for one report; no proxy, no redirection, default headers.
HttpRequest ReportRequest(WeatherReport kind, std::string_view station, std::string_view authority);

// The first 255 bytes of the report body, or empty when the request failed
// in any way (also for an HTTP error status).
std::string FetchReport(HttpClient& client, WeatherReport kind, std::string_view station,
                        std::string_view authority);

// The body of each export: reads the length-prefixed station, fetches the
// report with a client of its own and writes the length-prefixed result.
// The result's length byte is always written (0 on any failure); a null
// result pointer is left alone. Reads METAR_SERVER at every call.
void GetReport(WeatherReport kind, unsigned char* result, const unsigned char* station) noexcept;
