/*
 * Renews and reads the airline code list: the server text is checked, a request is built from it,
 * the answer's table becomes lines, and the lines go to a file and come back from it. The
 * functions share no state, so the caller carries each result to the next. The table is taken
 * apart by plain text replacement, not by an HTML parser, which makes the order of the
 * replacements matter.
 */
#include "tools/core/alphaid.h"

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

namespace torvask {

namespace {

// The five-character cap keeps the sum at 99999 or less, so it cannot overflow; "70000" gets
// through the loop and fails the range check.
bool ValidPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  long value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

bool ValidServer(std::string_view text) {
  std::string_view host = text;
  // The first colon splits host from port. A second one lands in the port text and fails its digit
  // check, so a bare IPv6 address is refused.
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    host = text.substr(0, colon);
    if (!ValidPort(text.substr(colon + 1))) return false;
  }
  if (host.empty()) return false;
  for (char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// `what` must not be empty, or the search would never advance. Inserted text is not searched
// again.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
    out.append(text, from, at - from);
    out.append(with);
    from = at + what.size();
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

void RemoveAll(std::string& text, std::string_view what) { ReplaceAll(text, what, {}); }

}  // namespace

std::optional<std::string> AlphaIdServer(const char* configured) {
  if (configured == nullptr || *configured == '\0') return std::string(ALPHAID_DEFAULT_SERVER);
  if (!ValidServer(configured)) return std::nullopt;
  return std::string(configured);
}

HttpRequest AlphaIdRequest(std::string_view server) {
  HttpRequest request;
  request.url = "http://" + std::string(server) + kAlphaIdPagePath;
  request.accept = "text/html, */*";
  request.connectTimeoutMs = 5000;
  request.readTimeoutMs = 10000;
  request.maxBodyBytes = 4u << 20;
  return request;
}

std::optional<std::vector<std::string>> AlphaIdLines(std::string_view page) {
  const auto start = page.find("acarsgreen");
  if (start == std::string_view::npos) return std::nullopt;
  const auto end = page.find("</table>", start);
  if (end == std::string_view::npos) return std::nullopt;
  // The cut starts inside the first cell's tag, at the class name itself.
  std::string t(page.substr(start, end - start));
  // The page's own line breaks go first, so that a CR LF found later can only mean the end of a
  // table row.
  RemoveAll(t, "\n");
  RemoveAll(t, "\r");
  RemoveAll(t, "<tr class='odd'>");
  ReplaceAll(t, "</tr>", "\r\n");
  RemoveAll(t, "<tr>");
  RemoveAll(t, "<td class='acarsgreen'>");
  // Clears the rest of the tag the cut began in. It has to follow the removal of whole cell tags,
  // which would otherwise be left as "<td class='".
  RemoveAll(t, "acarsgreen'>");
  ReplaceAll(t, "</td>", "\t");
  ReplaceAll(t, "</span>", "\t");
  // The last cell's TAB before a row end is dropped: an empty cell followed by "AAL" becomes TAB,
  // "AAL", TAB, CR LF and ends as TAB, "AAL", CR LF.
  ReplaceAll(t, "\t\r\n", "\r\n");

  std::vector<std::string> kept;
  for (std::string& line : LinesOf(t)) {
    if (line.find("span") != std::string::npos) continue;
    // Empty lines stay and count toward the three needed below.
    if (!line.empty() && line.front() != '\t') continue;
    kept.push_back(std::move(line));
  }
  // The first and last line are the table's head and tail, not airlines.
  if (kept.size() < 3) return std::nullopt;
  return std::vector<std::string>(kept.begin() + 1, kept.end() - 1);
}

std::vector<std::string> ReadAlphaId(const std::filesystem::path& file) {
  std::string text;
  if (!ReadWholeFile(file, text)) return {};
  return LinesOf(text);
}

bool SaveAlphaId(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return WriteFileAtomically(file, text);
}

}  // namespace torvask
