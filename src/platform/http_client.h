#pragma once
// Blocking HTTP GET over libcurl. Every request has a connect time-out, a
// deadline for its answer and a cap on the body; nothing is thrown.
//
// Contract: get() blocks the calling thread until the answer is read or the
// request has failed. It never throws and never raises a signal. Each call
// uses its own connection, which is closed before get() returns, so one
// client (or several) may be used from any number of threads at once.
#include <cstddef>
#include <functional>
#include <string>

struct HttpRequest {
  std::string url;                  // "http://host:port/path?query"
  // Time allowed to set up the connection. Zero or less takes the default.
  int connectTimeoutMs = 5000;
  // Time allowed for the whole answer once connected, however the server
  // sends it (stalled or dripping byte by byte): the request ends, failed,
  // about this long after the connection was made, and always within
  // connectTimeoutMs + readTimeoutMs. The deadline is kept with a
  // resolution of about one second. Zero or less takes the default.
  int readTimeoutMs = 10000;
  std::size_t maxBodyBytes = 4u << 20;  // a longer body fails the request
  std::string accept;               // Accept header, empty for none
  std::string userAgent;            // User-Agent header, empty for none
  // Called on the requesting thread as the body arrives and about once a
  // second while nothing does, with the body bytes received so far;
  // returning false ends the request (failed, error "aborted").
  std::function<bool(std::size_t received)> progress;
  bool followRedirects = false;     // when true, at most 5 redirections
  // Optional proxy ("host", port) with Basic authentication when a user is
  // given. Without a proxy host no proxy is used, whatever the environment's
  // proxy variables say.
  std::string proxyHost;
  int proxyPort = 0;
  std::string proxyUser;
  std::string proxyPassword;
};

struct HttpResponse {
  bool transferred = false;  // a complete HTTP answer arrived (any status)
  int status = 0;            // HTTP status code, 0 when none arrived
  std::string body;
  std::string error;         // why the request failed, empty when transferred

  bool ok() const { return transferred && status >= 200 && status < 300; }
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpResponse get(const HttpRequest& request) = 0;
};

// The libcurl implementation; one easy handle per call, so one instance may be
// used from several threads. Only http:// and https:// URLs are fetched.
class CurlHttpClient : public HttpClient {
 public:
  HttpResponse get(const HttpRequest& request) override;
};
