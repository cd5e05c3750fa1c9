/*
 * Runs CurlHttpClient against a local test server and checks what comes back for good, failed,
 * slow, oversized, redirected and proxied requests. Most tests register a handler for a path,
 * build a request with short time-outs and compare the answer with what the server recorded. An
 * answer can be transferred without being ok, as with a 404. When the transfer itself fails, the
 * error holds a reason.
 */
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "fixtures/http_test_server.h"

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  // The time-outs are short so that a test with a silent server ends after about a second. Tests
  // change single fields of the returned copy.
  HttpRequest request(const std::string& target) {
    HttpRequest r;
    r.url = server.url(target);
    r.connectTimeoutMs = 2000;
    r.readTimeoutMs = 1000;
    return r;
  }
  void serveText(const std::string& path, const std::string& body) {
    // The body is captured by value because the handler runs later, when the arguments of this
    // call may be gone.
    server.handle(path, [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "text/plain");
    });
  }

  HttpTestServer server;
  CurlHttpClient client;
};

TEST_F(HttpClientTest, OkAnswerCarriesStatusAndBody) {
  serveText("/page", "hello\r\nworld");
  const auto r = client.get(request("/page"));
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello\r\nworld");
  EXPECT_EQ(r.error, "");
}

TEST_F(HttpClientTest, AcceptHeaderIsSentOnlyWhenGiven) {
  serveText("/page", "x");
  auto withAccept = request("/page");
  withAccept.accept = "text/xml";
  ASSERT_TRUE(client.get(withAccept).ok());
  ASSERT_TRUE(client.get(request("/page")).ok());
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("Accept"), "text/xml");
  // The check doesn't ask for the header to be absent, since libcurl sends a default Accept of its
  // own. It shows that the first request's value doesn't stick to the reused client.
  EXPECT_NE(seen[1].header("Accept"), "text/xml");
}

TEST_F(HttpClientTest, AcceptHeaderWithLineBreakIsRefused) {
  serveText("/page", "x");
  auto r = request("/page");
  // A line break would end this header and begin a second one. The client has to refuse it before
  // sending, which the request count of 0 confirms.
  r.accept = "text/plain\r\nX-Injected: 1";
  const auto answer = client.get(r);
  EXPECT_FALSE(answer.transferred);
  EXPECT_NE(answer.error, "");
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, UserAgentIsSentAndALineBreakInItIsRefused) {
  serveText("/page", "x");
  auto r = request("/page");
  r.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
  ASSERT_TRUE(client.get(r).ok());
  EXPECT_EQ(server.requests().at(0).header("User-Agent"), r.userAgent);
  r.userAgent = "agent\r\nX-Injected: 1";
  EXPECT_FALSE(client.get(r).transferred);
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpClientTest, ProgressCountsTheBodyAndFalseAborts) {
  const std::string body(300000, 'x');
  serveText("/big", body);
  auto r = request("/big");
  std::vector<std::size_t> seen;
  // The callback gets the running total, not the size of the latest piece, so the last value
  // equals the 300000 bytes of the body. Equal values in a row are allowed.
  r.progress = [&seen](std::size_t received) {
    seen.push_back(received);
    return true;
  };
  ASSERT_TRUE(client.get(r).ok());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), body.size());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  // Returning false ends the transfer at the first call, and whatever part of the body had arrived
  // is dropped.
  r.progress = [](std::size_t) { return false; };
  const auto aborted = client.get(r);
  EXPECT_FALSE(aborted.transferred);
  EXPECT_EQ(aborted.error, "aborted");
  EXPECT_EQ(aborted.body, "");
}

TEST_F(HttpClientTest, ErrorStatusIsTransferredButNotOk) {
  // No handler is registered for this path, so the server answers 404: a complete exchange, but
  // not a success.
  const auto r = client.get(request("/missing"));
  EXPECT_TRUE(r.transferred);
  EXPECT_EQ(r.status, 404);
  EXPECT_FALSE(r.ok());
}

TEST_F(HttpClientTest, StalledServerEndsWithTimeOut) {
  server.setStall(true);
  const auto r = client.get(request("/page"));
  EXPECT_FALSE(r.transferred);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error, "");
  EXPECT_EQ(server.requestCount(), 1u);  // it was accepted and read, then held
}

// A server that sends its headers and then drips the body, a byte every
// 100 ms for 10 s, keeps the read time-out from ever passing between two
// bytes: the answer's deadline ends it all the same.
TEST_F(HttpClientTest, DrippingServerEndsAtTheAnswersDeadline) {
  // The server may drip on after the test body has returned: the count is shared with it.
  auto dripped = std::make_shared<std::atomic<int>>(0);
  server.handle("/drip", [dripped](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [dripped](size_t, httplib::DataSink& sink) {
      for (int k = 0; k < 100; ++k) {
        // A failed write ends the loop early, so the count stays below 100 when the client hangs
        // up at its deadline.
        if (!sink.write("x", 1)) return false;  // the client has gone
        ++*dripped;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      sink.done();
      return true;
    });
  });
  auto req = request("/drip");
  // If this unused allowance were added to the answer's deadline, 20 seconds would outlast the
  // 10-second drip and all 100 bytes would arrive.
  req.connectTimeoutMs = 20000;  // a local connection takes no time of it
  req.readTimeoutMs = 1000;
  const auto r = client.get(req);
  EXPECT_FALSE(r.transferred) << "all " << dripped->load() << " bytes arrived";
  EXPECT_EQ(r.body, "");
  // This only compares the start of the text, because libcurl's message goes on with times and
  // byte counts that vary.
  EXPECT_EQ(r.error.rfind("Operation timed out", 0), 0u) << r.error;
  EXPECT_LT(dripped->load(), 100);
}

TEST_F(HttpClientTest, BodyCapIsEnforcedWithAndWithoutLength) {
  // The cap is inclusive: 50 bytes pass and 51 fail. A chunked answer announces no length, so its
  // excess can be noticed only while the body arrives.
  struct Case { std::size_t size; std::size_t cap; bool chunked; bool ok; };
  const Case cases[] = {
      {50, 50, false, true}, {51, 50, false, false},
      {50, 50, true, true},  {5000, 50, true, false},
  };
  for (const auto& c : cases) {
    const std::string body(c.size, 'b');
    // Each row registers the same path again and counts on its own body taking the place of the
    // previous one.
    server.handle("/big", [body, c](const httplib::Request&, httplib::Response& res) {
      if (!c.chunked) {
        res.set_content(body, "text/plain");
        return;
      }
      // The provider runs after the handler has returned, so it needs its own copy of the body.
      res.set_chunked_content_provider("text/plain", [body](size_t, httplib::DataSink& sink) {
        // The body goes out in pieces of 10 bytes, the last one cut to what is left, so the
        // 5000-byte row crosses the cap after many small writes.
        for (size_t i = 0; i < body.size(); i += 10) sink.write(body.data() + i, std::min<size_t>(10, body.size() - i));
        sink.done();
        return true;
      });
    });
    auto req = request("/big");
    req.maxBodyBytes = c.cap;
    const auto r = client.get(req);
    const std::string row = "size " + std::to_string(c.size) + " cap " + std::to_string(c.cap) +
                            (c.chunked ? " chunked" : " with length");
    EXPECT_EQ(r.ok(), c.ok) << row;
    if (c.ok) {
      EXPECT_EQ(r.body, body) << row;
    } else {
      EXPECT_EQ(r.error, "body larger than 50 bytes") << row;
      EXPECT_EQ(r.body, "") << row;
    }
  }
}

TEST(HttpClient, RefusedPortFailsWithReason) {
  CurlHttpClient client;
  HttpRequest req;
  req.url = "http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/x";
  const auto r = client.get(req);
  EXPECT_FALSE(r.transferred);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error, "");
}

TEST_F(HttpClientTest, RedirectIsFollowedOnlyWhenAsked) {
  server.handle("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
  serveText("/new", "moved here");

  const auto stay = client.get(request("/old"));
  EXPECT_EQ(stay.status, 302);
  EXPECT_FALSE(stay.ok());
  // A single recorded request proves that the redirect's target was not fetched behind the
  // caller's back.
  EXPECT_EQ(server.requestCount(), 1u);

  auto follow = request("/old");
  follow.followRedirects = true;
  const auto moved = client.get(follow);
  EXPECT_TRUE(moved.ok());
  EXPECT_EQ(moved.body, "moved here");
}

TEST_F(HttpClientTest, ProxyGetsTheRequestWithBasicAuthentication) {
  serveText("/never", "direct");
  HttpTestServer proxy;
  // A request to an HTTP proxy carries the whole URL as its target instead of a path. The handler
  // is therefore not tied to a path, and the check below searches for the path within the target.
  proxy.handleOthers([](const httplib::Request&, httplib::Response& res) { res.set_content("via proxy", "text/plain"); });

  // The target port is closed: were the proxy bypassed, the request would fail.
  HttpRequest req;
  req.url = "http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/wx?a=1";
  req.proxyHost = "127.0.0.1";
  req.proxyPort = proxy.port();
  req.proxyUser = "user";
  req.proxyPassword = "pass";
  const auto r = client.get(req);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, "via proxy");
  const auto seen = proxy.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].target.find("/wx?a=1"), std::string::npos);
  // Basic authentication joins user and password with a colon and encodes the result in Base64.
  EXPECT_EQ(seen[0].header("Proxy-Authorization"),
            "Basic dXNlcjpwYXNz");
}

TEST_F(HttpClientTest, EnvironmentProxyIsNotUsed) {
  serveText("/page", "direct");
  const std::string deadProxy = "http://127.0.0.1:" + std::to_string(ClosedLocalPort());
  // The variables point to a port where nothing listens, so a client that heeded them would fail
  // instead of reaching the server.
  ScopedEnv a("http_proxy", deadProxy), b("HTTP_PROXY", deadProxy), c("no_proxy", "");
  const auto r = client.get(request("/page"));
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, "direct");
}

TEST(HttpClient, OnlyHttpUrlsAreFetched) {
  CurlHttpClient client;
  HttpRequest req;
  // libcurl can read local files through such URLs, so the client has to restrict the schemes
  // itself; the empty body shows that nothing was read.
  req.url = "file:///etc/hostname";
  const auto r = client.get(req);
  EXPECT_FALSE(r.transferred);
  EXPECT_NE(r.error, "");
  EXPECT_EQ(r.body, "");
}

TEST_F(HttpClientTest, OneClientServesSeveralThreads) {
  serveText("/page", "same");
  // Workers only count good answers, and the total is checked after they are joined. Four threads
  // with 20 requests each must reach 80, so a single failed or mixed-up answer shows.
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        const auto r = client.get(request("/page"));
        if (r.ok() && r.body == "same") ++good;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(good.load(), 80);
}

}  // namespace
