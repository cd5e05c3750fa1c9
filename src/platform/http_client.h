#pragma once
// Blocking HTTP GET over libcurl. Every request has connect and read
// time-outs and a cap on the body; nothing is thrown.
#include <cstddef>
#include <string>

struct HttpRequest {
  std::string url;                  // "http://host:port/path?query"
  int connectTimeoutMs = 5000;
  int readTimeoutMs = 10000;        // the whole transfer must end within this
  std::size_t maxBodyBytes = 4u << 20;  // a longer body fails the request
  std::string accept;               // Accept header, empty for none
  bool followRedirects = false;
  // Optional proxy ("host", port) with Basic authentication when a user is given.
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
// used from several threads.
class CurlHttpClient : public HttpClient {
 public:
  HttpResponse get(const HttpRequest& request) override;
};
