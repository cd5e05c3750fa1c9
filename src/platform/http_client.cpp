#include "platform/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string_view>

namespace {

constexpr int kDefaultConnectTimeoutMs = 5000;
constexpr int kDefaultReadTimeoutMs = 10000;
constexpr long kMaxRedirects = 5;

// curl_global_init is not to be raced with itself; once per process (or per
// load of a shared library that carries this code) is enough.
CURLcode GlobalInit() {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return result;
}

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

struct BodySink {
  std::string* body;
  std::size_t cap;
  const std::function<bool(std::size_t)>* progress = nullptr;
  CURL* handle = nullptr;
  std::chrono::steady_clock::time_point start;
  curl_off_t readUs = 0;  // the answer's deadline after the connection
  bool overflow = false;
  bool outOfMemory = false;
  bool aborted = false;
  bool late = false;
};

// Returning less than was offered makes libcurl end the transfer with
// CURLE_WRITE_ERROR; nothing may be thrown through libcurl.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t n = size * count;
  if (n > sink->cap - sink->body->size()) {
    sink->overflow = true;
    return 0;
  }
  try {
    sink->body->append(data, n);
  } catch (...) {
    sink->outOfMemory = true;
    return 0;
  }
  return n;
}

// The answer is late once readUs have passed since the connection was made
// (a server that stalls or drips its answer is ended alike).
bool AnswerLate(const BodySink& sink) {
  curl_off_t connectedUs = 0;
  if (curl_easy_getinfo(sink.handle, CURLINFO_CONNECT_TIME_T, &connectedUs) != CURLE_OK ||
      connectedUs <= 0)
    return false;  // still connecting: the connect time-out holds
  const auto elapsed = std::chrono::steady_clock::now() - sink.start;
  const curl_off_t elapsedUs = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
  return elapsedUs - connectedUs > sink.readUs;
}

// Called by libcurl as data arrives and about once a second while none
// does, so a stalled request can be ended too.
int TransferProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* sink = static_cast<BodySink*>(user);
  if (AnswerLate(*sink)) {
    sink->late = true;
    return 1;
  }
  if (!sink->progress) return 0;
  try {
    if ((*sink->progress)(sink->body->size())) return 0;
  } catch (...) {
  }
  sink->aborted = true;
  return 1;
}

bool HasControlChar(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

std::string CapReason(std::size_t cap) {
  return "body larger than " + std::to_string(cap) + " bytes";
}

long ReadTimeoutMs(const HttpRequest& req) {
  return req.readTimeoutMs > 0 ? req.readTimeoutMs : kDefaultReadTimeoutMs;
}

// The connect time-out, and over all the sum of both; the read deadline
// itself is kept by TransferProgress.
void SetTimeouts(CURL* h, const HttpRequest& req) {
  const long connectMs = req.connectTimeoutMs > 0 ? req.connectTimeoutMs : kDefaultConnectTimeoutMs;
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, connectMs + ReadTimeoutMs(req));
}

void SetProxy(CURL* h, const HttpRequest& req) {
  // An empty proxy text also keeps libcurl from taking one from http_proxy.
  curl_easy_setopt(h, CURLOPT_PROXY, req.proxyHost.c_str());
  if (req.proxyHost.empty()) return;
  curl_easy_setopt(h, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
  if (req.proxyPort > 0) curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(req.proxyPort));
  if (!req.proxyUser.empty()) {
    curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, req.proxyUser.c_str());
    curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, req.proxyPassword.c_str());
    curl_easy_setopt(h, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
  }
}

HttpResponse Fail(std::string reason) {
  HttpResponse r;
  r.error = std::move(reason);
  return r;
}

HttpResponse Perform(const HttpRequest& req) {
  if (GlobalInit() != CURLE_OK) return Fail("HTTP library could not be initialised");
  if (HasControlChar(req.accept)) return Fail("invalid Accept header");
  if (HasControlChar(req.userAgent)) return Fail("invalid User-Agent header");
  EasyHandle handle(curl_easy_init());
  if (!handle) return Fail("HTTP library could not create a request");
  CURL* h = handle.get();

  HttpResponse response;
  BodySink sink{&response.body, req.maxBodyBytes, req.progress ? &req.progress : nullptr, h,
                std::chrono::steady_clock::now(), static_cast<curl_off_t>(ReadTimeoutMs(req)) * 1000};
  char errorText[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(h, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBodyBytes));
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, req.followRedirects ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  SetTimeouts(h, req);
  SetProxy(h, req);
  if (!req.userAgent.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, req.userAgent.c_str());
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &TransferProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &sink);

  HeaderList headers;
  if (!req.accept.empty()) {
    const std::string line = "Accept: " + req.accept;
    headers.reset(curl_slist_append(nullptr, line.c_str()));
    if (!headers) return Fail("out of memory");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  }

  const CURLcode rc = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  if (rc == CURLE_OK) {
    response.transferred = true;
    return response;
  }
  response.body.clear();
  if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED)
    response.error = CapReason(req.maxBodyBytes);
  else if (sink.late)
    response.error = "Operation timed out: no whole answer " + std::to_string(ReadTimeoutMs(req)) +
                     " ms after the connection";
  else if (sink.aborted)
    response.error = "aborted";
  else if (sink.outOfMemory)
    response.error = "out of memory";
  else
    response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
  return response;
}

}  // namespace

HttpResponse CurlHttpClient::get(const HttpRequest& request) {
  try {
    return Perform(request);
  } catch (...) {
    return Fail("request failed");
  }
}
