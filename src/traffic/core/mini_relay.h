#pragma once
// The relay of another station's traffic, without the window: the request
// built from one of the three server sets and the view of a radar window,
// and the answer split into the datagrams handed to the local listener.
//
// The station password travels in the URL path and the proxy credentials as
// Basic authentication, both unencrypted, because the relay server's
// protocol asks for it. Nothing here logs a URL.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http_client.h"
#include "traffic/core/radar_view.h"

namespace torvask {

// One server set of the relay window, as its controls hold it (texts as typed).
struct RelaySet {
  std::string host;
  std::string port;
  std::string password;
  std::string serial;
  bool nopos = false;  // also aircraft without position
  bool area = true;    // ask for the area of the radar window
  std::string interval;  // seconds, as the interval combo shows it
  std::string proxyHost;
  std::string proxyPort;
  std::string proxyUser;
  std::string proxyPassword;
};

// What the relay runs with, fixed when it starts.
struct RelayPlan {
  // False when the host is not a plain name or IP literal, or a port lies
  // outside 1..65535: every tick then counts as a failed request.
  bool askable = false;
  bool area = true;
  int intervalMs = 1000;
  // "http://host:port/req=password?" + "nopos=1&" + "serial=..&", with the
  // password and serial percent-encoded.
  std::string prefix;
  std::string proxyHost;  // empty: no proxy
  int proxyPort = 0;
  std::string proxyUser;
  std::string proxyPassword;
};

inline constexpr int kRelayConnectTimeoutMs = 1500;
inline constexpr int kRelayReadTimeoutMs = 1500;
inline constexpr std::size_t kRelayMaxBodyBytes = 2u << 20;
// Lines longer than this are dropped; an answer gives at most this many datagrams.
inline constexpr std::size_t kRelayMaxLineBytes = 8u << 10;
inline constexpr std::size_t kRelayMaxDatagrams = 10000;

RelayPlan PlanRelay(const RelaySet& set);

// The GET of one tick: prefix + "lat=..&lon=..&alt=.." for a view, or
// prefix + "lat=&alt=" when no radar window is visible.
std::string RelayUrl(const std::string& prefix, const std::optional<RadarView>& view);
HttpRequest RelayRequest(const RelayPlan& plan, const std::optional<RadarView>& view);

// The datagrams of an answer: 0xFA 0xCE, one line, "&". Only a 2xx answer
// relays; "nosend" (with or without line ends after it) relays nothing.
// CR LF, LF and CR end a line; a line end at the very end adds no line.
std::vector<std::string> RelayDatagrams(const HttpResponse& answer);

// A host name of letters, digits, "-", "_" and ".", or an IPv4 or IPv6
// literal (the latter with or without brackets).
bool IsPlainHost(std::string_view host);

}  // namespace torvask
