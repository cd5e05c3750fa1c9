/*
 * Builds the HTTP request for a relay and cuts its answer into datagrams. PlanRelay checks the
 * settings and prepares the fixed part of the URL, RelayRequest adds the current view for each
 * request, and RelayDatagrams takes the response. Nothing here sends or keeps state. A failed
 * check only clears `askable` while the prefix is built all the same, so the caller must test that
 * flag before it asks.
 */
#include "traffic/core/mini_relay.h"

#include <arpa/inet.h>

#include <charconv>

#include "platform/text_helpers.h"

namespace torvask {

namespace {

// Subtracted from the distance of the view: a distance of 6382.5 is sent as alt=10.0.
constexpr double kEarthRadiusKm = 6372.5;

bool IsPort(int port) { return port >= 1 && port <= 65535; }

bool IsIpLiteral(std::string_view text, int family) {
  // inet_pton writes up to 16 bytes, the size of an IPv6 address.
  unsigned char address[16];
  return ::inet_pton(family, std::string(text).c_str(), address) == 1;
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

std::string_view WithoutBrackets(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    return host.substr(1, host.size() - 2);
  return host;
}

// The host as a URL takes it: IPv6 literals in brackets.
std::string UrlHost(std::string_view host) {
  const std::string_view bare = WithoutBrackets(host);
  // Both "::1" and "[::1]" become "[::1]"; without brackets the colons would run into the one
  // before the port.
  if (IsIpLiteral(bare, AF_INET6)) return "[" + std::string(bare) + "]";
  return std::string(host);
}

std::string Fixed(double value, int decimals) {
  char text[64];
  // std::to_chars ignores the locale, so the URL gets a decimal point and never a comma. A value
  // too long for the buffer gives an empty text.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

bool IsNosend(std::string_view body) {
  while (!body.empty() && (body.back() == '\r' || body.back() == '\n')) body.remove_suffix(1);
  return body == "nosend";
}

}  // namespace

bool IsPlainHost(std::string_view host) {
  const std::string_view bare = WithoutBrackets(host);
  // The sizes differ only when brackets were removed, and brackets may hold nothing but an IPv6
  // literal.
  if (bare.size() != host.size()) return IsIpLiteral(bare, AF_INET6);
  if (IsIpLiteral(host, AF_INET) || IsIpLiteral(host, AF_INET6)) return true;
  if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
  for (char c : host)
    if (!IsNameChar(c)) return false;
  return true;
}

RelayPlan PlanRelay(const RelaySet& set) {
  RelayPlan plan;
  plan.area = set.area;
  plan.intervalMs = StrToIntOr1(set.interval) * 1000;
  const int port = StrToIntOr1(set.port);
  plan.askable = IsPlainHost(set.host) && IsPort(port);
  if (!set.proxyHost.empty()) {
    plan.proxyHost = set.proxyHost;
    plan.proxyPort = StrToIntOr1(set.proxyPort);
    plan.proxyUser = set.proxyUser;
    plan.proxyPassword = set.proxyPassword;
    // The proxy checks can only withdraw `askable`, never restore it after a bad host or port.
    plan.askable = plan.askable && IsPlainHost(set.proxyHost) && IsPort(plan.proxyPort);
  }
  // Encoding keeps characters such as "&" or "?" in the password from splitting the URL. The
  // prefix ends in "?" or "&" in each case, so RelayUrl can append its keys directly.
  plan.prefix = "http://" + UrlHost(set.host) + ":" + std::to_string(port) + "/req=" +
                PercentEncode(set.password) + "?";
  if (set.nopos) plan.prefix += "nopos=1&";
  if (!set.serial.empty()) plan.prefix += "serial=" + PercentEncode(set.serial) + "&";
  return plan;
}

std::string RelayUrl(const std::string& prefix, const std::optional<RadarView>& view) {
  if (!view) return prefix + "lat=&alt=";
  return prefix + "lat=" + Fixed(view->lat, 2) + "&lon=" + Fixed(view->lon, 2) +
         "&alt=" + Fixed(static_cast<double>(view->dist) - kEarthRadiusKm, 1);
}

HttpRequest RelayRequest(const RelayPlan& plan, const std::optional<RadarView>& view) {
  HttpRequest request;
  request.url = RelayUrl(plan.prefix, view);
  request.connectTimeoutMs = kRelayConnectTimeoutMs;
  request.readTimeoutMs = kRelayReadTimeoutMs;
  request.maxBodyBytes = kRelayMaxBodyBytes;
  request.proxyHost = plan.proxyHost;
  request.proxyPort = plan.proxyPort;
  request.proxyUser = plan.proxyUser;
  request.proxyPassword = plan.proxyPassword;
  return request;
}

std::vector<std::string> RelayDatagrams(const HttpResponse& answer) {
  std::vector<std::string> datagrams;
  if (!answer.ok() || IsNosend(answer.body)) return datagrams;
  const std::string_view body = answer.body;
  std::size_t start = 0;
  while (start < body.size() && datagrams.size() < kRelayMaxDatagrams) {
    std::size_t end = body.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view line = body.substr(start, end - start);
    // A longer line is left out whole rather than cut, and does not count towards the limit of
    // datagrams.
    if (line.size() <= kRelayMaxLineBytes) {
      // Each line is framed by two lead bytes and a closing "&", so "abc" becomes 6 bytes.
      std::string datagram("\xFA\xCE", 2);
      datagram.append(line);
      datagram += '&';
      datagrams.push_back(std::move(datagram));
    }
    // CR LF counts as one line break; taken singly, the LF would yield an extra datagram with an
    // empty line.
    const bool crlf = end + 1 < body.size() && body[end] == '\r' && body[end + 1] == '\n';
    start = end + (crlf ? 2 : 1);
  }
  return datagrams;
}

}  // namespace torvask
