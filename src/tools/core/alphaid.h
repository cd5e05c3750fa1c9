#pragma once
// The airline code list skarnel-routes/alphaid.txt and its renewal from an
// ACARS airline-code web page: the page's table cut out and turned into
// lines of TAB-separated cells, each kept line beginning with a TAB.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http_client.h"

namespace torvask {

inline constexpr const char* kAlphaIdPagePath = "/acars_translations.html";
inline constexpr const char* kAlphaIdServerVariable = "ALPHAID_SERVER";

// The page's server as host[:port]: the configured text (ALPHAID_SERVER)
// when it is set, else the build's default; none when the configured text
// is not a plain host name or address with an optional port.
std::optional<std::string> AlphaIdServer(const char* configured);

// GET of the page: 5 s to connect, 10 s to read, at most 4 MiB.
HttpRequest AlphaIdRequest(std::string_view server);

// The lines of the code list from the page; none when the table is missing
// or fewer than three lines remain before the first and last are dropped.
std::optional<std::vector<std::string>> AlphaIdLines(std::string_view page);

// The file's lines (CR LF or LF ends); empty when it cannot be read.
std::vector<std::string> ReadAlphaId(const std::filesystem::path& file);
// Replaces the file at once (CR LF ends); false when it cannot be written.
bool SaveAlphaId(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace torvask
